/*
 * Tests the agenda screens end to end against a seeded test database: the agenda with its views
 * and calendar, the appointment list for one contact, the year calendar, the weekly and monthly
 * overview, the activity statistics and the actions list. The fixture fills the database with two
 * communication types, a place type, one contact, five appointments and one roster service, and
 * constructs a PinnedClock at Monday 14 December 2026 08:00, which the expectations treat as
 * today. Each test opens screens through OpenScreen with an opening string, drives child widgets
 * found by object name, and checks grid texts, titles and snapshots. TearDown cancels, deletes and
 * closes screens so the next test builds them anew.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda.h"
#include "gui/planning/agenda_calendar.h"
#include "gui/planning/agenda_list.h"
#include "gui/planning/agenda_view_list.h"
#include "gui/planning/agenda_year.h"
#include "gui/planning/stats_agenda.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::PinnedClock;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

namespace {

// Finds an edit window that a click opened, since the test holds no pointer to it. Hidden windows
// are skipped, so a cancelled screen of the same name left over from an earlier step is not
// returned; yields nullptr when none is visible.
QWidget* VisibleWindow(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

// Monday 14 December 2026, with appointments around it:
//   Mon 14 Dec 09:00 Morning prayer      (no contact)
//   Tue 15 Dec 19:30 a service in the North parish
//   Fri 18 Dec 14:00 Visit to Jansen
//   Tue 22 Dec 10:00 Christmas planning   (past "next week": the 21st is its last day)
//   Wed 20 Jan 10:00 Elders
//   Sat 10 Apr 10:00 Easter planning
class AgendaScreens : public ::testing::Test {
 protected:
  // Runs before each test.
  void SetUp() override {
    // Removes the stored view choice so every test starts from the default week view with
    // services, whatever TheChoiceIsKeptAfterBack stored earlier.
    UserSetting(UserSettingOp::Delete, QLatin1String(kAgendaChoiceKey));
    // Registration must precede any OpenScreen call in the tests.
    RegisterAllScreens();
    // Every appointment below uses type 10, which is why the overview cells read "Meeting ...".
    RunSql("insert into CommTypes (type_id, type_val, type_srt) values (10, 'Meeting', 1), (11, 'Visit', 2)");
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (10, 'North', 1)");
    RunSql("insert into Contacts (con_fullname, con_initials, con_firstname) values ('Jansen', 'J.', 'Jan')");
    jansen = LastInsertId();
    // The start time is bound to both ag_start and ag_end, so each appointment lasts zero minutes;
    // the monthly overview therefore shows "09:00-09:00". Returns the new row id.
    auto add = [](const char* date, const char* start, qint64 contact, const char* subject) {
      RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_subject) "
             "values (10, ?, ?, ?, ?, ?)",
             {QString::fromLatin1(date), QString::fromLatin1(start), QString::fromLatin1(start), contact,
              QString::fromLatin1(subject)});
      return LastInsertId();
    };
    // A contact of 0 marks an appointment without a contact.
    prayer = add("2026-12-14", "09:00", 0, "Morning prayer");
    visit = add("2026-12-18", "14:00", jansen, "Visit");
    add("2026-12-22", "10:00", 0, "Christmas planning");
    add("2027-01-20", "10:00", 0, "Elders");
    add("2027-04-10", "10:00", jansen, "Easter planning");
    // The single roster service, on 15 Dec at place type 10; it appears as "Evening prayer" only
    // while services are shown.
    RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_subject, rost_place_type_id) "
           "values ('2026-12-15', '19:30', '20:30', 'Evening prayer', 10)");
  }
  // Order matters: open record screens are cancelled first, then the agenda screens are deleted,
  // then any window still visible is closed. Pending events are handled last, before the next test
  // starts.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = qobject_cast<RecordScreen*>(w)) s->Cancel();
    // Deleting these four screens makes the next test's OpenScreen build fresh instances instead
    // of reusing state.
    for (const char* name : {screen::kAgenda, screen::kAgendaList, screen::kAgendaViewList, screen::kStatsAgenda})
      delete LoadedScreen(QLatin1String(name));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->close();
    QApplication::processEvents();
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void; callers ASSERT_TRUE on the result.
  Agenda* OpenAgenda(const QString& opening = "*") {
    auto* agenda = qobject_cast<Agenda*>(OpenScreen(screen::kAgenda, opening));
    EXPECT_NE(agenda, nullptr);
    return agenda;
  }
  // Grid rows and columns are counted from 1 here; column 9 holds the subject, with padding
  // trimmed.
  static QStringList Subjects(GridList* grid) {
    QStringList out;
    for (int r = 1; r <= grid->RowCount(); ++r) out << grid->Text(r, 9).trimmed();
    return out;
  }
  // The label ends with the row count in parentheses, as the expectations show.
  static QString Title(Agenda* agenda) { return agenda->findChild<QLabel*>("grid_title")->text(); }

  TestDatabase t;
  PinnedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 0))};
  ScriptedDialogs dialogs;
  // Filled by SetUp and used to build the expected opening texts.
  qint64 jansen = 0, prayer = 0, visit = 0;
};

}  // namespace

// The week runs from 14 to 21 Dec, so it holds the prayer on the 14th, the service on the 15th and
// the visit on the 18th. Christmas planning on the 22nd falls outside it.
TEST_F(AgendaScreens, SwitchesViewsWithAndWithoutServices) {
  Agenda* agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  // The default: next week, with the services.
  EXPECT_EQ(agenda->windowTitle(), "My agenda for Monday 14-Dec-2026");
  EXPECT_EQ(agenda->View(), AgendaView::Week);
  EXPECT_TRUE(agenda->ShowsServices());
  EXPECT_EQ(Subjects(agenda->Appointments()), QStringList({"Morning prayer", "Evening prayer", "Visit"}));
  // Row 2 is the roster entry, and its type column reads "Service" rather than a communication
  // type.
  EXPECT_EQ(agenda->Appointments()->Text(2, 7), "Service");
  EXPECT_EQ(Title(agenda), "My appointments and services from 14-Dec-2026 until 21-Dec-2026  (3)");
  SaveSnapshot(agenda, "agenda");

  auto* view = agenda->findChild<QComboBox*>("ag_view");
  auto* services = agenda->findChild<QCheckBox*>("show_rost");
  // Unchecking drops the roster row, leaving 2 of the 3 rows.
  services->setChecked(false);
  EXPECT_EQ(Subjects(agenda->Appointments()), QStringList({"Morning prayer", "Visit"}));
  EXPECT_EQ(Title(agenda), "My appointments from 14-Dec-2026 until 21-Dec-2026  (2)");

  // Day view on 14 Dec keeps only the 09:00 prayer.
  view->setCurrentIndex(static_cast<int>(AgendaView::Day));
  EXPECT_EQ(Subjects(agenda->Appointments()), QStringList({"Morning prayer"}));
  EXPECT_EQ(Title(agenda), "My appointments for 14-Dec-2026  (1)");
  // Month view reaches the 22nd, adding Christmas planning.
  view->setCurrentIndex(static_cast<int>(AgendaView::Month));
  EXPECT_EQ(Subjects(agenda->Appointments()), QStringList({"Morning prayer", "Visit", "Christmas planning"}));
  // Three months add Elders on 20 Jan, for 4 rows; Easter planning on 10 Apr still falls outside.
  view->setCurrentIndex(static_cast<int>(AgendaView::ThreeMonths));
  EXPECT_EQ(agenda->Appointments()->RowCount(), 4);
  // AllFrom shows all five appointments from 14 Dec onward.
  view->setCurrentIndex(static_cast<int>(AgendaView::AllFrom));
  EXPECT_EQ(agenda->Appointments()->RowCount(), 5);
  EXPECT_EQ(Title(agenda), "My appointments from 14-Dec-2026  (5)");

  // A click on a date applies the view to it.
  agenda->Calendar()->SetSelectedDate(D("2027-01-20"));
  // The view is applied on the clicked signal, so the date is selected first and then the signal
  // is emitted. In AllFrom view from 20 Jan, only Elders and Easter planning remain.
  emit agenda->Calendar()->Calendar()->clicked(D("2027-01-20"));
  EXPECT_EQ(Subjects(agenda->Appointments()), QStringList({"Elders", "Easter planning"}));
  EXPECT_EQ(agenda->windowTitle(), "My agenda for Wednesday 20-Jan-2027");

  // An empty period leaves nothing to edit.
  view->setCurrentIndex(static_cast<int>(AgendaView::Day));
  // 21 Jan has no appointments, so the three edit buttons stay disabled.
  agenda->SetCalendarDate(D("2027-01-21"));
  EXPECT_EQ(agenda->Appointments()->RowCount(), 0);
  EXPECT_FALSE(agenda->findChild<QPushButton*>("update")->isEnabled());
  EXPECT_FALSE(agenda->findChild<QPushButton*>("delete")->isEnabled());
  EXPECT_FALSE(agenda->findChild<QPushButton*>("goto_detail")->isEnabled());

  // The days with appointments, services or special days are bold in the calendar.
  agenda->SetCalendarDate(D("2026-12-14"));
  // Services are switched back on. The 15th is busy because of the roster service alone. The 22nd
  // lies outside the week view yet is still bold, while the 16th has nothing.
  services->setChecked(true);
  EXPECT_TRUE(agenda->Calendar()->IsBusy(D("2026-12-15")));
  EXPECT_TRUE(agenda->Calendar()->IsBusy(D("2026-12-22")));
  EXPECT_FALSE(agenda->Calendar()->IsBusy(D("2026-12-16")));
}

// Pressing back hides the agenda and stores the choice as "3|0", from the three-month view and the
// unchecked services box.
TEST_F(AgendaScreens, TheChoiceIsKeptAfterBack) {
  Agenda* agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  agenda->findChild<QComboBox*>("ag_view")->setCurrentIndex(static_cast<int>(AgendaView::ThreeMonths));
  agenda->findChild<QCheckBox*>("show_rost")->setChecked(false);
  QTest::mouseClick(agenda->findChild<QPushButton*>("back"), Qt::LeftButton);
  EXPECT_FALSE(agenda->isVisible());
  EXPECT_EQ(UserSetting(UserSettingOp::Read, QLatin1String(kAgendaChoiceKey)), "3|0");

  // Shown again, and after the program started anew: the same choice.
  EXPECT_EQ(OpenAgenda(), agenda);
  EXPECT_EQ(agenda->View(), AgendaView::ThreeMonths);
  // After the delete, a new agenda has to rebuild its state from the stored setting. Three months
  // without services gives 4 rows.
  delete agenda;
  agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  EXPECT_EQ(agenda->View(), AgendaView::ThreeMonths);
  EXPECT_FALSE(agenda->ShowsServices());
  EXPECT_EQ(agenda->Appointments()->RowCount(), 4);
}

// Opens appointments from both the agenda and the per-contact list.
TEST_F(AgendaScreens, ADoubleClickOpensTheAppointment) {
  Agenda* agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  GridList* grid = agenda->Appointments();
  ASSERT_EQ(grid->Text(1, 9), "Morning prayer");
  // The window is active before the click, as under the user's hand: becoming active reads
  // the list again.
  QApplication::setActiveWindow(agenda);
  QApplication::processEvents();
  // Model column 8 is the cell that Text(1, 9) reads, because the model counts columns from 0.
  const QRect cell = grid->visualRect(grid->model()->index(0, 8));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());  // the row first, as a hand does
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  auto* edit = qobject_cast<RecordScreen*>(VisibleWindow("agenda_edit"));
  ASSERT_TRUE(edit) << dialogs.Texts().join("|").toStdString();
  // For the prayer, which has no contact, the field before the id is 0.
  EXPECT_EQ(edit->OpeningText(), QString("U;0;%1;").arg(prayer));
  edit->Cancel();
  QApplication::processEvents();

  // The appointments with one contact: a double click edits.
  auto* list = qobject_cast<AgendaList*>(OpenScreen(screen::kAgendaList, QString("%1;Jan Jansen").arg(jansen)));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->windowTitle(), "My appointments with Jan Jansen (2)");
  EXPECT_EQ(list->Grid()->Text(1, 9), "Visit");
  QApplication::setActiveWindow(list);
  QApplication::processEvents();
  const QRect first = list->Grid()->visualRect(list->Grid()->model()->index(0, 8));
  QTest::mouseClick(list->Grid()->viewport(), Qt::LeftButton, {}, first.center());
  QTest::mouseDClick(list->Grid()->viewport(), Qt::LeftButton, {}, first.center());
  edit = qobject_cast<RecordScreen*>(VisibleWindow("agenda_edit"));
  ASSERT_TRUE(edit);
  // Here the field before the appointment id carries Jansen's id.
  EXPECT_EQ(edit->OpeningText(), QString("U;%1;%2;").arg(jansen).arg(visit));
}

// With "A" the year screen takes the agenda's date, and Months() holds one calendar per month,
// indexed from 0.
TEST_F(AgendaScreens, TheYearCalendarHandsItsDateBack) {
  Agenda* agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  auto* year = qobject_cast<AgendaYear*>(OpenScreen(screen::kAgendaYear, "A"));
  ASSERT_TRUE(year);
  EXPECT_EQ(year->Year(), 2026);  // the agenda's date
  ASSERT_EQ(year->Months().size(), 12);
  // Bold where something happens; the program's week numbers beside each month.
  EXPECT_TRUE(year->Months().at(11)->IsBusy(D("2026-12-18")));
  EXPECT_FALSE(year->Months().at(11)->IsBusy(D("2026-12-17")));
  // The button moves to 2027; index 2 is then March.
  QTest::mouseClick(year->findChild<QPushButton*>("next_year"), Qt::LeftButton);
  EXPECT_EQ(year->Year(), 2027);
  QCalendarWidget* march = year->Months().at(2)->Calendar();
  march->setSelectedDate(D("2027-03-04"));
  // Activating a date hands it to the open agenda and retitles it. The year window is gone once
  // events have been processed.
  emit march->activated(D("2027-03-04"));
  EXPECT_EQ(agenda->CalendarDate(), D("2027-03-04"));
  EXPECT_EQ(agenda->windowTitle(), "My agenda for Thursday 04-Mar-2027");
  QApplication::processEvents();
  EXPECT_EQ(VisibleWindow("agenda_year"), nullptr);

  // From the main menu (no screen named): the agenda opens on the date.
  year = qobject_cast<AgendaYear*>(OpenScreen(screen::kAgendaYear, ""));
  ASSERT_TRUE(year);
  EXPECT_EQ(year->Year(), 2026);  // today's
  emit year->Months().at(11)->Calendar()->activated(D("2026-12-18"));
  EXPECT_EQ(agenda->CalendarDate(), D("2026-12-18"));
}

// Needs no database, only the calendar widget.
TEST(AgendaCalendarWidget, WeekNumbersFollowTheProgramsRule) {
  AgendaCalendar cal;
  cal.SetSelectedDate(D("2026-12-14"));
  // December 2026 begins on a Tuesday: the first row starts on Sunday 29 November.
  EXPECT_EQ(cal.RowStarts().first(), D("2026-11-29"));
  // Rows start on Sundays, five in December's grid plus a sixth that reaches into January.
  EXPECT_EQ(cal.WeekNumbers(), QList<int>({49, 50, 51, 52, 53, 2}));  // the last row lies wholly in 2027
  // A month that begins on a Sunday shows the week before in its first row, as Qt lays it out.
  cal.SetSelectedDate(D("2026-11-10"));
  EXPECT_EQ(cal.RowStarts().first(), D("2026-10-25"));
  cal.SetSelectedDate(D("2027-01-10"));
  EXPECT_EQ(cal.WeekNumbers().first(), 1);  // 1 and 2 January are week 1 of 2027
  EXPECT_EQ(cal.WeekNumbers().at(1), 2);
}

// The week overview opens on Sunday 13 Dec, so column 2 is Monday and column 4 is Wednesday the
// 16th.
TEST_F(AgendaScreens, WeeklyAndMonthlyOverview) {
  Agenda* agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  // After the agenda's own calculation, which keeps no birthdays of contacts without a reminder.
  RunSql("insert into SpecialDays (type_id, con_id, con_now, con_date, con_name) values (2, ?, '2026-12-16', "
         "'1950-12-16', 'Jan Jansen')",
         {jansen});
  auto* overview = qobject_cast<AgendaViewList*>(OpenScreen(screen::kAgendaViewList, "A"));
  ASSERT_TRUE(overview);
  EXPECT_EQ(overview->windowTitle(), "Weekly/monthly overview as of Sunday 13-Dec-2026");
  QTableWidget* table = overview->Table();
  // The 20 half-hour rows begin with 08:00 in row 0, so row 2 is 09:00.
  EXPECT_EQ(table->rowCount(), 20);  // 08:00 to 17:30 in half hours (blank settings)
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Mon 14-Dec");
  EXPECT_EQ(table->item(2, 2)->text(), "Meeting Morning prayer");  // 09:00, Monday
  // Keys start with A for an appointment and C for a contact's birthday, followed by the record
  // id.
  EXPECT_EQ(overview->KeyAt(2, 2), QString("A%1").arg(prayer));
  EXPECT_EQ(overview->KeyAt(0, 4), QString("C%1").arg(jansen));  // the birthday at the first hour
  // The birthday and the appointment get different background colours.
  EXPECT_EQ(table->item(0, 4)->background().color(), QColor(255, 224, 192));
  EXPECT_EQ(table->item(2, 2)->background().color(), QColor(255, 255, 192));

  SaveSnapshot(overview, "agenda_view_list_weekly");

  // Edit on a cell opens what it shows.
  table->setCurrentCell(2, 2);
  QTest::mouseClick(overview->findChild<QPushButton*>("update"), Qt::LeftButton);
  auto* edit = qobject_cast<RecordScreen*>(VisibleWindow("agenda_edit"));
  ASSERT_TRUE(edit);
  // The overview's opening text differs from the agenda's, with -1 before the id and no trailing
  // separator.
  EXPECT_EQ(edit->OpeningText(), QString("U;-1;%1").arg(prayer));
  edit->Cancel();
  QApplication::processEvents();

  // The monthly view shows 31 day rows; row 1 is 14 Dec, so row 0 is the 13th. The show_all box
  // becomes visible.
  overview->findChild<QRadioButton*>("monthly")->setChecked(true);
  EXPECT_TRUE(overview->findChild<QCheckBox*>("show_all")->isVisibleTo(overview));
  EXPECT_EQ(table->rowCount(), 31);
  SaveSnapshot(overview, "agenda_view_list_monthly");  // every day of the period, one thing a day here
  EXPECT_EQ(table->item(1, 0)->text(), "14-Dec");
  EXPECT_EQ(table->item(1, 2)->text(), "09:00-09:00 Meeting Morning prayer");
  overview->findChild<QCheckBox*>("show_all")->setChecked(false);
  // Unchecking show_all cuts the table from 31 rows to 5.
  EXPECT_EQ(table->rowCount(), 5);
}

// Counts activities from today over a year.
TEST_F(AgendaScreens, ActivityStatisticsWithTheirChart) {
  auto* stats = qobject_cast<StatsAgenda*>(OpenScreen(screen::kStatsAgenda, ""));
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->windowTitle(), "Statistics on my activities");
  // From today to a year ahead, per week and activity.
  EXPECT_EQ(stats->Grid()->RowCount(), 5);
  EXPECT_EQ(stats->Grid()->Text(1, 1), "2026-51");
  EXPECT_TRUE(stats->Summary().startsWith("Days: 365   Sundays: 52   Periods: 52   Activities: 6"))
      << stats->Summary().toStdString();
  ASSERT_TRUE(stats->Chart());
  EXPECT_EQ(stats->Chart()->series().size(), 1);
  SaveSnapshot(stats, "stats_agenda");
  // Removing the roster service drops one row, 5 to 4. Removing appointments as well leaves
  // nothing, and the summary falls to zero activities and hours.
  stats->findChild<QCheckBox*>("show_rost")->setChecked(false);
  EXPECT_EQ(stats->Grid()->RowCount(), 4);
  stats->findChild<QCheckBox*>("show_ag")->setChecked(false);
  EXPECT_EQ(stats->Grid()->RowCount(), 0);
  EXPECT_TRUE(stats->Summary().endsWith("Activities: 0   Hours: 0"));
}

// Ready actions are those started on or before today, or without a start, and not finished.
TEST_F(AgendaScreens, TheActionsReadyToBeWorkedOn) {
  // Postponed until next week: outstanding, but not ready yet. Finished: neither.
  RunSql("insert into Actions (act_ranking, act_notes, act_status_id, act_start, act_date) values "
         "(5, 'Order candles', 2, null, '2026-12-20'), (9, 'Book the hall', 4, '2026-12-21', '2027-01-10'), "
         "(7, 'Call the organist', 3, '2026-12-14', '2026-12-18'), (8, 'Done already', 5, null, '2026-12-01')");
  // The id is read back because the insert puts four rows at once.
  const qint64 organist = QueryValue("select act_id from Actions where act_notes='Call the organist'")->toLongLong();
  Agenda* agenda = OpenAgenda();
  ASSERT_TRUE(agenda);
  GridList* actions = agenda->ActionsGrid();
  QStringList shown;
  for (int r = 1; r <= actions->RowCount(); ++r) shown << actions->Text(r, 5);
  // Ranking 7 comes before ranking 5, so the larger act_ranking is listed first. Book the hall
  // starts on the 21st and Done already is finished, so neither appears.
  EXPECT_EQ(shown, QStringList({"Call the organist", "Order candles"}));  // highest priority first
  actions->SetCurrentRow(1);
  // Emits the signal directly instead of simulating a double click.
  emit actions->OpenRequested();
  auto* edit = qobject_cast<RecordScreen*>(VisibleWindow("action_edit"));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->OpeningText(), QString("U;0;%1;").arg(organist));
  edit->Cancel();
  QApplication::processEvents();

  // On the day it may start, the postponed one is ready too.
  {
    // From the 21st, Book the hall may start. Reload rereads the actions under the later date,
    // giving 3 rows.
    PinnedClock later{QDateTime(QDate(2026, 12, 21), QTime(8, 0))};
    agenda->Reload();
    EXPECT_EQ(actions->RowCount(), 3);
  }
  QTest::mouseClick(agenda->findChild<QPushButton*>("goto_actions"), Qt::LeftButton);
  EXPECT_NE(VisibleWindow("action_list"), nullptr);
  // TearDown deletes only the four agenda screens, so the action list is deleted here.
  delete LoadedScreen(screen::kActionList);
}
