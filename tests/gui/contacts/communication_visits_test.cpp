/*
 * Tests the screens that log talks with a contact, delete them, and plan and review visits. The
 * fixture registers every screen and seeds one contact type, two communication types and two
 * contacts, Bakker and de Boer, in a fresh test database with the clock pinned to 13 Dec 2026 at
 * 9:00. Each test opens a screen by name with an opening text, drives its named fields, and checks
 * the window titles, the grid cells and the rows in the database. TearDown deletes the list
 * screens that stay loaded and then closes the other windows, so no screen holds on to a database
 * that is gone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "gui/contacts/comm_edit.h"
#include "gui/contacts/comm_list.h"
#include "gui/contacts/not_visited_list.h"
#include "gui/contacts/visit_list.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class CommunicationAndVisits : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    // Type id 2 is the only contact type, so both contacts below are of that type.
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
    RunSql("insert into CommTypes (type_id, type_val, type_srt) values (2, 'Home visit', 1), (3, 'Telephone', 2)");
    RunSql("insert into Contacts (con_type_id, con_fullname, con_firstname) values (2, 'Bakker', 'Anna')");
    bakker = LastInsertId();
    RunSql("insert into Contacts (con_type_id, con_fullname, con_firstname) values (2, 'de Boer', 'Kees')");
    boer = LastInsertId();
  }
  void TearDown() override {
    // These list screens stay loaded after closing, so they are deleted here so that the next test
    // builds fresh ones.
    for (const char* name : {screen::kCommList, screen::kVisitList, screen::kNotVisitedList, screen::kActionList})
      delete LoadedScreen(name);
    CloseWindowsBut();
    // Lets deferred deletions and queued events run before the test database is destroyed.
    QApplication::processEvents();
  }
  TestDatabase t;
  ScriptedDialogs dialogs;
  // The pinned day is the default date of a new talk and the reference day of the not-visited
  // list.
  PinnedClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 0))};
  qint64 bakker = 0, boer = 0;
};

TEST_F(CommunicationAndVisits, TalkLoggedWithAFollowUpAction) {
  // The opening text is the contact id and the name used in the title; the count in brackets is
  // the number of talks.
  auto* list = qobject_cast<CommList*>(OpenScreen(screen::kCommList, QStringLiteral("%1;Anna Bakker").arg(bakker)));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "My communication with Anna Bakker (0)");
  Field<QAbstractButton>(list, "insert")->click();
  QPointer<CommEdit> talk = ShownWindow<CommEdit>(screen::kCommEdit);
  ASSERT_TRUE(talk);
  EXPECT_EQ(Field<QLabel>(talk, "ref")->text(), "Bakker , Anna");
  // A new talk takes the pinned clock's day, not the real date.
  EXPECT_EQ(Field<DateField>(talk, "comm_date")->Date(), QDate(2026, 12, 13));

  // The follow-up options only enable their button; nothing is made until it is pressed.
  auto* action = Field<QAbstractButton>(talk, "insert_action");
  auto* appointment = Field<QAbstractButton>(talk, "insert_agenda");
  // The follow-up button stays disabled until a follow-up option is chosen.
  EXPECT_FALSE(action->isEnabled());
  Field<QRadioButton>(talk, "act1")->click();
  EXPECT_TRUE(action->isEnabled());
  // Choosing the action option enables only the action button; the appointment button stays off.
  EXPECT_FALSE(appointment->isEnabled());
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);

  // Index 1 is stored below as type id 2, "Home visit", so the combo's first row is not a type.
  Field<QComboBox>(talk, "comm_type_id")->setCurrentIndex(1);
  QTest::keyClicks(Field<QPlainTextEdit>(talk, "comm_text"), "Talked about the baptism of Jan.");
  Field<QLineEdit>(talk, "comm_action")->setText("Send the baptism form");
  action->click();
  QPointer<RecordScreen> task = ShownWindow<RecordScreen>(screen::kActionEdit);
  ASSERT_TRUE(task);
  Field<QLineEdit>(task, "act_notes")->setText("Send the baptism form to the Bakkers");
  Field<DateField>(task, "act_date")->SetDate(QDate(2026, 12, 20));
  task->Back();
  talk->Back();
  // The streamed text shows the unexpected message if one was raised while storing.
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastText().toStdString();

  // Only one row exists at this point, so the checks read the talk just stored.
  RowSet row = OpenRecords("select * from Communication");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Value("comm_con_id").toLongLong(), bakker);
  EXPECT_EQ(row.Text("comm_date"), "2026-12-13");
  EXPECT_EQ(row.Text("comm_text"), "Talked about the baptism of Jan.");
  EXPECT_EQ(row.Value("comm_type_id").toInt(), 2);
  // The list refreshes its title and grid through queued events, so these run before the list is
  // checked.
  QApplication::processEvents();
  EXPECT_EQ(list->windowTitle(), "My communication with Anna Bakker (1)");
  EXPECT_EQ(list->Grid()->Text(1, 4), "Home visit");

  // The action list holds only the task made from the talk, with the notes typed on its screen.
  auto* actions = qobject_cast<ListScreen*>(OpenScreen(screen::kActionList));
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->Grid()->RowCount(), 1);
  EXPECT_EQ(actions->Grid()->Text(1, 5), "Send the baptism form to the Bakkers");
}

// Tax rows of type 'M' point at a communication, and Postit rows of type 'M' are the notes that go
// with one.
TEST_F(CommunicationAndVisits, DeleteIsRefusedWhileTransactionsNameTheRow) {
  RunSql("insert into Communication (comm_con_id, comm_date, comm_type_id, comm_text) values (?, '2026-12-01', 2, 'Talk')",
         {bakker});
  const qint64 comm = LastInsertId();
  RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('M', ?, 'remember')", {comm});
  RunSql("insert into Tax (tax_type, tax_ref_id, tax_type_id, tax_date, tax_amount, tax_desc) "
         "values ('M', ?, 1, '2026-12-01', 25000, 'Travel')",
         {comm});

  // A delete while a transaction names the row is refused, and the note stays.
  OpenScreen(screen::kCommEdit, QStringLiteral("D;%1;%2").arg(bakker).arg(comm));
  QPointer<CommEdit> doomed = ShownWindow<CommEdit>(screen::kCommEdit);
  ASSERT_TRUE(doomed);
  doomed->Back();
  // The refusal comes as a message, and neither the talk nor its note is removed.
  ASSERT_FALSE(dialogs.Messages().isEmpty());
  EXPECT_TRUE(dialogs.LastText().contains("Financial transactions are linked to this communication."))
      << dialogs.LastText().toStdString();
  EXPECT_EQ(QueryValue("select count(*) from Communication")->toInt(), 1);
  EXPECT_EQ(QueryValue("select count(*) from Postit")->toInt(), 1);
  // Cancel closes the refused screen so that the second open below gets a new window.
  doomed->Cancel();

  // Without the transaction the row goes with its note.
  RunSql("delete from Tax");
  // Clears the earlier refusal so that a new one would be visible.
  dialogs.Clear();
  OpenScreen(screen::kCommEdit, QStringLiteral("D;%1;%2").arg(bakker).arg(comm));
  QPointer<CommEdit> again = ShownWindow<CommEdit>(screen::kCommEdit);
  ASSERT_TRUE(again);
  again->Back();
  EXPECT_EQ(QueryValue("select count(*) from Communication")->toInt(), 0);
  // Without the Tax row the delete succeeds and takes the linked note with it.
  EXPECT_EQ(QueryValue("select count(*) from Postit")->toInt(), 0);
}

TEST_F(CommunicationAndVisits, VisitsScheduleOpensOnNextWeekAndLeadsToTheUnvisited) {
  RunSql("insert into Agenda (ag_con_id, ag_date, ag_start, ag_end, ag_type_id, ag_subject) values "
         "(?, '2026-12-21', '10:00', '11:00', 2, 'Visit'), (?, '2026-12-22', '19:30', '20:30', 3, 'Call'), "
         "(?, '2026-12-18', '10:00', '11:00', 2, 'Before the week'), (?, '2026-10-01', '10:00', '11:00', 2, 'Old visit')",
         {bakker, boer, boer, bakker});
  // A leading "*" followed by a date sets the calendar date. From 20 Dec 2026 the window runs six
  // months, to 20 Jun 2027, and holds the 21 and 22 Dec entries; the 18 Dec and 1 Oct entries fall
  // before it, which gives the count of 2.
  auto* visits = qobject_cast<VisitList*>(OpenScreen(screen::kVisitList, QStringLiteral("*2026-12-20")));
  ASSERT_NE(visits, nullptr);
  EXPECT_EQ(visits->CalendarDate(), QDate(2026, 12, 20));
  EXPECT_EQ(visits->windowTitle(), "My visits schedule for 20-Dec-2026 until 20-Jun-2027 (2)");
  EXPECT_EQ(visits->Grid()->Text(1, 9), "Visit");
  // The evening view keeps only the 19:30 call, so the count drops to 1.
  Field<QComboBox>(visits, "visit_view")->setCurrentIndex(3);  // Evening
  EXPECT_EQ(visits->windowTitle(), "My visits schedule for 20-Dec-2026 until 20-Jun-2027 (1)");
  EXPECT_EQ(visits->Grid()->Text(1, 9), "Call");

  // The year calendar hands its date back by name.
  ASSERT_TRUE(QMetaObject::invokeMethod(visits, "SetCalendarDate", Q_ARG(QDate, QDate(2026, 12, 1))));
  EXPECT_EQ(visits->property("calendarDate").toDate(), QDate(2026, 12, 1));
  Field<QComboBox>(visits, "visit_view")->setCurrentIndex(0);
  // From 1 Dec 2026 the 18 Dec entry comes into the window as well: 18, 21 and 22 Dec make 3.
  EXPECT_EQ(visits->windowTitle(), "My visits schedule for 01-Dec-2026 until 01-Jun-2027 (3)");

  Field<QAbstractButton>(visits, "goto_not_visited")->click();
  auto* unvisited = qobject_cast<NotVisitedList*>(LoadedScreen(screen::kNotVisitedList));
  ASSERT_NE(unvisited, nullptr);
  // De Boer's only visit is still to come; the Bakkers were seen in October.
  EXPECT_EQ(unvisited->windowTitle(), "Not visited since 13-Dec-2025 (1)");
  EXPECT_EQ(unvisited->Grid()->Value(1, 1).toLongLong(), boer);
  Field<QSpinBox>(unvisited, "months")->setValue(1);
  // With one month the cut-off is 13 Nov 2026. Bakker's 1 Oct visit now falls before it, so Bakker
  // is listed second with that date and its type.
  EXPECT_EQ(unvisited->windowTitle(), "Not visited since 13-Nov-2026 (2)");
  EXPECT_EQ(unvisited->Grid()->Text(2, 8), "01-Oct-2026");
  EXPECT_EQ(unvisited->Grid()->Text(2, 9), "Home visit");
}

}  // namespace
