#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/planning/overview.h"
#include "core/records/settings.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

OverviewItem Item(char kind, qint64 id, const char* date, const char* start, const char* end, const char* text) {
  return {QLatin1Char(kind), id, D(date), start, end, text};
}

// The column of a day of the week of 13 December 2026 (a Sunday).
int Col(const char* date) { return WeekdayColumn(D(date)); }

}  // namespace

TEST(OverviewSlots, SizedFromTheWorkingDay) {
  const QStringList half = TimeSlots(MakeWorkingDay(8, 18, 30));
  EXPECT_EQ(half.size(), 20);
  EXPECT_EQ(half.first(), "08:00");
  EXPECT_EQ(half.last(), "17:30");
  // Five-minute slots over a whole day: 288 rows.
  EXPECT_EQ(TimeSlots(MakeWorkingDay(0, 24, 5)).size(), 288);
  // A slot that does not divide the hour starts again at the full hour.
  EXPECT_EQ(TimeSlots(MakeWorkingDay(9, 10, 25)), QStringList({"09:00", "09:25", "09:50"}));
  // Below one minute the loop would never end: the default interval instead.
  EXPECT_EQ(MakeWorkingDay(8, 18, 0).interval, 30);
  EXPECT_EQ(MakeWorkingDay(8, 18, -5).interval, 30);
  EXPECT_EQ(TimeSlots(MakeWorkingDay(8, 18, 0)).size(), 20);

  SettingsArray settings;
  EXPECT_EQ(OverviewWorkingDay(settings).interval, 30);  // blank slots
  settings.SetSlot(7, "7");
  settings.SetSlot(8, "21");
  settings.SetSlot(9, "0");
  const WorkingDay day = OverviewWorkingDay(settings);
  EXPECT_EQ(day.firstHour, 7);
  EXPECT_EQ(day.lastHour, 21);
  EXPECT_EQ(day.interval, 30);
  settings.SetSlot(9, "15");
  EXPECT_EQ(TimeSlots(OverviewWorkingDay(settings)).size(), 14 * 4);
}

TEST(OverviewPeriod, StartsOnTheSundayOnOrBefore) {
  EXPECT_EQ(OverviewPeriodFor(D("2026-12-13"), false).first, D("2026-12-13"));  // a Sunday
  EXPECT_EQ(OverviewPeriodFor(D("2026-12-19"), false).first, D("2026-12-13"));  // a Saturday
  EXPECT_EQ(OverviewPeriodFor(D("2026-12-19"), false).last, D("2026-12-19"));
  EXPECT_EQ(OverviewPeriodFor(D("2026-12-16"), true).last, D("2027-01-12"));     // 31 days
  EXPECT_EQ(OverviewCaption(OverviewPeriodFor(D("2026-12-16"), false)),
            "Weekly/monthly overview as of Sunday 13-Dec-2026");
}

TEST(WeeklyOverview, AnAppointmentSpansItsSlots) {
  const OverviewPeriod week = OverviewPeriodFor(D("2026-12-16"), false);
  const QStringList times = TimeSlots(MakeWorkingDay(8, 18, 30));
  const OverviewTable t =
      BuildWeeklyOverview(week, times, {Item('A', 7, "2026-12-16", "09:00", "10:00", "Meeting Jansen")});
  ASSERT_EQ(t.RowCount(), 20);
  EXPECT_EQ(t.headers.at(0), "Time");
  EXPECT_EQ(t.headers.at(1), "Sun 13-Dec");
  EXPECT_EQ(t.headers.at(4), "Wed 16-Dec");
  const int wed = Col("2026-12-16");
  EXPECT_EQ(wed, 4);
  // 09:00, 09:30 and 10:00 are coloured; the text stands only at 09:00.
  EXPECT_EQ(t.At(2, 0).text, "09:00");
  EXPECT_EQ(t.At(2, wed).text, "Meeting Jansen");
  EXPECT_EQ(t.At(2, wed).span, 3);
  for (int r : {2, 3, 4}) {
    EXPECT_EQ(t.At(r, wed).key, "A7") << r;
    EXPECT_EQ(t.At(r, wed).colour, CellColour::Appointment) << r;
  }
  EXPECT_TRUE(t.At(3, wed).text.isEmpty());
  EXPECT_EQ(t.At(5, wed).colour, CellColour::None);
  EXPECT_TRUE(t.At(1, wed).key.isEmpty());
  EXPECT_EQ(t.At(2, wed + 1).colour, CellColour::None);
}

TEST(WeeklyOverview, OverlapsAndStartsOffTheSlots) {
  const OverviewPeriod week = OverviewPeriodFor(D("2026-12-13"), false);
  const QStringList times = TimeSlots(MakeWorkingDay(8, 18, 30));
  const OverviewTable t = BuildWeeklyOverview(
      week, times,
      {Item('A', 1, "2026-12-14", "09:00", "11:00", "Long meeting"),
       Item('A', 2, "2026-12-14", "10:00", "10:30", "Call"),
       Item('A', 3, "2026-12-14", "10:00", "10:30", "Visit"),          // the same cell: takes it over
       Item('A', 4, "2026-12-14", "09:15", "09:45", "Off the slots"),  // no slot starts at 09:15
       Item('A', 5, "2026-12-14", "", "", "No time"),
       Item('A', 6, "2026-12-20", "09:00", "10:00", "Next week")});
  const int mon = Col("2026-12-14");
  EXPECT_EQ(t.At(2, mon).text, "Long meeting");
  EXPECT_EQ(t.At(2, mon).span, 2);  // 09:00 and 09:30: at 10:00 the call begins
  EXPECT_EQ(t.At(3, mon).key, "A1");
  EXPECT_EQ(t.At(4, mon).text, "Visit");
  EXPECT_EQ(t.At(4, mon).key, "A3");
  EXPECT_EQ(t.At(5, mon).key, "A3");  // 10:30, the end of the visit
  EXPECT_EQ(t.At(6, mon).key, "A1");  // 11:00, still the long meeting
  EXPECT_EQ(t.At(6, mon).colour, CellColour::Appointment);
  EXPECT_EQ(t.At(7, mon).colour, CellColour::None);
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 1; c <= 7; ++c) {
      EXPECT_NE(t.At(r, c).key, "A4");
      EXPECT_NE(t.At(r, c).key, "A5");
      EXPECT_NE(t.At(r, c).key, "A6");  // outside the week
    }
}

