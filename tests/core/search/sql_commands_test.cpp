#include "core/search/sql_commands.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "core/db/database.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SqlScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    t->RunSql("insert into Library (lib_type_id, lib_title) values (1, 'Grace'), (1, 'Law')");
    t->RunSql("pragma wal_checkpoint(truncate)");
  }
  QString Backups() const { return QDir(t.Folder()).filePath("Backups"); }
  QString LogPath() const { return QDir(t.Folder()).filePath("vilmara.log"); }
  TestDatabase t;
};

// Whatever is typed on the SQL screen's search runs on a read-only connection through the
// command line's guard: nothing that writes gets through, and the file stays as it was.
TEST_F(SqlScreen, SearchRefusesEveryKindOfWrite) {
  const QString path = t.Path();
  const QByteArray before = FileDigest(path);
  const char* const writes[] = {
      "insert into Library (lib_type_id, lib_title) values (1, 'x')",
      "update Library set lib_title = 'x'",
      "delete from Library",
      "delete * from Library",
      "drop table Library",
      "create table Evil (a)",
      "create view evil as select 1",
      "alter table Library add column evil",
      "attach database 'evil.dat' as evil",
      "detach database main",
      "pragma journal_mode = delete",
      "pragma user_version = 7",
      "vacuum into 'copy.dat'",
      "with gone as (select lib_id from Library) delete from Library where lib_id in gone",
      "select 1; delete from Library",
      "select * from Library; select 2",
      "reindex",
      "analyze",
  };
  for (const char* sql : writes) {
    SCOPED_TRACE(sql);
    for (bool prepareOnly : {true, false}) {
      const ReadOnlyResult result = RunReadOnlyStatement(path, QString::fromLatin1(sql), prepareOnly);
      EXPECT_FALSE(result.Ok());
      EXPECT_FALSE(result.message.isEmpty());
    }
  }
  EXPECT_EQ(t->QueryValue("select count(*) from Library")->toInt(), 2);
  EXPECT_EQ(FileDigest(path), before);
  EXPECT_FALSE(QFile::exists(QDir(t.Folder()).filePath("evil.dat")));
  EXPECT_FALSE(QFile::exists(QDir(t.Folder()).filePath("copy.dat")));

  // What only reads runs, in the old dialect too, and its rows come back.
  const ReadOnlyResult read = RunReadOnlyStatement(path, "select lib_title, 'a' & 'b' as ab from Library order by 1");
  ASSERT_TRUE(read.Ok()) << read.message.toStdString();
  EXPECT_EQ(read.rows.Columns(), (QStringList{"lib_title", "ab"}));
  ASSERT_EQ(read.rows.Count(), 2);
  EXPECT_EQ(read.rows.At(0, 0).toString(), "Grace");
  EXPECT_EQ(read.rows.At(0, 1).toString(), "ab");
  const ReadOnlyResult first = RunReadOnlyStatement(path, "select lib_title from Library order by 1", false, 1);
  EXPECT_TRUE(first.truncated);
  EXPECT_EQ(first.rows.Count(), 1);
  // A test run only prepares: a syntax error shows, rows are not read.
  EXPECT_EQ(RunReadOnlyStatement(path, "selec * from Library", true).outcome, ReadOnlyResult::Outcome::Failed);
  EXPECT_EQ(RunReadOnlyStatement(path, "select * from Library", true).rows.Count(), 0);
}

TEST_F(SqlScreen, CommandsAreSplitOutsideQuotesAndComments) {
  const QList<std::pair<QString, QStringList>> cases = {
      {"@CMD=update A set b=1; update A set c=2;", {"update A set b=1", "update A set c=2"}},
      {"@CMD=update A set b='x;y'; delete from A where [c;d]=1", {"update A set b='x;y'", "delete from A where [c;d]=1"}},
      {"@CMD=update A set b='it''s; fine'", {"update A set b='it''s; fine'"}},
      {"@CMD=update A set b=\"q;\" -- a note; with a semicolon\n; ;  ;", {"update A set b=\"q;\" -- a note; with a semicolon"}},
      {"@CMD= ; ", {}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(IsCommandText(text));
    EXPECT_EQ(SplitCommands(text), expected);
  }
  EXPECT_FALSE(IsCommandText("select 1"));
}

TEST_F(SqlScreen, CommandsRunInOneTransactionAfterASafetyCopy) {
  const QStringList commands = SplitCommands(
      "@CMD=update Library set lib_title = 'Grace; and peace' where lib_title = 'Grace';"
      "delete * from Library where lib_title = 'Law'");
  ASSERT_EQ(commands.size(), 2);
  const QString copy = RunCommands(t.db(), commands, Backups(), LogPath());
  EXPECT_EQ(t->QueryList("select lib_title from Library"), "Grace; and peace");
  // The safety copy holds the database as it was before.
  ASSERT_TRUE(QFile::exists(copy));
  EXPECT_TRUE(copy.startsWith(Backups()));
  {
    auto before = Database::Open(copy, Database::Mode::ReadOnly);
    EXPECT_EQ(before->QueryList("select lib_title from Library order by lib_id"), "Grace;Law");
  }
  // The copy is the user's alone, as the backups are.
  EXPECT_EQ(QFile::permissions(copy) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The log says what kind of command ran, never its text, which may hold what is said of people.
  QFile log(LogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains("SQL command 1 of 2: update"));
  EXPECT_TRUE(logged.contains("SQL command 2 of 2: delete"));
  EXPECT_FALSE(logged.contains("Grace")) << logged.toStdString();

  // A failing command undoes the ones before it.
  EXPECT_THROW(RunCommands(t.db(),
                           {"update Library set lib_title = 'changed'", "insert into NoSuchTable values (1)"},
                           Backups(), LogPath()),
               DbError);
  EXPECT_EQ(t->QueryList("select lib_title from Library"), "Grace; and peace");
}

// A database found damaged is only read: a typed command neither writes into it (not even one
// that first switches the refusal off) nor files a copy of it among the backups.
TEST_F(SqlScreen, CommandsNeverChangeADatabaseWhoseWritesAreRefused) {
  t.db().RefuseWrites(QStringLiteral("The database is damaged."));
  EXPECT_THROW(RunCommands(t.db(), {"pragma query_only = 0", "update Library set lib_title = 'changed'"}, Backups(),
                           LogPath()),
               DbError);
  EXPECT_EQ(t->QueryList("select lib_title from Library order by lib_id"), "Grace;Law");
  EXPECT_TRUE(QDir(Backups()).entryList(QDir::Files).isEmpty());
}

TEST(SqlLayout, KeywordsGoOnLinesOfTheirOwnAndLiteralsStay) {
  EXPECT_EQ(LayOutSql("select distinct a,b from search_library where c like '%select x,y from z where %' order by a"),
            "SELECT\nDISTINCT a, b \nFROM\nsearch_library \nWHERE\nc like '%select x,y from z where %' \nORDER BY\na");
  // Upper case is left as typed; so is a quoted name.
  EXPECT_EQ(LayOutSql("SELECT a,[from x,y] FROM t"), "SELECT a, [from x,y] FROM t");
  EXPECT_EQ(SqlOnOneLine("SELECT\r\na\nFROM\nt"), "SELECT a FROM t");
}

}  // namespace
