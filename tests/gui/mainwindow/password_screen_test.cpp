/*
 * Tests the password screen in its two modes: opening text "*" opens it to set a password, and an
 * empty text opens it to check one. The fixture switches to the quick password hash and loads the
 * settings from the test database. Open opens the screen modal and appends every Closed result to
 * closed_, so several opens in one test add up in order. Type fills both fields and clicks
 * Continue, and Slot25 reads the stored hash straight from the Settings table. TearDown restores
 * the normal hash and deletes any window named "password".
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "core/mainwindow/password.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/password.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::DeleteWindows;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

namespace {

class PasswordScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    UseQuickPasswordHashForTesting(true);
    RegisterAllScreens();
    LoadSettings(t.db());
  }
  void TearDown() override {
    UseQuickPasswordHashForTesting(false);
    DeleteWindows("password");
  }

  Password* Open(const QString& openingText) {
    auto* screen = qobject_cast<Password*>(OpenScreen("password", openingText, true));
    EXPECT_NE(screen, nullptr);
    // Connected once per opened screen, so closed_ lists the results of all screens of the test in
    // order.
    if (screen) QObject::connect(screen, &Password::Closed, [this](bool passed) { closed_ << passed; });
    return screen;
  }
  void Type(Password* p, const QString& entry, const QString& again = QString()) {
    p->Entry()->setText(entry);
    p->Again()->setText(again);
    QTest::mouseClick(p->ContinueButton(), Qt::LeftButton);
  }
  // max and coalesce give an empty string when row 25 is missing, so "no row" and "empty value"
  // read the same.
  QString Slot25() { return QueryValue("select coalesce(max(type_val), '') from Settings where type_id=25")->toString(); }

  TestDatabase t;
  ScriptedDialogs dialogs;
  QList<bool> closed_;
};

}  // namespace

TEST_F(PasswordScreen, SetModeStoresAHashThatAcceptsAnyMixOfCapitals) {
  QPointer<Password> p = Open("*");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->windowTitle(), "Vilmara");
  EXPECT_TRUE(p->SetMode());
  EXPECT_EQ(p->TitleLabel()->text(),
            "You can protect Vilmara with a password. If you leave the password blank, the protection will be disabled.");
  EXPECT_TRUE(p->Again()->isVisible());
  EXPECT_EQ(p->Entry()->echoMode(), QLineEdit::Password);
  // The length limit equals that of a default QLineEdit, so no limit was set.
  EXPECT_EQ(p->Entry()->maxLength(), QLineEdit().maxLength());  // no limit: the password is stored as a hash
  EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
  SaveSnapshot(p, "password_set");

  // The two entries differ in their last letter; the screen stays open and nothing is stored.
  Type(p, "Kerk Pad", "Kerk Pat");
  EXPECT_EQ(dialogs.LastTitle(), "Note");
  EXPECT_EQ(dialogs.LastText(), "Both passwords are not identical!");
  ASSERT_TRUE(p && p->isVisible());
  EXPECT_EQ(Slot25(), "");

  Type(p, "Kerk Pad", "Kerk Pad");
  // The QPointer becomes null if the screen deleted itself on closing, so both outcomes are
  // accepted.
  EXPECT_TRUE(p.isNull() || !p->isVisible());
  EXPECT_EQ(closed_, QList<bool>{true});
  const QString stored = Slot25();
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_FALSE(stored.contains("kerk", Qt::CaseInsensitive));
  // The in-memory settings hold the same hash as the table.
  EXPECT_EQ(Settings().Slot(25), stored);

  QPointer<Password> check = Open(QString());
  EXPECT_FALSE(check->SetMode());
  EXPECT_EQ(check->TitleLabel()->text(), "Vilmara is protected with a password.");
  EXPECT_FALSE(check->Again()->isVisible());
  SaveSnapshot(check, "password_check");
  // Leading spaces and other capitals still match "Kerk Pad". The message count stays 1, the
  // earlier mismatch note, so the check passed without a message.
  Type(check, "  kERK pAD");
  EXPECT_EQ(closed_, (QList<bool>{true, true}));
  EXPECT_EQ(dialogs.Messages().size(), 1);
}

TEST_F(PasswordScreen, AnEmptyPasswordSwitchesTheProtectionOff) {
  SetPassword(t.db(), Settings(), "secret");
  Password* p = Open("*");
  Type(p, "", "");
  // Empty entries clear the stored value rather than hashing an empty password.
  EXPECT_EQ(Slot25(), "");
  EXPECT_FALSE(PasswordIsSet(Settings().Slot(25)));
}

TEST_F(PasswordScreen, TwoWrongEntriesAreToldTheThirdEndsTheCheck) {
  SetPassword(t.db(), Settings(), "secret");
  QPointer<Password> p = Open(QString());
  Type(p, "secrets");
  // Enter in the field is Continue too.
  p->Entry()->setText("geheim");
  QTest::keyClick(p->Entry(), Qt::Key_Return);
  ASSERT_TRUE(p && p->isVisible());
  // The first two wrong entries each produce the same message, and the screen stays open.
  EXPECT_EQ(dialogs.Texts(), (QStringList{"The password is not correct!", "The password is not correct!"}));
  EXPECT_TRUE(closed_.isEmpty());
  Type(p, "sekret");
  // The third wrong entry closes the screen with false and adds no message.
  EXPECT_EQ(dialogs.Messages().size(), 2);  // the third ends without a message
  EXPECT_EQ(closed_, QList<bool>{false});
}

TEST_F(PasswordScreen, BackLeavesTheCheckUnpassedAndTheSetModeUnchanged) {
  SetPassword(t.db(), Settings(), "secret");
  const QString stored = Slot25();
  Password* set = Open("*");
  set->Entry()->setText("other");
  set->Again()->setText("other");
  // Back saves nothing, even though both fields hold matching entries.
  QTest::mouseClick(set->BackButton(), Qt::LeftButton);
  EXPECT_EQ(Slot25(), stored);
  Password* check = Open(QString());
  check->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(check));
  // In check mode Escape acts as Back and reports false, like the Back of the set mode.
  QTest::keyClick(check, Qt::Key_Escape);
  EXPECT_EQ(closed_, (QList<bool>{false, false}));
}

// A password longer than ten characters is stored whole, so the command line, which never cut
// it, takes the same password.
TEST_F(PasswordScreen, ALongPasswordIsStoredWhole) {
  const QString phrase = "Psalm 23, the Lord is my shepherd";
  QPointer<Password> p = Open("*");
  ASSERT_TRUE(p);
  Type(p, phrase, phrase);
  EXPECT_EQ(closed_, QList<bool>{true});
  EXPECT_TRUE(PasswordMatches(Slot25(), phrase));
  // The first ten characters alone must not match.
  EXPECT_FALSE(PasswordMatches(Slot25(), phrase.left(10)));
}
