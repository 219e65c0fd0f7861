/*
 * Checks the visit schedule, the not-visited list and the deletion of a communication's dependents
 * against a fresh test database. The fixture seeds contact, area and communication types and three
 * contacts. Each test adds Agenda rows through Appointment, builds a selection with Schedule or
 * NotSince, and runs the query the library builds through Ids. The id lists are compared in order,
 * so every expectation fixes both which rows come back and their sort.
 */
#include "core/contacts/visits.h"

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Empty contact, visit and area filters leave that choice open: the first schedule case, with all
// three empty, returns every appointment in the period.
VisitSelection Schedule(const QDate& from, int months, VisitPart part = VisitPart::EntireDay, const QString& contactType = {},
                        const QString& visitType = {}, const QString& area = {}) {
  VisitSelection s;
  s.from = from;
  s.months = months;
  s.part = part;
  s.contactType = contactType;
  s.visitType = visitType;
  s.area = area;
  return s;
}

// A visit type id of 0 lets communications of every kind count as a visit. In the anyKind case, de
// Boer's later telephone call keeps him off the list.
NotVisitedSelection NotSince(const QDate& today, int months, qint64 visitType = 0, const QString& contactType = {},
                             const QString& area = {}) {
  NotVisitedSelection s;
  s.today = today;
  s.months = months;
  s.visitTypeId = visitType;
  s.contactType = contactType;
  s.area = area;
  return s;
}

// Runs the query's SQL with its bound params and reads column idColumn of each row in turn, so the
// resulting list keeps the query's row order.
QList<qint64> Ids(const ContactQuery& q, int idColumn = 0) {
  const RowSet rows = OpenRecords(q.sql, q.params);
  QList<qint64> ids;
  for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, idColumn).toLongLong();
  return ids;
}

// Two member households in two sections and a colleague; visits and a phone call.
class Visits : public ::testing::Test {
 protected:
  // Type ids 2 and 3 are used throughout: Bakker is a Member in North, de Boer a Member in South,
  // and Visser a Colleague in North.
  void SetUp() override {
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1), (3, 'Colleague', 2)");
    RunSql("insert into AreaTypes (type_id, type_val, type_srt) values (2, 'North', 1), (3, 'South', 2)");
    RunSql("insert into CommTypes (type_id, type_val, type_srt) values (2, 'Home visit', 1), (3, 'Telephone', 2)");
    bakker = AddContact("Bakker", 2, 2);
    boer = AddContact("de Boer", 2, 3);
    visser = AddContact("Visser", 3, 2);
  }
  qint64 AddContact(const QString& name, int type, int area) {
    RunSql("insert into Contacts (con_type_id, con_area_type_id, con_fullname) values (?, ?, ?)", {type, area, name});
    return LastInsertId();
  }
  // ag_end is set equal to the start, and an empty start stays an empty time, which only the
  // EntireDay part shows. The type defaults to 2, Home visit.
  qint64 Appointment(qint64 contact, const QString& date, const QString& start, int type = 2) {
    RunSql("insert into Agenda (ag_con_id, ag_date, ag_start, ag_end, ag_type_id, ag_subject) values (?, ?, ?, ?, ?, 'x')",
           {contact, date, start, start.isEmpty() ? QString() : start, type});
    return LastInsertId();
  }
  // Constructed with the fixture, before SetUp runs, so the inserts in SetUp and in every test
  // body land in this database.
  TestDatabase t;
  qint64 bakker = 0, boer = 0, visser = 0;
};

TEST_F(Visits, ScheduleShowsThePeriodAndTheChoices) {
  const qint64 before = Appointment(bakker, "2026-02-28", "10:00");
  const qint64 first = Appointment(bakker, "2026-03-01", "11:59");
  const qint64 noon = Appointment(boer, "2026-03-01", "12:00");
  const qint64 noTime = Appointment(visser, "2026-04-02", "");
  const qint64 evening = Appointment(boer, "2026-05-05", "19:30", 3);
  const qint64 lastDay = Appointment(visser, "2026-09-01 20:00:00", "20:00");
  const qint64 after = Appointment(bakker, "2026-09-02", "09:00");
  RunSql("insert into Agenda (ag_con_id, ag_date, ag_start, ag_type_id, ag_subject) values (0, '2026-03-02', '10:00', 2, "
         "'no contact')");
  Q_UNUSED(before);
  Q_UNUSED(after);
  const QDate march(2026, 3, 1);
  struct Case {
    VisitSelection selection;
    QList<qint64> ids;
  };
  // The bounds are inclusive on both ends: six months from 01-Mar-2026 keep lastDay, which has a
  // time on 2026-09-01, but drop 28 February and 2 September. Morning ends before 12:00, so 11:59
  // is morning and 12:00 is afternoon; 19:30 and 20:00 are evening. The row with contact 0 never
  // appears. The quoted, hostile contact type simply matches nothing.
  const Case cases[] = {
      {Schedule(march, 6), {first, noon, noTime, evening, lastDay}},
      {Schedule(march, 1), {first, noon}},
      {Schedule(march, 6, VisitPart::Morning), {first}},
      {Schedule(march, 6, VisitPart::Afternoon), {noon}},
      {Schedule(march, 6, VisitPart::Evening), {evening, lastDay}},
      {Schedule(march, 6, VisitPart::EntireDay, "Colleague"), {noTime, lastDay}},
      {Schedule(march, 6, VisitPart::EntireDay, "", "Telephone"), {evening}},
      {Schedule(march, 6, VisitPart::EntireDay, "", "", "South"), {noon, evening}},
      {Schedule(march, 6, VisitPart::Evening, "Member", "Telephone", "South"), {evening}},
      {Schedule(march, 6, VisitPart::EntireDay, "O'Brien's; drop table Agenda", "", ""), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(VisitListQuery(c.selection)), c.ids)
        << c.selection.months << " " << static_cast<int>(c.selection.part) << " " << c.selection.contactType.toStdString();
  }
  // The caption's end date is the start plus the months, here 01-Mar-2026 plus 6.
  EXPECT_EQ(VisitCaption(Schedule(march, 6)), "My visits schedule for 01-Mar-2026 until 01-Sep-2026");
}

