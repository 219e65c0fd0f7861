#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/base/app_paths.h"
#include "cli/command_line.h"
#include "core/db/database.h"
#include "core/base/log.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/mainwindow/startup.h"
#include "core/base/version.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;
using vilmara::testing::PinnedClock;
using vilmara::testing::ScriptedDialogs;


TEST(Startup, DatabasePathFromVilmaraNet) {
  QTemporaryDir dir;
  const QString app = dir.path() + "/";
  const struct {
    const char* net;  // nullptr: no vilmara.net
    QString path;
    bool isDefault;
  } cases[] = {
      {nullptr, app + "vilmara.dat", true},
      {"", app + "vilmara.dat", true},  // an empty line means the app folder, not the root
      {"   \r\n", app + "vilmara.dat", true},
      {"D:\\Data\\vilmara.dat\r\n", "D:/Data/vilmara.dat", false},
      {"D:\\Data", "D:/Data/vilmara.dat", false},
      {"/srv/parish/vilmara.dat\nsecond line", "/srv/parish/vilmara.dat", false},
      {"/srv/parish", "/srv/parish/vilmara.dat", false},
      {"shared\\data", app + "shared/data/vilmara.dat", false},
      {"/srv/Vilmara.DAT/", "/srv/Vilmara.DAT/vilmara.dat", false},  // only this exact letter case is removed
  };
  for (const auto& c : cases) {
    QFile::remove(app + "vilmara.net");
    if (c.net) WriteFile(app + "vilmara.net", c.net);
    const AppPaths p = ResolvePaths(dir.path());
    EXPECT_EQ(p.databasePath, c.path) << (c.net ? c.net : "<none>");
    EXPECT_EQ(p.databaseIsDefault, c.isDefault) << (c.net ? c.net : "<none>");
    EXPECT_EQ(p.picturesFolder, app + "Pictures/");
  }
}

TEST(Startup, FirstStartCreatesTheDatabaseAndLogsOnce) {
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  PinnedClock clock(QDateTime(QDate(2026, 12, 12), QTime(21, 58)));
  const AppPaths paths = ResolvePaths(dir.path());
  SetPaths(paths);
  {
    auto db = ConnectDatabase(paths);
    ASSERT_TRUE(db);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    LoadSettings(*db);
    EXPECT_TRUE(FirstStartCheck(*db));
    EXPECT_EQ(db->QueryValue("select type_val from Settings where type_id = 20")->toString(), "2026-12-12");
    Settings().SetSlot(14, VersionCaption());  // what the upgrade does next
    SaveSettings(*db, 14, 14);
  }
  auto db = ConnectDatabase(paths);
  ASSERT_TRUE(db);
  LoadSettings(*db);
  EXPECT_FALSE(FirstStartCheck(*db));
  const QString log = QString::fromUtf8(ReadFile(paths.logPath));
  EXPECT_EQ(log.count("First installation"), 1);
  EXPECT_EQ(log, "12-Dec-2026 21:58           " + VersionCaption().leftJustified(14, ' ') + "First installation\n");
  SetPaths(AppPaths());
}

TEST(Startup, MissingDatabaseNamedByVilmaraNetIsReportedNotCreated) {
  QTemporaryDir app;
  QTemporaryDir data;  // the folder exists but holds no database: a disconnected share, say
  WriteFile(app.path() + "/vilmara.net", data.path().toUtf8() + "\n");
  ScriptedDialogs dialogs;
  const AppPaths paths = ResolvePaths(app.path());
  EXPECT_FALSE(ConnectDatabase(paths));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_EQ(dialogs.LastText(),
            "Vilmara cannot find the database [" + QDir::toNativeSeparators(data.path() + "/vilmara.dat") + "].");
  EXPECT_FALSE(QFile::exists(data.path() + "/vilmara.dat"));
}

TEST(Startup, DamagedDatabaseIsReportedAndLeftAlone) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  // A real database cut off halfway, as after a failed copy.
  CreateNewDatabase(path);
  {
    auto db = Database::Open(path);
    db->RunSql("pragma wal_checkpoint(truncate)");
  }
  QByteArray bytes = ReadFile(path);
  bytes.truncate(bytes.size() / 2);
  bytes.replace(0, 16, QByteArray(16, 'x'));  // and a broken header
  WriteFile(path, bytes);

  ScriptedDialogs dialogs;
  EXPECT_FALSE(ConnectDatabase(ResolvePaths(dir.path())));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.LastText().startsWith("The database contains an error.\r\n\r\nThe message is:"));
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST(Startup, BackupReminderAfterMoreThanFourWeekBoundaries) {
  const QDate today(2026, 12, 12);  // a Saturday
  EXPECT_EQ(BackupReminderText("2026-11-08", today), "");  // a Sunday: four week boundaries back
  const QString text = BackupReminderText("2026-11-07", today);  // the Saturday before: five
  EXPECT_TRUE(text.startsWith("The last time you made a backup was on: 07-Nov-2026\r\n\r\n")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("File control - Export."));
  EXPECT_EQ(BackupReminderText("", today), "");
}

