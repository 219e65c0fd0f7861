/*
 * Runs the whole program on a fresh database in a temporary folder and records the order of its
 * start-up windows. A timer firing every 10 ms records the window shown, together with the
 * start-up windows visible at that moment, and answers it through the test's callbacks. The tests
 * show that the welcome window comes only when no name is stored and the password window only when
 * a password is stored. In every case, the main window comes only after both.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/base/version.h"
#include "core/mainwindow/password.h"
#include "gui/mainwindow/app_control.h"
#include "gui/mainwindow/program.h"
#include "gui/mainwindow/password.h"
#include "gui/mainwindow/welcome.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"

using namespace vilmara;
using vilmara::testing::FlowDialogs;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::ShownWindow;

namespace {

// Runs the program and answers its windows as they come; records each window that showed up,
// with the other windows of start-up that were showing at that moment.
class StartupOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    UseQuickPasswordHashForTesting(true);
    SetClosingFlag(0);
    // Any window left visible by an earlier test would be read as part of start-up, so none may be
    // left.
    for (QWidget* w : QApplication::topLevelWidgets()) ASSERT_FALSE(w->isVisible()) << w->objectName().toStdString();
    CreateNewDatabase(dir.path() + "/vilmara.dat");
    auto db = Database::Open(dir.path() + "/vilmara.dat");
    db->RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
    db->RunSql("insert into Settings (type_id, type_val) values (20, date('now'))");
    // The hash of "Secret" uses the quick hashing switched on above, and TearDown switches it off
    // again.
    db->RunSql("insert into Settings (type_id, type_val) values (25, ?)", {StoredPassword("Secret")});
  }
  void TearDown() override { UseQuickPasswordHashForTesting(false); }

  void SetName(const QString& name) {
    auto db = Database::Open(dir.path() + "/vilmara.dat");
    db->RunSql("insert into Settings (type_id, type_val) values (1, ?)", {name});
  }

  // On each tick, one window is handled, checked in the order welcome, password, main menu. The
  // letters record which start-up windows were showing: "welcome [w]" means the welcome window
  // alone was visible. After 1000 ticks, about ten seconds, the timer stops. The timer is fired by
  // the event loop of RunProgram, and the function returns the program's exit status.
  int Run(const std::function<void(Welcome*)>& onWelcome, const std::function<void(Password*)>& onPassword) {
    QTimer driver;
    int ticks = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      const QString others = QStringLiteral(" [%1%2%3]")
                                 .arg(ShownWindow("welcome") ? "w" : "", ShownWindow("password") ? "p" : "",
                                      ShownWindow("mainmenu") ? "m" : "");
      if (auto* w = ShownWindow<Welcome>("welcome")) {
        seen << "welcome" + others;
        onWelcome(w);
      } else if (auto* p = ShownWindow<Password>("password")) {
        seen << "password" + others;
        onPassword(p);
      } else if (QWidget* main = ShownWindow("mainmenu")) {
        seen << "mainmenu" + others;
        main->close();  // the exit question is answered Yes
      }
      if (++ticks > 1000) driver.stop();
    });
    driver.start(10);
    return RunProgram(*qApp, dir.path());
  }

  QTemporaryDir dir;
  FlowDialogs dialogs;
  QStringList seen;
};

// Continue is enabled only once both the name and the address hold text.
void FillWelcome(Welcome* w) {
  w->NameField()->setText("Ann Smith");
  w->AddressField()->setPlainText("Church Lane 1");
  w->ContinueButton()->click();
}

}  // namespace

// The test expects " SECRET" to be accepted for the stored "Secret", despite the leading space and
// the different case.
TEST_F(StartupOrder, WelcomeThenPasswordThenTheMainWindow) {
  const int status = Run(FillWelcome, [](Password* p) {
    p->Entry()->setText(" SECRET");
    p->ContinueButton()->click();
  });
  EXPECT_EQ(status, 0);
  // Nothing of the data shows before the password was right: no main window until then.
  EXPECT_EQ(seen, (QStringList{"welcome [w]", "password [p]", "mainmenu [m]"}));
  auto db = Database::Open(dir.path() + "/vilmara.dat");
  EXPECT_EQ(db->QueryValue("select type_val from Settings where type_id = 1")->toString(), "Ann Smith");
}

// The exit status is 1, and only two messages are recorded: the third wrong entry ends the program
// without a message and leaves no database current.
TEST_F(StartupOrder, AWrongPasswordThreeTimesEndsTheProgramWithoutTheMainWindow) {
  SetName("Ann Smith");  // no welcome
  const int status = Run(FillWelcome, [](Password* p) {
    for (int i = 0; i < 3; ++i) {
      p->Entry()->setText("Secrets");
      p->ContinueButton()->click();
    }
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(seen, QStringList{"password [p]"});
  EXPECT_EQ(dialogs.Texts(), (QStringList{"The password is not correct!", "The password is not correct!"}));
  EXPECT_FALSE(HasCurrentDatabase());
}

// With an empty stored password, the password window never shows; the Back in the callback would
// act only if it did.
TEST_F(StartupOrder, WithoutAPasswordTheMainWindowComesAtOnce) {
  SetName("Ann Smith");
  {
    auto db = Database::Open(dir.path() + "/vilmara.dat");
    db->RunSql("update Settings set type_val = '' where type_id = 25");
  }
  EXPECT_EQ(Run(FillWelcome, [](Password* p) { p->Back(); }), 0);
  EXPECT_EQ(seen, QStringList{"mainmenu [m]"});
}
