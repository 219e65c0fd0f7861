/*
 * Tests the library exchange file, which copies chosen library records out of one database into a
 * separate SQLite file that another database can import. The round-trip test fills a demo parish
 * and exports a third of its records, adding one id that does not exist and one repeated id. It
 * checks the counts and the file's columns, then builds a second database holding the same list
 * values, reads and imports the file into it, and compares every record by value through Seen. The
 * fixture test checks that each export replaces the file whole, and that a cancel or a refused
 * target leaves the file byte for byte as it was.
 */
#include "core/exchange/exchange_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/exchange/import_files.h"
#include "core/library/library_texts.h"
#include "core/sample/sample_parish.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// A library record as another user sees it after the import: its texts and list values by
// name, its Bible references and its text (the type is the one chosen for the import).
struct RecordSeen {
  QStringList values;
  // One string per Bible reference: its book, from, to, reference text and notes, joined by
  // spaces.
  QStringList references;
  QByteArray text;
  // The defaulted equality compares all three fields, which lets EXPECT_EQ compare whole records
  // and print them through PrintTo.
  bool operator==(const RecordSeen&) const = default;
};

// gtest finds this overload to print a RecordSeen in a failure message; the text is cut to its
// first 60 bytes so a mismatch stays readable.
void PrintTo(const RecordSeen& r, std::ostream* out) {
  *out << r.values.join(" | ").toStdString() << " / " << r.references.join(" | ").toStdString() << " / "
       << r.text.left(60).toStdString();
}

// Reads a record by value, not by id: the sermon and year types come through their type tables as
// text, so records whose list ids differ between databases still compare equal. lib_type_id is
// left out because the import sets it.
RecordSeen Seen(Database& db, qint64 libId) {
  RecordSeen seen;
  const RowSet lib = db.OpenRecords(
      "select lib_author, lib_title, lib_subtitle, lib_source, lib_publisher, lib_edition, lib_page, lib_remark, "
      "lib_subject, s.type_val, y.type_val, lib_spec1, lib_spec2, lib_spec3, lib_spec4, lib_keywords, lib_notes, "
      "lib_files from Library join SermonTypes s on s.type_id = lib_sermon_type_id "
      "join YearTypes y on y.type_id = lib_year_type_id where lib_id = ?",
      {libId});
  for (int c = 0; c < lib.ColumnCount(); ++c) seen.values << lib.At(0, c).toString();
  // The sort by book order, from, to and notes gives both databases the same order whatever order
  // the references were inserted in; coalesce makes a null note and an empty note print alike.
  const RowSet refs = db.OpenRecords(
      "select b.type_val, bible_from, bible_to, bible_ref, coalesce(bible_notes, '') from BibleRefs "
      "join BibleTypes b on b.type_id = bible_type_id where bible_lib_id = ? "
      "order by b.type_srt, bible_from, bible_to, bible_notes",
      {libId});
  for (int r = 0; r < refs.Count(); ++r) {
    QStringList parts;
    for (int c = 0; c < refs.ColumnCount(); ++c) parts << refs.At(r, c).toString();
    seen.references << parts.join(' ');
  }
  seen.text = ReadLibraryText(db, libId);
  return seen;
}

// Collects the first column of each row as a 64-bit id.
QList<qint64> Ids(Database& db, const QString& sql) {
  QList<qint64> ids;
  const RowSet rows = db.OpenRecords(sql);
  for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, 0).toLongLong();
  return ids;
}