TEST(Startup, VersionsCompareAsNumbers) {
  EXPECT_LT(CompareVersions("2.0.1", "10.0.0"), 0);
  EXPECT_GT(CompareVersions("3.0.10", "3.0.9"), 0);
  EXPECT_EQ(CompareVersions("3.0", "3.0.0"), 0);
  EXPECT_LT(CompareVersions("0", "3.0.0"), 0);
  EXPECT_EQ(VersionCaption(), "3.0.0");
}

TEST(Startup, CommandLineTools) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/x.dat";
  auto run = [](const QStringList& args, QString* out, QString* err) {
    const ToolRun r = RunTool(args);
    *out = r.out;
    *err = r.err;
    return r.status;
  };
  QString out, err;
  EXPECT_EQ(run({"--version"}, &out, &err), 0);
  EXPECT_EQ(out, "Vilmara 3.0.0\n");
  EXPECT_EQ(run({"--new-database", file}, &out, &err), 0);
  EXPECT_TRUE(QFile::exists(file));
  const QByteArray before = ReadFile(file);
  err.clear();
  EXPECT_EQ(run({"--new-database", file}, &out, &err), 1);
  EXPECT_TRUE(err.contains("already exists"));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(run({"--new-database"}, &out, &err), 2);
  EXPECT_EQ(run({"--bogus"}, &out, &err), 2);
  EXPECT_EQ(run({}, &out, &err), -1);
  EXPECT_EQ(run({"--app-folder", dir.path()}, &out, &err), -1);
  EXPECT_EQ(AppFolderArgument({"vilmara", "--app-folder", "/x/y"}), "/x/y");
  EXPECT_EQ(AppFolderArgument({"vilmara", "--app-folder=/z"}), "/z");
}

// Start-up checks that a file is a Vilmara database before it writes anything: a refused
// file (another program's database, an empty file) is byte-identical afterwards, keeps its
// journal mode and gains no -wal or -shm file.
TEST(Startup, ARefusedFileIsLeftByteIdentical) {
  ScriptedDialogs dialogs;
  QByteArray foreign;
  {
    QTemporaryDir other;
    auto db = Database::Open(other.path() + "/other.db", Database::Mode::Create);
    db->RunSql("create table Things (x)");
    db->RunSql("insert into Things values (1)");
    db->Close();
    foreign = ReadFile(other.path() + "/other.db");
  }
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"another program's database", foreign}, {"an empty file", QByteArray()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir app;
    const AppPaths paths = ResolvePaths(app.path());
    WriteFile(paths.databasePath, c.bytes);
    EXPECT_FALSE(ConnectDatabase(paths));
    EXPECT_EQ(ReadFile(paths.databasePath), c.bytes);
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files), QStringList{"vilmara.dat"});
    EXPECT_TRUE(dialogs.LastText().contains("This file is not a Vilmara database.")) << dialogs.LastText().toStdString();
  }
}

// A file in rollback-journal mode (a restored backup, a copy) is switched to the write-ahead
// log when it is opened for writing, which writes its header. A damaged one is found first and
// only read, every byte kept; a healthy one opens for writing as before.
TEST(Startup, ADamagedFileIsCheckedBeforeItsHeaderIsWritten) {
  ScriptedDialogs dialogs;
  QTemporaryDir source;
  const QString sound = source.path() + "/vilmara.dat";
  CreateNewDatabase(sound, [](Database& db) {
    db.RunSql("create index test_names on Contacts (con_fullname) where con_id % 2 = 0");
    for (int i = 0; i < 50; ++i) db.RunSql("insert into Contacts (con_fullname) values (?)", {QString("Member %1").arg(i)});
  });
  // The same file with an index that misses rows: it opens, and only the full check finds it.
  const QString damaged = source.path() + "/damaged.dat";
  ASSERT_TRUE(QFile::copy(sound, damaged));
  {
    auto db = Database::Open(damaged);
    db->RunSql("pragma journal_mode = delete");
    db->RunSql("pragma writable_schema = 1");
    db->RunSql("update sqlite_master set sql = 'CREATE INDEX test_names on Contacts (con_fullname)' "
               "where name = 'test_names'");
  }
  for (const bool healthy : {true, false}) {
    SCOPED_TRACE(healthy ? "healthy" : "damaged");
    QTemporaryDir app;
    const AppPaths paths = ResolvePaths(app.path());
    const QByteArray bytes = ReadFile(healthy ? sound : damaged);
    ASSERT_EQ(bytes[18], 1);  // rollback journal
    WriteFile(paths.databasePath, bytes);
    auto db = ConnectDatabase(paths);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->IsReadOnly(), !healthy);
    db->Close();
    if (!healthy) {
      EXPECT_EQ(ReadFile(paths.databasePath), bytes);
    }
  }
}

TEST(Startup, AFullDiskIsReportedAsAFullDisk) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  EXPECT_TRUE(OpenFailureMessage(DbError(SQLITE_FULL, "database or disk is full"), path)
                  .startsWith("The disk is full: Vilmara cannot open the database"));
  EXPECT_TRUE(OpenFailureMessage(DbError(SQLITE_CORRUPT, "database disk image is malformed"), path)
                  .startsWith("The database contains an error."));
  // An I/O error on a disk with room is no full disk.
  EXPECT_TRUE(OpenFailureMessage(DbError(SQLITE_IOERR_WRITE, "disk I/O error"), path)
                  .startsWith("The database contains an error."));
}
