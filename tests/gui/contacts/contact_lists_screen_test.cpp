/*
 * Tests the phone list, the age list and the contact statistics, and which help page F1 opens on
 * each list. The fixture seeds one contact type and four contacts, all born on 1 May 1970, with
 * the clock pinned to 1 Jun 2025. Each test opens a screen by name, drives its fields or keys, and
 * checks the titles and counts that come back. TearDown deletes the lists that stay loaded and the
 * statistics windows before closing the rest.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "gui/contacts/contacts.h"
#include "gui/contacts/contacts_age_list.h"
#include "gui/contacts/contacts_list.h"
#include "gui/contacts/stats_contacts.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/help_window.h"
#include "gui/framework/screen.h"
#include "gui/framework/screen_registry.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class ContactListScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
    // The apostrophe in O'Neill checks that a quote in a name survives both storing and searching.
    for (const char* name : {"Bakker", "Brink", "de Boer", "O'Neill"})
      RunSql("insert into Contacts (con_type_id, con_fullname, con_birthday) values (2, ?, '1970-05-01')", {name});
  }
  void TearDown() override {
    for (const char* name : {screen::kContactsList, screen::kContactsAge, screen::kContacts}) delete LoadedScreen(name);
    // Statistics windows are removed by name because they are not taken through LoadedScreen.
    DeleteWindows(screen::kStatsContacts);
    CloseWindowsBut();
  }
  TestDatabase t;
  ScriptedDialogs dialogs;
  PinnedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 0))};
};

TEST_F(ContactListScreens, PhoneListLettersKeysAndNameLeadToTheCard) {
  auto* list = qobject_cast<ContactsList*>(OpenScreen(screen::kContactsList, ""));
  ASSERT_NE(list, nullptr);
  // An empty opening text shows every contact; the count in brackets is the number of rows.
  EXPECT_EQ(list->windowTitle(), "My phone list: all contacts (4)");
  // A letter key on the grid chooses the letter; in the name box it is typed.
  list->Grid()->setFocus();
  // Keys sent to the grid pick a letter. Bakker and Brink start with B, and "de Boer" starts with
  // d, which leaves 2.
  QTest::keyClick(list->Grid(), Qt::Key_B);
  EXPECT_EQ(list->windowTitle(), "My phone list: all contacts starting with B (2)");
  QLineEdit* name = Field<QLineEdit>(list, "src_name");
  name->setFocus();
  QTest::keyClicks(name, "k");
  // A key typed into the name box goes into the text and leaves the chosen letter as it was.
  EXPECT_EQ(list->Letter(), "B");
  EXPECT_EQ(name->text(), "k");
  Field<QAbstractButton>(list, "letter26")->click();  // All
  name->setText("o'n");
  // The name filter is applied when editing finishes, not on each key.
  emit name->editingFinished();
  EXPECT_EQ(list->windowTitle(), "My phone list: all contacts with name [o'n] (1)");
  Field<QAbstractButton>(list, "goto_detail")->click();
  auto* card = qobject_cast<Contacts*>(LoadedScreen(screen::kContacts));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(Field<QLineEdit>(card, "con_fullname")->text(), "O'Neill");
  card->Back();
  // Clear drops both the letter and the name, which brings back all four.
  Field<QAbstractButton>(list, "clear")->click();
  EXPECT_EQ(list->windowTitle(), "My phone list: all contacts (4)");
}

TEST_F(ContactListScreens, AgeListFollowsItsBaseDate) {
  // A "*" followed by a date sets the base date that ages are counted from.
  auto* list = qobject_cast<ContactsAgeList*>(OpenScreen(screen::kContactsAge, "*2025-04-30"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->BaseDate(), QDate(2025, 4, 30));
  EXPECT_EQ(list->windowTitle(), "Contacts per age (4)");
  Field<QLineEdit>(list, "age_from")->setText("55");
  emit Field<QLineEdit>(list, "age_from")->editingFinished();
  EXPECT_EQ(list->windowTitle(), "Contacts per age (0)");  // 54 the day before the birthday
  // On 1 May 2025 everyone turns 55, so all four pass the lower bound of 55 again.
  Field<DateField>(list, "lstdate")->SetDate(QDate(2025, 5, 1));
  EXPECT_EQ(list->windowTitle(), "Contacts per age (4)");
}

TEST_F(ContactListScreens, StatisticsCountAndFollowTheSelections) {
  auto* stats = qobject_cast<StatsContacts*>(OpenScreen(screen::kStatsContacts, ""));
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(Field<QLabel>(stats, "total")->text(), "Total: 4 persons");
  // Everyone was born on 1 May 1970; the statistics count ages today.
  const QDate today = QDate::currentDate();
  // The age is the year difference less one before the birthday. On 1 Jun 2025 that is 55, on 30
  // Apr 2025 it is 54, and either way the index is 55 / 10 or 54 / 10, which is 5.
  const int decade = (today.year() - 1970 - (today < QDate(today.year(), 5, 1) ? 1 : 0)) / 10;
  EXPECT_EQ(stats->Grid("per_age")->item(0, 0)->text(), AgeRangeLabel(decade));
  EXPECT_EQ(stats->Grid("per_age")->item(0, 1)->text(), "4");
  EXPECT_EQ(stats->Profile()->chart()->series().size(), 1);
  auto* family = Field<QComboBox>(stats, "family_type");
  // Nobody has a family row of the "Partner" type, so the total drops to 0 while the families
  // label still shows 4.
  family->setCurrentIndex(family->findText("Partner"));
  EXPECT_EQ(Field<QLabel>(stats, "total")->text(), "Total: 0 persons");
  EXPECT_EQ(Field<QLabel>(stats, "families")->text(), "4");
}

}  // namespace

// F1 on each list opens its own page of the help, not the general welcome page.
TEST_F(ContactListScreens, F1OpensTheListsOwnHelpPage) {
  // Each entry pairs a screen name with the help resource that F1 is expected to show on it.
  const struct {
    const char* screen;
    const char* page;
  } screens[] = {
      {screen::kVisitList, ":/help/visits_schedule.html"},
      {screen::kContactsList, ":/help/phone_list.html"},  // in between, so that each one is seen to change it
      {screen::kNotVisitedList, ":/help/visits_schedule.html"},
  };
  for (const auto& s : screens) {
    Screen* shown = OpenScreen(s.screen, "");
    ASSERT_NE(shown, nullptr) << s.screen;
    shown->activateWindow();
    // F1 goes to the active window, so the screen is made active before the key is sent.
    QApplication::setActiveWindow(shown);
    QTest::keyClick(shown, Qt::Key_F1);
    EXPECT_EQ(ShownHelpPage().toStdString(), s.page) << s.screen;
  }
  // The visit lists are deleted by name; the phone list is deleted in TearDown.
  DeleteWindows(screen::kVisitList);
  DeleteWindows(screen::kNotVisitedList);
}
