/*
 * Tests the appointment series code on a TestDatabase. AddHead writes a recurring head appointment
 * that carries a repeat marker. UpdateSeries compares the head's current marker with the previous
 * one passed in, and then creates, keeps, replaces or removes the repetitions tagged with
 * RepetitionMarker(head). AppointmentMarker decides which marker text to store for a date and
 * optional settings. An injected insert failure checks that a failed rewrite leaves the earlier
 * series in place. CopyAppointment and ContactLocation are covered last.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/planning/appointments.h"
#include "test_database.h"
#include "fault_injection.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

class Appointments : public ::testing::Test {
 protected:
  // Each call adds its own CommTypes row. The head fills ag_fam, ag_persons and ag_spec1 and sets
  // ag_free to -1, so the test can show that repetitions do not copy these.
  qint64 AddHead(const QString& date, const QString& marker) {
    RunSql("insert into CommTypes (type_val, type_srt) values ('Meeting', 1)");
    const qint64 kind = LastInsertId();
    RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_fam, ag_persons, "
           "ag_place, ag_subject, ag_spec1, ag_notes, ag_repeat, ag_free) "
           "values (?, ?, '19:30', '21:00', 0, 'Anna', 'the elders', 'Church hall', 'Bible study', 'x', "
           "'Bring Luke''s gospel', ?, -1)",
           {kind, date, marker});
    return LastInsertId();
  }
  // Repetitions are found by their marker in ag_repeat. The ';'-joined result is split with empty
  // parts skipped, so no rows give an empty list.
  static QStringList Dates(qint64 headId) {
    return QueryList("select ag_date from Agenda where ag_repeat = ? order by ag_date", {RepetitionMarker(headId)})
        .split(';', Qt::SkipEmptyParts);
  }
  TestDatabase t;
};

}  // namespace

TEST_F(Appointments, SeriesIsWrittenReplacedAndRemoved) {
  const qint64 head = AddHead("2005-01-05", "R126-Jan-2005");
  // An empty previous marker means no series existed yet. The return of 4 is the head plus three
  // weekly repetitions: 12, 19 and 26 Jan.
  EXPECT_EQ(UpdateSeries(t.db(), head, ""), 4);
  EXPECT_EQ(Dates(head), QStringList({"2005-01-12", "2005-01-19", "2005-01-26"}));
  // A repetition copies kind, times, contact, subject, location and notes, nothing else.
  RowSet rep = OpenRecords("select * from Agenda where ag_repeat = ? order by ag_date", {RepetitionMarker(head)});
  RowSet own = OpenRecords("select * from Agenda where ag_id = ?", {head});
  for (const char* same : {"ag_type_id", "ag_start", "ag_end", "ag_con_id", "ag_subject", "ag_place", "ag_notes"})
    EXPECT_EQ(rep.Text(same), own.Text(same)) << same;
  for (const char* unset : {"ag_fam", "ag_persons", "ag_spec1", "ag_spec2"})
    EXPECT_TRUE(rep.Value(unset).isNull()) << unset;
  // Repetitions get place type 1 and ag_free 0, whatever the head holds.
  EXPECT_EQ(rep.Value("ag_place_type_id").toInt(), 1);
  EXPECT_EQ(rep.Value("ag_free").toInt(), 0);

  // Unchanged settings: nothing happens, and an edited repetition stays as it is.
  RunSql("update Agenda set ag_subject = 'Study moved' where ag_date = '2005-01-19'");
  // With equal old and new markers nothing is rewritten and nullopt comes back, so the hand-edited
  // row keeps its subject.
  EXPECT_EQ(UpdateSeries(t.db(), head, "R126-Jan-2005"), std::nullopt);
  EXPECT_EQ(QueryValue("select count(*) from Agenda where ag_subject = 'Study moved'")->toInt(), 1);

  // New settings replace the whole series, edited repetitions included.
  RunSql("update Agenda set ag_repeat = 'R209-Mar-2005' where ag_id = ?", {head});
  // The new marker gives the head plus repetitions on 5 Feb and 5 Mar, so 3. The edited row is
  // deleted with the rest of the old series.
  EXPECT_EQ(UpdateSeries(t.db(), head, "R126-Jan-2005"), 3);
  EXPECT_EQ(Dates(head), QStringList({"2005-02-05", "2005-03-05"}));
  EXPECT_EQ(QueryValue("select count(*) from Agenda where ag_subject = 'Study moved'")->toInt(), 0);

  // No longer recurring: the repetitions go, and the user is told 0.
  RunSql("update Agenda set ag_repeat = null where ag_id = ?", {head});
  // A null marker removes every repetition and reports 0, leaving only the head row.
  EXPECT_EQ(UpdateSeries(t.db(), head, "R209-Mar-2005"), 0);
  EXPECT_EQ(QueryValue("select count(*) from Agenda")->toInt(), 1);
}

TEST_F(Appointments, MarkerKeepsWhatDidNotChange) {
  const QDate shown(2005, 1, 5);
  const SeriesSettings weekly{RepeatInterval::Week, QDate(2005, 1, 26)};
  // An older file's Dutch marker with the same settings is left as written.
  EXPECT_EQ(AppointmentMarker("R126-jan-2005", shown, weekly), "R126-jan-2005");
  EXPECT_EQ(AppointmentMarker("R1", QDate(2005, 1, 26), weekly), "R1");
  EXPECT_EQ(AppointmentMarker("R126-jan-2005", shown, SeriesSettings{RepeatInterval::Day, QDate(2005, 1, 26)}),
            "R026-Jan-2005");
  EXPECT_EQ(AppointmentMarker("", shown, weekly), "R126-Jan-2005");
  EXPECT_EQ(AppointmentMarker("R126-jan-2005", shown, std::nullopt), "");
  // An edited repetition stays in its series, unless it is made a series of its own.
  EXPECT_EQ(AppointmentMarker("A12", shown, std::nullopt), "A12");
  EXPECT_EQ(AppointmentMarker("A12", shown, weekly), "R126-Jan-2005");
}

TEST_F(Appointments, FailedSeriesLeavesTheOldOneInPlace) {
  const qint64 head = AddHead("2005-01-05", "R126-Jan-2005");
  ASSERT_EQ(UpdateSeries(t.db(), head, ""), 4);
  // The disk fills up half-way through the new series.
  vilmara::testing::FailInsertsWhen(t.db(), "Agenda", "new.ag_date = '2005-03-05'");
  RunSql("update Agenda set ag_repeat = 'R201-Jun-2005' where ag_id = ?", {head});
  EXPECT_THROW(UpdateSeries(t.db(), head, "R126-Jan-2005"), DbError);
  EXPECT_EQ(Dates(head), QStringList({"2005-01-12", "2005-01-19", "2005-01-26"}));
}

TEST_F(Appointments, CopyAndContactLocation) {
  const qint64 head = AddHead("2005-01-05", "R126-Jan-2005");
  // The copy must get a new, larger id. Every column matches the original except ag_id and
  // ag_free, which becomes 0. An unknown id such as 999 gives 0.
  const qint64 copy = CopyAppointment(t.db(), head);
  ASSERT_GT(copy, head);
  RowSet a = OpenRecords("select * from Agenda where ag_id = ?", {head});
  RowSet b = OpenRecords("select * from Agenda where ag_id = ?", {copy});
  for (const QString& column : a.Columns()) {
    if (column == "ag_id") continue;
    if (column == "ag_free") EXPECT_EQ(b.Value(column).toInt(), 0);
    else EXPECT_EQ(b.Text(column), a.Text(column)) << column.toStdString();
  }
  EXPECT_EQ(CopyAppointment(t.db(), 999), 0);

  RunSql("insert into Contacts (con_fullname, con_adres1, con_adres2, con_city) values "
         "('Jansen', 'Kerkstraat 1', null, 'Utrecht'), ('Smit', null, null, null), "
         "('Bakker', 'Lange Nieuwstraat 123', 'second floor, back door', 'Hoogeveen')");
  // Non-null address parts are joined with ", ", and the second address line follows the first
  // after a space. The result is cut to 50 characters. A contact with no address, or no contact at
  // all, gives "".
  EXPECT_EQ(ContactLocation(t.db(), 1), "Kerkstraat 1, Utrecht");
  EXPECT_EQ(ContactLocation(t.db(), 2), "");
  EXPECT_EQ(ContactLocation(t.db(), 3), QString("Lange Nieuwstraat 123 second floor, back door, Hoogeveen").left(50));
  EXPECT_EQ(ContactLocation(t.db(), 3).size(), 50);
  EXPECT_EQ(ContactLocation(t.db(), 99), "");
}
