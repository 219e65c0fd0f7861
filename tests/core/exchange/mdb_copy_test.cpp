#include "core/exchange/mdb_copy.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "legacy_fixtures.h"

namespace vilmara {
namespace {

using testing::LegacyFixture;
using testing::TruncatedCopy;

// Expected values read from the fixtures with mdb-count and mdb-export.

TEST(MdbCopy, CopiesEveryTableIntoANewFile) {
  SKIP_WITHOUT_LEGACY_FILES();
  QTemporaryDir dir;
  const QString target = dir.filePath("nwind.sqlite");
  std::vector<int> progress;
  CopyLegacyFile(LegacyFixture("nwind.mdb"), target, [&](int percent) { progress.push_back(percent); });

  auto db = Database::Open(target, Database::Mode::ReadOnly);
  const std::vector<std::pair<QString, qint64>> counts = {
      {"Order Details", 2155}, {"Orders", 830},  {"Products", 77},  {"Shippers", 3},
      {"Categories", 8},       {"Customers", 91}, {"Employees", 9}, {"Suppliers", 29}, {QStringLiteral("Umsätze"), 830}};
  for (const auto& [table, count] : counts)
    EXPECT_EQ(db->QueryValue(QStringLiteral("select count(*) from ") + QuotedName(table)).toLongLong(), count) << table.toStdString();

  // Names with spaces and umlauts as they were; values stored the program's way.
  RowSet row = db->OpenRecords(QStringLiteral(
      "select OrderDate, typeof(OrderDate), Freight, typeof(Freight), ShipAddress from \"Umsätze\" where OrderID = 10330"));
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Value(0), "1994-11-16");
  EXPECT_EQ(row.Value(1), "text");
  EXPECT_EQ(row.Value(2), 127500);  // ten-thousandths, like every amount of the program
  EXPECT_EQ(row.Value(3), "integer");
  EXPECT_EQ(row.Value(4), QStringLiteral("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
  EXPECT_EQ(db->QueryValue("select Discontinued from Products where ProductID = 5"), -1);
  EXPECT_EQ(db->QueryValue("select Discount from \"Order Details\" where OrderID = 10250 and ProductID = 51"), 0.15);
  EXPECT_EQ(db->QueryValue("select count(*) from Orders where ShippedDate is null"), 21);
  // The program's own SQL functions read the copied dates.
  EXPECT_EQ(db->QueryValue("select count(*) from Orders where year(OrderDate) = 1995"), 391);
  // The OLE column is left out, the rest of the table is there.
  EXPECT_EQ(db->QueryValue("select count(*) from pragma_table_info('Categories') where name = 'Picture'"), 0);
  EXPECT_EQ(db->QueryValue("select CategoryName from Categories where CategoryID = 1"), "Beverages");

  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.size(), 10u);
}

TEST(MdbCopy, AttachesAFileAsAnInMemorySchema) {
  SKIP_WITHOUT_LEGACY_FILES();
  QTemporaryDir dir;
  auto db = Database::Open(dir.filePath("main.sqlite"), Database::Mode::Create);
  AttachLegacyFile(*db, LegacyFixture("ASampleDatabase.accdb"), "legacy");
  EXPECT_EQ(db->QueryValue("select count(*) from legacy.\"Asset Items\""), 65);
  EXPECT_EQ(db->QueryValue("select sum(Cost) from legacy.\"Asset Items\""), 981645000);  // 98,164.50 exactly
  EXPECT_EQ(db->QueryValue("select Acquired from legacy.\"Asset Items\" where \"Asset No\" = '30118'"), "1999-10-27");
  EXPECT_EQ(db->QueryValue("select count(*) from main.sqlite_master"), 0);
}

TEST(MdbCopy, ADamagedFileLeavesNothingBehind) {
  SKIP_WITHOUT_LEGACY_FILES();
  QTemporaryDir dir;
  const QString damaged = TruncatedCopy(dir, "nwind.mdb", 0.5);
  const QString target = dir.filePath("copy.sqlite");
  EXPECT_THROW(CopyLegacyFile(damaged, target), LegacyFileError);
  EXPECT_FALSE(QFileInfo::exists(target));

  auto db = Database::Open(dir.filePath("main.sqlite"), Database::Mode::Create);
  EXPECT_THROW(AttachLegacyFile(*db, damaged, "legacy"), LegacyFileError);
  EXPECT_EQ(db->QueryValue("select count(*) from pragma_database_list where name = 'legacy'"), 0);
}

TEST(MdbCopy, IsOneTransaction) {
  SKIP_WITHOUT_LEGACY_FILES();
  QTemporaryDir dir;
  auto db = Database::Open(dir.filePath("main.sqlite"), Database::Mode::Create);

  // The file is cut after it was opened: its damage shows only once every row was handed over.
  const QString path = TruncatedCopy(dir, "nwind.mdb", 1.0);
  const MdbFile file = MdbFile::Open(path);
  QFile(path).resize(QFileInfo(path).size() * 55 / 100);
  int reached = 0;
  EXPECT_THROW(CopyLegacyTables(file, *db, "main", [&](int percent) { reached = percent; }), LegacyFileError);
  EXPECT_GT(reached, 0);
  EXPECT_EQ(db->QueryValue("select count(*) from sqlite_master"), 0);

  // A table of the same name is there already: the copy fails on it, and none of the tables
  // before it stays.
  db->RunSql("create table Customers (id integer)");
  EXPECT_THROW(CopyLegacyTables(MdbFile::Open(LegacyFixture("nwind.mdb")), *db), DbError);
  EXPECT_EQ(db->QueryValue("select group_concat(name) from sqlite_master"), "Customers");
}

}  // namespace
}  // namespace vilmara