// Today is 2026-12-13, so twelve months put the cut-off at 2025-12-13. Contacts with no visit
// before today come first, then the rest by oldest last visit. A death date keeps Smit out, but
// Jansen, who has a partner first name, is still listed.
TEST_F(Visits, NotVisitedSinceListsTheOldestFirst) {
  const qint64 never = AddContact("Zwart", 2, 2);
  const qint64 onlyPlanned = AddContact("Mulder", 2, 2);
  const qint64 gone = AddContact("Smit", 2, 3);
  const qint64 widow = AddContact("Jansen", 2, 3);
  RunSql("update Contacts set con_deathday='2020-01-01' where con_id in (?, ?)", {gone, widow});
  RunSql("update Contacts set con_part_firstname='Eva' where con_id=?", {widow});
  Appointment(bakker, "2026-10-01", "10:00");        // two months ago
  Appointment(boer, "2025-09-01", "10:00");          // fifteen months ago
  Appointment(boer, "2026-11-20", "10:00", 3);       // a telephone call since
  Appointment(visser, "2024-05-01", "10:00");        // long ago
  Appointment(onlyPlanned, "2026-12-20", "10:00");   // planned, not yet made
  Appointment(widow, "2025-12-13", "10:00");         // exactly twelve months ago: recent
  const QDate today(2026, 12, 13);

  const NotVisitedSelection anyKind = NotSince(today, 12);
  // Mulder's only appointment is after today, so he ranks with Zwart as never visited. De Boer and
  // Jansen are recent, so they do not appear.
  EXPECT_EQ(Ids(NotVisitedQuery(anyKind)), (QList<qint64>{onlyPlanned, never, visser}));
  const NotVisitedSelection homeVisits = NotSince(today, 12, 2);
  EXPECT_EQ(Ids(NotVisitedQuery(homeVisits)), (QList<qint64>{onlyPlanned, never, visser, boer}));
  const NotVisitedSelection members = NotSince(today, 12, 2, "Member", "South");
  EXPECT_EQ(Ids(NotVisitedQuery(members)), (QList<qint64>{boer}));
  const NotVisitedSelection lately = NotSince(today, 1);
  // A one-month window moves the cut-off to 2026-11-13. Bakker's 2026-10-01 visit and Jansen's
  // 2025-12-13 visit now fall before it, and they sort after Visser's 2024 visit by date.
  EXPECT_EQ(Ids(NotVisitedQuery(lately)), (QList<qint64>{onlyPlanned, never, visser, widow, bakker}));

  // The last visit's date and kind are the latest one that counts.
  const ContactQuery q = NotVisitedQuery(homeVisits);
  RowSet rows = OpenRecords(q.sql, q.params);
  // The last row is de Boer: restricted to home visits, his telephone call does not count, so his
  // last visit is the 2025-09-01 one.
  rows.MoveLast();
  EXPECT_EQ(rows.Text("last_date"), "2025-09-01");
  EXPECT_EQ(rows.Text("last_type"), "Home visit");
  rows.MoveFirst();
  // The first row is a contact with no past visit, and its last date comes back null.
  EXPECT_TRUE(rows.Value("last_date").isNull());
  // The caption date is today minus the months: 13-Dec-2026 minus 12.
  EXPECT_EQ(NotVisitedCaption(anyKind), "Not visited since 13-Dec-2025");
}

TEST_F(Visits, DeletingCommunicationTakesItsNotesAndIsRefusedWhileTransactionsNameIt) {
  RunSql("insert into Communication (comm_con_id, comm_date, comm_type_id, comm_text) values (?, '2026-12-01', 2, 'Talk')",
         {bakker});
  const qint64 comm = LastInsertId();
  RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('M', ?, 'remember'), ('A', ?, 'other')",
         {comm, comm});
  RunSql("insert into Tax (tax_type, tax_ref_id, tax_type_id, tax_date, tax_amount, tax_desc) values ('M', ?, 1, '2026-12-01', 10000, 'Fee')",
         {comm});
  // A Tax row of type 'M' naming the communication makes the delete throw. Once it is gone, only
  // the 'M' notes for that id are removed, and the 'A' note with the same ref id stays.
  EXPECT_THROW(DeleteCommunicationDependents(CurrentDatabase(), comm), DbError);
  RunSql("delete from Tax");
  DeleteCommunicationDependents(CurrentDatabase(), comm);
  EXPECT_EQ(QueryValue("select count(*) from Postit where post_type='M'")->toInt(), 0);
  EXPECT_EQ(QueryValue("select count(*) from Postit where post_type='A'")->toInt(), 1);

  const ContactQuery list = CommunicationListQuery(bakker);
  EXPECT_EQ(Ids(list), QList<qint64>{comm});
  // The tag is "M;<id>;<name>", with the name trimmed of its outer spaces.
  EXPECT_EQ(CommunicationLinkTag(comm, " Anna Bakker "), QStringLiteral("M;%1;Anna Bakker").arg(comm));
}

}  // namespace
