#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/command_line.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/base/version.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

ToolRun Check(const QStringList& args) { return RunTool(QStringList{QStringLiteral("--check")} + args); }

// A database that start-up has seen (version stamped) with two households and a visit; `extra`
// runs with the foreign keys off, to plant what a damaged import could leave behind.
void MakeParish(const QString& path, const QString& extra = {}) {
  CreateNewDatabase(path);
  auto db = Database::Open(path);
  db->RunSql(QStringLiteral("update Settings set type_val = ? where type_id = 14"), {VersionCaption()});
  db->RunScript(QStringLiteral(
      "insert into Contacts (con_fullname) values ('Smith'), ('Jones');"
      "insert into Agenda (ag_date, ag_con_id) values ('2024-05-06', 1);"));
  if (!extra.isEmpty()) {
    db->RunSql(QStringLiteral("pragma foreign_keys = off"));
    db->RunScript(extra);
  }
  db->RunSql(QStringLiteral("pragma wal_checkpoint(truncate)"));
}

}  // namespace

TEST(CheckCommand, AHealthyDatabasePrintsOkItsVersionAndTheRowsPerTable) {
  QTemporaryDir app;
  const QString path = app.path() + "/vilmara.dat";
  MakeParish(path);
  const QByteArray before = ReadFile(path);

  const ToolRun run = Check({"--app-folder", app.path()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.err, "");
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "ok");
  EXPECT_EQ(lines[1], "version " + VersionCaption());
  EXPECT_TRUE(lines.contains("Contacts 2"));
  EXPECT_TRUE(lines.contains("Agenda 1"));
  EXPECT_TRUE(lines.contains("Tax 0"));
  // Lists of values and the settings are not the user's records.
  EXPECT_FALSE(run.out.contains("Types"));
  EXPECT_FALSE(run.out.contains("Settings"));
  EXPECT_EQ(ReadFile(path), before);

  // A new database that was never started is healthy too: its version is "0".
  QTemporaryDir fresh;
  CreateNewDatabase(fresh.path() + "/new.dat");
  const ToolRun first = Check({"--database", fresh.path() + "/new.dat"});
  EXPECT_EQ(first.status, 0) << first.err.toStdString();
  EXPECT_TRUE(first.out.startsWith("ok\nversion 0\n")) << first.out.toStdString();
}

