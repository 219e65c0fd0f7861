#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/planning/schedule_days.h"
#include "core/records/lists_of_values.h"
#include "core/records/settings.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/list_screen.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"
#include "reading_schedule_file.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::Field;
using vilmara::testing::PinnedClock;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::ShownWindow;
using vilmara::testing::TestDatabase;

namespace {

class RosterScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    LoadSettings(t.db());
    Settings().SetSlot(10, "6");
    // These tests add their own days; the filling has its own test.
    Settings().SetSlot(kScheduleFilledSlot, "2099-12-31");
    RunSql("insert into SermonTypes (type_val, type_srt) values ('Morning service', 1)");
    morning = LastInsertId();
    RunSql("insert into PlaceTypes (type_val, type_srt) values ('North', 1)");
    north = LastInsertId();
  }
  void TearDown() override {
    vilmara::testing::CloseWindowsBut();
    vilmara::testing::DeleteWindows("roster_list");  // a list stays loaded; the next test starts afresh
  }

  ListScreen* List(const QString& opening = "*2027-01-01") {
    auto* list = qobject_cast<ListScreen*>(OpenScreen("roster_list", opening));
    EXPECT_TRUE(list);
    return list;
  }
  static RecordScreen* Service() { return ShownWindow<RecordScreen>("roster_edit"); }
  static void Choose(RecordScreen* s, const char* list, qint64 id) {
    auto* combo = Field<QComboBox>(s, list);
    combo->setCurrentIndex(combo->findData(id));
  }
  static void Click(QWidget* screen, const char* button) {
    QTest::mouseClick(Field<QPushButton>(screen, button), Qt::LeftButton);
  }
  static QStringList Rows(ListScreen* list) {
    QStringList rows;
    for (int r = 1; r <= list->Grid()->RowCount(); ++r)
      rows << QStringList{list->Grid()->Text(r, 3), list->Grid()->Text(r, 5), list->Grid()->Text(r, 6),
                          list->Grid()->Text(r, 9), list->Grid()->Text(r, 11)}
                  .join(QLatin1Char('|'));
    return rows;
  }
  static void ShowPart(ListScreen* list, int part) { Field<QComboBox>(list, "part_of_day")->setCurrentIndex(part); }

  PinnedClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 0))};
  TestDatabase t;
  ScriptedDialogs dialogs;
  qint64 morning = 0;
  qint64 north = 0;
};

}  // namespace

