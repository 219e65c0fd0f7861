/*
 * Computes a year's church calendar: Easter Sunday by arithmetic on the year, the fixed holidays
 * and those at a set distance from Easter, the first Sunday of Advent, and the letter of the
 * three-year cycle that follows from Advent.
 */
#include "core/planning/church_year.h"

namespace vilmara {

QDate EasterSunday(int year) {
  // The Gregorian computus (the "anonymous" algorithm).
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // The result is month 3 or 4; the day is the remainder of the same sum plus one.
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = ((h + l - 7 * m + 114) % 31) + 1;
  return QDate(year, month, day);
}

QList<ChurchHoliday> ChurchHolidays(int year) {
  // The moveable feasts are offsets from Easter: -46 Ash Wednesday, +39 Ascension, +49 Pentecost,
  // +56 Trinity.
  const QDate easter = EasterSunday(year);
  QList<ChurchHoliday> days = {
      {QDate(year, 1, 1), QStringLiteral("New Year's Day")},
      {QDate(year, 1, 6), QStringLiteral("Epiphany")},
      {easter.addDays(-46), QStringLiteral("Ash Wednesday")},
      {easter.addDays(-3), QStringLiteral("Maundy Thursday")},
      {easter.addDays(-2), QStringLiteral("Good Friday")},
      {easter, QStringLiteral("Easter")},
      {easter.addDays(1), QStringLiteral("Easter Monday")},
      {easter.addDays(39), QStringLiteral("Ascension Day")},
      {easter.addDays(49), QStringLiteral("Pentecost")},
      {easter.addDays(50), QStringLiteral("Whit Monday")},
      {easter.addDays(56), QStringLiteral("Trinity Sunday")},
      {QDate(year, 10, 31), QStringLiteral("Reformation Day")},
      {QDate(year, 11, 1), QStringLiteral("All Saints")},
      {QDate(year, 12, 24), QStringLiteral("Christmas Eve")},
      {QDate(year, 12, 25), QStringLiteral("Christmas Day")},
      {QDate(year, 12, 26), QStringLiteral("Second Day of Christmas")},
      {QDate(year, 12, 31), QStringLiteral("Old Year's Eve")},
  };
  // Already in date order: Ash Wednesday is in February or March, Trinity Sunday in June at the latest.
  return days;
}

QDate FirstSundayOfAdvent(int year) {
  // The first Sunday of Advent falls between 27 November and 3 December: when 27 November is a
  // Thursday (4) it moves (7 - 4) % 7 = 3 days to 30 November; a Sunday stays.
  QDate advent(year, 11, 27);
  return advent.addDays((7 - advent.dayOfWeek()) % 7);  // Qt counts Sunday as 7
}

QChar CycleYear(const QDate& date) {
  // Dates from Advent Sunday on belong to the next church year: 10 December 2025 lies after Advent
  // on 30 November, so it counts as 2026, and 2026 % 3 = 1 gives A.
  const int churchYear = date >= FirstSundayOfAdvent(date.year()) ? date.year() + 1 : date.year();
  // Church year 2023 (from Advent 2022) is A: 2023 % 3 == 1.
  static const char letters[] = {'C', 'A', 'B'};
  return QLatin1Char(letters[churchYear % 3]);
}

}  // namespace vilmara
