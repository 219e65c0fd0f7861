/*
 * Parses and formats the program's dates. ParseDateTime first checks the two stored ISO forms by
 * hand, then falls back to regular expressions for ISO, named-month, dashed and slashed dates;
 * ParseTimePart reads any clock time that follows. ParseUserDate turns the user's separators into
 * dashes before calling it. The formatters turn dates back into ISO or dd-Mon-yyyy text, and the
 * week helpers share WeekStart so that weeks run Sunday to Saturday. Every parsed moment carries
 * Qt::UTC.
 */
#include "core/base/dates.h"

#include <QRegularExpression>
#include <QStringList>

namespace vilmara {
namespace {

const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthsLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDaysShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kDaysLong[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
// Older files and users write Dutch abbreviations; only those that differ from English.
const char* const kDutchMonths[] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                    "jul", "aug", "sep", "okt", "nov", "dec"};

// Only the first three letters count, so "September", "Sept" and "sep" all give 9, and names
// shorter than three letters give 0. "maa" covers the Dutch "maart", whose first three letters
// match no table entry.
int MonthFromName(const QString& name) {
  const QString lower = name.left(3).toLower();
  if (name.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (lower == QString::fromLatin1(kMonthsShort[m]).toLower()) return m + 1;
    if (lower == QLatin1String(kDutchMonths[m])) return m + 1;
  }
  if (lower == QLatin1String("maa")) return 3;  // "maart"
  return 0;
}

// Only one- and two-digit years are shifted: "29" gives 2029 and "30" gives 1930, while "0029"
// stays 29.
int ExpandYear(const QString& digits) {
  int year = digits.toInt();
  if (digits.size() <= 2) year += year < 30 ? 2000 : 1900;
  return year;
}

// An empty time means midnight. PM adds 12 to hours 1 to 11 and 12 AM becomes 0, so "12:30 am"
// gives 00:30 and "1:05 PM" gives 13:05. Fractions of a second are matched but dropped, and an
// out-of-range value such as "25:00" sets ok to false.
QTime ParseTimePart(const QString& text, bool* ok) {
  *ok = true;
  if (text.isEmpty()) return QTime(0, 0);
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?\\s*([AaPp][Mm])?$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) {
    *ok = false;
    return {};
  }
  int hour = m.captured(1).toInt();
  const QString ampm = m.captured(4).toLower();
  if (ampm == QLatin1String("pm") && hour < 12) hour += 12;
  if (ampm == QLatin1String("am") && hour == 12) hour = 0;
  QTime time(hour, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
  *ok = time.isValid();
  return time;
}

}  // namespace

namespace {
// The stored forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS", read without a regular expression:
// the views parse one or more dates per row.
bool Digits(const QString& t, int from, int count, int* out) {
  int v = 0;
  // The caller must make sure that from+count lies within t; ParseStoredForm does so by checking
  // the length first.
  for (int i = from; i < from + count; ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  *out = v;
  return true;
}

bool ParseStoredForm(const QString& t, QDateTime* out) {
  if (t.size() != 10 && t.size() != 19) return false;
  int y = 0, m = 0, d = 0;
  if (t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') || !Digits(t, 0, 4, &y) || !Digits(t, 5, 2, &m) ||
      !Digits(t, 8, 2, &d))
    return false;
  int hh = 0, mm = 0, ss = 0;
  if (t.size() == 19 && (t[10] != QLatin1Char(' ') || t[13] != QLatin1Char(':') || t[16] != QLatin1Char(':') ||
                         !Digits(t, 11, 2, &hh) || !Digits(t, 14, 2, &mm) || !Digits(t, 17, 2, &ss)))
    return false;
  const QDate date(y, m, d);
  const QTime time(hh, mm, ss);
  *out = date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
  return true;
}
}  // namespace

QDateTime ParseDateTime(const QString& input) {
  QDateTime quick;
  // ParseStoredForm also answers true, with an invalid QDateTime, for a well-formed but impossible
  // date such as "2026-02-30". Such text is therefore never tried against the looser forms below.
  if (ParseStoredForm(input, &quick)) return quick;
  const QString text = input.trimmed();
  if (text.isEmpty()) return {};
  static const QRegularExpression iso(
      QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](.*))?$"));
  static const QRegularExpression named(
      QStringLiteral("^(\\d{1,2})[- ]([A-Za-z]{3,9})\\.?[- ](\\d{2}|\\d{4})(?:\\s+(.*))?$"));
  static const QRegularExpression dashed(
      QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{2}|\\d{4})(?:\\s+(.*))?$"));
  static const QRegularExpression slashed(
      QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(.*))?$"));

