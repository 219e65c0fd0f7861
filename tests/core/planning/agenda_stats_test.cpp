#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/planning/agenda_stats.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

// Five activities by hand, in December 2026 and January 2027 (weeks start on Sunday; Sunday
// 13 December begins week 51):
//   Mon 14 Dec 09:00-10:30  Meeting, no contact, North       1.5 h  week 51
//   Tue 15 Dec 14:00-15:00  Visit to Jansen (Centre), South  1   h  week 51
//   Wed 16 Dec              No duty: not counted
//   Sun 20 Dec 10:00-11:00  Meeting, North                   1   h  week 52
//   Thu 24 Dec 23:00-01:00  Service across midnight, North   2   h  week 52
//   Fri  1 Jan 10:00-11:00  Service, South                   1   h  2027 week 1
//   a service without a parish: not counted
class Stats : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into CommTypes (type_id, type_val, type_srt) values (10, 'Meeting', 1), (11, 'Visit', 2)");
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (10, 'North', 1), (11, 'South', 2)");
    RunSql("insert into AreaTypes (type_id, type_val, type_srt) values (10, 'Centre', 1)");
    RunSql("insert into SermonTypes (type_id, type_val, type_srt) values (10, 'Christmas', 1)");
    RunSql("insert into ChurchTypes (type_id, type_val, type_srt) values (10, 'Old church', 1)");
    RunSql("insert into Contacts (con_id, con_fullname, con_area_type_id) values (5, 'Jansen', 10)");
    RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_place_type_id, ag_free) values "
           "(10, '2026-12-14', '09:00', '10:30', 0, 10, 0), (11, '2026-12-15', '14:00', '15:00', 5, 11, 0), "
           "(10, '2026-12-16', '08:00', '18:00', 0, 10, -1), (10, '2026-12-20', '10:00', '11:00', 0, 10, 0)");
    RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_place_type_id, rost_sermon_type_id, "
           "rost_church_type_id) values ('2026-12-24', '23:00', '01:00', 10, 10, 10), "
           "('2027-01-01', '10:00', '11:00', 11, 1, 1), ('2027-01-03', '10:00', '11:00', 1, 1, 1)");
  }

  StatsChoice Choice() const {
    StatsChoice c = DefaultStatsChoice(D("2026-12-13"));
    c.until = D("2027-01-12");
    return c;
  }

  // Every row of the grid as "group|group|count|hours" (the hidden exact hours left out).
  QStringList Rows(const StatsChoice& c) {
    const StatsQuery q = BuildStatsQuery(c);
    RowSet rows = OpenRecords(q.sql, q.params);
    QStringList out;
    for (int r = 0; r < rows.Count(); ++r) {
      QStringList cells;
      for (int col = 0; col < rows.ColumnCount() - 1; ++col) cells << rows.At(r, col).toString();
      out << cells.join('|');
    }
    return out;
  }
  TestDatabase t;
};

}  // namespace

TEST_F(Stats, GroupedPerMonthAndActivity) {
  StatsChoice c = Choice();
  c.unit = StatsUnit::Month;
  const StatsQuery q = BuildStatsQuery(c);
  EXPECT_EQ(q.columns, "Month;&Type of activity;Count;Amount;");
  EXPECT_EQ(q.groupColumns, 2);
  EXPECT_EQ(Rows(c), QStringList({"2026-12|Meeting|2|2.5", "2026-12|Service|1|2", "2026-12|Visit|1|1",
                                  "2027-01|Service|1|1"}));
}

TEST_F(Stats, GroupedPerWeekPerDayAndPerYearAndParish) {
  StatsChoice c = Choice();
  c.perActivity = false;
  EXPECT_EQ(BuildStatsQuery(c).columns, "Week;Count;Amount;");
  EXPECT_EQ(Rows(c), QStringList({"2026-51|2|2.5", "2026-52|2|3", "2027-01|1|1"}));

  c.unit = StatsUnit::Day;
  EXPECT_EQ(Rows(c), QStringList({"2026-12-14|1|1.5", "2026-12-15|1|1", "2026-12-20|1|1", "2026-12-24|1|2",
                                  "2027-01-01|1|1"}));

  c.unit = StatsUnit::Year;
  c.perParish = true;
  EXPECT_EQ(BuildStatsQuery(c).columns, "Year;&Parish;Count;Amount;");
  EXPECT_EQ(Rows(c), QStringList({"2026|North|3|4.5", "2026|South|1|1", "2027|South|1|1"}));
}

