/*
 * Tests the reading-schedule side file. PrepareReadingSchedules turns an Access file beside the
 * database into a SQLite copy with the same base name, reuses that copy while the source is
 * unchanged, and rebuilds it when the source changes. A SQLite file under the .mdb name is used
 * directly. A file that is not Access at all throws LegacyFileError and leaves no copy. Once
 * attached, the copy is read by day and by lectionary.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/exchange/mdb_file.h"
#include "core/planning/reading_schedules.h"
#include "jet_writer.h"
#include "reading_schedule_file.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;
using vilmara::testing::WriteReadingScheduleFile;

namespace {

// Opens the file on its own read-only connection, so the count comes from the file on disk. The
// dereference needs the query to return a row.
int CountIn(const QString& sqlitePath, const QString& table) {
  auto db = Database::Open(sqlitePath, Database::Mode::ReadOnly);
  return db->QueryValue(QStringLiteral("select count(*) from \"%1\"").arg(table))->toInt();
}

}  // namespace

TEST(ReadingSchedules, TheSideFileIsCopiedOnceAndAgainWhenItChanges) {
  TestDatabase t;
  const QString mdb = QDir(t.Folder()).filePath("leesroosters.mdb");
  WriteReadingScheduleFile(mdb, QDate(2026, 11, 29), 40);

  const QString copy = PrepareReadingSchedules(mdb);
  EXPECT_EQ(copy, QDir(t.Folder()).filePath("leesroosters.sqlite"));
  EXPECT_EQ(CountIn(copy, "Vilmara"), 40);  // every row of every table
  for (const QString& code : LectionaryCodes()) EXPECT_EQ(CountIn(copy, "Vilmara" + code), 40) << code.toStdString();
  // The modification time is kept to prove that the second call does not rewrite the copy.
  const QDateTime made = QFileInfo(copy).lastModified();

  // Unchanged: the copy is used as it is.
  EXPECT_EQ(PrepareReadingSchedules(mdb), copy);
  EXPECT_EQ(QFileInfo(copy).lastModified(), made);

  // A new edition of the file: copied again.
  WriteReadingScheduleFile(mdb, QDate(2026, 11, 29), 60);
  // Same path as before, but the count of 60 below shows the copy was rebuilt.
  EXPECT_EQ(PrepareReadingSchedules(mdb), copy);
  EXPECT_EQ(CountIn(copy, "Vilmara"), 60);

  // Attached read-only: the day's row, and the list of one lectionary.
  AttachReadingSchedules(t.db(), copy);
  const RowSet day = ReadingDay(t.db(), QDate(2026, 12, 6));
  ASSERT_EQ(day.Count(), 1);
  EXPECT_EQ(day.Text("Oecumenische benaming"), "Tweede zondag van Advent");
  EXPECT_EQ(day.Text("NaamMR"), "Dominica II Adventus");
  EXPECT_EQ(ReadingDay(t.db(), QDate(2026, 12, 7)).Count(), 0);
  // The schedule is attached read-only, so writes through the leesrooster schema throw.
  EXPECT_THROW(t->RunSql("delete from leesrooster.Vilmara"), DbError);
  // Lectionary 2 gives the NaamMR columns; 6, 13 and 20 December are three Sundays, so both ends
  // of the range are included.
  const ReadingQuery q = ReadingListQuery(2, QDate(2026, 12, 6), QDate(2026, 12, 20));
  const RowSet mr = t->OpenRecords(q.sql, q.params);
  ASSERT_EQ(mr.Count(), 3);  // three Sundays, both ends included
  EXPECT_EQ(mr.Columns().first(), "DatumLR");
  EXPECT_EQ(mr.Text("NaamMR"), "Dominica II Adventus");
  // Each column is written as its name, two tabs and its value, with each line preceded by CRLF.
  EXPECT_TRUE(ReadingDayText(day).startsWith("\r\nDatumLR:\t\t2026-12-06\r\nOecumenische benaming:\t\tTweede zondag"));
  EXPECT_EQ(ReadingDayPicture(day, t.Folder()), QDir(t.Folder()).filePath("pic2.gif"));
}

TEST(ReadingSchedules, ASqliteSideFileIsUsedAsItIsAndABrokenOneIsRefused) {
  TestDatabase t;
  const QString side = QDir(t.Folder()).filePath("leesroosters.mdb");
  {
    auto db = Database::Open(side, Database::Mode::Create);
    db->RunSql("create table Vilmara (DatumLR TEXT, \"Oecumenische benaming\" TEXT)");
    db->RunSql("insert into Vilmara values ('2026-12-24', 'Kerstnacht')");
  }
  // The SQLite file is returned as it is and no .sqlite copy is made.
  EXPECT_EQ(PrepareReadingSchedules(side), side);
  EXPECT_FALSE(QFileInfo::exists(QDir(t.Folder()).filePath("leesroosters.sqlite")));
  AttachReadingSchedules(t.db(), side);
  EXPECT_EQ(ReadingDay(t.db(), QDate(2026, 12, 24)).Text("Oecumenische benaming"), "Kerstnacht");

  // Not an Access file at all: an error, and no copy is left behind.
  const QString broken = QDir(t.Folder()).filePath("other.mdb");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 8192 bytes of one letter carry no Access header.
  file.write(QByteArray(8192, 'x'));
  file.close();
  EXPECT_THROW(PrepareReadingSchedules(broken), LegacyFileError);
  EXPECT_FALSE(QFileInfo::exists(QDir(t.Folder()).filePath("other.sqlite")));
  // The ".new" name is checked too, so no half-written copy is left.
  EXPECT_FALSE(QFileInfo::exists(QDir(t.Folder()).filePath("other.sqlite.new")));
}