  QDate date;
  QString rest;
  // Dashed dates are read day first and slashed dates month first, so "3-4-2026" is 3 April while
  // "3/4/2026" is 4 March.
  if (auto m = iso.match(text); m.hasMatch()) {
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    rest = m.captured(4).trimmed();
  } else if (auto m = named.match(text); m.hasMatch()) {
    const int month = MonthFromName(m.captured(2));
    if (month == 0) return {};
    date = QDate(ExpandYear(m.captured(3)), month, m.captured(1).toInt());
    rest = m.captured(4).trimmed();
  } else if (auto m = dashed.match(text); m.hasMatch()) {
    date = QDate(ExpandYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    rest = m.captured(4).trimmed();
  } else if (auto m = slashed.match(text); m.hasMatch()) {
    // The old engine read "#m/d/yyyy#" literals the American way.
    date = QDate(ExpandYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
    rest = m.captured(4).trimmed();
  } else {
    return {};
  }
  if (!date.isValid()) return {};
  // A trailing Z on an ISO time is dropped; no zone is applied.
  if (rest.endsWith(QLatin1Char('Z'))) rest.chop(1);
  bool ok = false;
  const QTime time = ParseTimePart(rest, &ok);
  if (!ok) return {};
  return QDateTime(date, time, Qt::UTC);
}

QDate ParseDate(const QString& text) { return ParseDateTime(text).date(); }

// Unless the text starts like ISO, slashes, dots and spaces all become dashes, so "31.12.26"
// reaches the dashed pattern and "31 Dec 2026" the named one. Only results at midnight are
// accepted as a typed date.
QDate ParseUserDate(const QString& input) {
  QString text = input.trimmed();
  static const QRegularExpression isoStart(QStringLiteral("^\\d{4}-"));
  if (!isoStart.match(text).hasMatch()) {
    text.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    text.replace(QLatin1Char(' '), QLatin1Char('-'));
  }
  const QDateTime moment = ParseDateTime(text);
  return moment.isValid() && moment.time() == QTime(0, 0) ? moment.date() : QDate();
}

QDate ParseOpeningDate(const QString& text) {
  // The pattern is not anchored, so the first yyyy-MM-dd found anywhere in the text is taken.
  static const QRegularExpression iso(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})"));
  const auto m = iso.match(text);
  if (!m.hasMatch()) return {};
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool HasTimePart(const QString& text) {
  const QDateTime moment = ParseDateTime(text);
  if (!moment.isValid()) return false;
  // A colon counts as a time, so "2026-12-12 00:00" is true even though the time is midnight.
  return text.trimmed().contains(QLatin1Char(':'));
}

QString IsoDate(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString IsoDateTime(const QDateTime& moment) {
  return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString DisplayDate(const QDate& date) {
  if (!date.isValid()) return {};
  return QStringLiteral("%1-%2-%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(EnglishMonthShort(date.month()))
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString EnglishMonthShort(int month) {
  return month >= 1 && month <= 12 ? QString::fromLatin1(kMonthsShort[month - 1]) : QString();
}
QString EnglishMonthLong(int month) {
  return month >= 1 && month <= 12 ? QString::fromLatin1(kMonthsLong[month - 1]) : QString();
}
QString EnglishDayShort(int dayOfWeek) {
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kDaysShort[dayOfWeek - 1]) : QString();
}
QString EnglishDayLong(int dayOfWeek) {
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(kDaysLong[dayOfWeek - 1]) : QString();
}

namespace {
// The Sunday on or before the date.
QDate WeekStart(const QDate& date) { return date.addDays(-(date.dayOfWeek() % 7)); }
}  // namespace

// Example: 1 Jan 2026 is a Thursday, so week 1 starts on Sunday 28 Dec 2025, and Sunday 4 Jan 2026
// begins week 2.
int SundayWeekNumber(const QDate& date) {
  if (!date.isValid()) return 0;
  const QDate firstWeek = WeekStart(QDate(date.year(), 1, 1));
  return static_cast<int>(firstWeek.daysTo(WeekStart(date)) / 7) + 1;
}

// Both ends are first moved back to their Sundays. So Saturday to the next day, a Sunday, counts
// 1, while Sunday to the following Saturday counts 0.
qint64 SundayWeekBoundaries(const QDate& from, const QDate& to) {
  return WeekStart(from).daysTo(WeekStart(to)) / 7;
}

int WholeYearsBetween(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return 0;
  // The year difference drops by one when the month and day of to come before those of from. From
  // 29 Feb 2024, 28 Feb 2025 gives 0 and 1 Mar 2025 gives 1.
  const bool before = to.month() < from.month() || (to.month() == from.month() && to.day() < from.day());
  return to.year() - from.year() - (before ? 1 : 0);
}

QDate AddMonthsClamped(const QDate& date, int months) {
  // QDate::addMonths already clamps to the last valid day of the target month.
  return date.addMonths(months);
}

QDate DateSerial(int year, int month, int day) {
  // Years 0 to 29 and 30 to 99 move into the 2000s and 1900s, as in ExpandYear. Month and day are
  // added as offsets from 1 January, so month 13 rolls into the next year and day 0 steps back one
  // day: DateSerial(2026, 3, 0) gives 28 Feb 2026.
  if (year >= 0 && year < 30) year += 2000;
  else if (year >= 30 && year < 100) year += 1900;
  const QDate first = QDate(year, 1, 1).addMonths(month - 1);
  return first.addDays(day - 1);
}

}  // namespace vilmara