TEST_F(Stats, ConditionsKeepTheOtherKindOfActivity) {
  StatsChoice c = Choice();
  c.unit = StatsUnit::Year;
  c.kind = "Visit";  // every service still counts
  EXPECT_EQ(Rows(c), QStringList({"2026|Service|1|2", "2026|Visit|1|1", "2027|Service|1|1"}));
  c.kind.clear();
  c.section = "Centre";
  EXPECT_EQ(Rows(c), QStringList({"2026|Service|1|2", "2026|Visit|1|1", "2027|Service|1|1"}));
  c.section.clear();
  c.sermon = "Christmas";  // every appointment still counts
  EXPECT_EQ(Rows(c), QStringList({"2026|Meeting|2|2.5", "2026|Service|1|2", "2026|Visit|1|1"}));
  c.sermon.clear();
  c.church = "Old church";
  c.appointments = false;
  EXPECT_EQ(Rows(c), QStringList({"2026|Service|1|2"}));
  c.church.clear();
  c.parish = "South";
  c.appointments = true;
  c.services = false;
  EXPECT_EQ(Rows(c), QStringList({"2026|Visit|1|1"}));
  // The names are bound, never written into the statement.
  EXPECT_FALSE(BuildStatsQuery(c).sql.contains("South"));
}

TEST_F(Stats, Summary) {
  StatsChoice c = Choice();
  c.unit = StatsUnit::Month;
  auto summary = [&c] {
    const StatsQuery q = BuildStatsQuery(c);
    RowSet rows = OpenRecords(q.sql, q.params);
    return StatsSummary(c, TotalsFromRows(rows, q.groupColumns));
  };
  EXPECT_EQ(summary(), "Days: 30   Sundays: 4   Periods: 1   Activities: 5   Hours: 6.5");
  c.unit = StatsUnit::Week;
  c.perParish = true;  // other groups, the same totals
  EXPECT_EQ(summary(), "Days: 30   Sundays: 4   Periods: 4   Activities: 5   Hours: 6.5");
  // Nothing ticked: an empty grid.
  c.appointments = false;
  c.services = false;
  EXPECT_TRUE(Rows(c).isEmpty());
  EXPECT_EQ(summary(), "Days: 30   Sundays: 4   Periods: 4   Activities: 0   Hours: 0");
  // Three twenty-minute talks make one hour, though each of their rows shows 0.33.
  RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_place_type_id) values "
         "(11, '2026-12-21', '09:00', '09:20', 0, 1), (11, '2026-12-21', '10:00', '10:20', 0, 10), "
         "(11, '2026-12-21', '11:00', '11:20', 0, 11)");
  c.appointments = true;
  c.unit = StatsUnit::Day;
  c.from = D("2026-12-21");
  c.until = D("2026-12-21");
  EXPECT_EQ(Rows(c), QStringList({"2026-12-21|Visit||1|0.33", "2026-12-21|Visit|North|1|0.33",
                                  "2026-12-21|Visit|South|1|0.33"}));
  EXPECT_EQ(summary(), "Days: 0   Sundays: 0   Periods: 0   Activities: 3   Hours: 1");
  // From after Until: nothing is counted, and the summary says why instead of negative days.
  c.from = D("2027-12-21");
  EXPECT_TRUE(Rows(c).isEmpty());
  EXPECT_EQ(summary(), "The date From lies after the date Until: please choose a period that ends after it starts.");
}

TEST_F(Stats, ChartData) {
  StatsChoice c = Choice();
  c.unit = StatsUnit::Month;
  const StatsQuery q = BuildStatsQuery(c);
  RowSet rows = OpenRecords(q.sql, q.params);
  const StatsChartData data = ChartDataFromRows(rows, q.groupColumns);
  EXPECT_EQ(data.categories, QStringList({"2026-12", "2027-01"}));
  EXPECT_EQ(data.series, QStringList({"Meeting", "Service", "Visit"}));
  EXPECT_EQ(data.counts[0], QVector<double>({2, 0}));
  EXPECT_EQ(data.counts[1], QVector<double>({1, 1}));
  EXPECT_EQ(data.hours[1], QVector<double>({2, 1}));
}
