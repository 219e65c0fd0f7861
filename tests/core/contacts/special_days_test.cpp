/*
 * Checks RebuildSpecialDays, which fills SpecialDays with birthdays (type 2), days of death (type
 * 3) and partnership anniversaries (type 4) for a window from a base date. Three rule slots drive
 * it: slot 3 the age from which birthdays are built, slot 4 the whole years after a death, slot 5
 * the anniversary years. The fixture inserts contacts and family rows from column maps, rebuilds
 * with its rules_ and reads the days back as "type con_now con_date name" lines, leaving out the
 * single type 99 row. Other tests cover the progress callback and rollback after a failed insert,
 * and the mapping of period choices.
 */
#include "core/contacts/special_days.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/mainwindow/today.h"
#include "test_database.h"
#include "fault_injection.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

// Rows as plain strings, so that a failing comparison prints them readably.
using Lines = std::vector<std::string>;
Lines ToLines(const QStringList& list) {
  Lines lines;
  for (const QString& s : list) lines.push_back(s.toStdString());
  return lines;
}

class SpecialDaysTest : public ::testing::Test {
 protected:
  // Tests set a slot before calling Rebuild, because rules_ is handed over on every rebuild.
  SpecialDaysTest() {
    // The reminder rules of a typical user; tests change what they are about.
    rules_.SetSlot(3, "0");
    rules_.SetSlot(4, "2");
    rules_.SetSlot(5, "12.5;25;40");
  }

  Database& db() { return t_.db(); }

  // Column and table names are spliced into the SQL, and only values are bound. A QVariantMap
  // keeps its keys sorted, and keys() and values() come in the same order, so each ? lines up with
  // its column.
  qint64 Insert(const QString& table, const QVariantMap& values) {
    QStringList marks(values.size(), "?");
    db().RunSql(QString("insert into %1 (%2) values (%3)").arg(table, values.keys().join(','), marks.join(',')),
                values.values());
    return db().LastInsertId();
  }

  // A household that wants reminders, with the columns given on top.
  qint64 Contact(const QString& name, QVariantMap values = {}) {
    values.insert("con_fullname", name);
    // A caller's own con_reminder, false included, is kept. Otherwise the household wants
    // reminders.
    if (!values.contains("con_reminder")) values.insert("con_reminder", true);
    return Insert("Contacts", values);
  }

  void Rebuild(const QDate& base, int days) { RebuildSpecialDays(db(), base, days, rules_); }

  // Every day built: "type con_now con_date name", in the list's order.
  Lines Days() {
    // Type 99 is left out, so only built days are listed.
    QStringList days;
    const RowSet rows = db().OpenRecords(
        "select type_id, con_now, con_date, con_name from SpecialDays where type_id<>99 order by con_now, con_name, "
        "type_id");
    for (int r = 0; r < rows.Count(); ++r)
      days << QString("%1 %2 %3 %4")
                  .arg(rows.At(r, 0).toString(), rows.At(r, 1).toString(), rows.At(r, 2).toString(),
                       rows.At(r, 3).toString());
    return ToLines(days);
  }

  // QueryList joins the names with ';' into one string, so the tests use contains() on it.
  QString DayNames() { return db().QueryList("select con_name from SpecialDays"); }

  TestDatabase t_;
  SettingsArray rules_;
};