TEST(ExchangeFile, RoundTripFromTheDemoParishIntoAFreshDatabase) {
  TestDatabase demo;
  FillSampleParish(demo.db(), {SampleSize::Demo, QDate(2026, 1, 1), 20240229, QString()});
  QTemporaryDir dir;
  const QString path = dir.filePath("exchange.sqlite");

  // A third of the records, newest first; one that does not exist and one asked twice.
  QList<qint64> asked = Ids(demo.db(), "select lib_id from Library where lib_id % 3 = 0 order by lib_id desc");
  // More than 20 records, so that the extra id inserted at position 3 lands inside a real list.
  ASSERT_GT(asked.size(), 20);
  // Counts distinct records, because a record may have more than one LibraryDocs row but is
  // written with one text.
  const int withText = demo->QueryValue("select count(distinct lib_id) from Library join LibraryDocs on "
                                        "libdoc_lib_id = lib_id where lib_id % 3 = 0")->toInt();
  const int withRefs = demo->QueryValue("select count(*) from BibleRefs where bible_lib_id % 3 = 0")->toInt();
  ASSERT_GT(withText, 0);
  ASSERT_GT(withRefs, asked.size());  // some records have several
  // search_library has one row per reference, and one for a record without any, so this is the row
  // count the export should report.
  const int rows = demo->QueryValue("select count(*) from search_library where lib_id % 3 = 0")->toInt();
  // The list as it is before the two extra ids are added: these are the records the export should
  // actually write.
  const QList<qint64> records = asked;
  asked.insert(3, 999999);
  // asked now holds records.size() + 2 ids; the progress total expects records.size() + 1, so the
  // repeated id is not counted but the missing id is.
  asked << asked.first();

  int lastDone = 0;
  const ExchangeExportResult written = ExportExchange(demo.db(), asked, path, [&](int done, int total) {
    EXPECT_EQ(total, records.size() + 1);
    lastDone = done;
    // Returning true lets the export go on.
    return true;
  });
  ASSERT_TRUE(written.Ok()) << written.error.toStdString();
  EXPECT_EQ(lastDone, records.size() + 1);
  EXPECT_EQ(written.records, records.size());
  EXPECT_EQ(written.rows, rows);
  EXPECT_EQ(written.texts, withText);
  // Only the exchange file is left in the folder, with no temporary file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"exchange.sqlite"});
  {
    // The table lib: the columns of search_library, then the text.
    const auto file = Database::Open(path, Database::Mode::ReadOnly);
    // "where 0" returns no rows but still gives the column names.
    QStringList expected = demo->OpenRecords("select * from search_library where 0").Columns();
    expected << "libdoc_rtext";
    EXPECT_EQ(file->OpenRecords("select * from lib where 0").Columns(), expected);
    // Counted as distinct ids, since a record with several references fills several rows.
    EXPECT_EQ(file->QueryValue("select count(distinct lib_id) from lib")->toInt(), records.size());
  }

  // Another user's database: the same lists of values, no records.
  const QString otherPath = dir.filePath("other.dat");
  CreateNewDatabase(otherPath);
  const auto other = Database::Open(otherPath);
  // Copies each list's values above id 1, with their ids and sort order, so the imported records
  // can be compared with the demo's by value.
  for (const char* list : {"LibraryTypes", "SermonTypes", "YearTypes", "BibleTypes"}) {
    const RowSet values =
        demo->OpenRecords(QStringLiteral("select type_id, type_val, type_srt from %1 where type_id > 1").arg(list));
    for (int r = 0; r < values.Count(); ++r)
      other->RunSql(QStringLiteral("insert into %1 (type_id, type_val, type_srt) values (?, ?, ?)").arg(list),
                    {values.At(r, 0), values.At(r, 1), values.At(r, 2)});
  }
  EnsureLibraryTextIndex(*other);
  const ImportJob job{ImportKind::LibraryExchange, path};
  ImportReading reading = ReadImportFile(*other, job);
  ASSERT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
  EXPECT_TRUE(reading.notes.isEmpty()) << reading.notes.join('\n').toStdString();
  // Every record is marked, so the number selected equals the number of rows in the file.
  for (ImportRecord& r : reading.records) r.marked = true;
  // The highest LibraryTypes id is the type chosen for the import; the final check that Library
  // holds one type id relies on it.
  const qint64 type = other->QueryValue("select max(type_id) from LibraryTypes")->toLongLong();
  const ImportOutcome outcome = RunImport(*other, job, reading, type);
  ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
  EXPECT_EQ(outcome.counts,
            (QStringList{QString("Nr of records in file: %1").arg(rows), QString("Nr of records selected: %1").arg(rows),
                         QString("Nr of library records added: %1").arg(records.size()),
                         QString("Nr of bible references added: %1").arg(withRefs),
                         QString("Nr of texts added: %1").arg(withText)}));

  // The records were imported in the order asked, newest first, so ascending new ids pair with
  // records[i] in its descending order.
  const QList<qint64> imported = Ids(*other, "select lib_id from Library order by lib_id");
  ASSERT_EQ(imported.size(), records.size());
  for (qsizetype i = 0; i < records.size(); ++i) {
    // Puts the demo id into any failure message inside this loop.
    SCOPED_TRACE(records[i]);
    EXPECT_EQ(Seen(*other, imported[i]), Seen(demo.db(), records[i]));
  }
  EXPECT_EQ(other->QueryValue("select count(distinct lib_type_id) from Library")->toLongLong(), 1);
  // The text index, set up before the import, has to be kept in step by the import itself.
  EXPECT_FALSE(LibraryTextIndexNeedsRepair(*other));
}

