/*
 * Runs the whole program with RunProgram on temporary folders and checks start-up from outside:
 * the first start, a new user's first contact, the refusal of a newer database, the backup
 * reminder, the one-time start note and the modes of CloseAllWindows. Since RunProgram only
 * returns when its event loop ends, WhenMainWindowOpen polls with single-shot timers inside that
 * loop, answers the welcome screen when it shows, and calls the action once the main menu is
 * visible. RunAndClose then closes the menu so the program can end and return its status.
 * FlowDialogs scripts the answers to the program's questions.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/base/version.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/time_fields.h"
#include "gui/mainwindow/app_control.h"
#include "core/filecontrol/backup.h"
#include "gui/mainwindow/program.h"
#include "gui/mainwindow/welcome.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"

using namespace vilmara;
using vilmara::testing::FlowDialogs;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::ShownWindow;

namespace {

// Calls `action` once the main window is up (start-up processes events before it exists).
// A new database has no user's name yet: the welcome screen that asks for it is answered.
void WhenMainWindowOpen(const std::function<void()>& action, int triesLeft = 500) {
  // Polls every 10 ms for up to 500 tries, about five seconds. After the last try the action runs
  // anyway, so a missing window makes its assertions fail instead of leaving the test waiting.
  QTimer::singleShot(10, [action, triesLeft] {
    if (auto* welcome = ShownWindow<Welcome>("welcome")) {
      welcome->NameField()->setText("Ann Smith");
      welcome->AddressField()->setPlainText("Church Lane 1");
      welcome->ContinueButton()->click();
    }
    // A window found on an earlier try is answered; the action follows on the first try that finds
    // the main menu.
    if (ShownWindow("mainmenu") || triesLeft == 0) action();
    else WhenMainWindowOpen(action, triesLeft - 1);
  });
}

// Runs the program; `whileRunning` is called once its window is up, then the main window is closed.
int RunAndClose(const QString& appFolder, const std::function<void()>& whileRunning) {
  WhenMainWindowOpen([&] {
    if (whileRunning) whileRunning();
    if (QWidget* main = ShownWindow("mainmenu")) main->close();
  });
  return RunProgram(*qApp, appFolder);
}
}  // namespace

TEST(Program, FirstStartCreatesDatabaseShowsWindowAndAsksBeforeExit) {
  QTemporaryDir dir;
  FlowDialogs dialogs;
  // Answers are used in order: the first exit question is refused and the second one is confirmed.
  dialogs.AnswerNext(Dialogs::Answer::No);   // first "exit?" refused: the window stays
  dialogs.AnswerNext(Dialogs::Answer::Yes);  // second one confirmed
  bool stayedOpen = false;
  const int status = RunAndClose(dir.path(), [&] {
    QWidget* main = ShownWindow("mainmenu");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->windowTitle().startsWith("Vilmara"));
    EXPECT_EQ(ShownWindow("starting"), nullptr);
    main->close();
    // With the first question answered No, the window is still visible right after close().
    // RunAndClose's own close then gets the Yes.
    stayedOpen = main->isVisible();
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(stayedOpen);
  // Exactly two messages, both exit questions; a first start shows nothing else.
  ASSERT_EQ(dialogs.Messages().size(), 2);
  EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("Are you sure you want to exit Vilmara?"));
  EXPECT_TRUE(QFile::exists(dir.path() + "/vilmara.dat"));
  EXPECT_TRUE(QDir(dir.path() + "/Pictures").exists());

  QFile log(dir.path() + "/vilmara.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("First installation"));
  auto db = Database::Open(dir.path() + "/vilmara.dat");
  EXPECT_EQ(db->QueryValue("select type_val from Settings where type_id = 14")->toString(), VersionCaption());
  // No database stays current once RunProgram has returned.
  EXPECT_FALSE(HasCurrentDatabase());
}

TEST(Program, ANewUserSavesAFirstContactWithoutVisitingTheSettings) {
  QTemporaryDir dir;
  FlowDialogs dialogs;
  QStringList types;
  QString shownAfterSave = "not saved";
  QStringList times;
  EXPECT_EQ(RunAndClose(dir.path(),
                        [&] {
                          dialogs.Clear();
                          QWidget* card = OpenScreen("contacts", "*");
                          ASSERT_NE(card, nullptr);
                          auto* type = card->findChild<QComboBox*>("con_type_id");
                          ASSERT_NE(type, nullptr);
                          for (int i = 0; i < type->count(); ++i) types << type->itemText(i);
                          type->setCurrentIndex(type->findText("Member household"));
                          card->findChild<QLineEdit*>("con_fullname")->setText("Visser");
                          card->findChild<QPushButton*>("insert")->click();
                          // Messages are cleared before the card opens, so an empty join shows the
                          // save raised no message at all.
                          shownAfterSave = dialogs.Texts().join("|");
                          card->close();

                          QComboBox list;
                          list.setEditable(true);
                          FillTimeList(&list);
                          for (int i = 0; i < 3; ++i) times << list.itemText(i);
                          times << list.itemText(list.count() - 1);
                        }),
            0);
  EXPECT_TRUE(types.contains("Member household")) << types.join("|").toStdString();
  EXPECT_EQ(shownAfterSave, "");
  // The time list runs in half-hour steps from 08:00 to 18:00.
  EXPECT_EQ(times, QStringList({"08:00", "08:30", "09:00", "18:00"}));

  auto db = Database::Open(dir.path() + "/vilmara.dat");
  EXPECT_EQ(db->QueryValue("select con_fullname || ', ' || type_val from Contacts join ContactTypes on "
                           "type_id = con_type_id")
                ->toString(),
            "Visser, Member household");
}

TEST(Program, DatabaseNewerThanTheProgramEndsStartUp) {
  QTemporaryDir dir;
  {
    CreateNewDatabase(dir.path() + "/vilmara.dat");
    auto db = Database::Open(dir.path() + "/vilmara.dat");
    // A stored version of 10.0.0 makes start-up stop with status 1 after showing the upgrade
    // message.
    db->RunSql("update Settings set type_val = '10.0.0' where type_id = 14");
  }
  FlowDialogs dialogs;
  EXPECT_EQ(RunProgram(*qApp, dir.path()), 1);
  EXPECT_EQ(dialogs.LastText(), "You are using an old version of Vilmara. Please install the latest upgrade.");
}

TEST(Program, OldBackupIsRemindedAfterTheMainWindowOpens) {
  QTemporaryDir dir;
  {
    CreateNewDatabase(dir.path() + "/vilmara.dat");
    auto db = Database::Open(dir.path() + "/vilmara.dat");
    db->RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
    // A last-backup date of 1 Jan 2020 makes the reminder the first message, titled "Note", with
    // the date written as 01-Jan-2020.
    db->RunSql("insert into Settings (type_id, type_val) values (20, '2020-01-01')");
  }
  FlowDialogs dialogs;
  bool mainWasOpen = false;
  EXPECT_EQ(RunAndClose(dir.path(), [&] { mainWasOpen = ShownWindow("mainmenu") != nullptr; }), 0);
  ASSERT_GE(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].title, "Note");
  EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("The last time you made a backup was on: 01-Jan-2020"));
  EXPECT_TRUE(mainWasOpen);
}

// A restore ends in a restart: its result, left as a note, is shown once the program is up
// again, and only once.
TEST(Program, TheNoteOfTheRunBeforeIsShownAtTheNextStart) {
  QTemporaryDir dir;
  {
    CreateNewDatabase(dir.path() + "/vilmara.dat");
    auto db = Database::Open(dir.path() + "/vilmara.dat");
    db->RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
  }
  LeaveStartNote(dir.path(), kProblem, "The backup process has failed. The reason is: the disk is full.");
  // Two starts on the same folder: the note must be shown, titled "Problem", in the first run
  // only.
  for (int start = 0; start < 2; ++start) {
    FlowDialogs dialogs;
    EXPECT_EQ(RunAndClose(dir.path(), {}), 0);
    bool shown = false;
    for (const auto& message : dialogs.Messages())
      if (message.text == "The backup process has failed. The reason is: the disk is full.") {
        shown = true;
        EXPECT_EQ(message.title, "Problem");
      }
    EXPECT_EQ(shown, start == 0) << "start " << start;
  }
}

TEST(Program, CloseAllWindowsKeepsTheMainWindowInMode0) {
  QWidget main, toolbar, other;
  main.setObjectName("mainmenu");
  toolbar.setObjectName("toolbar");
  other.setObjectName("agenda_edit");
  main.show();
  toolbar.show();
  other.show();
  FlowDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::No);
  // In mode 0 a question answered No makes the call return false and leaves the other window open.
  EXPECT_FALSE(CloseAllWindows(0));
  EXPECT_TRUE(other.isVisible());
  // Without a refusal, mode 0 closes every window except "mainmenu" and "toolbar".
  EXPECT_TRUE(CloseAllWindows(0));
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(toolbar.isVisible());
  EXPECT_FALSE(other.isVisible());
  // Mode 1 also closes the main window and sets the global closing flag to 1, which is reset
  // afterwards.
  EXPECT_TRUE(CloseAllWindows(1));
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(ClosingFlag(), 1);
  SetClosingFlag(0);
}