// Base 2026-12-20 with 30 days runs to 2027-01-19, so January days get 2027 and Anna's 19 December
// and Piet's 20 January fall outside. Opa's death on 2027-01-02 is two whole years, within slot 4
// "2", and being dead he has no birthday. 1977-01-10 plus 50 gives the anniversary. Visser's
// birthday does not come through Smit, and her own reminders are off.
TEST_F(SpecialDaysTest, AWindowAcrossTheYearEndDatesTheDaysOfJanuaryInTheNextYear) {
  const qint64 smit = Contact("Smit", {{"con_initials", "J."}, {"con_firstname", "Jan"},
                                       {"con_birthday", "1950-01-05"},
                                       {"con_part_fullname", "Smit-Bos"}, {"con_part_initials", "M."},
                                       {"con_part_firstname", "Mien"}, {"con_part_birthday", "1952-12-25"},
                                       {"con_part_start", "1977-01-10"}});
  Insert("Family", {{"fam_con_id", smit}, {"fam_fullname", "Smit"}, {"fam_firstname", "Kees"},
                    {"fam_birthday", "1980-01-19"}});                           // the window's last day
  Insert("Family", {{"fam_con_id", smit}, {"fam_fullname", "Smit"}, {"fam_firstname", "Anna"},
                    {"fam_birthday", "1982-12-19"}});                           // the day before it
  Insert("Family", {{"fam_con_id", smit}, {"fam_fullname", "Smit"}, {"fam_firstname", "Piet"},
                    {"fam_birthday", "1984-01-20"}});                           // the day after it
  Insert("Family", {{"fam_con_id", smit}, {"fam_fullname", "Smit"}, {"fam_firstname", "Opa"},
                    {"fam_birthday", "1920-03-03"}, {"fam_deathday", "2025-01-02"}});
  // A family member who is a contact of their own has days of their own, not through Smit.
  const qint64 linked = Contact("Visser", {{"con_reminder", false}});
  Insert("Family", {{"fam_con_id", smit}, {"fam_rel_con_id", linked}, {"fam_fullname", "Visser"},
                    {"fam_birthday", "1985-12-24"}});
  rules_.SetSlot(5, "50");

  Rebuild(QDate(2026, 12, 20), 30);
  EXPECT_EQ(Days(), (Lines{
                        "2 2026-12-25 1952-12-25 Smit-Bos M., Mien",
                        "3 2027-01-02 2025-01-02 Smit , Opa",
                        "2 2027-01-05 1950-01-05 Smit J., Jan",
                        "4 2027-01-10 1977-01-10 Smit J., Jan en Mien",
                        "2 2027-01-19 1980-01-19 Smit , Kees",
                    }));
  // The count agrees with the five days built.
  EXPECT_EQ(CountSpecialDays(db()), 5);  // the Today panel's count
}

// From 365 days on, the window is 2026-01-01 to 2026-12-31, so Early and the past couple are built
// even though they lie before the base date. The couple starting in 2002 is only 24 in 2026.
TEST_F(SpecialDaysTest, AYearOrMoreTakesTheWholeCalendarYearOfTheBaseDate) {
  Contact("Early", {{"con_birthday", "1950-01-01"}});
  Contact("Late", {{"con_birthday", "1950-12-31"}});
  Contact("Past couple", {{"con_part_start", "2001-03-01"}});
  Contact("Coming couple", {{"con_part_start", "2001-08-01"}});
  Contact("Next year's couple", {{"con_part_start", "2002-01-01"}});
  rules_.SetSlot(5, "25");
  const Lines whole{
      "2 2026-01-01 1950-01-01 Early , ",
      "4 2026-03-01 2001-03-01 Past couple ,  en ",
      "4 2026-08-01 2001-08-01 Coming couple ,  en ",
      "2 2026-12-31 1950-12-31 Late , ",
  };
  for (int days : {365, 500}) {
    Rebuild(QDate(2026, 6, 15), days);
    EXPECT_EQ(Days(), whole) << days;
  }
  // 2026-06-15 plus 364 days ends on 2027-06-14. Early's birthday moves to 2027, the 2002 couple
  // turns 25 on 2027-01-01, and the past couple would be 26 in 2027, which is not in slot 5.
  Rebuild(QDate(2026, 6, 15), 364);  // one day less is a window from the base date on
  EXPECT_EQ(Days(), (Lines{"4 2026-08-01 2001-08-01 Coming couple ,  en ", "2 2026-12-31 1950-12-31 Late , ",
                                 "2 2027-01-01 1950-01-01 Early , ", "4 2027-01-01 2002-01-01 Next year's couple ,  en "}));
}

