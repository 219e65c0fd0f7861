#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/mainwindow/startup_check.h"
#include "core/records/record_binding.h"
#include "core/records/save_record.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// A database with enough rows for an index of several pages, all in the file itself.
QString ParishWithPictures(const QTemporaryDir& dir) {
  const QString path = dir.path() + "/vilmara.dat";
  CreateNewDatabase(path, [](Database& db) {
    PreparedStatement insert(db, "insert into Pics (pic_type, pic_ref_id, pic_desc) values ('C', ?, ?)");
    for (int i = 0; i < 3000; ++i) insert.Run({i, QStringLiteral("picture %1").arg(i)});
  });
  return path;
}

}  // namespace

// The check of start-up finds what --check finds in a file that opens and reads
// normally, and it writes nothing.
TEST(StartupCheck, FindsDamageThatOpensNormally) {
  QTemporaryDir dir;
  const QString path = ParishWithPictures(dir);
  EXPECT_EQ(CheckFileBeforeWrites(path), QStringList());

  DamageAnIndexPage(path);
  const QByteArray damaged = ReadFile(path);
  {
    auto db = Database::Open(path, Database::Mode::ReadOnly, "Settings");  // opens and reads
    EXPECT_EQ(db->QueryValue("select count(pic_desc) from Pics")->toInt(), 3000);
  }
  const QStringList problems = CheckFileBeforeWrites(path);
  EXPECT_FALSE(problems.isEmpty());
  EXPECT_EQ(ReadFile(path), damaged);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vilmara.dat"});
  EXPECT_EQ(RunTool({"--check", "--database", path}).status, 1);

  // In a worker thread, the answer comes back as a signal.
  StartupCheck check;
  QSignalSpy finished(&check, &StartupCheck::Finished);
  check.Start(path);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_EQ(finished.first().first().toStringList(), problems);
}

// After a failed check every write is refused, the save step's included, and the user is
// told why and may close without saving.
TEST(StartupCheck, ReadOnlyAfterAFailedCheck) {
  TestDatabase t;
  FlowDialogs dialogs;
  SwitchToReadOnly(t.db(), "The database is damaged.");
  EXPECT_THROW(t->RunSql("insert into Actions (act_notes) values ('x')"), DbError);
  EXPECT_EQ(t->QueryValue("select count(*) from Actions")->toInt(), 0);  // reading goes on

  RecordBinding action(t.db(), "Actions", "act_id");
  action.StartNew();
  action.SetValue("act_notes", "Visit");
  dialogs.AnswerNext(Dialogs::Answer::No);
  EXPECT_EQ(SaveRecord(action, 'I', "").result, SaveResult::Stay);
  EXPECT_TRUE(dialogs.LastText().contains("The database is damaged.")) << dialogs.LastText().toStdString();
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  EXPECT_EQ(SaveRecord(action, 'I', "").result, SaveResult::Discarded);
  EXPECT_EQ(t->QueryValue("select count(*) from Actions")->toInt(), 0);

  AppPaths paths;
  paths.appFolder = "/parish/";
  const QString text = DamagedStartMessage("/parish/vilmara.dat", {"page 6: fragmentation"}, BackupFolder(paths));
  EXPECT_TRUE(text.contains("page 6: fragmentation"));
  EXPECT_TRUE(text.contains("/parish/Backups/"));
}

