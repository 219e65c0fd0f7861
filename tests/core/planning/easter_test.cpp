/*
 * Checks the church-year calendar against fixed dates. The first test checks Easter and the
 * holidays tied to it over many years. The second checks the full, date-ordered holiday list of
 * 2024. The last checks that the A/B/C cycle letter changes on the first Sunday of Advent.
 * HolidayOn finds one holiday by name in a year's list.
 */
#include <gtest/gtest.h>

#include "core/planning/church_year.h"
#include "test_values.h"

using namespace vilmara;

namespace {

// A linear search that returns the first holiday with that name. An unknown name yields an invalid
// QDate, so the comparison fails rather than crashing.
QDate HolidayOn(int year, const QString& name) {
  for (const ChurchHoliday& h : ChurchHolidays(year))
    if (h.name == name) return h.date;
  return {};
}

}  // namespace

// Published dates of Easter and of the holidays that move with it.
TEST(ChurchYear, EasterAndTheMovableHolidays) {
  // Each row ties Easter to offsets from it. In 2024, Easter on 31 Mar gives Ash Wednesday 46 days
  // earlier (14 Feb), Ascension 39 days later (9 May) and Pentecost 49 days later (19 May).
  struct Case {
    int year;
    const char* easter;
    const char* ashWednesday;
    const char* ascension;
    const char* pentecost;
  };
  // Besides the extremes, the rows include the century years 1900, 2000 and 2100, where the
  // Gregorian leap-year rule differs (only 2000 is a leap year).
  const Case cases[] = {
      {1818, "1818-03-22", "1818-02-04", "1818-04-30", "1818-05-10"},  // the earliest Easter
      {1900, "1900-04-15", "1900-02-28", "1900-05-24", "1900-06-03"},
      {1943, "1943-04-25", "1943-03-10", "1943-06-03", "1943-06-13"},  // the latest
      {1961, "1961-04-02", "1961-02-15", "1961-05-11", "1961-05-21"},
      {2000, "2000-04-23", "2000-03-08", "2000-06-01", "2000-06-11"},
      {2008, "2008-03-23", "2008-02-06", "2008-05-01", "2008-05-11"},
      {2019, "2019-04-21", "2019-03-06", "2019-05-30", "2019-06-09"},
      {2024, "2024-03-31", "2024-02-14", "2024-05-09", "2024-05-19"},
      {2025, "2025-04-20", "2025-03-05", "2025-05-29", "2025-06-08"},
      {2038, "2038-04-25", "2038-03-10", "2038-06-03", "2038-06-13"},
      {2100, "2100-03-28", "2100-02-10", "2100-05-06", "2100-05-16"},
  };
  for (const Case& c : cases) {
    // All years share one test, so the year is added to every failure message.
    SCOPED_TRACE(c.year);
    EXPECT_EQ(EasterSunday(c.year), D(c.easter));
    EXPECT_EQ(HolidayOn(c.year, QStringLiteral("Easter")), D(c.easter));
    EXPECT_EQ(HolidayOn(c.year, QStringLiteral("Ash Wednesday")), D(c.ashWednesday));
    EXPECT_EQ(HolidayOn(c.year, QStringLiteral("Ascension Day")), D(c.ascension));
    EXPECT_EQ(HolidayOn(c.year, QStringLiteral("Pentecost")), D(c.pentecost));
  }
}

TEST(ChurchYear, HolidaysOfAYear) {
  const QList<ChurchHoliday> days = ChurchHolidays(2024);
  QStringList listed;
  for (const ChurchHoliday& h : days) listed << h.date.toString(Qt::ISODate) + QLatin1Char(' ') + h.name;
  // Fixed and movable holidays appear in a single list in date order: 17 entries for 2024.
  EXPECT_EQ(listed, QStringList({"2024-01-01 New Year's Day", "2024-01-06 Epiphany", "2024-02-14 Ash Wednesday",
                                 "2024-03-28 Maundy Thursday", "2024-03-29 Good Friday", "2024-03-31 Easter",
                                 "2024-04-01 Easter Monday", "2024-05-09 Ascension Day", "2024-05-19 Pentecost",
                                 "2024-05-20 Whit Monday", "2024-05-26 Trinity Sunday", "2024-10-31 Reformation Day",
                                 "2024-11-01 All Saints", "2024-12-24 Christmas Eve", "2024-12-25 Christmas Day",
                                 "2024-12-26 Second Day of Christmas", "2024-12-31 Old Year's Eve"}));
}

// The cycle year turns on the first Sunday of Advent, not on 1 January.
TEST(ChurchYear, CycleYearTurnsAtAdvent) {
  struct Case {
    const char* date;
    char letter;
  };
  // Each pair straddles a first Sunday of Advent: the Saturday keeps the old letter and the Sunday
  // takes the next. The dates 31 Dec 2026 and 1 Jan 2027 share B, showing that the new calendar
  // year changes nothing.
  const Case cases[] = {
      {"2022-11-26", 'C'}, {"2022-11-27", 'A'},  // Advent on its earliest day
      {"2023-06-01", 'A'}, {"2023-12-02", 'A'}, {"2023-12-03", 'B'},  // on its latest day
      {"2025-11-29", 'C'}, {"2025-11-30", 'A'}, {"2026-11-28", 'A'}, {"2026-11-29", 'B'},
      {"2026-12-31", 'B'}, {"2027-01-01", 'B'},
  };
  for (const Case& c : cases) EXPECT_EQ(CycleYear(D(c.date)), QLatin1Char(c.letter)) << c.date;
  EXPECT_EQ(FirstSundayOfAdvent(2022), D("2022-11-27"));
  EXPECT_EQ(FirstSundayOfAdvent(2023), D("2023-12-03"));
}
