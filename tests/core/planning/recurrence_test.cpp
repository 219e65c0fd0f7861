/*
 * Tests the date arithmetic of repeating appointments and the text marker that records a series on
 * a row. A parameterised table checks, for each interval, both the number of interval boundaries
 * between a start and a last date and the list of repetition dates after the start. Further tests
 * cover very long series and invalid dates, reading head and repetition markers (older month
 * spellings included), and writing markers that read back to the same values.
 */
#include <gtest/gtest.h>

#include "core/planning/recurrence.h"
#include "test_values.h"

using namespace vilmara;

namespace {

// Turns dates into ISO text in their original order, so a failed comparison prints readable dates.
QStringList Iso(const QList<QDate>& dates) {
  QStringList out;
  for (const QDate& d : dates) out << d.toString(Qt::ISODate);
  return out;
}

// One table row: boundaries is the expected IntervalBoundaries result, which is zero or negative
// when the last date is at or before the start; dates are the expected repetitions, never
// including the start itself.
struct SeriesCase {
  const char* name;
  const char* start;
  RepeatInterval interval;
  const char* last;
  qint64 boundaries;
  QStringList dates;
};

class Series : public ::testing::TestWithParam<SeriesCase> {};

}  // namespace

// Both functions get the same inputs, but in a different argument order: the interval comes first
// for IntervalBoundaries and second for RepetitionDates.
TEST_P(Series, DatesUpToTheLastDate) {
  const SeriesCase& c = GetParam();
  EXPECT_EQ(IntervalBoundaries(c.interval, D(c.start), D(c.last)), c.boundaries);
  EXPECT_EQ(Iso(RepetitionDates(D(c.start), c.interval, D(c.last))), c.dates);
}

// The name lambda makes each case's name the test's suffix, so names must stay unique identifiers.
// Boundaries and dates differ: WeeklySaturdayToSunday crosses one boundary yet yields no date, and
// LastDateBeforeStart counts -5 weeks with no dates.
INSTANTIATE_TEST_SUITE_P(
    Recurrence, Series,
    ::testing::Values(
        SeriesCase{"Daily", "2005-12-30", RepeatInterval::Day, "2006-01-02", 3,
                   {"2005-12-31", "2006-01-01", "2006-01-02"}},
        // Wednesday 5 to Wednesday 26 January 2005: three repetitions, four appointments in all.
        SeriesCase{"WeeklyExample", "2005-01-05", RepeatInterval::Week, "2005-01-26", 3,
                   {"2005-01-12", "2005-01-19", "2005-01-26"}},
        // Saturday to the next Sunday crosses one week boundary, but the next Saturday lies
        // after the last date: no repetition.
        SeriesCase{"WeeklySaturdayToSunday", "2005-01-08", RepeatInterval::Week, "2005-01-09", 1, {}},
        SeriesCase{"WeeklySundayToSaturday", "2005-01-09", RepeatInterval::Week, "2005-01-22", 1, {"2005-01-16"}},
        SeriesCase{"Monthly", "2005-01-15", RepeatInterval::Month, "2005-04-15", 3,
                   {"2005-02-15", "2005-03-15", "2005-04-15"}},
        // 31 January: the last day of short months, and back to the 31st, counted from the head.
        SeriesCase{"Monthly31January", "2005-01-31", RepeatInterval::Month, "2005-05-31", 4,
                   {"2005-02-28", "2005-03-31", "2005-04-30", "2005-05-31"}},
        SeriesCase{"Monthly31JanuaryTo1March", "2005-01-31", RepeatInterval::Month, "2005-03-01", 2, {"2005-02-28"}},
        SeriesCase{"MonthlyLeapYear", "2004-01-31", RepeatInterval::Month, "2004-02-29", 1, {"2004-02-29"}},
        SeriesCase{"Yearly", "2005-06-01", RepeatInterval::Year, "2007-12-31", 2, {"2006-06-01", "2007-06-01"}},
        SeriesCase{"Yearly29February", "2004-02-29", RepeatInterval::Year, "2008-03-01", 4,
                   {"2005-02-28", "2006-02-28", "2007-02-28", "2008-02-29"}},
        SeriesCase{"Yearly29FebruaryEndsBefore28th", "2004-02-29", RepeatInterval::Year, "2005-02-27", 1, {}},
        SeriesCase{"YearlyAcrossNewYear", "2004-12-31", RepeatInterval::Year, "2005-01-01", 1, {}},
        SeriesCase{"LastDateIsStart", "2005-01-05", RepeatInterval::Day, "2005-01-05", 0, {}},
        SeriesCase{"LastDateBeforeStart", "2005-01-05", RepeatInterval::Week, "2004-12-01", -5, {}},
        SeriesCase{"MonthlyLastDateBeforeStart", "2005-03-31", RepeatInterval::Month, "2005-01-31", -2, {}}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

// From 2000-01-01 to 2100-01-01 there are 100 years of 365 days plus 25 leap days (2000 to 2096),
// so 36525 days. The start is excluded and the last date included.
TEST(Recurrence, LongSeriesAndMissingDates) {
  // More repetitions than a 16-bit count could hold.
  const QList<QDate> dates = RepetitionDates(D("2000-01-01"), RepeatInterval::Day, D("2100-01-01"));
  ASSERT_EQ(dates.size(), 36525);
  EXPECT_EQ(dates.first(), D("2000-01-02"));
  EXPECT_EQ(dates.last(), D("2100-01-01"));
  // An invalid date at either end gives an empty list, not an error.
  EXPECT_TRUE(RepetitionDates(D("2020-01-01"), RepeatInterval::Day, QDate()).isEmpty());
  EXPECT_TRUE(RepetitionDates(QDate(), RepeatInterval::Day, D("2020-01-01")).isEmpty());
}

namespace {
struct MarkerCase {
  const char* text;
  RepeatMarker::Kind kind;
  int interval;  // -1: none
  const char* lastDate;  // "" for an invalid date
  qint64 headId;
};
}  // namespace

TEST(Recurrence, ReadsMarkers) {
  const QDate own = D("2005-01-05");
  // A head marker is "R", an interval digit, then the last date as day-month-year; a repetition is
  // "A" followed by the head's id. Any other text reads as a single appointment.
  const MarkerCase cases[] = {
      {"", RepeatMarker::Kind::Single, -1, "", 0},
      {"x", RepeatMarker::Kind::Single, -1, "", 0},
      {"R231-Dec-2005", RepeatMarker::Kind::Head, 2, "2005-12-31", 0},
      // Older files: the user's own (Dutch) month names.
      {"R012-mrt-2005", RepeatMarker::Kind::Head, 0, "2005-03-12", 0},
      {"R105-mei-2005", RepeatMarker::Kind::Head, 1, "2005-05-05", 0},
      {"R301-okt-2010", RepeatMarker::Kind::Head, 3, "2010-10-01", 0},
      {"R2 1-jan-2006", RepeatMarker::Kind::Head, 2, "2006-01-01", 0},
      // Shorter than four characters: the series ends on the row's own date.
      {"R1", RepeatMarker::Kind::Head, 1, "2005-01-05", 0},
      {"R", RepeatMarker::Kind::Head, -1, "2005-01-05", 0},
      {"R731-Dec-2005", RepeatMarker::Kind::Head, -1, "2005-12-31", 0},
      {"R2no date", RepeatMarker::Kind::Head, 2, "", 0},
      {"A12", RepeatMarker::Kind::Repetition, -1, "", 12},
      {"A", RepeatMarker::Kind::Repetition, -1, "", 0},
  };
  // SCOPED_TRACE names the marker text in any failure inside this loop.
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.text);
    const RepeatMarker m = ParseRepeatMarker(QString::fromLatin1(c.text), own);
    EXPECT_EQ(m.kind, c.kind);
    // Interval and last date are checked only for heads; the head id is checked for every kind and
    // is 0 except for repetitions.
    if (c.kind == RepeatMarker::Kind::Head) {
      // Going by the first case, Month is written as digit 2; an unknown digit such as 7 leaves
      // the interval unset while the date is still read.
      EXPECT_EQ(m.interval.has_value() ? IntervalDigit(*m.interval) : -1, c.interval);
      EXPECT_EQ(m.lastDate, D(c.lastDate));
    }
    EXPECT_EQ(m.headId, c.headId);
  }
}