// Reminders off wins over con_remind_all. Slot 5 "46" puts Quiet's 1980-05-04 anniversary on
// 2026-05-04, inside the window, yet neither it nor any of Quiet's family days appears. Loud's
// birthday shows the window works.
TEST_F(SpecialDaysTest, AContactWithoutRemindersBringsNoDaysAtAll) {
  const qint64 quiet = Contact("Quiet", {{"con_reminder", false}, {"con_remind_all", true},
                                         {"con_birthday", "1950-05-02"}, {"con_part_birthday", "1951-05-03"},
                                         {"con_part_start", "1980-05-04"}, {"con_deathday", "2025-05-05"}});
  Insert("Family", {{"fam_con_id", quiet}, {"fam_fullname", "Quiet"}, {"fam_birthday", "1990-05-06"}});
  Insert("Family", {{"fam_con_id", quiet}, {"fam_fullname", "Quiet"}, {"fam_birthday", "1920-05-07"},
                    {"fam_deathday", "2025-05-08"}});
  Contact("Loud", {{"con_birthday", "1950-05-09"}});
  rules_.SetSlot(5, "46");

  Rebuild(QDate(2026, 5, 1), 14);
  EXPECT_EQ(Days(), Lines{"2 2026-05-09 1950-05-09 Loud , "});
}

// The window is 2026-03-01 to 2026-03-15. The age at the base date is compared with the limit, so
// someone who turns 18 within the window is built only when always reminded, while someone already
// 18 is built.
TEST_F(SpecialDaysTest, BirthdaysFromTheAgeAtTheBaseDate) {
  rules_.SetSlot(3, "18");
  const QDate base(2026, 3, 1);
  struct Case {
    const char* name;
    const char* born;
    bool always;
    bool built;
  } cases[] = {
      {"seventeen, eighteen within the window", "2008-03-10", false, false},
      {"the same, but always reminded", "2008-03-11", true, true},
      {"eighteen, nineteen within the window", "2007-03-12", false, true},
  };
  for (const Case& c : cases)
    Contact(c.name, {{"con_birthday", c.born}, {"con_remind_all", c.always}});
  Rebuild(base, 14);
  const QString days = DayNames();
  for (const Case& c : cases) EXPECT_EQ(days.contains(c.name), c.built) << c.name;

  rules_.SetSlot(3, "17.5");  // not a whole age: from 18 on, as the rounding down of the age gives
  Rebuild(base, 14);
  EXPECT_FALSE(DayNames().contains("seventeen, eighteen"));
}

// Ages count from birthday to birthday, as on the card and in the lists: eighteen on the
// eighteenth birthday however many leap days lie between, and a 29 February from 1 March.
TEST_F(SpecialDaysTest, TheAgeLimitCountsFromBirthdayToBirthday) {
  // Each case is checked twice: by the rebuild and by WholeYearsBetween against 18, so both
  // reckonings must agree.
  rules_.SetSlot(3, "18");
  struct Case {
    const char* born;
    QDate base;
    bool built;
  } cases[] = {
      {"2001-03-10", QDate(2019, 3, 10), true},   // eighteen today, four leap days between
      {"2001-03-11", QDate(2019, 3, 10), false},  // seventeen until tomorrow
      {"2008-02-29", QDate(2026, 2, 28), false},  // seventeen until 1 March
      {"2008-02-29", QDate(2026, 3, 1), true},
      {"2008-02-29", QDate(2028, 2, 29), true},   // twenty on the day itself
  };
  for (const Case& c : cases) {
    db().RunSql("delete from Contacts");
    Contact("Young", {{"con_birthday", c.born}});
    Rebuild(c.base, 30);
    EXPECT_EQ(DayNames().contains("Young"), c.built) << c.born << " on " << c.base.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(WholeYearsBetween(QDate::fromString(c.born, Qt::ISODate), c.base) >= 18, c.built) << c.born;
  }

  // The days of death the same way: one whole year passes on the first anniversary.
  rules_.SetSlot(4, "0");
  db().RunSql("delete from Contacts");
  Contact("Mourned", {{"con_deathday", "2024-02-29"}});
  Rebuild(QDate(2025, 2, 28), 30);
  EXPECT_TRUE(DayNames().contains("Mourned"));
  Rebuild(QDate(2025, 3, 1), 30);
  EXPECT_FALSE(DayNames().contains("Mourned"));
}

