#include "core/exchange/mdb_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "legacy_fixtures.h"

namespace vilmara {
namespace {

using testing::LegacyFixture;
using testing::HasLegacyFixtures;
using testing::TruncatedCopy;

// The expected values below were read from the files with the mdbtools command-line tools
// (mdb-tables, mdb-count, mdb-schema, mdb-export) and checked by eye.

TEST(MdbFile, ListsTheUserTablesWithTheirRowCounts) {
  SKIP_WITHOUT_LEGACY_FILES();
  const MdbFile nwind = MdbFile::Open(LegacyFixture("nwind.mdb"));
  EXPECT_EQ(nwind.Format(), "Jet 3");
  std::vector<std::pair<QString, qint64>> tables;
  for (const LegacyTable& table : nwind.Tables()) tables.emplace_back(table.name, table.rowCount);
  const std::vector<std::pair<QString, qint64>> expected = {
      {"Order Details", 2155}, {"Orders", 830},   {"Products", 77},  {"Shippers", 3},           {"Categories", 8},
      {"Customers", 91},       {"Employees", 9},  {"Suppliers", 29}, {QStringLiteral("Umsätze"), 830}};
  EXPECT_EQ(tables, expected);

  const MdbFile sample = MdbFile::Open(LegacyFixture("ASampleDatabase.accdb"));
  EXPECT_EQ(sample.Format(), "Access 2007");
  ASSERT_EQ(sample.Tables().size(), 1u);
  EXPECT_EQ(sample.Tables()[0].name, "Asset Items");
  EXPECT_EQ(sample.Tables()[0].rowCount, 65);
}

TEST(MdbFile, GivesColumnsWithTheirTypes) {
  SKIP_WITHOUT_LEGACY_FILES();
  const MdbFile nwind = MdbFile::Open(LegacyFixture("nwind.mdb"));
  const LegacyTable* categories = nwind.FindTable("categories");  // names ignore case, as in the old engine
  ASSERT_NE(categories, nullptr);
  QStringList columns;
  for (const LegacyColumn& column : categories->columns) columns << column.name + ": " + LegacyTypeName(column);
  EXPECT_EQ(columns, QStringList({"CategoryID: Long Integer", "CategoryName: Text (15)", "Description: Memo",
                                  "Picture: OLE Object"}));
  EXPECT_FALSE(IsReadable(categories->columns[3].type));

  // From Jet 4 on text sizes are kept in bytes; the size shown is in characters.
  const MdbFile sample = MdbFile::Open(LegacyFixture("ASampleDatabase.accdb"));
  const LegacyTable& items = sample.Tables()[0];
  EXPECT_EQ(LegacyTypeName(items.columns[0]), "Text (5)");
  EXPECT_EQ(LegacyTypeName(items.columns[8]), "Currency");
  EXPECT_EQ(items.columns[7].type, LegacyType::DateTime);
  EXPECT_EQ(nwind.FindTable("Nowhere"), nullptr);
}

struct ValueCase {
  const char* file;
  const char* table;
  const char* keyColumn;
  QVariant key;
  const char* column;
  QVariant expected;
};

QVariant Cash(qint64 units) { return QVariant::fromValue(Money::FromUnits(units)); }

TEST(MdbFile, ReadsExactValues) {
  SKIP_WITHOUT_LEGACY_FILES();
  const QVariant null;
  const std::vector<ValueCase> cases = {
      // dates as ISO text, currency exact, accented text in UTF-8, through a table named with an umlaut
      {"nwind.mdb", "Umsätze", "OrderID", 10330, "OrderDate", "1994-11-16"},
      {"nwind.mdb", "Umsätze", "OrderID", 10330, "Freight", Cash(127500)},
      {"nwind.mdb", "Umsätze", "OrderID", 10330, "ShipAddress", QStringLiteral("Carrera 52 con Ave. Bolívar #65-98 Llano Largo")},
      {"nwind.mdb", "Orders", "OrderID", 10332, "ShipName", QStringLiteral("Mère Paillarde")},
      {"nwind.mdb", "Orders", "OrderID", 10332, "ShipCity", QStringLiteral("Montréal")},
      {"nwind.mdb", "Orders", "OrderID", 10331, "ShipRegion", null},
      {"nwind.mdb", "Orders", "OrderID", 10331, "ShipVia", 1},
      // booleans as 0 / -1
      {"nwind.mdb", "Products", "ProductID", 5, "Discontinued", -1},
      {"nwind.mdb", "Products", "ProductID", 4, "Discontinued", 0},
      {"nwind.mdb", "Products", "ProductID", 5, "UnitPrice", Cash(213500)},
      {"nwind.mdb", "Products", "ProductID", 2, "UnitsOnOrder", 40},
      // a Single as the old program showed it, not as its float bits print
      {"nwind.mdb", "Order Details", "OrderID", 10266, "Discount", 0.05},
      {"nwind.mdb", "Order Details", "OrderID", 10266, "UnitPrice", Cash(304000)},
      // memo and text with a line break; the OLE column before Notes is skipped, the rest of the row stays
      {"nwind.mdb", "Employees", "EmployeeID", 1, "Address", QStringLiteral("507 - 20th Ave. E.\r\nApt. 2A")},
      {"nwind.mdb", "Employees", "EmployeeID", 1, "Notes",
       QStringLiteral("Education includes a BA in psychology from Colorado State University in 1970.  She also "
                      "completed \"The Art of the Cold Call.\"  Nancy is a member of Toastmasters International.")},
      {"nwind.mdb", "Employees", "EmployeeID", 1, "ReportsTo", 2},
      {"nwind.mdb", "Employees", "EmployeeID", 4, "BirthDate", "1937-09-19"},
      {"ASampleDatabase.accdb", "Asset Items", "Asset No", "30050", "Make", "GEO Rocket"},
      {"ASampleDatabase.accdb", "Asset Items", "Asset No", "30050", "Cost", Cash(19955000)},
      {"ASampleDatabase.accdb", "Asset Items", "Asset No", "30118", "Acquired", "1999-10-27"},
      {"ASampleDatabase.accdb", "Asset Items", "Asset No", "30050", "Warranty", 12},
      {"ASampleDatabase.accdb", "Asset Items", "Asset No", "30050", "Comments", null},
  };
  std::map<QString, RowSet> read;
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2.%3").arg(c.file, QString::fromUtf8(c.table), c.column).toStdString());
    const QString key = QString::fromLatin1(c.file) + '/' + QString::fromUtf8(c.table);
    if (!read.count(key)) read[key] = MdbFile::Open(LegacyFixture(c.file)).ReadTable(QString::fromUtf8(c.table));
    RowSet& rows = read[key];
    bool found = false;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
      if (rows.Value(c.keyColumn).toString() != c.key.toString()) continue;
      found = true;
      const QVariant value = rows.Value(c.column);
      EXPECT_EQ(value.metaType(), c.expected.metaType().id() == QMetaType::Int ? QMetaType::fromType<qlonglong>()
                                                                               : c.expected.metaType());
      if (c.expected.metaType() == QMetaType::fromType<Money>())
        EXPECT_EQ(value.value<Money>().Units(), c.expected.value<Money>().Units());
      else
        EXPECT_EQ(value, c.expected);
    }
    EXPECT_TRUE(found);
  }
}

