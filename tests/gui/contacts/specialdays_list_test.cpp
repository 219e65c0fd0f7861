/*
 * Checks the special-days list screen: the period it calculates from a base date, its filters, its
 * buttons, and the count the main window shows at start. The fixture pins the clock to 13 May
 * 2026, fills four settings slots and seeds four contacts with fixed ids. Against those contacts,
 * the default window from 13 May holds Seán's birthday on 15 May, Piet's on 20 May and Klaas's day
 * of death on 25 May. The list keeps its calculated days in the database, and view_specialdays
 * exposes them. Opening with "*" recalculates; opening without it shows the stored result, so
 * tests insert contacts between openings to tell the two apart. The last test runs the whole
 * program on a temporary database and closes its main window from a timer.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/base/version.h"
#include "gui/mainwindow/program.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/help_window.h"
#include "gui/framework/list_screen.h"
#include "gui/framework/screen_registry.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::PinnedClock;
using vilmara::testing::FlowDialogs;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

namespace {

// A small parish on 13 May 2026, and the reminder rules of its pastor.
class SpecialdaysListTest : public ::testing::Test {
 protected:
  // The clock member is declared last, so it is constructed after the database and dialogs.
  SpecialdaysListTest() : clock_(QDateTime(QDate(2026, 5, 13), QTime(9, 0))) {
    RegisterAllScreens();
    const std::pair<int, const char*> rules[] = {{3, "0"}, {4, "2"}, {5, "25"}, {6, "14"}};
    // Each slot is written here and emptied in the destructor, so later tests do not inherit these
    // values.
    for (const auto& [slot, value] : rules) Settings().SetSlot(slot, value);
    // Fixed ids let tests expect contact 1 (Jansen) in opening texts. Every contact has a
    // reminder, and Klaas's death on 2025-05-25 gives a day of death inside the default window.
    t_->RunScript(
        "insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 0), (3, 'Guest', 1);"
        "insert into AreaTypes (type_id, type_val, type_srt) values (2, 'North', 0), (3, 'South', 1);"
        "insert into Contacts (con_id, con_fullname, con_firstname, con_type_id, con_area_type_id, con_reminder, "
        "con_birthday, con_deathday, con_part_firstname, con_part_start) values "
        "(1, 'Jansen', 'Piet', 2, 2, -1, '1950-05-20', null, 'Mien', '2001-06-01'),"
        "(2, 'O''Brien', 'Seán', 3, 3, -1, '1960-05-15', null, null, null),"
        "(3, 'Bakker', 'Klaas', 2, 3, -1, '1940-01-01', '2025-05-25', null, null),"
        "(4, 'Later', 'Anna', 2, 2, -1, '1970-08-01', null, null, null);");
  }
  ~SpecialdaysListTest() override {
    for (int slot : {3, 4, 5, 6}) Settings().SetSlot(slot, QString());
    // The next test loads the list anew, with the choices of its own database.
    delete LoadedScreen("specialdays_list");
  }

  ListScreen* Open(const QString& openingText) {
    // Returns null when the screen is not a ListScreen.
    return qobject_cast<ListScreen*>(OpenScreen("specialdays_list", openingText));
  }
  // Counts the stored calculation, which the filters do not narrow, unlike the grid.
  int StoredDays() { return t_->QueryValue("select count(*) from view_specialdays")->toInt(); }
  static std::string Title(QWidget* w) { return w->windowTitle().toStdString(); }
  static QComboBox* Choice(QWidget* list, const char* name) { return list->findChild<QComboBox*>(name); }
  static void Choose(QWidget* list, const char* name, const QString& text) {
    QComboBox* box = Choice(list, name);
    // A text that is not found gives index -1, which clears the selection.
    box->setCurrentIndex(box->findText(text));
  }
  static QSet<QString> Column(ListScreen* list, int column) {
    QSet<QString> values;
    // Collects the texts of one column over the one-based rows, ignoring order and repeats.
    for (int r = 1; r <= list->Grid()->RowCount(); ++r) values << list->Grid()->Text(r, column);
    return values;
  }

  TestDatabase t_;
  ScriptedDialogs dialogs_;
  PinnedClock clock_;
};

TEST_F(SpecialdaysListTest, AnOpeningTextWithABaseDateCalculatesFromThatDay) {
  ListScreen* list = Open("*2026-05-13");  // as the main window's Today link opens it
  ASSERT_TRUE(list);
  // 13 to 27 May spans 14 days and holds the three days named above, sorted by date.
  EXPECT_EQ(Title(list), "Special days of 13-May-2026 until 27-May-2026 (3)");
  EXPECT_EQ(list->Grid()->Text(1, 2).toStdString(), "Birthday");
  EXPECT_EQ(list->Grid()->Text(1, 3).toStdString(), "15-May-2026");
  // Names are shown as surname, a spaced comma, then first name.
  EXPECT_EQ(list->Grid()->Text(1, 5).toStdString(), "O'Brien , Seán");
  EXPECT_EQ(list->Grid()->Text(3, 2).toStdString(), "Day of death");

  list = Open("*2026-08-01");
  EXPECT_EQ(Title(list), "Special days of 01-Aug-2026 until 15-Aug-2026 (1)");
  EXPECT_EQ(list->findChild<DateField*>("lstdate")->Text().toStdString(), "01-Aug-2026");

  // Without "*" the list shows what the last calculation left; with "*" alone it calculates
  // again from the base date it has.
  t_->RunSql("insert into Contacts (con_fullname, con_reminder, con_birthday) values ('New', -1, '1990-08-02')");
  // The new contact's 2 August birthday is ignored until the list recalculates.
  list = Open("");
  EXPECT_EQ(Title(list), "Special days of 01-Aug-2026 until 15-Aug-2026 (1)");
  list = Open("*");
  EXPECT_EQ(Title(list), "Special days of 01-Aug-2026 until 15-Aug-2026 (2)");

  // A base date typed in the field calculates once the date is complete.
  QLineEdit* date = list->findChild<DateField*>("lstdate")->Edit();
  date->setFocus();
  date->setText("20-5-2026");
  // Return completes the date. From 20 May to 3 June the days are Jansen's birthday, Bakker's day
  // of death and the anniversary on 1 June.
  QTest::keyClick(date, Qt::Key_Return);
  EXPECT_EQ(Title(list), "Special days of 20-May-2026 until 03-Jun-2026 (3)");  // Jansen, Bakker, the 25th
}

TEST_F(SpecialdaysListTest, ThePeriodCalculatesAgainAndTheSeparatorDoesNothing) {
  ListScreen* list = Open("*2026-05-13");
  ASSERT_TRUE(list);
  QComboBox* period = Choice(list, "per_cnt");
  EXPECT_EQ(period->currentText().toStdString(), "My setting");
  // Item 1 is a separator of 20 em dashes.
  EXPECT_EQ(period->itemText(1), QString(20, QChar(0x2014)));
  EXPECT_EQ(StoredDays(), 3);

  Choose(list, "per_cnt", "One month ahead");
  // A month from 13 May reaches 13 June and takes in the anniversary on 1 June.
  EXPECT_EQ(StoredDays(), 4);  // the 25th anniversary on 1 June
  EXPECT_EQ(Title(list), "Special days of 13-May-2026 until 13-Jun-2026 (4)");

  t_->RunSql("insert into Contacts (con_fullname, con_reminder, con_birthday) values ('New', -1, '1990-05-16')");
  // Choosing the separator goes back to the previous period without recalculating. The new 16 May
  // birthday stays out and the count stays 4.
  period->setCurrentIndex(1);
  EXPECT_EQ(period->currentText().toStdString(), "One month ahead");
  EXPECT_EQ(StoredDays(), 4);
  EXPECT_EQ(Title(list), "Special days of 13-May-2026 until 13-Jun-2026 (4)");

  Choose(list, "per_cnt", "A year ahead");
  // The whole year adds Anna's 1 August birthday and the new contact.
  EXPECT_EQ(StoredDays(), 6);  // the whole of 2026, also the days already past
  EXPECT_EQ(Title(list), "Special days of 01-Jan-2026 until 31-Dec-2026 (6)");  // and the caption says so
  EXPECT_EQ(Column(list, 2), (QSet<QString>{"Birthday", "Day of death", "Anniversary"}));
}

TEST_F(SpecialdaysListTest, TheThreeChoicesFilterTogether) {
  ListScreen* list = Open("*2026-05-13");
  ASSERT_TRUE(list);
  Choose(list, "per_cnt", "A year ahead");
  // Five rows, because this test inserts no extra contact.
  ASSERT_EQ(list->Grid()->RowCount(), 5);

  // Birthdays are those of Piet, Seán and Anna; Members narrows them to Piet and Anna.
  Choose(list, "day_type", "Birthday");
  EXPECT_EQ(Title(list), "Special days of 01-Jan-2026 until 31-Dec-2026 (3)");
  Choose(list, "contact_type", "Member");
  EXPECT_EQ(Column(list, 5), (QSet<QString>{"Jansen , Piet", "Later , Anna"}));
  EXPECT_TRUE(list->findChild<QPushButton*>("goto_detail")->isEnabled());

  // Piet and Anna are both in the North area, so South leaves nothing.
  Choose(list, "area_type", "South");  // no member of the south has a birthday
  EXPECT_EQ(list->Grid()->RowCount(), 0);
  for (const char* button : {"goto_detail", "insert", "goto_envelop"})
    EXPECT_FALSE(list->findChild<QPushButton*>(button)->isEnabled()) << button;

  // Resetting the other two filters leaves everyone in the South: Seán's birthday and Klaas's day
  // of death.
  for (const char* choice : {"day_type", "contact_type"}) Choice(list, choice)->setCurrentIndex(0);
  EXPECT_EQ(Column(list, 5), (QSet<QString>{"O'Brien , Seán", "Bakker , Klaas"}));
  Choice(list, "area_type")->setCurrentIndex(0);
  EXPECT_EQ(list->Grid()->RowCount(), 5);

  // The filter stays when the days are calculated again.
  Choose(list, "day_type", "Anniversary");
  // The anniversary filter still applies after recalculating over one month.
  Choose(list, "per_cnt", "One month ahead");
  EXPECT_EQ(Title(list), "Special days of 13-May-2026 until 13-Jun-2026 (1)");
}

TEST_F(SpecialdaysListTest, TheButtonsOpenTheirScreensForTheCurrentRow) {
  ListScreen* list = Open("*2026-05-13");
  ASSERT_TRUE(list);
  // Row 1 is Seán on 15 May, so row 2 is Jansen on 20 May.
  list->Grid()->SetCurrentRow(2);  // Jansen

  QTest::mouseClick(list->findChild<QPushButton*>("insert"), Qt::LeftButton);
  Screen* appointment = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "agenda_edit" && w->isVisible()) appointment = qobject_cast<Screen*>(w);
  ASSERT_TRUE(appointment);
  // The appointment opens in insert mode for contact 1.
  EXPECT_EQ(appointment->OpeningText().toStdString(), "I;1;0;");
  appointment->hide();
  appointment->deleteLater();
  QApplication::processEvents();

  // Detail, Enter and the envelope walk into the contact card on the current row's contact;
  // the letter screen and the search screen are not part of this build yet: each says so once.
  const auto shownContact = [] {
    // Returns -1 when the card is not loaded or is hidden, so every check needs a fresh showing.
    Screen* card = LoadedScreen("contacts");
    return card && card->isVisible() ? card->property("shownContactId").toLongLong() : -1;
  };
  const auto hideCard = [] {
    if (Screen* card = LoadedScreen("contacts")) card->hide();
  };
  dialogs_.Clear();
  QTest::mouseClick(list->findChild<QPushButton*>("goto_detail"), Qt::LeftButton);
  EXPECT_EQ(shownContact(), 1);
  hideCard();
  list->Grid()->SetCurrentRow(1);
  // Column 1 holds the row's contact id.
  const qint64 first = list->Grid()->Value(1, 1).toLongLong();
  // Enter on the grid works like Detail.
  QTest::keyClick(list->Grid(), Qt::Key_Return);
  EXPECT_EQ(shownContact(), first);
  hideCard();
  QTest::mouseClick(list->findChild<QPushButton*>("goto_envelop"), Qt::LeftButton);
  EXPECT_EQ(shownContact(), first);
  EXPECT_EQ(vilmara::testing::VisibleWindows("envelop"), 1);  // on the contact the card shows
  vilmara::testing::DeleteWindows("envelop");
  QTest::mouseClick(list->findChild<QPushButton*>("searchit"), Qt::LeftButton);
  EXPECT_TRUE(dialogs_.Texts().isEmpty()) << dialogs_.LastText().toStdString();
  EXPECT_EQ(vilmara::testing::VisibleWindows("search"), 1);  // the search of special days
  vilmara::testing::DeleteWindows("search");
  delete LoadedScreen("contacts");  // it holds on to this test's database otherwise
  QApplication::processEvents();

  for (QPushButton* button : list->findChildren<QPushButton*>())
    if (button->text() == "&Help") QTest::mouseClick(button, Qt::LeftButton);
  // Help opens the special-days help page.
  EXPECT_EQ(ShownHelpPage().toStdString(), ":/help/belangdagen.html");
}

TEST_F(SpecialdaysListTest, AnEmptyWindowHasNoRowsAndNoRowButtons) {
  // No contact has a day between 1 and 15 September.
  ListScreen* list = Open("*2026-09-01");
  ASSERT_TRUE(list);
  EXPECT_EQ(Title(list), "Special days of 01-Sep-2026 until 15-Sep-2026 (0)");
  for (const char* button : {"goto_detail", "insert", "goto_envelop"})
    EXPECT_FALSE(list->findChild<QPushButton*>(button)->isEnabled()) << button;
  dialogs_.Clear();
  // Enter on an empty grid does nothing and shows no message.
  QTest::keyClick(list->Grid(), Qt::Key_Return);
  EXPECT_TRUE(dialogs_.Messages().isEmpty());
}

TEST(SpecialDaysAtStart, TheMainWindowCountsTheDaysOfTheComingDays) {
  QTemporaryDir folder;
  {
    CreateNewDatabase(folder.path() + "/vilmara.dat");
    auto db = Database::Open(folder.path() + "/vilmara.dat");
    db->RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
    // Leftover SpecialDays rows are inserted to show the start removes them.
    db->RunScript(
        "insert into Settings (type_id, type_val) values (1, 'Ds. A. de Vries'), (6, '7'), (20, '2026-05-01');"
        "insert into Contacts (con_fullname, con_reminder, con_birthday) values "
        "('Within a week', -1, '1950-05-19'), ('Eight days on', -1, '1950-05-21'), ('Not reminded', 0, '1950-05-14');"
        // What an earlier start left behind goes.
        "insert into SpecialDays (type_id, con_id, con_now) values (2, 1, '2026-01-01'), (99, null, null);");
  }
  // Answers the program's questions, including the exit question, as the flow needs.
  FlowDialogs dialogs;
  // From 13 May, 19 May is within the counted days but 21 May is not. The contact without a
  // reminder is left out even though 14 May is near.
  PinnedClock clock(QDateTime(QDate(2026, 5, 13), QTime(9, 0)));
  QString count;
  QTimer driver;
  // Polls every 10 ms until the main menu is visible, reads its count, then closes it so
  // RunProgram returns.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "mainmenu" || !w->isVisible()) continue;
      count = w->findChild<QLabel*>("count_specialdays")->text();
      w->close();  // the exit question is answered Yes
    }
  });
  driver.start(10);
  EXPECT_EQ(RunProgram(*qApp, folder.path()), 0);
  EXPECT_EQ(count.toStdString(), "1");
  auto db = Database::Open(folder.path() + "/vilmara.dat");
  // After the run, the only stored day is the 19 May birthday, in this year.
  EXPECT_EQ(db->QueryValue("select con_now from view_specialdays")->toString().toStdString(), "2026-05-19");
}

}  // namespace