// The window is 2005-02-15 to 2005-03-17. 1992-09-01 plus 12.5 years is 2005-03-01, and the base
// date itself counts. Twenty-four is not in slot 5. An end date removes the anniversary, but a
// partner's death alone does not, and a start after the base date gives nothing.
TEST_F(SpecialDaysTest, AnniversariesWholeAndHalf) {
  struct Case {
    const char* name;
    QVariantMap columns;
    QStringList days;
  } cases[] = {
      {"Twenty-five", {{"con_part_start", "1980-03-01"}}, {"4 2005-03-01 1980-03-01 Twenty-five ,  en "}},
      {"Forty", {{"con_part_start", "1965-03-10"}}, {"4 2005-03-10 1965-03-10 Forty ,  en "}},
      {"Twelve and a half", {{"con_part_start", "1992-09-01"}}, {"4 2005-03-01 1992-09-01 Twelve and a half ,  en "}},
      {"Twenty-four", {{"con_part_start", "1981-03-01"}}, {}},
      {"On the base date", {{"con_part_start", "1980-02-15"}}, {"4 2005-02-15 1980-02-15 On the base date ,  en "}},
      {"Ended", {{"con_part_start", "1980-03-02"}, {"con_part_end", "1999-06-01"}}, {}},
      // A partner who died without an end of the partnership entered: still remembered.
      {"Widowed",
       {{"con_part_start", "1980-03-03"}, {"con_part_firstname", "Wim"}, {"con_part_deathday", "2001-01-01"}},
       {"4 2005-03-03 1980-03-03 Widowed ,  en Wim"}},
      {"Starts later", {{"con_part_start", "2010-03-04"}}, {}},
  };
  for (Case& c : cases) Contact(c.name, c.columns);
  rules_.SetSlot(4, "0");

  // Blank, zero, negative and text entries are no anniversaries; a double counts once.
  for (const char* slot : {"12.5;25;40", "12.5, 25,40,", "25;;0;-5;x;12.5;40;25"}) {
    rules_.SetSlot(5, slot);
    Rebuild(QDate(2005, 2, 15), 30);
    QStringList expected;
    for (const Case& c : cases) expected << c.days;
    Lines got = Days();
    Lines want = ToLines(expected);
    // Both sides are sorted, so only the lines and how often each occurs are compared.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << slot;
  }
}

TEST_F(SpecialDaysTest, DaysOfDeathWhileNoMoreWholeYearsHavePassedThanSet) {
  rules_.SetSlot(4, "2");
  const qint64 household = Contact("Two years", {{"con_deathday", "2022-03-01"}, {"con_birthday", "1930-03-02"},
                                              {"con_part_fullname", "Partner"}, {"con_part_deathday", "2021-03-05"}});
  Insert("Family", {{"fam_con_id", household}, {"fam_fullname", "Recent"}, {"fam_deathday", "2024-03-06"}});
  // The window runs to 2025-03-22. The 2022 death is two whole years ago at the base, within slot
  // 4 "2". The partner's 2021 death is three years ago and left out. The 1930 birthday is not
  // built because the person is dead.
  Rebuild(QDate(2025, 2, 20), 30);
  // The third anniversary of a death two whole years ago is built, the fourth is not; and
  // the dead have no birthday.
  EXPECT_EQ(Days(), (Lines{"3 2025-03-01 2022-03-01 Two years , ", "3 2025-03-06 2024-03-06 Recent , "}));
}