TEST(MdbFile, ReadsEveryRowAndLeavesOutBinaryColumns) {
  SKIP_WITHOUT_LEGACY_FILES();
  const MdbFile nwind = MdbFile::Open(LegacyFixture("nwind.mdb"));
  const RowSet employees = nwind.ReadTable("Employees");
  EXPECT_EQ(employees.Count(), 9);
  EXPECT_EQ(employees.ColumnIndex("Photo"), -1);
  EXPECT_EQ(employees.ColumnCount(), 16);

  // Several tables in one reading, in the order asked for.
  QStringList seen;
  qint64 rows = 0;
  nwind.ReadRows({"Shippers", "Umsätze"}, [&](const LegacyTable& table, const std::vector<QVariant>& row) {
    if (seen.isEmpty() || seen.last() != table.name) seen << table.name;
    EXPECT_EQ(row.size(), table.columns.size());
    ++rows;
  });
  EXPECT_EQ(seen, QStringList({"Shippers", QStringLiteral("Umsätze")}));
  EXPECT_EQ(rows, 3 + 830);
}

TEST(MdbFile, RefusesFilesItCannotReadWithAClearError) {
  QTemporaryDir dir;
  QFile text(dir.filePath("notes.mdb"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("These are not the tables you are looking for.\n");
  text.close();
  QFile(dir.filePath("empty.mdb")).open(QIODevice::WriteOnly);

  std::vector<std::pair<QString, QString>> cases = {
      {dir.filePath("missing.mdb"), "does not exist"},
      {dir.filePath("notes.mdb"), "not an Access database"},
      {dir.filePath("empty.mdb"), "not an Access database"},
  };
  if (HasLegacyFixtures()) {
    cases.emplace_back(TruncatedCopy(dir, "nwind.mdb", 0.5), "nwind.mdb");
    cases.emplace_back(TruncatedCopy(dir, "ASampleDatabase.accdb", 0.5), "damaged");
  }
  for (const auto& [path, words] : cases) {
    SCOPED_TRACE(path.toStdString());
    try {
      MdbFile::Open(path).ReadTable(MdbFile::Open(path).Tables().front().name);
      ADD_FAILURE() << "no error";
    } catch (const LegacyFileError& e) {
      EXPECT_TRUE(e.Message().contains(words)) << e.what();
      EXPECT_TRUE(e.Message().contains(QFileInfo(path).fileName())) << e.what();
    }
  }
  if (HasLegacyFixtures()) {
    EXPECT_THROW(MdbFile::Open(LegacyFixture("nwind.mdb")).ReadTable("Nowhere"), LegacyFileError);
  }
}

TEST(MdbFile, AFileThatMakesLibmdbRunAwayGivesAnError) {
  SKIP_WITHOUT_LEGACY_FILES();
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the reader's memory cap is off under AddressSanitizer";
#endif
  // One byte of the catalog's properties zeroed (found by fuzzing): libmdb then allocates
  // without end while it reads the list of tables.
  QTemporaryDir dir;
  const QString path = TruncatedCopy(dir, "nwind.mdb", 1.0);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.seek(1500181);
  file.write(QByteArray(1, '\0'));
  file.close();
  try {
    MdbFile::Open(path);
    ADD_FAILURE() << "no error";
  } catch (const LegacyFileError& e) {
    EXPECT_TRUE(e.Message().contains("is damaged and cannot be read")) << e.what();
  }
}

}  // namespace
}  // namespace vilmara
