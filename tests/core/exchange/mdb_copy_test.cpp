#include "core/exchange/mdb_copy.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "legacy_fixtures.h"

namespace vilmara {
namespace {

using testing::LegacyParishFile;
using testing::TruncatedCopy;

// Expected values are those the tests write into the parish file (legacy_fixtures.h).

TEST(MdbCopy, CopiesEveryTableIntoANewFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("parish.sqlite");
  std::vector<int> progress;
  CopyLegacyFile(LegacyParishFile(dir), target, [&](int percent) { progress.push_back(percent); });

  auto db = Database::Open(target, Database::Mode::ReadOnly);
  const std::vector<std::pair<QString, qint64>> counts = {
      {"Households", 850}, {QStringLiteral("Umsätze"), 40}, {"Day Types", 3}, {"Archive", 0}};
  for (const auto& [table, count] : counts)
    EXPECT_EQ(db->QueryValue(QStringLiteral("select count(*) from ") + QuotedName(table))->toLongLong(), count) << table.toStdString();

  // Names with spaces and umlauts as they were; values stored the program's way.
  RowSet row = db->OpenRecords(QStringLiteral(
      "select Booked, typeof(Booked), Amount, typeof(Amount), Purpose from \"Umsätze\" where ID = 3"));
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Value(0), "1995-01-28 10:30:00");
  EXPECT_EQ(row.Value(1), "text");
  EXPECT_EQ(row.Value(2), 300099);  // ten-thousandths, like every amount of the program
  EXPECT_EQ(row.Value(3), "integer");
  EXPECT_EQ(row.Value(4), QStringLiteral("Collecte Bolívar"));
  EXPECT_EQ(db->QueryValue("select Member from Households where HouseholdID = 1001"), -1);
  EXPECT_EQ(db->QueryValue("select Member from Households where HouseholdID = 1004"), 0);
  EXPECT_EQ(db->QueryValue("select Distance from Households where HouseholdID = 1002"), 0.15);
  EXPECT_EQ(db->QueryValue("select Shown from \"Day Types\" where DayTypeID = 3"), 0);
  EXPECT_EQ(db->QueryValue("select count(*) from Households where Since is null"), 65);
  // The program's own SQL functions read the copied dates.
  EXPECT_EQ(db->QueryValue("select count(*) from Households where year(Since) = 1995"), 337);
  // The OLE column is left out, the rest of the table is there.
  EXPECT_EQ(db->QueryValue("select count(*) from pragma_table_info('Households') where name = 'Photo'"), 0);
  EXPECT_EQ(db->QueryValue("select Notes from Households where HouseholdID = 1003"), "Note 3");

  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.size(), 10u);
}

TEST(MdbCopy, AttachesAFileAsAnInMemorySchema) {
  QTemporaryDir dir;
  auto db = Database::Open(dir.filePath("main.sqlite"), Database::Mode::Create);
  AttachLegacyFile(*db, LegacyParishFile(dir), "legacy");
  EXPECT_EQ(db->QueryValue("select count(*) from legacy.\"Umsätze\""), 40);
  EXPECT_EQ(db->QueryValue("select sum(Amount) from legacy.\"Umsätze\""), 69941740);  // 6,994.1740 exactly
  EXPECT_EQ(db->QueryValue("select Name from legacy.Households where HouseholdID = 1332"), QStringLiteral("Mère Paillarde"));
  EXPECT_EQ(db->QueryValue("select count(*) from main.sqlite_master"), 0);
}

TEST(MdbCopy, ADamagedFileLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString damaged = TruncatedCopy(dir, "damaged.mdb", 0.5);
  const QString target = dir.filePath("copy.sqlite");
  EXPECT_THROW(CopyLegacyFile(damaged, target), LegacyFileError);
  EXPECT_FALSE(QFileInfo::exists(target));

  auto db = Database::Open(dir.filePath("main.sqlite"), Database::Mode::Create);
  EXPECT_THROW(AttachLegacyFile(*db, damaged, "legacy"), LegacyFileError);
  EXPECT_EQ(db->QueryValue("select count(*) from pragma_database_list where name = 'legacy'"), 0);
}

TEST(MdbCopy, IsOneTransaction) {
  QTemporaryDir dir;
  auto db = Database::Open(dir.filePath("main.sqlite"), Database::Mode::Create);

  // The file is cut after it was opened: its damage shows only once rows were handed over.
  const QString path = TruncatedCopy(dir, "cut.mdb", 1.0);
  const MdbFile file = MdbFile::Open(path);
  QFile(path).resize(QFileInfo(path).size() * 55 / 100);
  int reached = 0;
  EXPECT_THROW(CopyLegacyTables(file, *db, "main", [&](int percent) { reached = percent; }), LegacyFileError);
  EXPECT_GT(reached, 0);
  EXPECT_EQ(db->QueryValue("select count(*) from sqlite_master"), 0);

  // A table of the same name is there already: the copy fails on it, and none of the tables
  // before it stays.
  db->RunSql("create table \"Day Types\" (id integer)");
  EXPECT_THROW(CopyLegacyTables(MdbFile::Open(LegacyParishFile(dir)), *db), DbError);
  EXPECT_EQ(db->QueryValue("select group_concat(name) from sqlite_master"), "Day Types");
}

}  // namespace
}  // namespace vilmara