namespace {

class OverviewRows : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into CommTypes (type_val, type_srt) values ('Meeting', 1)");
    kind = LastInsertId();
    RunSql("insert into PlaceTypes (type_val, type_srt) values ('North', 1)");
    place = LastInsertId();
    RunSql("insert into Contacts (con_fullname, con_initials, con_firstname) values ('Jansen', 'J.', 'Jan')");
    jansen = LastInsertId();
    // Thursday 17 December 2026: an appointment, a service and a birthday.
    RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_subject) "
           "values (?, '2026-12-17', '10:00', '11:00', ?, 'Coffee')",
           {kind, jansen});
    appointment = LastInsertId();
    RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_subject, rost_place_type_id) "
           "values ('2026-12-17', '19:30', '20:30', 'Evening prayer', ?)",
           {place});
    service = LastInsertId();
    RunSql("insert into SpecialDays (type_id, con_id, con_now, con_date, con_name) "
           "values (2, ?, '2026-12-17', '1950-12-17', 'Jan Jansen')",
           {jansen});
    // A week later, for the monthly overview.
    RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_subject) "
           "values (?, '2026-12-24', '23:00', '23:30', 'Christmas Eve')",
           {kind});
  }
  TestDatabase t;
  qint64 kind = 0, place = 0, jansen = 0, appointment = 0, service = 0;
};

}  // namespace

TEST_F(OverviewRows, ADayWithServicesAndSpecialDays) {
  OverviewOptions options;
  options.baseDate = D("2026-12-17");
  const WorkingDay day = MakeWorkingDay(8, 22, 30);
  const QList<OverviewItem> items = ReadOverviewItems(t.db(), options, day);
  ASSERT_EQ(items.size(), 3);  // the appointment of the 24th lies in the next week
  // The special day stands at the first hour of the working day.
  EXPECT_EQ(items.at(0).kind, QLatin1Char('C'));
  EXPECT_EQ(items.at(0).start, "08:00");
  EXPECT_EQ(items.at(0).id, jansen);

  const OverviewTable table = BuildWeeklyOverview(OverviewPeriodFor(options.baseDate, false), TimeSlots(day), items);
  const int thu = Col("2026-12-17");
  EXPECT_EQ(table.At(0, thu).key, "C" + QString::number(jansen));
  EXPECT_EQ(table.At(0, thu).colour, CellColour::SpecialDay);
  EXPECT_EQ(table.At(0, thu).span, 1);
  EXPECT_EQ(table.At(4, thu).key, "A" + QString::number(appointment));
  EXPECT_EQ(table.At(4, thu).text, "Meeting Jansen J., Jan Coffee");
  EXPECT_EQ(table.At(23, thu).key, "R" + QString::number(service));  // 19:30
  EXPECT_TRUE(table.At(23, thu).text.startsWith("Service"));

  options.withServices = false;
  options.showSpecialDays = false;
  EXPECT_EQ(ReadOverviewItems(t.db(), options, day).size(), 1);

  options.source = OverviewSource::Services;  // from the services schedule: services only
  const auto services = ReadOverviewItems(t.db(), options, day);
  ASSERT_EQ(services.size(), 1);
  EXPECT_EQ(services.at(0).kind, QLatin1Char('R'));
}

TEST_F(OverviewRows, MonthlyRowsPerAppointmentAndDay) {
  OverviewOptions options;
  options.baseDate = D("2026-12-17");
  options.monthly = true;
  const QList<OverviewItem> items = ReadOverviewItems(t.db(), options, MakeWorkingDay(8, 18, 30));
  ASSERT_EQ(items.size(), 4);
  const OverviewPeriod month = OverviewPeriodFor(options.baseDate, true);

  const OverviewTable some = BuildMonthlyOverview(month, items, false);
  ASSERT_EQ(some.RowCount(), 4);  // the days without appointments do not appear
  EXPECT_EQ(some.headers.at(1), "Sunday");
  const int thu = Col("2026-12-17");
  EXPECT_EQ(some.At(0, 0).text, "17-Dec");
  EXPECT_EQ(some.At(0, thu).text, "Birthday: Jan Jansen");  // a special day's text stands alone
  EXPECT_EQ(some.At(1, thu).text, "10:00-11:00 Meeting Jansen J., Jan Coffee");
  EXPECT_EQ(some.At(3, 0).text, "24-Dec");
  EXPECT_EQ(some.At(3, thu).text, "23:00-23:30 Meeting Christmas Eve");

  const OverviewTable all = BuildMonthlyOverview(month, items, true);
  // 31 days, and two more rows for the second and third thing on the 17th.
  EXPECT_EQ(all.RowCount(), 33);
  EXPECT_EQ(all.At(0, 0).text, "13-Dec");
  EXPECT_EQ(all.At(all.RowCount() - 1, 0).text, "12-Jan");
}