TEST(CheckCommand, DamagedOrMissingFilesFailAndAreLeftAlone) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  MakeParish(path);
  const QByteArray good = ReadFile(path);
  int agendaPage = 0;
  int pageSize = 0;
  {
    auto db = Database::Open(path, Database::Mode::ReadOnly);
    agendaPage = db->QueryValue("select rootpage from sqlite_master where name = 'Agenda'")->toInt();
    pageSize = db->QueryValue("pragma page_size")->toInt();
  }
  QByteArray cut = good.left(good.size() / 2);
  QByteArray cutBrokenHeader = cut;
  cutBrokenHeader.replace(0, 16, QByteArray(16, 'x'));
  QByteArray trampled = good;
  trampled.replace((agendaPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\xff'));
  QByteArray foreign;  // a database of some other program: no settings
  {
    QTemporaryDir other;
    auto db = Database::Open(other.path() + "/other.db", Database::Mode::Create);
    db->RunSql("create table Things (x)");
    db->RunSql("pragma wal_checkpoint(truncate)");
    db->Close();
    foreign = ReadFile(other.path() + "/other.db");
  }

  const struct {
    const char* what;
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {"cut in half with a broken header", cutBrokenHeader, "The database contains an error."},
      {"cut in half", cut, ""},
      {"a table's page overwritten", trampled, ""},
      {"another program's database", foreign, "This file is not a Vilmara database."},
      {"a letter", "Dear parish,\n", "The database contains an error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    WriteFile(path, c.bytes);
    const ToolRun run = Check({"--database", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.out.startsWith("ok")) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith("vilmara: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    EXPECT_EQ(ReadFile(path), c.bytes);
  }

  QTemporaryDir empty;
  const ToolRun missing = Check({"--app-folder", empty.path()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vilmara: Vilmara cannot find the database [" +
                             QDir::toNativeSeparators(empty.path() + "/vilmara.dat") + "].\n");
  EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST(CheckCommand, OrphanRowsAndANewerVersionAreWhatIsWrong) {
  const struct {
    const char* what;
    const char* plant;
    const char* problem;
  } cases[] = {
      {"an appointment of a kind that is gone", "insert into Agenda (ag_date, ag_type_id) values ('2024-05-07', 99)",
       "Foreign key check: 1 row(s) of Agenda refer to a missing row of CommTypes."},
      {"a database of a later version", "update Settings set type_val = '99.0.0' where type_id = 14",
       "The database is of version 99.0.0, newer than this program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.path() + "/vilmara.dat";
    MakeParish(path, QString::fromUtf8(c.plant));
    const ToolRun run = Check({"--database=" + path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.problem))) << run.err.toStdString();
  }
  EXPECT_EQ(Check({"--database"}).status, 2);
  EXPECT_EQ(Check({"--bogus"}).status, 2);
}

// The check reads and writes nothing: it leaves no -wal or -shm file that was not there
// before, and on read-only media (where no -shm file can be made) it reads the file as it
// stands instead of calling a healthy database damaged.
TEST(CheckCommand, ReadsWithoutLeavingFilesBehind) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/read only 100% ?";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/vilmara.dat";
  MakeParish(path);
  ASSERT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"vilmara.dat"});
  const QByteArray before = ReadFile(path);

  for (const bool readOnlyMedia : {false, true}) {
    SCOPED_TRACE(readOnlyMedia ? "read-only media" : "ordinary folder");
    TreatAsReadOnlyMediaForTesting(readOnlyMedia ? folder : QString());
    const ToolRun run = Check({"--database", path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("ok\n")) << run.out.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"vilmara.dat"});
    EXPECT_EQ(ReadFile(path), before);
  }
  TreatAsReadOnlyMediaForTesting(QString());

  // Beside a program that has the file open, its -wal and -shm files stay where they are.
  auto program = Database::Open(path);
  program->RunSql("insert into Contacts (con_fullname) values ('Brown')");
  const ToolRun run = Check({"--database", path});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Contacts 3\n")) << run.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path + "-wal"));
  program->RunSql("insert into Contacts (con_fullname) values ('Green')");
  EXPECT_EQ(program->QueryValue("select count(*) from Contacts")->toInt(), 4);
}

// A write in rollback-journal mode (a database on a network folder, a backup) cut short by a
// kill leaves a hot journal. The tools let the engine roll it back, as the window program does,
// and never call the healthy file damaged; the file then holds what it held before the write.
TEST(CheckCommand, AnInterruptedWriteIsRolledBackNotCalledDamaged) {
  QTemporaryDir app;
  const QString path = app.path() + "/vilmara.dat";
  MakeParish(path);
  {
    auto db = Database::Open(path);
    db->RunSql(QStringLiteral("pragma journal_mode = delete"));
    Transaction transaction(*db);
    for (int i = 0; i < 2000; ++i)
      db->RunSql(QStringLiteral("insert into Contacts (con_fullname, con_adres1, con_city) values (?, ?, ?)"),
                 {QStringLiteral("Member %1").arg(i), QString(40, QLatin1Char('a')), QString(40, QLatin1Char('c'))});
    transaction.Commit();
  }
  auto interrupt = [&path] {
    const pid_t child = fork();
    if (child == 0) {
      sqlite3* db = nullptr;
      sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
      // A small cache writes changed pages into the file before the end: the journal is hot.
      sqlite3_exec(db, "pragma cache_size = 2; begin; update Contacts set con_fullname = 'Changed'", nullptr, nullptr,
                   nullptr);
      _exit(0);  // killed before the commit
    }
    int status = 0;
    waitpid(child, &status, 0);
  };
  for (const QStringList& tool :
       {QStringList{"--check"}, QStringList{"--query", "select count(*) from Contacts where con_fullname = 'Changed'"},
        QStringList{"--backup", app.path() + "/backup.dat"}}) {
    SCOPED_TRACE(tool.first().toStdString());
    interrupt();
    ASSERT_GT(QFileInfo(path + "-journal").size(), 0);
    const ToolRun run = RunTool(tool + QStringList{"--database", path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("error")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    if (tool.first() == "--query") {
      EXPECT_TRUE(run.out.contains("0")) << run.out.toStdString();
    }
  }
  auto db = Database::Open(path, Database::Mode::ReadOnly);
  EXPECT_EQ(db->QueryValue("select count(*) from Contacts where con_fullname = 'Changed'")->toInt(), 0);
  EXPECT_EQ(db->QueryValue("pragma integrity_check")->toString(), "ok");
}
