/*
 * Opens the welcome screen on a test database and checks that it cannot be left until both the
 * name and the address hold non-blank text. Continue stays disabled until then, while closing and
 * Escape leave the window shown and store nothing. Continue then stores the name in settings slot
 * 1 and the address in slot 2, with no message.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/mainwindow/app_control.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/welcome.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::TestDatabase;

TEST(WelcomeScreen, CannotBeLeftWithoutANameAndAnAddress) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RegisterAllScreens();
  SetClosingFlag(0);  // an earlier test's main window may have left it on
  LoadSettings(t.db());
  // A guarded pointer is used because Continue may delete the window; the check after Continue
  // accepts either outcome.
  QPointer<Welcome> w = qobject_cast<Welcome*>(OpenScreen("welcome", QString(), true));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Welcome to Vilmara");
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
  // No placeholder link while the program has no website; where the starter lists are changed.
  EXPECT_EQ(w->findChild<QLabel*>("website"), nullptr);
  ASSERT_NE(w->findChild<QLabel*>("starter_note"), nullptr);
  EXPECT_TRUE(w->findChild<QLabel*>("starter_note")->text().contains("Setup menu, under Lists of values"));
  SaveSnapshot(w, "welcome");

  const struct {
    const char* name;
    const char* address;
    bool enabled;
  } cases[] = {{"", "", false}, {"Ann", "", false}, {"  ", "Church Lane 1", false}, {"Ann", " \n ", false},
               {"Ann O'Neill", "Church Lane 1\nKirkwall", true}};
  for (const auto& c : cases) {
    w->NameField()->setText(c.name);
    w->AddressField()->setPlainText(c.address);
    EXPECT_EQ(w->ContinueButton()->isEnabled(), c.enabled) << c.name << "|" << c.address;
  }
  // The address from the last case stays, but the name is cleared, so that close and Escape meet
  // an unfilled form.
  w->NameField()->clear();
  w->close();
  w->activateWindow();
  // Escape goes to the window only once it is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::keyClick(w, Qt::Key_Escape);
  ASSERT_TRUE(w && w->isVisible());  // neither closing nor Escape leaves it
  EXPECT_EQ(QueryValue("select count(*) from Settings where type_id in (1, 2)")->toInt(), 0);

  // With the address already filled, the name alone enables Continue.
  w->NameField()->setText("Ann O'Neill");
  QTest::mouseClick(w->ContinueButton(), Qt::LeftButton);
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  SettingsArray fresh;
  LoadSettings(t.db(), fresh);
  EXPECT_EQ(fresh.Slot(1), "Ann O'Neill");
  EXPECT_EQ(fresh.Slot(2), "Church Lane 1\nKirkwall");
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}