TEST_F(RosterScreens, AddEditCopyAndDeleteAService) {
  ListScreen* list = List();
  EXPECT_EQ(list->windowTitle(), "My services schedule for 01-Jan-2027 until 01-Jul-2027 (0)");
  EXPECT_FALSE(Field<QPushButton>(list, "edit")->isEnabled());
  EXPECT_TRUE(Field<QPushButton>(list, "goto_roster_info")->isHidden());  // no reading schedules here

  // New: a morning service in the North parish; the end time follows the start by an hour.
  Click(list, "new");
  RecordScreen* add = Service();
  ASSERT_TRUE(add);
  EXPECT_EQ(add->windowTitle(), "Add information");
  Field<DateField>(add, "rost_date")->Edit()->setText("03-01-2027");
  Field<QComboBox>(add, "rost_time")->setEditText("10:00");
  Choose(add, "rost_sermon_type_id", morning);
  Choose(add, "rost_place_type_id", north);
  Field<QLineEdit>(add, "rost_subject")->setText("Epiphany");
  QTest::mouseClick(add->BackButton(), Qt::LeftButton);
  EXPECT_FALSE(Service());
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:00|North|Epiphany"}));
  const qint64 id = QueryValue("select rost_id from Roster")->toLongLong();

  // Edit.
  list->Grid()->SetCurrentRow(1);
  Click(list, "edit");
  RecordScreen* edit = Service();
  ASSERT_TRUE(edit);
  EXPECT_EQ(Field<QComboBox>(edit, "rost_time")->currentText(), "10:00");
  Field<QComboBox>(edit, "rost_end")->setEditText("11:30");
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:30|North|Epiphany"}));

  // Repeat: one copy on the same date, the library uses only when the user wants them.
  RunSql("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (5, ?)", {id});
  Click(list, "edit");
  edit = Service();
  ASSERT_TRUE(edit);
  dialogs.AnswerNext(ScriptedDialogs::Answer::Yes);  // make a copy
  dialogs.AnswerNext(ScriptedDialogs::Answer::No);   // without the library information
  Click(edit, "copyit");
  EXPECT_EQ(dialogs.LastText(), "Please enter the information for this recurring service.");
  RecordScreen* copy = Service();
  ASSERT_TRUE(copy);
  EXPECT_GT(copy->RecordId(), id);
  EXPECT_EQ(copy->windowTitle(), "Edit information");
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 2);
  EXPECT_EQ(QueryValue("select count(*) from LibraryUses where libuse_rost_id=?", {copy->RecordId()})->toInt(), 0);
  Field<QComboBox>(copy, "rost_time")->setEditText("18:00");
  Field<QComboBox>(copy, "rost_end")->setEditText("");
  QTest::mouseClick(copy->BackButton(), Qt::LeftButton);
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:30|North|Epiphany", "03-Jan-2027|18:00|19:00|North|Epiphany"}));

  // Delete, first step: the evening service goes, its day stays (shown among all days).
  list->Grid()->SetCurrentRow(2);
  Click(list, "delete");
  RecordScreen* remove = Service();
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove->BackButton()->text(), "&Yes");
  QTest::mouseClick(remove->BackButton(), Qt::LeftButton);
  EXPECT_FALSE(Service());
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:30|North|Epiphany"}));
  ShowPart(list, 0);
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027||||Epiphany", "03-Jan-2027|10:00|11:30|North|Epiphany"}));

  // Second step: the empty day goes after a confirmation; "No" keeps it and the screen.
  list->Grid()->SetCurrentRow(1);
  Click(list, "delete");
  remove = Service();
  ASSERT_TRUE(remove);
  dialogs.AnswerNext(ScriptedDialogs::Answer::No);
  QTest::mouseClick(remove->BackButton(), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(),
            "No service was planned for this day.\r\nAre you sure you want to delete this day from the schedule?");
  EXPECT_EQ(Service(), remove);
  dialogs.AnswerNext(ScriptedDialogs::Answer::Yes);
  QTest::mouseClick(remove->BackButton(), Qt::LeftButton);
  EXPECT_FALSE(Service());
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:30|North|Epiphany"}));
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 1);
}

TEST_F(RosterScreens, ADayWithTransactionsIsKeptAndAFailedStoreMakesNoCopy) {
  RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_subject) values ('2027-01-10', '', '', 'Empty')");
  const qint64 day = LastInsertId();
  RunSql("insert into Tax (tax_type, tax_ref_id, tax_date, tax_desc) values ('R', ?, '2027-01-10', 'Collection')", {day});
  ListScreen* list = List();
  ShowPart(list, 0);
  ASSERT_EQ(list->Grid()->RowCount(), 1);
  list->Grid()->SetCurrentRow(1);
  Click(list, "delete");
  RecordScreen* remove = Service();
  ASSERT_TRUE(remove);
  dialogs.AnswerNext(ScriptedDialogs::Answer::Yes);
  QTest::mouseClick(remove->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(dialogs.LastText().startsWith("It is not possible to delete this information"));
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 1);
  remove->Cancel();

  // Repeat stores first; with the date emptied the store is refused, and no copy is made.
  Click(list, "edit");
  RecordScreen* edit = Service();
  ASSERT_TRUE(edit);
  Field<DateField>(edit, "rost_date")->Edit()->setText("");
  dialogs.AnswerNext(ScriptedDialogs::Answer::No);  // do not close the window
  Click(edit, "copyit");
  EXPECT_TRUE(dialogs.LastText().contains("Date")) << dialogs.LastText().toStdString();
  EXPECT_EQ(Service(), edit);
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 1);
  edit->Cancel();
}

