#include "core/exchange/mdb_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <QFileInfo>

#include "legacy_fixtures.h"

namespace vilmara {
namespace {

using testing::LegacyParishFile;
using testing::PatchedCopy;
using testing::TruncatedCopy;

// The parish file is written by the tests (legacy_fixtures.h); the values expected below are
// the ones written there.

TEST(MdbFile, ListsTheUserTablesWithTheirRowCounts) {
  QTemporaryDir dir;
  const MdbFile parish = MdbFile::Open(LegacyParishFile(dir));
  EXPECT_EQ(parish.Format(), "Jet 4");
  std::vector<std::pair<QString, qint64>> tables;
  for (const LegacyTable& table : parish.Tables()) tables.emplace_back(table.name, table.rowCount);
  // The catalog's own table is not among them.
  const std::vector<std::pair<QString, qint64>> expected = {
      {"Households", 850}, {QStringLiteral("Umsätze"), 40}, {"Day Types", 3}, {"Archive", 0}};
  EXPECT_EQ(tables, expected);
}

TEST(MdbFile, GivesColumnsWithTheirTypes) {
  QTemporaryDir dir;
  const MdbFile parish = MdbFile::Open(LegacyParishFile(dir));
  const LegacyTable* households = parish.FindTable("households");  // names ignore case, as in the old engine
  ASSERT_NE(households, nullptr);
  QStringList columns;
  for (const LegacyColumn& column : households->columns) columns << column.name + ": " + LegacyTypeName(column);
  // Text sizes are kept in bytes, two for each character; the size shown is in characters.
  EXPECT_EQ(columns, QStringList({"HouseholdID: Long Integer", "Name: Text (50)", "Street: Text (60)",
                                  "City: Text (30)", "Region: Text (20)", "Members: Byte", "Floor: Integer",
                                  "Member: Yes/No", "Contribution: Currency", "Since: Date/Time",
                                  "Distance: Single", "Latitude: Double", "Photo: OLE Object", "Notes: Memo"}));
  EXPECT_FALSE(IsReadable(households->columns[12].type));
  EXPECT_EQ(parish.FindTable("Nowhere"), nullptr);
}

struct ValueCase {
  const char* table;
  const char* keyColumn;
  QVariant key;
  const char* column;
  QVariant expected;
};

QVariant Cash(qint64 units) { return QVariant::fromValue(Money::FromUnits(units)); }

TEST(MdbFile, ReadsExactValues) {
  const QVariant null;
  const std::vector<ValueCase> cases = {
      // dates as ISO text, with the time when there is one; currency exact, also below zero;
      // accented text in UTF-8, through a table named with an umlaut
      {"Umsätze", "ID", 3, "Booked", "1995-01-28 10:30:00"},
      {"Umsätze", "ID", 3, "Amount", Cash(300099)},
      {"Umsätze", "ID", 8, "Amount", Cash(-12345)},
      {"Umsätze", "ID", 3, "Purpose", QStringLiteral("Collecte Bolívar")},
      {"Households", "HouseholdID", 1332, "Name", QStringLiteral("Mère Paillarde")},
      {"Households", "HouseholdID", 1332, "City", QStringLiteral("Montréal")},
      {"Households", "HouseholdID", 1332, "Region", QStringLiteral("Québec")},
      {"Households", "HouseholdID", 1332, "Contribution", Cash(127500)},
      {"Households", "HouseholdID", 1332, "Since", "1995-10-14"},
      {"Households", "HouseholdID", 1005, "Since", "1899-12-29 06:00:00"},
      {"Households", "HouseholdID", 1332, "Members", 4},
      // nulls of text, date and memo columns
      {"Households", "HouseholdID", 1331, "Region", null},
      {"Households", "HouseholdID", 1330, "City", null},
      {"Households", "HouseholdID", 1013, "Since", null},
      {"Households", "HouseholdID", 1013, "Notes", null},
      // integers are signed; booleans as 0 / -1
      {"Households", "HouseholdID", 1330, "Floor", -1},
      {"Households", "HouseholdID", 1001, "Member", -1},
      {"Households", "HouseholdID", 1004, "Member", 0},
      {"Day Types", "DayTypeID", 3, "Shown", 0},
      {"Day Types", "DayTypeID", 3, "Name", "Day of death"},
      // a Single as the old program showed it, not as its float bits print
      {"Households", "HouseholdID", 1001, "Distance", 0.05},
      {"Households", "HouseholdID", 1002, "Distance", 0.15},
      {"Households", "HouseholdID", 1500, "Latitude", 52.5},
      // memos inside the row, on a page of their own and over several pages; the OLE column
      // before them is skipped, the rest of the row stays
      {"Households", "HouseholdID", 1001, "Notes", QStringLiteral("Visited after the move.\r\nAsks for \"the small hymn book\".")},
      {"Households", "HouseholdID", 1002, "Notes", testing::LongNote()},
      {"Households", "HouseholdID", 1004, "Notes", testing::VeryLongNote()},
      {"Households", "HouseholdID", 1003, "Notes", "Note 3"},
      // the last row, on the last page
      {"Households", "HouseholdID", 1850, "Name", "Family 850"},
  };
  QTemporaryDir dir;
  const MdbFile parish = MdbFile::Open(LegacyParishFile(dir));
  std::map<QString, RowSet> read;
  for (const ValueCase& c : cases) {
    const QString table = QString::fromUtf8(c.table);
    SCOPED_TRACE(QStringLiteral("%1.%2 of %3").arg(table, c.column, c.key.toString()).toStdString());
    if (!read.count(table)) read[table] = parish.ReadTable(table);
    RowSet& rows = read[table];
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
  QTemporaryDir dir;
  const MdbFile parish = MdbFile::Open(LegacyParishFile(dir));
  RowSet households = parish.ReadTable("Households");
  EXPECT_EQ(households.ColumnIndex("Photo"), -1);
  EXPECT_EQ(households.ColumnCount(), 13);
  // Every row once, in the file's order, over all of the table's pages.
  ASSERT_EQ(households.Count(), 850);
  qlonglong expected = 1001;
  for (households.MoveFirst(); !households.Eof(); households.MoveNext())
    ASSERT_EQ(households.Value("HouseholdID").toLongLong(), expected++);
  EXPECT_EQ(parish.ReadTable("Archive").Count(), 0);

  // Several tables in one reading, in the order asked for.
  QStringList seen;
  qint64 rows = 0;
  parish.ReadRows({"Day Types", "Umsätze"}, [&](const LegacyTable& table, const std::vector<QVariant>& row) {
    if (seen.isEmpty() || seen.last() != table.name) seen << table.name;
    EXPECT_EQ(row.size(), table.columns.size());
    ++rows;
  });
  EXPECT_EQ(seen, QStringList({"Day Types", QStringLiteral("Umsätze")}));
  EXPECT_EQ(rows, 3 + 40);
}

TEST(MdbFile, RefusesFilesItCannotReadWithAClearError) {
  QTemporaryDir dir;
  QFile text(dir.filePath("notes.mdb"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("These are not the tables you are looking for.\n");
  text.close();
  QFile(dir.filePath("empty.mdb")).open(QIODevice::WriteOnly);

  const std::vector<std::pair<QString, QString>> cases = {
      {dir.filePath("missing.mdb"), "does not exist"},
      {dir.filePath("notes.mdb"), "not an Access database"},
      {dir.filePath("empty.mdb"), "not an Access database"},
      {PatchedCopy(dir, "version.mdb", 0x14, QByteArray(1, '\x7f')), "not an Access database"},
      {TruncatedCopy(dir, "half.mdb", 0.5), "should hold 850 rows"},
      {TruncatedCopy(dir, "head.mdb", 0.02), "cannot be read"},
  };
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
  EXPECT_THROW(MdbFile::Open(LegacyParishFile(dir)).ReadTable("Nowhere"), LegacyFileError);
}

TEST(MdbFile, AFileThatMakesLibmdbRunAwayGivesAnError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the reader's memory cap is off under AddressSanitizer";
#endif
  // The length of a table's block of properties zeroed: libmdb then allocates without end
  // while it reads the list of tables.
  QTemporaryDir dir;
  QFile sound(LegacyParishFile(dir));
  ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
  const QByteArray bytes = sound.readAll();
  const qint64 properties = bytes.indexOf(QByteArray("MR2", 4));
  ASSERT_GT(properties, 0);
  const qint64 namesLength = static_cast<quint8>(bytes[properties + 4]);  // the block of names comes first
  const QString path = PatchedCopy(dir, "runaway.mdb", properties + 4 + namesLength, QByteArray(1, '\0'));
  try {
    MdbFile::Open(path);
    ADD_FAILURE() << "no error";
  } catch (const LegacyFileError& e) {
    EXPECT_TRUE(e.Message().contains("is damaged and cannot be read")) << e.what();
  }
}


// The old-file reader over a set of damaged files made here: the parish file cut at many
// points and with bytes overwritten at random places. Every file reads, or gives the
// reader's own error; none takes the program down or hangs it. The CI runs this under the
// sanitizers too, where the reader itself is built with them.
TEST(MdbFile, GeneratedDamagedFilesReadOrGiveAClearError) {
  QTemporaryDir dir;
  const QString sound = LegacyParishFile(dir);
  const qint64 size = QFileInfo(sound).size();
  std::vector<QString> files;
  for (const double fraction : {0.05, 0.1, 0.2, 0.3, 0.4, 0.6, 0.75, 0.9, 0.99})
    files.push_back(TruncatedCopy(dir, qPrintable(QStringLiteral("cut-%1.mdb").arg(fraction)), fraction));
  std::mt19937 random(31);
  for (int i = 0; i < 40; ++i) {
    const qint64 offset = std::uniform_int_distribution<qint64>(0, size - 16)(random);
    QByteArray noise(1 + static_cast<int>(random() % 16), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    files.push_back(PatchedCopy(dir, qPrintable(QStringLiteral("patched-%1.mdb").arg(i)), offset, noise));
  }
  int read = 0;
  int refused = 0;
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    try {
      const MdbFile file = MdbFile::Open(path);
      for (const LegacyTable& table : file.Tables()) file.ReadTable(table.name);
      ++read;
    } catch (const LegacyFileError& e) {
      EXPECT_TRUE(e.Message().contains(QFileInfo(path).fileName())) << e.what();
      ++refused;
    }
  }
  EXPECT_EQ(read + refused, static_cast<int>(files.size()));
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vilmara
