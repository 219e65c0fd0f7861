/*
 * Drives the settings screen the way a user would and checks what it shows, what it asks and what
 * it writes. Each test opens the screen through the screen registry on the tab its opening text
 * names, then acts on the screen's widgets. The checks read three things: the grid, the messages
 * that `dialogs` records and answers, and the rows in the test database. On the lists-of-values
 * tab, a grid line is written only when it is left, and Back or another list is refused while a
 * line cannot be stored. Back also checks the settings tab and then stores everything.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/mainwindow/app_control.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/setup.h"
#include "gui/mainwindow/password.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::DeleteWindows;
using vilmara::testing::Field;
using vilmara::testing::FlowDialogs;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::ShownWindow;
using vilmara::testing::TestDatabase;

namespace {

// Compared whole with the refusal that Delete shows for a value still referenced by other data,
// CRLF line breaks included.
const QString kInUse = QStringLiteral(
    "It is not possible to delete this item, because it is in use in your data.\r\n\r\nPlease amend this data first.");

// Members are built before SetUp runs, so LoadSettings reads this test's fresh database and every
// dialog of the test goes to `dialogs`.
class SetupScreen : public ::testing::Test {
 protected:
  // Screens must be registered before any OpenScreen. User settings are cleared so that one test's
  // toolbar setting cannot reach the next test.
  void SetUp() override {
    RegisterAllScreens();
    SetClosingFlag(0);  // an earlier test's main window may have left it on
    ClearUserSettings();
    LoadSettings(t.db());
  }
  // Deletes the screen by its registry name so that no test gets one left open by another.
  // Password windows opened from the screen are deleted too.
  void TearDown() override {
    delete LoadedScreen("setup");
    DeleteWindows("password");
  }

  // A failed cast gives a non-fatal failure and null, so callers that need the screen ASSERT on it
  // themselves. An empty text opens the first tab.
  vilmara::Setup* Open(const QString& openingText = QString()) {
    auto* screen = qobject_cast<vilmara::Setup*>(OpenScreen("setup", openingText));
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Picks the list by caption, as the user does. The ASSERT leaves only this helper, printing the
  // caption it could not find.
  void Choose(vilmara::Setup* s, const QString& caption) {
    const int index = s->ListChoice()->findText(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    s->ListChoice()->setCurrentIndex(index);
  }
  // Returns an empty text for a cell without an item, so a check past the grid fails instead of
  // crashing.
  QString Cell(vilmara::Setup* s, int row, int column) {
    const QTableWidgetItem* item = s->ListGrid()->item(row, column);
    return item ? item->text() : QString();
  }
  // Gives -1 for an empty grid.
  int LastRow(vilmara::Setup* s) { return s->ListGrid()->rowCount() - 1; }
  // The editor open in the grid (a closed one may linger, hidden, until it is deleted).
  QLineEdit* OpenEditor(vilmara::Setup* s) {
    // Only editors inside the viewport are searched, and the first visible one wins. Returns null
    // when no cell is being edited.
    for (QLineEdit* e : s->ListGrid()->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // Types into a cell as the user does: the cell's editor, closed by leaving the line or by Back.
  void TypeInto(vilmara::Setup* s, int row, int column, const QString& text) {
    // The editor is left open on purpose. Its text reaches the cell only when the caller moves the
    // current cell or presses Back, which is how the tests check writing on leaving.
    QTableWidget* grid = s->ListGrid();
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    QLineEdit* editor = OpenEditor(s);
    ASSERT_NE(editor, nullptr);
    // Selecting all makes the typed text replace the cell's old text instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
  // Takes the first value of the query's result as an int. The result is dereferenced, so the
  // query must yield a row.
  int Count(const QString& sql) { return QueryValue(sql)->toInt(); }

  // Questions not scripted with AnswerNext are answered Yes; the last Delete of DeletingLines and
  // the restart after Back rely on this.
  TestDatabase t;
  FlowDialogs dialogs;
};

}  // namespace

// Both an empty text and "0" open the first tab. The four list buttons show only on tab 1, while
// Back shows on every tab.
TEST_F(SetupScreen, OpensOnTheTabItsOpeningTextNames) {
  const struct {
    const char* openingText;
    int tab;
  } cases[] = {{"", 0}, {"1", 1}, {"2", 2}, {"0", 0}};
  for (const auto& c : cases) {
    vilmara::Setup* s = Open(c.openingText);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "My Settings");
    EXPECT_EQ(s->Tabs()->currentIndex(), c.tab) << c.openingText;
    // New, Delete, export and print belong to the lists of values.
    for (const char* button : {"new", "delete", "export", "print"})
      EXPECT_EQ(Field<QPushButton>(s, button)->isVisible(), c.tab == 1) << button << " on tab " << c.tab;
    EXPECT_TRUE(Field<QPushButton>(s, "back")->isVisible());
    SaveSnapshot(s, QStringLiteral("setup_tab%1").arg(c.tab));
    delete s;
  }
  // A second opening of a shown screen only turns to its tab.
  vilmara::Setup* s = Open("2");
  // A text typed on tab 2 that survives the second Open shows that the same window was reused and
  // not built again.
  Field<QLineEdit>(s, "free_field1")->setText("Shelf");
  EXPECT_EQ(Open("1"), s);
  EXPECT_EQ(s->Tabs()->currentIndex(), 1);
  EXPECT_EQ(Field<QLineEdit>(s, "free_field1")->text(), "Shelf");
}

// The list holds 21 entries, and the entry at index 2 is a disabled line of 20 em dashes. Setting
// a separator's index (17 here) leaves both the choice and the grid on the list chosen before.
TEST_F(SetupScreen, TheListChoiceHasSeparatorLinesThatLeaveTheGridAsItWas) {
  vilmara::Setup* s = Open("1");
  QComboBox* choice = s->ListChoice();
  ASSERT_EQ(choice->count(), 21);
  EXPECT_EQ(choice->currentText(), "Library types");
  EXPECT_EQ(s->ChosenTable(), "LibraryTypes");
  EXPECT_EQ(choice->itemText(2), QString(20, QChar(0x2014)));
  EXPECT_FALSE(qobject_cast<QStandardItemModel*>(choice->model())->item(2)->isEnabled());
  EXPECT_EQ(choice->itemText(20), "Cash/bank");

  Choose(s, "Cash/bank");
  ASSERT_EQ(s->ListGrid()->rowCount(), 3);
  EXPECT_EQ(Cell(s, 0, 1), "Bank");  // same sort number: by description
  choice->setCurrentIndex(17);  // the separator before the income types
  EXPECT_EQ(choice->currentText(), "Cash/bank");
  EXPECT_EQ(s->ChosenTable(), "BankTypes");
  EXPECT_EQ(s->ListGrid()->rowCount(), 3);
  // The grid has a hidden id column, then Description and Sort.
  EXPECT_EQ(s->ListGrid()->columnCount(), 3);
  EXPECT_TRUE(s->ListGrid()->isColumnHidden(0));
  EXPECT_EQ(s->ListGrid()->horizontalHeaderItem(1)->text(), "Description");
  EXPECT_EQ(s->ListGrid()->horizontalHeaderItem(2)->text(), "Sort");
}

// New adds a line reading "<New ..>" with sort 0 and makes it current. Pressing New again leaves
// the first line unedited, so nothing is inserted.
TEST_F(SetupScreen, ANewLineIsWrittenOnlyOnceItWasEditedAndLeft) {
  vilmara::Setup* s = Open("1");
  Choose(s, "Contact types");
  const int before = Count("select count(*) from ContactTypes");
  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);
  const int fresh = LastRow(s);
  EXPECT_EQ(Cell(s, fresh, 1), "<New ..>");
  EXPECT_EQ(Cell(s, fresh, 2), "0");
  EXPECT_EQ(s->ListGrid()->currentRow(), fresh);
  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);  // left unedited
  EXPECT_EQ(Count("select count(*) from ContactTypes"), before);

  // Edited and left: written, and the new id goes into the line.
  TypeInto(s, fresh, 1, "Deacon");
  // Only the leading number of "2 first" is kept: the test expects type_srt to be 2.
  TypeInto(s, fresh, 2, "2 first");
  // Moving to the second new line leaves the edited one, which inserts it.
  s->ListGrid()->setCurrentCell(fresh + 1, 1);
  RowSet row = OpenRecords("select type_id, type_srt from ContactTypes where type_val='Deacon'");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Value("type_srt").toInt(), 2);
  // After the insert, the hidden id column holds the new type_id, so later edits update that row.
  EXPECT_EQ(Cell(s, fresh, 0), row.Text("type_id"));

  // Edited again: an update of the same row, finished by Back with the editor still open.
  TypeInto(s, fresh, 1, "Deacons");
  // Back first stores the open editor's text and then asks whether to restart; No keeps the
  // program running.
  dialogs.AnswerNext(Dialogs::Answer::No);  // no restart
  QTest::mouseClick(Field<QPushButton>(s, "back"), Qt::LeftButton);
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(QueryValue("select type_val from ContactTypes where type_id=?", {row.Value("type_id")})->toString(),
            "Deacons");
  EXPECT_EQ(Count("select count(*) from ContactTypes"), before + 1);  // the unedited line never was
}

TEST_F(SetupScreen, DeletingLines) {
  // Of the two types, only Member is referenced, by a contact.
  RunSql("insert into ContactTypes (type_val, type_srt) values ('Member', 0), ('Guest', 1)");
  RunSql("insert into Contacts (con_fullname, con_type_id) values ('Smith', "
         "(select type_id from ContactTypes where type_val='Member'))");
  vilmara::Setup* s = Open("1");
  Choose(s, "Contact types");
  ASSERT_EQ(s->ListGrid()->rowCount(), 2);

  // A line never written only leaves the grid.
  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);
  // An unwritten line still asks for confirmation, with No as the default, and then only leaves
  // the grid.
  QTest::mouseClick(Field<QPushButton>(s, "delete"), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "Are you sure you want to delete this item?");
  EXPECT_TRUE(dialogs.Messages().last().defaultNo);
  EXPECT_EQ(s->ListGrid()->rowCount(), 2);

  // A contact type in use is refused, and its line stays.
  s->ListGrid()->setCurrentCell(0, 1);
  ASSERT_EQ(Cell(s, 0, 1), "Member");
  dialogs.Clear();
  QTest::mouseClick(Field<QPushButton>(s, "delete"), Qt::LeftButton);
  // The two messages are the confirmation, answered Yes, and then the refusal.
  ASSERT_EQ(dialogs.Messages().size(), 2);
  EXPECT_EQ(dialogs.Messages()[1].title, "Problem");
  EXPECT_EQ(dialogs.Messages()[1].text, kInUse);
  EXPECT_EQ(s->ListGrid()->rowCount(), 2);
  EXPECT_EQ(Count("select count(*) from ContactTypes where type_val='Member'"), 1);

  // No: nothing happens. Yes on a line not in use: gone from the grid and the table.
  s->ListGrid()->setCurrentCell(1, 1);
  // The scripted No keeps the line. The next Delete is unscripted and so answered Yes.
  dialogs.AnswerNext(Dialogs::Answer::No);
  QTest::mouseClick(Field<QPushButton>(s, "delete"), Qt::LeftButton);
  EXPECT_EQ(s->ListGrid()->rowCount(), 2);
  QTest::mouseClick(Field<QPushButton>(s, "delete"), Qt::LeftButton);
  EXPECT_EQ(s->ListGrid()->rowCount(), 1);
  EXPECT_EQ(Count("select count(*) from ContactTypes where type_val='Guest'"), 0);
}

TEST_F(SetupScreen, ARefusedLineStaysForCorrection) {
  // Library types is the list that tab 1 starts on.
  vilmara::Setup* s = Open("1");
  const int before = Count("select count(*) from LibraryTypes");
  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);
  const int line = LastRow(s);
  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);
  // The editor takes no more than the column holds; a longer text (pasted into the grid's
  // cell, say) is refused with a clear message.
  s->ListGrid()->setCurrentCell(line, 1);
  s->ListGrid()->editItem(s->ListGrid()->item(line, 1));
  ASSERT_TRUE(OpenEditor(s));
  // The editor is limited to 50 characters, the length the later message gives for the
  // description.
  EXPECT_EQ(OpenEditor(s)->maxLength(), 50);
  // The editor is closed first, so that setting the item's text directly gets past the limit.
  s->FinishListEdit();
  s->ListGrid()->item(line, 1)->setText(QString(51, 'x'));

  // Leaving the line checks it, shows the refusal, and puts the current row back on the line.
  s->ListGrid()->setCurrentCell(line + 1, 1);
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_EQ(dialogs.LastText(),
            "This line cannot be stored.\r\n\r\nThe description can be at most 50 characters long.\r\n\r\n"
            "Please correct it, or delete it.");
  EXPECT_EQ(s->ListGrid()->currentRow(), line);
  EXPECT_EQ(Count("select count(*) from LibraryTypes"), before);

  // Neither another list nor Back lets it go unnoticed.
  Choose(s, "Parishes");
  EXPECT_EQ(s->ChosenTable(), "LibraryTypes");
  dialogs.Clear();
  // Back is refused with one message and stays on the lists tab, where the line is.
  QTest::mouseClick(Field<QPushButton>(s, "back"), Qt::LeftButton);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(s->Tabs()->currentIndex(), 1);

  // Once corrected, the line is stored by Back; the scripted No only declines the restart.
  s->ListGrid()->item(line, 1)->setText("Sermon");
  dialogs.AnswerNext(Dialogs::Answer::No);
  QTest::mouseClick(Field<QPushButton>(s, "back"), Qt::LeftButton);
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(Count("select count(*) from LibraryTypes"), before + 1);
}

// A rate is stored as the percentage times 10000. For example, 125000 shows as "12.50", the typed
// "2,5" is stored as 25000 (the comma is taken as the decimal mark), and "13" is stored as 130000.
TEST_F(SetupScreen, IncomeTypesAreShownThroughTheirViewAndWrittenToTaxTypes) {
  RunSql("update TaxTypes set type_rate=125000 where type_id=2");
  vilmara::Setup* s = Open("1");
  Choose(s, "Types of income");
  QTableWidget* grid = s->ListGrid();
  ASSERT_EQ(grid->columnCount(), 6);
  // Column 3 holds the group, hidden from the user; it is 0 for income and 1 for expense.
  EXPECT_TRUE(grid->isColumnHidden(3));
  EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Taxed%");
  EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "Rate");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(Cell(s, 0, 1), "Income");
  EXPECT_EQ(Cell(s, 0, 5), "12.50");
  SaveSnapshot(s, "setup_income");

  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);
  EXPECT_EQ(Cell(s, 1, 3), "0");  // the income group
  TypeInto(s, 1, 1, "Collection");
  TypeInto(s, 1, 4, "60");
  TypeInto(s, 1, 5, "2,5");
  TypeInto(s, 0, 5, "13");  // leaves the new line, then changes the first
  // Changing the list also writes the line last edited, which here is the first line with its new
  // rate.
  Choose(s, "Types of expense");
  EXPECT_EQ(s->ChosenTable(), "TaxTypesExp");
  EXPECT_EQ(Cell(s, 0, 1), "Expenses");

  RowSet row = OpenRecords("select * from TaxTypes where type_val='Collection'");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Value("type_group").toInt(), 0);
  EXPECT_EQ(row.Value("type_tax").toInt(), 60);
  EXPECT_EQ(row.Value("type_rate").toLongLong(), 25000);
  EXPECT_EQ(QueryValue("select type_rate from TaxTypes where type_id=2")->toLongLong(), 130000);

  QTest::mouseClick(Field<QPushButton>(s, "new"), Qt::LeftButton);
  EXPECT_EQ(Cell(s, LastRow(s), 3), "1");  // the expense group
}

// The scripted dialogs record each export request as a message. Export is recorded with the title
// "export" and an empty text, print with the text "prt".
TEST_F(SetupScreen, ExportAndPrintAskTheExportDialog) {
  vilmara::Setup* s = Open("1");
  QTest::mouseClick(Field<QPushButton>(s, "export"), Qt::LeftButton);
  QTest::mouseClick(Field<QPushButton>(s, "print"), Qt::LeftButton);
  ASSERT_EQ(dialogs.Messages().size(), 2);
  EXPECT_EQ(dialogs.Messages()[0].title, "export");
  EXPECT_EQ(dialogs.Messages()[0].text, "");
  EXPECT_EQ(dialogs.Messages()[1].text, "prt");
}

TEST_F(SetupScreen, BackStoresTheSettingsAndTheFreeFields) {
  // The leading 1 ticks show_toolbar. Unticking it and storing changes only that first field, to
  // 0.
  UserSetting(UserSettingOp::Store, "toolbar", "1;400;660;1600;2650");
  // Top-level widgets named as the program's windows, so that the closing after a restart can be
  // seen on them.
  QWidget toolbar, mainMenu, agenda;
  toolbar.setObjectName("toolbar");
  mainMenu.setObjectName("mainmenu");
  agenda.setObjectName("agenda");
  toolbar.show();
  mainMenu.show();
  agenda.show();

  vilmara::Setup* s = Open();
  EXPECT_TRUE(Field<QCheckBox>(s, "show_toolbar")->isChecked());
  EXPECT_FALSE(Field<QCheckBox>(s, "show_tips")->isChecked());
  Field<QLineEdit>(s, "name")->setText("Ann O'Neill");
  Field<QPlainTextEdit>(s, "address")->setPlainText("Church Lane 1\nKirkwall");
  Field<QLineEdit>(s, "interval")->setText("15 minutes");
  Field<QLineEdit>(s, "days_ahead")->setText("two weeks");
  Field<QLineEdit>(s, "anniversaries")->setText("12.5, 25, 40");
  Field<QCheckBox>(s, "show_toolbar")->setChecked(false);
  Field<QLineEdit>(s, "free_field1")->setText("Shelf;row");
  Field<QLineEdit>(s, "free_field6")->setText("  ");
  // Free-field labels are limited to 15 characters.
  EXPECT_EQ(Field<QLineEdit>(s, "free_field1")->maxLength(), 15);

  // Words where a number belongs are refused, on the settings tab, and nothing is stored.
  Field<QTabWidget>(s, "tabs")->setCurrentIndex(2);
  QTest::mouseClick(Field<QPushButton>(s, "back"), Qt::LeftButton);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(dialogs.LastText(),
            "You have to enter a number from 1 to 366 in the field \"Remind me of special days\".");
  EXPECT_EQ(Field<QTabWidget>(s, "tabs")->currentIndex(), 0);
  EXPECT_EQ(QueryValue("select count(*) from Settings where type_id = 1 and type_val = 'Ann O''Neill'")->toInt(), 0);
  Field<QLineEdit>(s, "days_ahead")->setText("21 days");

  // The restart question is unscripted and so answered Yes, which closes every window except the
  // main menu.
  QTest::mouseClick(Field<QPushButton>(s, "back"), Qt::LeftButton);  // Yes: restart
  EXPECT_FALSE(s->isVisible());
  EXPECT_TRUE(dialogs.LastText().startsWith("Any changes in the settings will only take effect"));
  EXPECT_TRUE(dialogs.LastText().endsWith("Can Vilmara restart now?"));
  // Every window but the main window was closed; the toolbar stays closed while it is off.
  EXPECT_TRUE(mainMenu.isVisible());
  EXPECT_FALSE(agenda.isVisible());
  EXPECT_FALSE(toolbar.isVisible());
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "toolbar"), "0;400;660;1600;2650");

  SettingsArray fresh;
  LoadSettings(t.db(), fresh);
  EXPECT_EQ(fresh.Slot(1), "Ann O'Neill");
  EXPECT_EQ(fresh.Slot(2), "Church Lane 1\nKirkwall");
  EXPECT_EQ(fresh.Slot(5), "12.5, 25, 40");
  // Only the leading numbers of "21 days" and "15 minutes" are stored.
  EXPECT_EQ(fresh.Slot(6), "21");
  EXPECT_EQ(fresh.Slot(9), "15");
  // The semicolon is dropped from the label. A label of blanks falls back to "Field" followed by
  // its number.
  EXPECT_EQ(fresh.FreeFieldLabel(0), "Shelfrow");
  EXPECT_EQ(fresh.FreeFieldLabel(5), "Field6");
  EXPECT_EQ(Settings().Slot(9), "15");  // the program's own settings were read again
}

TEST_F(SetupScreen, TheNameKeepsItsLimitAndTheTaskbarIsTickedWithoutAWord) {
  vilmara::Setup* s = Open();
  auto* name = Field<QLineEdit>(s, "name");
  name->setText(QString(300, QChar('a')));
  EXPECT_EQ(name->text().size(), 100);  // the author column of the library records

  dialogs.Clear();
  auto* taskbar = Field<QCheckBox>(s, "show_toolbar");
  taskbar->setChecked(false);
  // The click lands at x=6, on the box itself. Ticking the box must happen without any message.
  QTest::mouseClick(taskbar, Qt::LeftButton, {}, QPoint(6, taskbar->height() / 2));
  ASSERT_TRUE(taskbar->isChecked());
  EXPECT_TRUE(dialogs.Messages().isEmpty());  // the toolbar is there to be shown
}

TEST_F(SetupScreen, ClosingWithoutBackAsksAndStoresNothing) {
  vilmara::Setup* s = Open();
  Field<QLineEdit>(s, "name")->setText("Someone else");
  // The scripted No keeps the window open. The second close is unscripted and so answered Yes,
  // which discards the changed name.
  dialogs.AnswerNext(Dialogs::Answer::No);
  s->close();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(dialogs.LastText(), "Do you want to close the window [My Settings]?\r\nChanges will be discarded.");
  s->close();  // Yes
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(QueryValue("select count(*) from Settings where type_id=1")->toInt(), 0);
}

TEST_F(SetupScreen, ThePasswordButtonOpensThePasswordScreenToSetIt) {
  vilmara::Setup* s = Open();
  // The password screen opens in set mode, with its repeat field shown. Back closes it, and
  // TearDown deletes it.
  QTest::mouseClick(Field<QPushButton>(s, "password"), Qt::LeftButton);
  auto* password = ShownWindow<Password>("password");
  ASSERT_NE(password, nullptr);
  EXPECT_TRUE(password->SetMode());
  EXPECT_TRUE(password->Again()->isVisible());
  password->Back();
}