TEST_F(RosterScreens, SelectionsAndTheYearCalendar) {
  RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_place_type_id, rost_sermon_type_id) values "
         "('2027-01-03', '10:00', '11:00', ?, ?), ('2027-01-03', '19:00', '20:00', ?, 1), ('2027-01-10', '', '', 1, 1)",
         {north, morning, north});
  ListScreen* list = List();
  auto* sermon = Field<QComboBox>(list, "rost_sermon_type_id");
  auto* place = Field<QComboBox>(list, "rost_place_type_id");
  EXPECT_EQ(list->Grid()->RowCount(), 2);
  sermon->setCurrentIndex(sermon->findText("Morning service"));
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:00|North|"}));
  ShowPart(list, 7);  // evening services: none of them a morning service
  EXPECT_EQ(list->Grid()->RowCount(), 0);
  // Days: the type and parish lists are switched off and their choices count for nothing.
  ShowPart(list, 1);
  EXPECT_FALSE(sermon->isEnabled());
  EXPECT_FALSE(place->isEnabled());
  EXPECT_EQ(Rows(list), QStringList({"10-Jan-2027||||"}));

  // The year calendar hands a date back.
  ASSERT_TRUE(QMetaObject::invokeMethod(list, "SetCalendarDate", Q_ARG(QDate, QDate(2027, 1, 5))));
  EXPECT_EQ(list->property("calendarDate").toDate(), QDate(2027, 1, 5));
  EXPECT_EQ(Rows(list), QStringList({"10-Jan-2027||||"}));
  EXPECT_EQ(list->windowTitle(), "My services schedule for 05-Jan-2027 until 05-Jul-2027 (1)");
}

TEST_F(RosterScreens, TheReadingsOfAServicesDate) {
  const AppPaths before = Paths();
  AppPaths paths = before;
  paths.appFolder = t.Folder() + "/";
  paths.readingSchedulePath = t.Folder() + "/leesroosters.mdb";
  vilmara::testing::WriteReadingScheduleFile(paths.readingSchedulePath, QDate(2026, 11, 29), 10);
  SetPaths(paths);
  struct Restore {
    AppPaths paths;
    ~Restore() { SetPaths(paths); }
  } restore{before};

  RunSql("insert into Roster (rost_date, rost_time, rost_end) values ('2026-12-06', '10:00', '11:00')");
  const qint64 id = LastInsertId();
  ListScreen* list = List("*2026-12-01");
  EXPECT_FALSE(Field<QPushButton>(list, "goto_roster_info")->isHidden());
  OpenScreen("roster_edit", QString("U;0;%1").arg(id));
  RecordScreen* service = Service();
  ASSERT_TRUE(service);
  Click(service, "goto_roster_info");
  auto* day = ShownWindow("roster_info");
  ASSERT_TRUE(day);
  EXPECT_EQ(Field<QLabel>(day, "Oecumenische benaming")->text(), "Tweede zondag van Advent");
  EXPECT_EQ(Field<QLabel>(day, "NaamMR")->text(), "Dominica II Adventus");
  EXPECT_EQ(Field<QLabel>(day, "ProfetenlezingLKL")->text(), "Jesaja 2:1-10\nmet een tweede regel");
  EXPECT_TRUE(Field<QPushButton>(day, "copyit")->isEnabled());
  Click(day, "copyit");
  EXPECT_EQ(dialogs.LastText(), "The schedule has been copied to the Windows clipboard.\r\nYou can now paste the text in "
                                "any other Windows program.");
  // A day the file does not hold: empty fields, nothing to copy; the missing picture is no error.
  ASSERT_TRUE(QMetaObject::invokeMethod(day, "ShowDate", Q_ARG(QDate, QDate(2026, 12, 7))));
  EXPECT_EQ(Field<QLabel>(day, "Oecumenische benaming")->text(), "");
  EXPECT_FALSE(Field<QPushButton>(day, "copyit")->isEnabled());

  // The list from the services list's date: every lectionary, or one.
  Click(list, "goto_roster_info");
  auto* readings = ShownWindow<ListScreen>("roster_info_list");
  ASSERT_TRUE(readings);
  EXPECT_EQ(readings->windowTitle(), "Leesroosters van 01-Dec-2026 until 01-Jun-2027 (9)");
  EXPECT_EQ(readings->Grid()->Text(1, 2), "Tweede zondag van Advent");
  Field<QComboBox>(readings, "schedule")->setCurrentIndex(2);  // Missale Romanum 1570
  EXPECT_EQ(readings->Grid()->Text(1, 2), "Dominica II Adventus");
  EXPECT_EQ(readings->Grid()->RowCount(), 9);
  service->Cancel();
  vilmara::testing::DeleteWindows("roster_info");
  vilmara::testing::DeleteWindows("roster_info_list");
}

