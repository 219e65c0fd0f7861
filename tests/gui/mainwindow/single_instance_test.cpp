#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/base/app_paths.h"
#include "core/base/version.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "gui/mainwindow/app_control.h"
#include "gui/mainwindow/program.h"
#include "gui/mainwindow/single_instance.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {


// A second start, as another program makes it: its own lock file and socket, in a thread of
// its own so that the first one's event loop can answer.
SingleInstance::Claim SecondStart(const QString& databasePath) {
  std::atomic<int> claim{-1};
  std::thread second([&] {
    SingleInstance other(databasePath);
    claim = static_cast<int>(other.ClaimDatabase());
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return claim != -1; }, 15000));
  second.join();
  return static_cast<SingleInstance::Claim>(claim.load());
}

// Runs the program on a database that has been started before, calls `whileRunning` once the
// main window is up, and closes it.
int RunWith(const QString& folder, const std::function<void()>& whileRunning) {
  std::function<void(int)> poll = [&](int left) {
    QTimer::singleShot(20, [&, left] {
      if (!ShownWindow("mainmenu") && left > 0) return poll(left - 1);
      whileRunning();
      if (QWidget* main = ShownWindow("mainmenu")) main->close();
    });
  };
  poll(500);
  return RunProgram(*qApp, folder);
}

QString StartedDatabase(const QTemporaryDir& dir) {
  const QString path = dir.path() + "/vilmara.dat";
  CreateNewDatabase(path, [](Database& db) {
    db.RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
    db.RunSql("insert into Settings (type_id, type_val) values (1, 'Ann Smith')");
  });
  return path;
}

}  // namespace

// A second start on the same database brings the first program's window to the front and
// ends; the first program keeps running with its lock.
TEST(SingleInstance, ASecondStartShowsTheFirstWindow) {
  QTemporaryDir dir;
  const QString path = StartedDatabase(dir);
  FlowDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::Yes);  // the exit question at the end
  SingleInstance::Claim second = SingleInstance::Claim::First;
  bool lockBeside = false;
  bool activated = false;
  const int status = RunWith(dir.path(), [&] {
    lockBeside = QFileInfo::exists(path + ".lock");
    if (QWidget* main = ShownWindow("mainmenu")) main->showMinimized();
    second = SecondStart(path);
    const QWidget* main = ShownWindow("mainmenu");
    activated = main && !(main->windowState() & Qt::WindowMinimized);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(lockBeside);
  EXPECT_EQ(second, SingleInstance::Claim::Shown);
  EXPECT_TRUE(activated);  // shown again, no longer minimised
  // Once the program has ended, the database is free again.
  SingleInstance next(path);
  EXPECT_EQ(next.ClaimDatabase(), SingleInstance::Claim::First);
}

// The lock of a program that was killed does not keep the next one out.
TEST(SingleInstance, TheLockOfAKilledProgramIsStale) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  const pid_t child = fork();
  if (child == 0) {
    QLockFile lock(path + ".lock");
    _exit(lock.tryLock(0) ? 0 : 1);  // ends without letting go
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(QFileInfo::exists(path + ".lock"));
  SingleInstance instance(path);
  EXPECT_EQ(instance.ClaimDatabase(), SingleInstance::Claim::First);
}

// A lock file that names no program (left empty, cut short or garbled) does not keep every
// start out; a live holder still does, whatever its file says.
TEST(SingleInstance, ALockFileThatNamesNoProgramIsTakenOverUnlessItIsHeld) {
  // Writes `content` into the lock file and dates it an hour back, as a file left over is.
  const auto spoil = [](const QString& lockPath, const QByteArray& content) {
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  };
  const char garbage[] = "\0\x01 not a lock";
  for (const QByteArray& content : {QByteArray(), QByteArray(garbage, sizeof garbage - 1)}) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/vilmara.dat";
    spoil(path + ".lock", content);
    SingleInstance instance(path);
    EXPECT_EQ(instance.ClaimDatabase(), SingleInstance::Claim::First) << content.size();
  }

  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  SingleInstance first(path);
  ASSERT_EQ(first.ClaimDatabase(), SingleInstance::Claim::First);
  spoil(path + ".lock", QByteArray());
  EXPECT_NE(SecondStart(path), SingleInstance::Claim::First);
}

// A restart lets go of the lock before it starts the next program, so that one takes the
// database over instead of showing the old window and ending: one Vilmara stays running.
TEST(SingleInstance, ARestartLetsGoOfTheLockFirst) {
  QTemporaryDir dir;
  const QString path = StartedDatabase(dir);
  FlowDialogs dialogs;
  bool started = false;
  SingleInstance::Claim nextClaim = SingleInstance::Claim::Refused;
  QStringList nextArgs;
  SetRestartStarterForTesting([&](const QString&, const QStringList& args) {
    started = true;
    nextArgs = args;
    SingleInstance next(path);
    nextClaim = next.ClaimDatabase();
  });
  const int status = RunWith(dir.path(), [] { Restart(); });
  SetRestartStarterForTesting({});
  SetClosingFlag(0);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(started);
  EXPECT_EQ(nextClaim, SingleInstance::Claim::First);
  EXPECT_EQ(nextArgs, (QStringList{"--app-folder", Paths().appFolder}));
}

// A file that opens normally but that the check finds damaged: the main window comes up, the
// user hears plainly what is wrong, and nothing is written into it, not even the special days
// of start-up. A healthy file gets its special days once the check has passed.
TEST(StartupCheck, HoldsTheWritesOfStartUpUntilTheFileIsChecked) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "healthy");
    QTemporaryDir dir;
    const QString path = dir.path() + "/vilmara.dat";
    CreateNewDatabase(path, [](Database& db) {
      db.RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
      db.RunSql("insert into Settings (type_id, type_val) values (1, 'Ann Smith')");
      PreparedStatement insert(db, "insert into Pics (pic_type, pic_ref_id, pic_desc) values ('C', ?, 'p')");
      for (int i = 0; i < 3000; ++i) insert.Run({i});
    });
    Database::Open(path)->Close();  // started once: in WAL mode, and the log folded back in
    if (damaged) DamageAnIndexPage(path);
    const QByteArray before = ReadFile(path);

    FlowDialogs dialogs;
    bool mainWindowShown = false;
    const int status = RunWith(dir.path(), [&] {
      mainWindowShown = ShownWindow("mainmenu") != nullptr;
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return !dialogs.Messages().isEmpty() || QueryValue("select count(*) from SpecialDays")->toInt() > 0; },
          20000));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(mainWindowShown);
    // The program's connection closed last and took its log with it.
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    auto db = Database::Open(path, Database::Mode::ReadOnly);
    if (damaged) {
      ASSERT_FALSE(dialogs.Messages().isEmpty());
      EXPECT_TRUE(dialogs.Messages().first().text.contains("is damaged")) << dialogs.Messages().first().text.toStdString();
      EXPECT_EQ(ReadFile(path), before);
      EXPECT_EQ(db->QueryValue("select count(*) from SpecialDays")->toInt(), 0);
    } else {
      EXPECT_GT(db->QueryValue("select count(*) from SpecialDays")->toInt(), 0);
    }
  }
}