// Three records, Hope, Faith and Love, of type 2; only Hope has Bible references, two of them in
// John.
class ExchangeExport : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1)");
    RunSql("insert into BibleTypes (type_id, type_val, type_srt) values (2, 'John', 43)");
    for (const char* title : {"Hope", "Faith", "Love"}) {
      RunSql("insert into Library (lib_type_id, lib_title) values (2, ?)", {title});
      ids << LastInsertId();
    }
    // ?1 binds the same id to both rows.
    RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref) values "
           "(?1, 2, 3016, 3016, '3:16'), (?1, 2, 1001, 1005, '1:1 - 1:5')",
           {ids[0]});
  }
  // Reads the exported file's lib table in row order as title plus reference, trimmed, so a record
  // without a reference shows its title alone.
  QStringList Titles() {
    const auto file = Database::Open(path, Database::Mode::ReadOnly);
    QStringList titles;
    const RowSet rows = file->OpenRecords("select lib_title, coalesce(bible_ref, '') from lib order by rowid");
    for (int r = 0; r < rows.Count(); ++r) titles << (rows.At(r, 0).toString() + " " + rows.At(r, 1).toString()).trimmed();
    return titles;
  }
  TestDatabase t;
  // dir has to be declared before path: members are built in declaration order, and path's
  // initializer calls dir.filePath.
  QTemporaryDir dir;
  QString path = dir.filePath("exchange.sqlite");
  QList<qint64> ids;
};

TEST_F(ExchangeExport, EachExportReplacesTheLastAndAFailedOneLeavesItAsItWas) {
  ExchangeExportResult first = ExportExchange(CurrentDatabase(), {ids[0], ids[2]}, path);
  ASSERT_TRUE(first.Ok()) << first.error.toStdString();
  EXPECT_EQ(first.records, 2);
  EXPECT_EQ(first.rows, 3);
  // Two records give three rows, one per reference of Hope and one for Love, and 1:1 - 1:5 comes
  // before 3:16 although it was inserted second.
  EXPECT_EQ(Titles(), (QStringList{"Hope 1:1 - 1:5", "Hope 3:16", "Love"}));

  const ExchangeExportResult second = ExportExchange(CurrentDatabase(), {ids[1]}, path);
  ASSERT_TRUE(second.Ok()) << second.error.toStdString();
  EXPECT_EQ(Titles(), QStringList{"Faith"});
  // Nothing of the first export is left in the file, not even in its free pages.
  EXPECT_FALSE(ReadFile(path).contains("Hope"));

  // A cancel, and a file that is not an exchange file: both leave the file as it was.
  const QByteArray before = ReadFile(path);
  // The callback returns false on its first call, so the export stops before it writes anything.
  const ExchangeExportResult cancelled =
      ExportExchange(CurrentDatabase(), ids, path, [](int, int) { return false; });
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(cancelled.Ok());
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"exchange.sqlite"});

  // The target is the open database itself, which is no exchange file; the check below confirms
  // that no lib table was created in it.
  const ExchangeExportResult onTheDatabase = ExportExchange(CurrentDatabase(), ids, t.Path());
  EXPECT_FALSE(onTheDatabase.Ok());
  EXPECT_EQ(onTheDatabase.error,
            QString("The file %1 is not an exchange file; it has been left as it was.").arg(QDir::toNativeSeparators(t.Path())));
  EXPECT_EQ(onTheDatabase.records, 0);
  EXPECT_FALSE(QueryValue("select 1 from sqlite_master where name = 'lib'"));

  const QString text = dir.filePath("notes.txt");
  // A plain text file at the target is refused too, and its bytes stay as they were.
  WriteFile(text, "my notes");
  EXPECT_FALSE(ExportExchange(CurrentDatabase(), ids, text).Ok());
  EXPECT_EQ(ReadFile(text), "my notes");

  // The target's folder does not exist, so the export fails with a message.
  const ExchangeExportResult nowhere = ExportExchange(CurrentDatabase(), ids, dir.filePath("gone/exchange.sqlite"));
  EXPECT_FALSE(nowhere.Ok());
  EXPECT_FALSE(nowhere.error.isEmpty());
}

}  // namespace