TEST_F(RosterScreens, NoDutyEmptiesTheService) {
  RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_place_type_id, rost_sermon_type_id) values "
         "('2027-01-03', '10:00', '11:00', ?, ?)",
         {north, morning});
  const qint64 id = LastInsertId();
  OpenScreen("roster_edit", QString("U;0;%1").arg(id));
  RecordScreen* service = Service();
  ASSERT_TRUE(service);
  QTest::mouseClick(Field<QCheckBox>(service, "rost_free"), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(Field<QComboBox>(service, "rost_place_type_id")->currentData().toInt(), 1);
  EXPECT_EQ(Field<QComboBox>(service, "rost_sermon_type_id")->currentData().toInt(), 1);
  QTest::mouseClick(service->BackButton(), Qt::LeftButton);
  EXPECT_EQ(QueryList("select rost_free || ',' || rost_place_type_id || ',' || rost_sermon_type_id from Roster"),
            "-1,1,1");
  // A day off is neither planned nor unplanned: only "No duty days" shows it.
  ListScreen* list = List();
  ShowPart(list, 1);
  EXPECT_EQ(list->Grid()->RowCount(), 0);
  ShowPart(list, 2);
  EXPECT_EQ(Rows(list), QStringList({"03-Jan-2027|10:00|11:00||"}));
}

// A new database has no parishes: the service screen says where they are added, goes there, and
// offers a parish added meanwhile without being opened again.
TEST_F(RosterScreens, WithoutParishesTheServiceSaysWhereToAddThem) {
  RunSql("delete from PlaceTypes where type_id > 1");
  List();
  ASSERT_TRUE(OpenScreen("roster_edit", "I;0;0"));
  RecordScreen* add = Service();
  ASSERT_TRUE(add);
  QWidget* hint = add->findChild<QWidget*>("no_parishes");
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->findChild<QLabel*>()->text().contains("Lists of values"));

  Click(add, "add_parishes");
  auto* setup = ShownWindow<QWidget>("setup");
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->findChild<QTabWidget*>("tabs")->currentIndex(), 1);
  EXPECT_EQ(Field<QComboBox>(setup, "lists")->currentText(), "Parishes");

  ListRow parish;
  parish.description = "Emmaus";
  StoreListRow(t.db(), "PlaceTypes", parish);
  EXPECT_FALSE(hint->isVisible());
  auto* parishes = Field<QComboBox>(add, "rost_place_type_id");
  EXPECT_GE(parishes->findData(parish.id), 0);
  EXPECT_EQ(parishes->currentIndex(), 0);  // offered, not chosen

  // A parish in the list: nothing to say.
  dialogs.AnswerNext(Dialogs::Answer::Yes);  // the settings screen asks before it closes
  vilmara::testing::CloseWindowsBut();
  ASSERT_TRUE(OpenScreen("roster_edit", "I;0;0"));
  EXPECT_FALSE(Service()->findChild<QWidget*>("no_parishes")->isVisible());
}

// A start time brings an end an hour later, not the start again; a time makes the service a
// planned one, which needs its parish to be found on the schedule and in the library's links.
TEST_F(RosterScreens, AServiceWithATimeLastsAnHourAndNeedsItsParish) {
  List();
  ASSERT_TRUE(OpenScreen("roster_edit", "I;0;0"));
  RecordScreen* add = Service();
  ASSERT_TRUE(add);
  Field<DateField>(add, "rost_date")->Edit()->setText("10-01-2027");
  auto* start = Field<QComboBox>(add, "rost_time");
  start->setEditText("10:00");
  emit start->lineEdit()->editingFinished();
  EXPECT_EQ(Field<QComboBox>(add, "rost_end")->currentText(), "11:00");

  dialogs.AnswerNext(Dialogs::Answer::No);  // stay, and mend it
  QTest::mouseClick(add->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(dialogs.LastText().startsWith("It is not possible to save this information (incomplete entry)."));
  EXPECT_TRUE(dialogs.LastText().contains("Parish"));
  EXPECT_FALSE(dialogs.LastText().contains("Date"));
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 0);

  Choose(add, "rost_place_type_id", north);
  QTest::mouseClick(add->BackButton(), Qt::LeftButton);
  EXPECT_FALSE(Service());
  EXPECT_EQ(QueryList("select rost_time || '-' || rost_end from Roster"), "10:00-11:00");

  // A day without a time is a day left empty for later: it needs no parish.
  ASSERT_TRUE(OpenScreen("roster_edit", "I;0;0"));
  Field<DateField>(Service(), "rost_date")->Edit()->setText("17-01-2027");
  QTest::mouseClick(Service()->BackButton(), Qt::LeftButton);
  EXPECT_FALSE(Service());
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 2);
}