TEST_F(SpecialDaysTest, TheFirstStartWithBlankSettingsWorks) {
  TestDatabase fresh;  // a new database as the program makes it
  SettingsArray settings;
  // A new database has blank slots 3 to 5, which must not stop the rebuild.
  LoadSettings(fresh.db(), settings);
  ASSERT_TRUE(settings.Slot(3).isEmpty() && settings.Slot(4).isEmpty() && settings.Slot(5).isEmpty());
  fresh.db().RunSql(
      "insert into Contacts (con_fullname, con_reminder, con_birthday, con_part_start, con_deathday) values "
      "('Baby', -1, '2026-01-10', null, null), ('Couple', -1, '1990-01-12', '2000-01-11', null), "
      "('Gone', -1, '1940-01-01', null, '2025-01-13'), ('Long gone', -1, '1930-01-01', null, '2024-01-14')");
  // Baby is 0 on the base date and is built, so a blank age limit covers every age. Gone died
  // under a year ago and is built, while Long gone has passed one whole year. The couple's
  // birthday is built but no anniversary.
  RebuildSpecialDays(fresh.db(), QDate(2026, 1, 10), 7, settings);
  // Every age has its birthday, a death is remembered through its first year, and without
  // anniversaries set there are none.
  EXPECT_EQ(fresh.db().QueryList("select con_name from SpecialDays where type_id<>99 order by con_now").toStdString(),
            "Baby , ;Couple , ;Gone , ");
  // Exactly one type 99 row is written, whatever else is built.
  EXPECT_EQ(fresh.db().QueryValue("select count(*) from SpecialDays where type_id=99")->toInt(), 1);
}

TEST_F(SpecialDaysTest, NamesAreKeptAsTheyAreUpToAHundredCharacters) {
  // 30 letters and 20 é make a 50-character surname.
  const QString longName = QString("Van den Hoogenband-O'Sullivan ") + QString(20, QChar(0x00E9));  // 50
  Contact("O'Neill", {{"con_initials", "D.A."}, {"con_firstname", "Dóra"}, {"con_birthday", "1950-07-02"},
                      {"con_part_firstname", "Zoë"}, {"con_part_start", "2000-07-03"}});
  // Surname, initials, first names and " en " come to more than 100 characters, so the anniversary
  // name is cut to its first 100 QString characters. Apostrophes and accented letters are kept as
  // they are.
  Contact(longName, {{"con_initials", "A.B.C.D.E."}, {"con_firstname", QString(20, QChar(0x0160))},
                     {"con_part_firstname", "Émile-Françoise"}, {"con_part_start", "2000-07-04"}});
  rules_.SetSlot(5, "25");
  Rebuild(QDate(2025, 7, 1), 7);
  EXPECT_EQ(db().QueryList("select con_name from SpecialDays where type_id<>99 order by con_now").toStdString(),
            ("O'Neill D.A., Dóra;O'Neill D.A., Dóra en Zoë;" +
             (longName + " A.B.C.D.E., " + QString(20, QChar(0x0160)) + " en Émile-Françoise").left(100))
                .toStdString());
}

