/*
 * Tests agenda periods, texts and queries. PeriodFor turns a view and a date into first and last
 * days, which PeriodText then captions. WeekStart, the caption and title helpers, and the parse
 * and write pairs for stored choices are checked on fixed values. The AgendaRows fixture first
 * inserts one activity kind and one parish in SetUp and keeps their ids. Its tests then insert
 * appointments and services that use those ids, and run the list query and BusyDays against those
 * rows.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/planning/agenda_period.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

// One row of the parameterised table. The name becomes the suffix of the generated test name, so
// each name must be unique and usable as an identifier.
struct PeriodCase {
  const char* name;
  AgendaView view;
  const char* date;
  const char* first;
  const char* last;  // "" for an open end
  const char* text;
};

class Periods : public ::testing::TestWithParam<PeriodCase> {};

}  // namespace

TEST_P(Periods, BoundsAndText) {
  const PeriodCase& c = GetParam();
  const AgendaPeriod p = PeriodFor(c.view, D(c.date));
  EXPECT_EQ(p.first, D(c.first));
  // An empty last string means the period has no end, so IsOpen is checked instead of comparing a
  // date.
  if (*c.last)
    EXPECT_EQ(p.last, D(c.last));
  else
    EXPECT_TRUE(p.IsOpen());
  EXPECT_EQ(PeriodText(c.view, p), QString::fromUtf8(c.text));
}

// Month views clamp to the month's length: 31 Jan 2027 plus one month is 28 Feb. Three months from
// 31 Jan lands on 30 Apr in both 2027 and the leap year 2028. A week from 28 Dec 2026 crosses the
// year end to 4 Jan 2027.
INSTANTIATE_TEST_SUITE_P(
    AgendaViews, Periods,
    ::testing::Values(
        PeriodCase{"Day", AgendaView::Day, "2026-12-12", "2026-12-12", "2026-12-12", "for 12-Dec-2026"},
        // Next week is the date to the date plus seven days, both included.
        PeriodCase{"Week", AgendaView::Week, "2026-12-12", "2026-12-12", "2026-12-19",
                   "from 12-Dec-2026 until 19-Dec-2026"},
        PeriodCase{"WeekAcrossYearEnd", AgendaView::Week, "2026-12-28", "2026-12-28", "2027-01-04",
                   "from 28-Dec-2026 until 04-Jan-2027"},
        PeriodCase{"Month", AgendaView::Month, "2026-12-12", "2026-12-12", "2027-01-12",
                   "from 12-Dec-2026 until 12-Jan-2027"},
        PeriodCase{"MonthFrom31January", AgendaView::Month, "2027-01-31", "2027-01-31", "2027-02-28",
                   "from 31-Jan-2027 until 28-Feb-2027"},
        PeriodCase{"ThreeMonthsFrom31January", AgendaView::ThreeMonths, "2027-01-31", "2027-01-31", "2027-04-30",
                   "from 31-Jan-2027 until 30-Apr-2027"},
        PeriodCase{"ThreeMonthsFrom31JanuaryLeapYear", AgendaView::ThreeMonths, "2028-01-31", "2028-01-31",
                   "2028-04-30", "from 31-Jan-2028 until 30-Apr-2028"},
        PeriodCase{"AllFrom", AgendaView::AllFrom, "2026-12-12", "2026-12-12", "", "from 12-Dec-2026"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AgendaPeriod, WeeksStartOnSunday) {
  EXPECT_EQ(WeekStart(D("2026-12-13")), D("2026-12-13"));  // a Sunday starts its own week
  EXPECT_EQ(WeekStart(D("2026-12-19")), D("2026-12-13"));  // a Saturday six days earlier
  // 1 Jan 2027 is a Friday, so its week began on Sunday 27 Dec 2026, five days earlier.
  EXPECT_EQ(WeekStart(D("2027-01-01")), D("2026-12-27"));  // across the year end
}

TEST(AgendaPeriod, TextsAndChoice) {
  EXPECT_EQ(AgendaCaption(D("2026-12-12")), "My agenda for Saturday 12-Dec-2026");
  EXPECT_EQ(AgendaListTitle(true, "for 12-Dec-2026", 3), "My appointments and services for 12-Dec-2026  (3)");
  EXPECT_EQ(AgendaListTitle(false, "from 12-Dec-2026", 0), "My appointments from 12-Dec-2026  (0)");

  // An empty, unknown (view 9) or unparsable choice falls back to "1|1". A valid one such as "4|0"
  // is written back unchanged.
  EXPECT_EQ(AgendaChoiceText(ParseAgendaChoice("")), "1|1");  // the default
  EXPECT_EQ(AgendaChoiceText(ParseAgendaChoice("4|0")), "4|0");
  EXPECT_EQ(AgendaChoiceText(ParseAgendaChoice("9|1")), "1|1");  // no such view
  EXPECT_EQ(AgendaChoiceText(ParseAgendaChoice("junk")), "1|1");

  // Only the first semicolon separates the id, so the name keeps its own "; ". A non-numeric id
  // such as "x" gives 0.
  const ContactAgendaOpening o = ParseContactAgendaOpening("42;Anna; de Vries");
  EXPECT_EQ(o.contactId, 42);
  EXPECT_EQ(o.name, "Anna; de Vries");
  EXPECT_EQ(ParseContactAgendaOpening("x;y").contactId, 0);
  EXPECT_EQ(ContactAgendaOpeningText(7, "Jan Jansen"), "7;Jan Jansen");
}

namespace {

class AgendaRows : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into CommTypes (type_val, type_srt) values ('Meeting', 1)");
    kind = LastInsertId();
    RunSql("insert into PlaceTypes (type_val, type_srt) values ('North', 1)");
    place = LastInsertId();
  }
  // The start time is also used as the end time. The date string is stored exactly as given, which
  // lets a test store a date-time value.
  void Appointment(const char* date, const char* start, const char* subject) {
    RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_subject) values (?, ?, ?, ?, ?)",
           {kind, QString::fromLatin1(date), QString::fromLatin1(start), QString::fromLatin1(start),
            QString::fromLatin1(subject)});
  }
  // Runs the list query's SQL with its bound parameters and collects the trimmed subjects in the
  // order the query returns them.
  QStringList Subjects(AgendaView view, const char* date, bool services) {
    const AgendaQuery q = AgendaListQuery(PeriodFor(view, D(date)), services);
    RowSet rows = OpenRecords(q.sql, q.params);
    QStringList out;
    for (int r = 0; r < rows.Count(); ++r) out << rows.At(r, rows.ColumnIndex("ag_subject")).toString().trimmed();
    return out;
  }
  TestDatabase t;
  qint64 kind = 0;
  qint64 place = 0;
};

}  // namespace

TEST_F(AgendaRows, TheDatabaseIsAskedForThePeriodOnly) {
  Appointment("2026-12-27", "09:00", "before");
  Appointment("2026-12-28", "10:00", "first day");
  Appointment("2027-01-04", "09:00", "last day");
  Appointment("2027-01-05", "09:00", "after");
  Appointment("2026-12-28 00:00:00", "08:00", "with a time");  // an older file's date-time
  RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_subject, rost_place_type_id) "
         "values ('2026-12-31', '19:00', '20:00', 'Old year', ?)",
         {place});

  // On 28 Dec the row stored as "2026-12-28 00:00:00" is found along with the plain date, so the
  // query matches a date-time on that day.
  EXPECT_EQ(Subjects(AgendaView::Day, "2026-12-28", false), QStringList({"first day", "with a time"}));
  // Both ends of 28 Dec to 4 Jan are included. The rows of 27 Dec and 5 Jan fall outside.
  EXPECT_EQ(Subjects(AgendaView::Week, "2026-12-28", false), QStringList({"first day", "with a time", "last day"}));
  // Three appointments plus the Roster service of 31 Dec.
  EXPECT_EQ(Subjects(AgendaView::Week, "2026-12-28", true).size(), 4);
  EXPECT_TRUE(Subjects(AgendaView::Week, "2026-12-28", true).contains("Old year"));
  // The open period from 4 Jan includes every later row, here the one on 5 Jan.
  EXPECT_EQ(Subjects(AgendaView::AllFrom, "2027-01-04", false), QStringList({"last day", "after"}));

  // The period is bound, not written into the text, and the date index serves it.
  const AgendaQuery q = AgendaListQuery(PeriodFor(AgendaView::Week, D("2026-12-28")), false);
  // The period's year never appears in the SQL text, which shows the dates are bound parameters.
  EXPECT_FALSE(q.sql.contains("2026"));
  RowSet plan = OpenRecords("explain query plan " + q.sql, q.params);
  QStringList details;
  // The last column of SQLite's query-plan output holds the detail text, which names any index
  // used.
  for (int r = 0; r < plan.Count(); ++r) details << plan.At(r, plan.ColumnCount() - 1).toString();
  EXPECT_TRUE(details.join('\n').contains("idx_Agenda_ag_date")) << details.join('\n').toStdString();
}

// Without services, the two appointments on the 14th give one busy day and the special day adds
// the 17th. With services, the Roster row adds the 20th, for 3. The range 15 to 16 holds nothing.
TEST_F(AgendaRows, BusyDaysHoldAppointmentsAndSpecialDays) {
  Appointment("2026-12-14", "09:00", "a");
  Appointment("2026-12-14", "10:00", "b");
  RunSql("insert into SpecialDays (type_id, con_id, con_now, con_date, con_name) values (2, 1, '2026-12-17', "
         "'1950-12-17', 'Anna')");
  RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_place_type_id) values ('2026-12-20', '10:00', "
         "'11:00', ?)",
         {place});
  auto days = BusyDays(t.db(), D("2026-12-01"), D("2026-12-31"), false);
  // The days are sorted before comparing, so the test does not depend on the order BusyDays
  // returns them in.
  std::sort(days.begin(), days.end());
  EXPECT_EQ(days, QList<QDate>({D("2026-12-14"), D("2026-12-17")}));
  EXPECT_EQ(BusyDays(t.db(), D("2026-12-01"), D("2026-12-31"), true).size(), 3);
  EXPECT_TRUE(BusyDays(t.db(), D("2026-12-15"), D("2026-12-16"), true).isEmpty());
}
