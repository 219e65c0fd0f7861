#include "core/contacts/special_days.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/records/lists_of_values.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

// The whole rebuild is a handful of statements over the whole tables; no contact is read into
// the program. Every value is bound: the settings, the dates and the anniversary entries.
//
// A day is dated in the window by its month and day: in the window's first year when that
// falls on or after the window's start, else in the next year (a window across the year end).
// The text after the year ("-MM-DD") is put behind the wanted year and normalised by the
// engine, which turns 29 February of a year without one into 1 March.
//
// Values bound in the statements for birthdays and days of death:
//   ?1 first day of the window, ?2 last day, ?3 the first day's year, ?4 the year after,
//   ?5 / ?6 the month-days ("MM-DD") of the first and last day, ?7 the limit date of the kind.

// Everyone whose days may be reminded, one row each: the head of the household, the partner
// and the family members who are not contacts themselves (those have days of their own), of
// every contact that wants to be reminded. Names as the list shows them: "Name I., First".
const char kPeople[] =
    "select con_id, con_birthday as born, con_deathday as died, con_remind_all as always, "
    "substr(coalesce(con_fullname,'') || ' ' || coalesce(con_initials,'') || ', ' || coalesce(con_firstname,''), "
    "1, 100) as name from Contacts where con_reminder<>0 "
    "union all "
    "select con_id, con_part_birthday, con_part_deathday, con_remind_all, "
    "substr(coalesce(con_part_fullname,'') || ' ' || coalesce(con_part_initials,'') || ', ' || "
    "coalesce(con_part_firstname,''), 1, 100) from Contacts where con_reminder<>0 "
    "union all "
    "select Family.fam_con_id, Family.fam_birthday, Family.fam_deathday, Contacts.con_remind_all, "
    "substr(coalesce(fam_fullname,'') || ' ' || coalesce(fam_initials,'') || ', ' || coalesce(fam_firstname,''), "
    "1, 100) from Family join Contacts on Contacts.con_id=Family.fam_con_id "
    "where Family.fam_rel_con_id=0 and Contacts.con_reminder<>0";

QString Dated(const QString& column) {
  const QString inFirstYear = QStringLiteral("date(?3 || substr(%1,5,6), '+0 days')").arg(column);
  return QStringLiteral("case when %1 >= ?1 then %1 else date(?4 || substr(%2,5,6), '+0 days') end")
      .arg(inFirstYear, column);
}

// A cheap first sieve on the month-day text, so that only the days near the window are dated.
// 29 February always passes: in a year without one it moves to 1 March.
QString NearWindow(const QString& column, bool acrossYearEnd) {
  const QString monthDay = QStringLiteral("substr(%1,6,5)").arg(column);
  return QStringLiteral("((%1 >= ?5 %2 %1 <= ?6) or %1 = '02-29')")
      .arg(monthDay, acrossYearEnd ? QStringLiteral("or") : QStringLiteral("and"));
}

QString DaysStatement(int type, const QString& column, const QString& condition, bool acrossYearEnd) {
  return QStringLiteral(
             "insert into SpecialDays (type_id, con_now, con_date, con_name, con_id) "
             "select %1, day_now, %2, name, con_id from "
             "(select con_id, %2, name, %3 as day_now from (%4) where %5 and %6) "
             "where day_now between ?1 and ?2")
      .arg(QString::number(type), column, Dated(column), QString::fromLatin1(kPeople), condition,
           NearWindow(column, acrossYearEnd));
}

// The anniversary `months` after the start: whole years keep the month and day (29 February
// again moving to 1 March), halves fall on the same day of the month or on the month's last
// day when it is shorter (31 August + 6 months is the end of February).
const char kAnniversary[] =
    "case when months % 12 = 0 "
    "or substr(date(con_part_start, '+' || months || ' months'), 9, 2) = substr(con_part_start, 9, 2) "
    "then date(con_part_start, '+' || months || ' months') "
    "else date(con_part_start, 'start of month', '+' || (months + 1) || ' months', '-1 day') end";

// The anniversaries of slot 5 in whole months: entries separated by "," or ";", each read as
// far as it is a number; entries of 0 or less (or no number at all) mean nothing and are left
// out, as are doubles.
std::vector<int> AnniversaryMonths(const QString& slot) {
  std::set<int> months;
  QString text = slot;
  text.replace(QLatin1Char(';'), QLatin1Char(','));
  for (const QString& entry : text.split(QLatin1Char(','))) {
    const double years = LeadingValue(entry);
    if (!(years > 0) || years > 1000) continue;
    const int m = static_cast<int>(std::lround(years * 12));
    if (m > 0) months.insert(m);
  }
  return {months.begin(), months.end()};
}

// A number of years from the settings kept within a lifetime's reach either way, so that the
// limit dates stay ordinary four-digit dates.
double Years(const QString& slot) { return std::clamp(LeadingValue(slot), -1000.0, 1000.0); }

QString MonthDay(const QDate& date) { return IsoDate(date).mid(5, 5); }
QString YearText(int year) { return QString::number(year).rightJustified(4, QLatin1Char('0')); }