// The leap day and a late year are in the list to show that each of the four intervals keeps its
// date through writing and reading.
TEST(Recurrence, MarkerRoundTrips) {
  // A monthly series up to 31 December 2005 is thirteen characters.
  EXPECT_EQ(HeadMarker(RepeatInterval::Month, D("2005-12-31")), "R231-Dec-2005");
  EXPECT_EQ(RepetitionMarker(12), "A12");
  for (RepeatInterval interval :
       {RepeatInterval::Day, RepeatInterval::Week, RepeatInterval::Month, RepeatInterval::Year}) {
    for (const char* last : {"2005-01-01", "2005-05-09", "2024-02-29", "2099-12-31"}) {
      const QString marker = HeadMarker(interval, D(last));
      SCOPED_TRACE(marker.toStdString());
      EXPECT_LE(marker.size(), 15);  // the column holds 15
      // An invalid own date means the parsed last date can only come from the marker text itself.
      const RepeatMarker back = ParseRepeatMarker(marker, QDate());
      ASSERT_TRUE(back.IsHead());
      EXPECT_EQ(back.interval, interval);
      EXPECT_EQ(back.lastDate, D(last));
    }
  }
  // A six-digit head id survives the round trip.
  const RepeatMarker repetition = ParseRepeatMarker(RepetitionMarker(987654), QDate());
  EXPECT_TRUE(repetition.IsRepetition());
  EXPECT_EQ(repetition.headId, 987654);

  // The same settings, however the date was written.
  const QDate own = D("2005-01-05");
  // Settings are compared by parsed values: a lower-case month name matches, and "R1" equals an
  // explicit last date on the row's own date. A repetition and a single row compare as the same
  // settings here.
  EXPECT_TRUE(SameSeriesSettings(ParseRepeatMarker("R231-dec-2005", own), ParseRepeatMarker("R231-Dec-2005", own)));
  EXPECT_TRUE(SameSeriesSettings(ParseRepeatMarker("R1", own), ParseRepeatMarker("R105-Jan-2005", own)));
  EXPECT_FALSE(SameSeriesSettings(ParseRepeatMarker("R231-Dec-2005", own), ParseRepeatMarker("R331-Dec-2005", own)));
  EXPECT_FALSE(SameSeriesSettings(ParseRepeatMarker("R231-Dec-2005", own), ParseRepeatMarker("", own)));
  EXPECT_TRUE(SameSeriesSettings(ParseRepeatMarker("A12", own), ParseRepeatMarker("", own)));
}