TEST_F(SpecialDaysTest, TwentyNinthOfFebruary) {
  // The leap contact's birthday and partnership start both fall on 29 February, and Half's 31
  // August start gives the half-year anniversaries.
  Contact("Leap", {{"con_birthday", "1980-02-29"}, {"con_part_start", "1980-02-29"}});
  Contact("Half", {{"con_part_start", "1980-08-31"}});
  struct Case {
    QDate base;
    int days;
    QStringList nows;
  } cases[] = {
      {QDate(2025, 2, 20), 14, {"2025-02-28 Half", "2025-03-01 Leap", "2025-03-01 Leap"}},  // birthday, 45th
      {QDate(2024, 2, 20), 14, {"2024-02-29 Leap", "2024-02-29 Half"}},                      // birthday, 43.5
      {QDate(2025, 3, 1), 0, {"2025-03-01 Leap", "2025-03-01 Leap"}},
      {QDate(2025, 2, 28), 0, {"2025-02-28 Half"}},
      {QDate(2005, 2, 20), 14, {"2005-03-01 Leap", "2005-03-01 Leap"}},  // the 25th anniversary too
      {QDate(1981, 2, 20), 14, {"1981-02-28 Half", "1981-03-01 Leap"}},
  };
  // In 2025, 1980-08-31 plus 44.5 years lands on 2025-02-28 and Leap's day on 1 March, both the
  // birthday and the 45th. In 2024, 43.5 lands on 29 February. A window of 0 days holds only the
  // base date. In 1981, the 0.5 falls on 1981-02-28.
  rules_.SetSlot(5, "25;0.5;43.5;44.5;45");
  for (const Case& c : cases) {
    Rebuild(c.base, c.days);
    QStringList nows;
    const RowSet rows =
        db().OpenRecords("select con_now, con_name from SpecialDays where type_id<>99 order by con_now, type_id");
    for (int r = 0; r < rows.Count(); ++r)
      nows << rows.At(r, 0).toString() + " " + rows.At(r, 1).toString().section(' ', 0, 0);
    EXPECT_EQ(ToLines(nows), ToLines(c.nows)) << c.base.toString(Qt::ISODate).toStdString();
  }
}

// Each rebuild reports "Special days" at 0, 20, 40, 60 and 80, then an empty text at 100.
TEST_F(SpecialDaysTest, AFailureLeavesThePreviousDaysAndClosesTheProgress) {
  Contact("Smit", {{"con_birthday", "1950-05-02"}, {"con_part_start", "1980-05-03"}});
  rules_.SetSlot(5, "25;45");
  QStringList steps;
  const SpecialDaysProgress progress = [&](const QString& text, int percent) {
    steps << QString("%1 %2").arg(text).arg(percent);
  };
  RebuildSpecialDays(db(), QDate(2025, 5, 1), 7, rules_, progress);
  EXPECT_EQ(ToLines(steps), (Lines{"Special days 0", "Special days 20", "Special days 40", "Special days 60",
                                "Special days 80", " 100"}));
  const Lines before = Days();
  ASSERT_EQ(before.size(), 2);

  // The disk fills up while the anniversaries are written.
  vilmara::testing::FailInsertsWhen(db(), "SpecialDays", "new.type_id=4");
  steps.clear();
  EXPECT_THROW(RebuildSpecialDays(db(), QDate(2025, 5, 1), 365, rules_, progress), DbError);
  EXPECT_EQ(Days(), before);
  EXPECT_EQ(steps.last().toStdString(), " 100");
  EXPECT_EQ(db().QueryValue("select count(*) from SpecialDays where type_id=99")->toInt(), 1);

  vilmara::testing::RemoveInjectedFaults(db());
  // A whole-year window in 2025 builds the same birthday and 45th anniversary. A rebuild that
  // succeeds here shows no transaction was left open.
  RebuildSpecialDays(db(), QDate(2025, 5, 1), 365, rules_);  // nothing was left half open
  EXPECT_EQ(Days(), before);
  EXPECT_EQ(db().QueryValue("select count(*) from SpecialDays where type_id=99")->toInt(), 1);
}

TEST(SpecialDaysPeriod, ChoicesOfTheList) {
  SettingsArray settings;
  // "My setting" reads slot 6, and a blank slot gives 0 days. An empty choice gives 365 days.
  EXPECT_EQ(SpecialDaysPeriod("My setting", settings), 0);  // blank slot 6
  settings.SetSlot(6, "21");
  const std::pair<const char*, int> cases[] = {{"My setting", 21},         {"One week ahead", 7},
                                               {"One month ahead", 31},    {"Three months ahead", 90},
                                               {"A year ahead", 365},      {"", 365}};
  for (const auto& [choice, days] : cases) EXPECT_EQ(SpecialDaysPeriod(choice, settings), days) << choice;
}

}  // namespace