// Reports the end of the work to the progress, also when a statement throws on the way.
class ProgressClose {
 public:
  explicit ProgressClose(const SpecialDaysProgress& progress) : progress_(progress) {}
  ~ProgressClose() {
    if (progress_) progress_(QString(), 100);
  }
  ProgressClose(const ProgressClose&) = delete;
  ProgressClose& operator=(const ProgressClose&) = delete;

 private:
  const SpecialDaysProgress& progress_;
};

}  // namespace

void RebuildSpecialDays(Database& db, const QDate& baseDate, int days, const SpecialDaysProgress& progress) {
  RebuildSpecialDays(db, baseDate, days, Settings(), progress);
}

SpecialDaysWindow SpecialDaysWindowOf(const QDate& baseDate, int days) {
  // A year or more is the calendar year of the base date.
  days = std::max(0, days);
  if (days >= 365) return {QDate(baseDate.year(), 1, 1), QDate(baseDate.year(), 12, 31)};
  return {baseDate, baseDate.addDays(days)};
}

void RebuildSpecialDays(Database& db, const QDate& baseDate, int days, const SettingsArray& settings,
                        const SpecialDaysProgress& progress) {
  auto report = [&](int percent) {
    if (progress) progress(QStringLiteral("Special days"), percent);
  };
  report(0);
  ProgressClose closeProgress(progress);

  const SpecialDaysWindow window = SpecialDaysWindowOf(baseDate, days);
  const QDate first = window.first;
  const QDate last = window.last;
  const bool acrossYearEnd = last.year() != first.year();

  // Birthdays from this whole age at the base date on, days of death while no more than this
  // many whole years have passed, both counted from anniversary to anniversary as every age is
  // (WholeYearsBetween): as a limit date, so that the statements compare dates instead of
  // counting per person. The limits are compared with "<" and ">=" against the stored dates,
  // which may carry a time of day. addYears gives 28 February for a 29th in another year, so a
  // 29 February birthday counts from 1 March.
  const int age = static_cast<int>(std::ceil(Years(settings.Slot(3))));
  const QString bornBefore = IsoDate(baseDate.addYears(-age).addDays(1));
  const int yearsDead = static_cast<int>(std::floor(Years(settings.Slot(4))));
  const QString diedFrom = IsoDate(baseDate.addYears(-(yearsDead + 1)).addDays(1));

  const SqlParams windowParams{IsoDate(first), IsoDate(last), YearText(first.year()), YearText(first.year() + 1),
                               MonthDay(first), MonthDay(last)};

  Transaction transaction(db);
  db.RunSql(QStringLiteral("delete from SpecialDays"));
  report(20);

  db.RunSql(DaysStatement(2, QStringLiteral("born"),
                          QStringLiteral("died is null and born is not null and (born < ?7 or always<>0)"),
                          acrossYearEnd),
            SqlParams(windowParams) << bornBefore);
  report(40);

  db.RunSql(DaysStatement(3, QStringLiteral("died"), QStringLiteral("died >= ?7"), acrossYearEnd),
            SqlParams(windowParams) << diedFrom);
  report(60);

  // All anniversaries in one statement, joined with the wanted ones. Each entry carries the
  // range of starts that can reach the window (a few days wider for the month ends), so only
  // those couples are dated.
  const std::vector<int> months = AnniversaryMonths(settings.Slot(5));
  if (!months.empty()) {
    QStringList rows;
    SqlParams params{IsoDate(first), IsoDate(last)};
    for (int m : months) {
      const int at = static_cast<int>(params.size()) + 1;
      rows << QStringLiteral("(?%1, ?%2, ?%3)").arg(at).arg(at + 1).arg(at + 2);
      params << m << IsoDate(first.addMonths(-m).addDays(-4)) << IsoDate(last.addMonths(-m).addDays(4));
    }
    db.RunSql(QStringLiteral(
                  "insert into SpecialDays (type_id, con_now, con_date, con_name, con_id) "
                  "select 4, day_now, con_part_start, name, con_id from "
                  "(select con_id, con_part_start, %1 as day_now, "
                  "substr(coalesce(con_fullname,'') || ' ' || coalesce(con_initials,'') || ', ' || "
                  "coalesce(con_firstname,'') || ' en ' || coalesce(con_part_firstname,''), 1, 100) as name "
                  "from Contacts join (select column1 as months, column2 as start_from, column3 as start_until "
                  "from (values %2)) on con_part_start between start_from and start_until "
                  "where con_reminder<>0 and con_part_end is null) "
                  "where day_now between ?1 and ?2")
                  .arg(QString::fromLatin1(kAnniversary), rows.join(QStringLiteral(", "))),
              params);
  }

  // The end-of-rebuild marker of older versions: it has no day type, so no list shows it.
  db.RunSql(QStringLiteral("insert into SpecialDays (type_id) values (99)"));
  report(80);
  transaction.Commit();
}

int SpecialDaysAhead(const SettingsArray& settings) {
  return static_cast<int>(std::clamp(LeadingValue(settings.Slot(6)), 0.0, 100000.0));
}

int SpecialDaysPeriod(const QString& choice, const SettingsArray& settings) {
  if (choice == QLatin1String("My setting")) return SpecialDaysAhead(settings);
  if (choice == QLatin1String("One week ahead")) return 7;
  if (choice == QLatin1String("One month ahead")) return 31;
  if (choice == QLatin1String("Three months ahead")) return 90;
  return 365;
}

}  // namespace vilmara
