/*
 * Runs the whole program several times against one temporary app folder and checks when closing
 * leaves a backup under Backups. WhenMainWindowOpen polls on a timer, fills in and confirms the
 * welcome screen whenever it is shown, and runs its action once the main menu appears. RunAndClose
 * queues that poll before RunProgram starts the event loop, so the given step runs inside the
 * running program and the main window is then closed, which lets RunProgram return its exit code.
 * AddContact inserts a row and announces it through DataEvents.
 */
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/filecontrol/auto_backup.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"
#include "gui/mainwindow/program.h"
#include "gui/mainwindow/welcome.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Polls every 10 ms for up to 500 tries; when the tries run out the action runs anyway instead of
// polling further.
void WhenMainWindowOpen(const std::function<void()>& action, int triesLeft = 500) {
  QTimer::singleShot(10, [action, triesLeft] {
    // A start in an empty folder shows the welcome screen first, so it is filled and continued
    // here before the main menu can appear.
    if (auto* welcome = ShownWindow<Welcome>("welcome")) {
      welcome->NameField()->setText("Ann Smith");
      welcome->AddressField()->setPlainText("Church Lane 1");
      welcome->ContinueButton()->click();
    }
    if (ShownWindow("mainmenu") || triesLeft == 0) action();
    else WhenMainWindowOpen(action, triesLeft - 1);
  });
}

int RunAndClose(const QString& appFolder, const std::function<void()>& whileRunning) {
  // The lambda holds references to the arguments; the timer fires while RunProgram below is still
  // running, so they are still alive when it runs.
  WhenMainWindowOpen([&] {
    if (whileRunning) whileRunning();
    if (QWidget* main = ShownWindow("mainmenu")) main->close();
  });
  return RunProgram(*qApp, appFolder);
}

QStringList Backups(const QString& appFolder) {
  // QDir::Name sorts the backups by file name, so two listings of the same files compare equal.
  return QDir(appFolder + "/Backups").entryList({"vilmara-*.dat"}, QDir::Files, QDir::Name);
}

void AddContact(const QString& name) {
  RunSql("insert into Contacts (con_fullname) values (?)", {name});
  // The new row is announced as well as inserted, so the program is told of the change made during
  // this start.
  DataEvents::Instance().Announce("Contacts", LastInsertId());
}

}  // namespace

TEST(AutomaticBackupAtClose, OnlyAStartThatChangedDataLeavesABackupUnlessTurnedOff) {
  QTemporaryDir dir;
  ClearUserSettings();
  FlowDialogs dialogs;
  // Two starts without changes, the first of them through the welcome screen, must leave no
  // backup.
  ASSERT_EQ(RunAndClose(dir.path(), {}), 0);
  ASSERT_EQ(RunAndClose(dir.path(), {}), 0);
  EXPECT_TRUE(Backups(dir.path()).isEmpty());  // nothing the user changed

  ASSERT_EQ(RunAndClose(dir.path(), [] { AddContact("Visser"); }), 0);
  const QStringList made = Backups(dir.path());
  ASSERT_EQ(made.size(), 1);
  {
    // The backup is itself a database file, so it can be opened read-only and queried for the row
    // added during that start.
    auto copy = Database::Open(dir.path() + "/Backups/" + made.first(), Database::Mode::ReadOnly);
    EXPECT_EQ(copy->QueryValue("select con_fullname from Contacts")->toString(), "Visser");
  }

  SetAutomaticBackupsOn(false);
  QThread::msleep(1100);  // a backup of another second would have another name
  ASSERT_EQ(RunAndClose(dir.path(), [] { AddContact("Bakker"); }), 0);
  // The list is unchanged, so turning automatic backups off stopped the backup even though data
  // changed.
  EXPECT_EQ(Backups(dir.path()), made);
  ClearUserSettings();
}
