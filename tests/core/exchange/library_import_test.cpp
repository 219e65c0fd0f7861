/*
 * Tests importing library records from a semicolon-separated library file and from an exchange
 * database, in SQLite or older Jet form. The fixture seeds lookup lists into a TestDatabase and
 * writes each file into a temporary folder. ReadImportFile parses the file into an ImportReading
 * of records, errors and notes. The tests then mark records, and RunImport writes the marked ones
 * and returns counts and whether it committed or was cancelled. The tests check that rows sharing
 * a number become one record with several Bible references, that errors or a cancel leave the
 * tables empty, and that exchange files are only read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/db/database.h"
#include "core/exchange/import_files.h"
#include "core/library/library_texts.h"
#include "jet_writer.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// The 22 columns, in the order Line fills its slots.
const char kHeader[] =
    "Number;Author(s);Title;Subtitle;Place/source;Publisher;Edition;Page;Remarks;Subject;Type of service;"
    "Liturgical year;Bible: book;Bible: from/to;Bible: notes;Field1;Field2;Field3;Field4;Keywords;Notes;File names\n";

// A line of the library file with the values that matter here; the rest are empty.
QByteArray Line(const QString& number, const QString& author, const QString& title, const QString& sermon = {},
                const QString& book = {}, const QString& passage = {}, const QString& subject = {}) {
  // Slots 0, 1, 2, 9, 10, 12 and 13 are Number, Author, Title, Subject, Type of service, Bible:
  // book and Bible: from/to. Values are joined without quoting, so they must hold no ';' or quote.
  QStringList v(22);
  v[0] = number;
  v[1] = author;
  v[2] = title;
  v[9] = subject;
  v[10] = sermon;
  v[12] = book;
  v[13] = passage;
  return v.join(QLatin1Char(';')).toUtf8() + "\n";
}

// A small RTF text whose word "wonderful" the text search later finds.
const char kRtf[] = "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 A wonderful sermon about hope.\\par}";

// The columns of the exchange file's lib that the import reads, in the order of the library
// file's columns, then the text.
const QStringList kExchangeColumns = {
    "lib_id",      "lib_author", "lib_title", "lib_subtitle", "lib_source", "lib_publisher", "lib_edition",
    "lib_page",    "lib_remark", "lib_subject", "sermon",     "year",       "bible",         "bible_ref",
    "bible_notes", "lib_spec1",  "lib_spec2", "lib_spec3",    "lib_spec4",  "lib_keywords",  "lib_notes",
    "lib_files",   "libdoc_rtext"};

// Record 5 twice (two Bible references, the text on both rows), then record 9 alone.
std::vector<std::vector<QVariant>> ExchangeRows() {
  // The null QVariant stores NULL. Record 5's two rows differ only in bible, bible_ref and
  // bible_notes, and both carry the same text.
  const QVariant null;
  const QString rtf = QString::fromLatin1(kRtf);
  return {{5, "Jansen", "Hope", "In dark days", "Zwolle", "Kok", "2nd", "12", "Read aloud", "Hope", "Morning service",
           "Advent", "John", "3:16 - 3:21", "Key text", "a", "b", "c", "d", "hope", "Notes\r\ntwo lines", "hope.rtf", rtf},
          {5, "Jansen", "Hope", "In dark days", "Zwolle", "Kok", "2nd", "12", "Read aloud", "Hope", "Morning service",
           "Advent", "Romans", "8", null, "a", "b", "c", "d", "hope", "Notes\r\ntwo lines", "hope.rtf", rtf},
          {9, "Bakker", "Psalms", null, null, null, null, null, null, null, null, null, null, null, null, null, null,
           null, null, null, null, null, null}};
}

// SetUp seeds list values starting at id 2. The tests expect records that leave a list column
// empty to get id 1.
class LibraryImport : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1)");
    RunSql("insert into SermonTypes (type_id, type_val, type_srt) values (2, 'Morning service', 1), "
           "(3, 'Evening service', 2)");
    RunSql("insert into YearTypes (type_id, type_val, type_srt) values (2, 'Advent', 1)");
    RunSql("insert into BibleTypes (type_id, type_val, type_srt) values (2, 'John', 43), (3, 'Romans', 45), "
           "(4, 'Psalms', 19)");
  }
  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    WriteFile(path, bytes);
    return path;
  }
  // Reads, marks every record and imports; the results' lines.
  QStringList ImportAll(const ImportJob& job, ImportReading* kept = nullptr) {
    // A failed reading is reported but does not stop the import, so the counts still show what
    // happened.
    ImportReading reading = ReadImportFile(CurrentDatabase(), job);
    EXPECT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
    for (ImportRecord& r : reading.records) r.marked = true;
    const ImportOutcome outcome = RunImport(CurrentDatabase(), job, reading, 2);
    EXPECT_TRUE(outcome.committed) << outcome.error.toStdString();
    // A copy of the reading, for tests that also inspect its records and notes.
    if (kept) *kept = reading;
    return outcome.counts;
  }
  // The Bible references as "lib book from to ref notes", in the order written.
  QStringList References() {
    QStringList refs;
    // coalesce turns null notes into empty text, which leaves a trailing space in the expected
    // strings, such as "8 ".
    const RowSet rows = OpenRecords(
        "select bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref, coalesce(bible_notes, '') "
        "from BibleRefs order by bible_id");
    for (int r = 0; r < rows.Count(); ++r) {
      QStringList parts;
      for (int c = 0; c < rows.ColumnCount(); ++c) parts << rows.At(r, c).toString();
      refs << parts.join(' ');
    }
    return refs;
  }
  QString WriteExchangeSqlite(const QString& path) {
    auto file = Database::Open(path, Database::Mode::Create);
    QStringList definitions;
    for (const QString& c : kExchangeColumns) definitions << c;
    // Besides the read columns, the table has type, bible_from and expl, which stay NULL. The
    // import is expected to accept them.
    file->RunSql("create table lib (type text, " + definitions.join(", ") + ", bible_from integer, expl text)");
    for (const auto& row : ExchangeRows()) {
      // One ? placeholder per column, bound in the same order as kExchangeColumns.
      SqlParams values(row.begin(), row.end());
      file->RunSql("insert into lib (" + kExchangeColumns.join(", ") + ") values (" +
                       QStringList(kExchangeColumns.size(), "?").join(", ") + ")",
                   values);
    }
    // Closed before returning, so the import opens a complete file.
    file->Close();
    return path;
  }
  // Provides the current database the import writes into; dir holds the files and is removed with
  // the fixture.
  TestDatabase t;
  QTemporaryDir dir;
};

TEST_F(LibraryImport, LibraryFileMakesOneRecordPerNumberWithItsReferences) {
  const QByteArray file =
      QByteArray(kHeader) +
      // Line 2 fills every column (its notes run on to line 3); line 4 has the same Number: a
      // second reference of record 17.
      "17;\"Jansen, A.\";O'Neill's hope;In dark days;Zwolle;Kok;2nd;12-14;Read aloud;Hope;Morning;Adv;John;"
      "3:16-3:21;Key text;f1;f2;f3;f4;\"hope; grace\";\"Two\nlines\";hope.rtf\n" +
      Line("17", "Jansen, A.", "O'Neill's hope", "Morning", "romans", "8") +
      Line("18", "Bakker", "Psalms for the evening", "Evening service", "", "", QString(60, 'x')) +
      // Lines without a Number are records of their own, also when they follow each other.
      Line("", "Anon", "First loose note") + Line("", "Anon", "Second loose note") +
      Line("19", "Bakker", "The shepherd", "", "Psalms", "23");
  ImportReading reading;
  const QStringList counts = ImportAll({ImportKind::LibraryCsv, File("library.csv", file)}, &reading);
  // Six records come from the file, but the two lines numbered 17 merge, leaving 5 library
  // records. The 3 references are John and romans for 17 and Psalms for 19.
  EXPECT_EQ(counts, (QStringList{"Nr of records in file: 6", "Nr of records selected: 6",
                                 "Nr of library records added: 5", "Nr of bible references added: 3"}));
  EXPECT_EQ(reading.records.first().listText, "Jansen, A.: O'Neill's hope (17)");
  EXPECT_EQ(reading.notes, QStringList{"Line 5, Subject: cut to 50 characters."});

  RowSet lib = OpenRecords("select * from Library order by lib_id");
  ASSERT_EQ(lib.Count(), 5);
  // The short forms Morning and Adv still map to the list values with id 2, and the quoted "hope;
  // grace" keeps its semicolon.
  const QStringList expected17 = {"2", "Jansen, A.", "O'Neill's hope", "In dark days", "Zwolle", "Kok", "2nd",
                                  "12-14", "Read aloud", "Hope", "2", "2", "f1", "f2", "f3", "f4", "hope; grace",
                                  "Two\nlines", "hope.rtf"};
  QStringList got;
  for (const char* c : {"lib_type_id", "lib_author", "lib_title", "lib_subtitle", "lib_source", "lib_publisher",
                        "lib_edition", "lib_page", "lib_remark", "lib_subject", "lib_sermon_type_id",
                        "lib_year_type_id", "lib_spec1", "lib_spec2", "lib_spec3", "lib_spec4", "lib_keywords",
                        "lib_notes", "lib_files"})
    got << lib.Text(c);
  EXPECT_EQ(got, expected17);
  // The later ids are counted from this one, so 19, the fifth record written, is first + 4.
  const qint64 first = lib.Value("lib_id").toLongLong();

  struct Expected {
    const char* title;
    int sermon;
    const char* subject;
  };
  const Expected others[] = {{"Psalms for the evening", 3, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                             {"First loose note", 1, ""},
                             {"Second loose note", 1, ""},
                             {"The shepherd", 1, ""}};
  for (const Expected& e : others) {
    lib.MoveNext();
    EXPECT_EQ(lib.Text("lib_title"), e.title);
    EXPECT_EQ(lib.Value("lib_sermon_type_id").toInt(), e.sermon) << e.title;
    EXPECT_EQ(lib.Value("lib_year_type_id").toInt(), 1) << e.title;
    EXPECT_EQ(lib.Text("lib_subject"), e.subject);
    EXPECT_EQ(lib.Value("lib_type_id").toInt(), 2);
  }
  const QString id17 = QString::number(first);
  const QString id19 = QString::number(first + 4);
  // A passage is stored as chapter*1000+verse, so 3:16 - 3:21 gives 3016 to 3021. A bare chapter
  // such as 8 covers 8000 to 8999. The lowercase romans still finds id 3, and the reference text
  // is rewritten as "3:16 - 3:21".
  EXPECT_EQ(References(), (QStringList{id17 + " 2 3016 3021 3:16 - 3:21 Key text", id17 + " 3 8000 8999 8 ",
                                       id19 + " 4 23000 23999 23 "}));
}

TEST_F(LibraryImport, BadLinesAreReportedWithLineAndColumnAndNothingIsWritten) {
  const QByteArray file = QByteArray(kHeader) + Line("1", "A", "One", "Morning", "John", "1:1") +
                          Line("2", "A", "Two") + Line("3", "A", "Three") +
                          Line("4", "A", "Four", "", "John", "John three") + Line("5", "A", "Five") +
                          Line("6", "A", "Six", "Midnight");
  const ImportJob job{ImportKind::LibraryCsv, File("bad.csv", file)};
  ImportReading reading = ReadImportFile(CurrentDatabase(), job);
  EXPECT_EQ(reading.errors,
            (QStringList{"Line 5, Bible: from/to: \"John three\" is not a Bible passage (chapter:verse - chapter:verse).",
                         "Line 7, Type of service: \"Midnight\" is not in the list Type of service."}));
  for (ImportRecord& r : reading.records) r.marked = true;
  // Even with every record marked, a reading with errors is refused and nothing reaches either
  // table.
  const ImportOutcome outcome = RunImport(CurrentDatabase(), job, reading, 2);
  EXPECT_FALSE(outcome.committed);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(QueryValue("select count(*) from Library")->toInt(), 0);
  EXPECT_EQ(QueryValue("select count(*) from BibleRefs")->toInt(), 0);
}

TEST_F(LibraryImport, OnlyMarkedLinesAreWrittenAndACancelLeavesNothing) {
  const QByteArray file = QByteArray(kHeader) + Line("17", "A", "Hope", "", "John", "3:16") +
                          Line("17", "A", "Hope", "", "Romans", "8:1-8:4") + Line("18", "B", "Faith");
  const ImportJob job{ImportKind::LibraryCsv, File("library.csv", file)};
  ImportReading reading = ReadImportFile(CurrentDatabase(), job);
  ASSERT_TRUE(reading.Ok());
  ASSERT_EQ(reading.records.size(), 3);

  // Only the second 17 and the 18 are marked, so the total passed to the progress callback is 2.
  reading.records[1].marked = true;
  reading.records[2].marked = true;
  int calls = 0;
  // The callback answers false once done reaches 2, after two calls. The import then gives up,
  // with no counts and nothing kept in either table.
  const ImportOutcome cancelled = RunImport(CurrentDatabase(), job, reading, 2, [&](int done, int total) {
    EXPECT_EQ(total, 2);
    ++calls;
    return done < 2;
  });
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(cancelled.committed);
  EXPECT_TRUE(cancelled.counts.isEmpty());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(QueryValue("select count(*) from Library")->toInt(), 0);
  EXPECT_EQ(QueryValue("select count(*) from BibleRefs")->toInt(), 0);

  // The second line of 17 alone: a record of its own with its one reference.
  const ImportOutcome outcome = RunImport(CurrentDatabase(), job, reading, 2);
  ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
  // mid(1) skips the count of records in the file. The unmarked first 17 does not merge with the
  // marked one, and "8:1-8:4" is stored as "8:1 - 8:4".
  EXPECT_EQ(outcome.counts.mid(1), (QStringList{"Nr of records selected: 2", "Nr of library records added: 2",
                                                "Nr of bible references added: 1"}));
  EXPECT_EQ(QueryList("select lib_title from Library order by lib_id"), "Hope;Faith");
  EXPECT_EQ(QueryValue("select bible_ref from BibleRefs")->toString(), "8:1 - 8:4");
}

// The exchange file, in this version's form and as the earlier Windows versions wrote it: its
// rows with one lib_id make one record, whose text is stored once and found by the text search.
TEST_F(LibraryImport, ExchangeFilesOfBothFormsWithTheirTexts) {
  // The text index exists before the import, so the imported text can be found by search.
  EnsureLibraryTextIndex(CurrentDatabase());
  const QString sqlite = WriteExchangeSqlite(dir.filePath("exchange.sqlite"));

  // The same rows as a Jet table: lib_id a long integer, the notes and the text memos, the rest
  // text of 100.
  JetTable lib{"lib", {}, {}, {}};
  for (const QString& c : kExchangeColumns) {
    if (c == "lib_id") lib.columns.push_back({c, JetType::LongInteger});
    else if (c == "lib_notes" || c == "libdoc_rtext") lib.columns.push_back({c, JetType::Memo});
    else lib.columns.push_back({c, JetType::Text, 100});
  }
  lib.rows = ExchangeRows();
  QDir(dir.path()).mkdir("old");
  const QString mdb = dir.filePath("old/exchange.mdb");
  WriteJetFile(mdb, {lib});

  for (const QString& path : {sqlite, mdb}) {
    SCOPED_TRACE(path.toStdString());
    // References and texts are deleted before the records they belong to, and the tables are
    // emptied before each form's pass.
    RunSql("delete from BibleRefs");
    RunSql("delete from LibraryDocs");
    RunSql("delete from Library");
    // The file's bytes and its folder's files before the import, compared afterwards to show the
    // file was only read.
    const QByteArray before = ReadFile(path);
    const QStringList beside = QDir(QFileInfo(path).path()).entryList(QDir::Files);

    const QStringList counts = ImportAll({ImportKind::LibraryExchange, path});
    // Three rows make 2 records and 2 references. The text shared by record 5's two rows is stored
    // once.
    EXPECT_EQ(counts, (QStringList{"Nr of records in file: 3", "Nr of records selected: 3",
                                   "Nr of library records added: 2", "Nr of bible references added: 2",
                                   "Nr of texts added: 1"}));
    const RowSet lib = OpenRecords("select * from Library order by lib_id");
    ASSERT_EQ(lib.Count(), 2);
    const qint64 hope = lib.Value("lib_id").toLongLong();
    QStringList got;
    for (const char* c : {"lib_type_id", "lib_author", "lib_title", "lib_subtitle", "lib_source", "lib_publisher",
                          "lib_edition", "lib_page", "lib_remark", "lib_subject", "lib_sermon_type_id",
                          "lib_year_type_id", "lib_spec1", "lib_spec2", "lib_spec3", "lib_spec4", "lib_keywords",
                          "lib_notes", "lib_files"})
      got << lib.Text(c);
    EXPECT_EQ(got, (QStringList{"2", "Jansen", "Hope", "In dark days", "Zwolle", "Kok", "2nd", "12", "Read aloud",
                                "Hope", "2", "2", "a", "b", "c", "d", "hope", "Notes\r\ntwo lines", "hope.rtf"}));
    const QString id = QString::number(hope);
    EXPECT_EQ(References(), (QStringList{id + " 2 3016 3021 3:16 - 3:21 Key text", id + " 3 8000 8999 8 "}));
    EXPECT_EQ(QueryValue("select count(*) from LibraryDocs")->toInt(), 1);
    EXPECT_EQ(ReadLibraryText(CurrentDatabase(), hope), QByteArray(kRtf));
    EXPECT_EQ(FindInLibraryTexts(CurrentDatabase(), "wonderful"), QSet<qint64>{hope});
    EXPECT_FALSE(LibraryTextIndexNeedsRepair(CurrentDatabase()));
    // Read, never written: the same bytes, and no journal left beside it.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), beside);
  }
}

TEST_F(LibraryImport, ExchangeFileMissingOrOfAnotherKind) {
  const auto errors = [](const QString& path) {
    // Only the errors of reading; nothing is imported.
    return ReadImportFile(CurrentDatabase(), {ImportKind::LibraryExchange, path}).errors;
  };
  EXPECT_EQ(errors(dir.filePath("exchange.sqlite")),
            QStringList{"You have to place the file [exchange.sqlite] in your Vilmara folder."});
  EXPECT_EQ(errors(dir.filePath("exchange.mdb")),
            QStringList{"You have to place the file [exchange.mdb] in your Vilmara folder."});

  // A database without lib, and one whose lib lacks the text.
  const QString other = dir.filePath("other.sqlite");
  // A SQLite file with no table lib.
  Database::Open(other, Database::Mode::Create)->RunSql("create table Contacts (con_id integer)");
  const QByteArray before = ReadFile(other);
  const QStringList refused = errors(other);
  ASSERT_EQ(refused.size(), 1);
  EXPECT_EQ(refused[0], "The file other.sqlite is not an exchange file: it has no table lib.");
  // A refused file stays byte for byte the same.
  EXPECT_EQ(ReadFile(other), before);

  const QString partial = dir.filePath("partial.sqlite");
  // The first 22 columns, so only libdoc_rtext is missing.
  Database::Open(partial, Database::Mode::Create)
      ->RunSql("create table lib (" + kExchangeColumns.mid(0, 22).join(", ") + ")");
  EXPECT_EQ(errors(partial), (QStringList{"Your import file does not contain all required fields.",
                                          "These are the missing fields:", "libdoc_rtext"}));

  // A foreign file's view is its maker's query, which may never end: only a table named lib is
  // read, and one of more rows than a library holds is refused before its rows are read.
  const QString endless = dir.filePath("endless.sqlite");
  Database::Open(endless, Database::Mode::Create)
      ->RunSql("create view lib as with recursive n(x) as (select 1 union all select x + 1 from n) select x from n");
  EXPECT_EQ(errors(endless), QStringList{"The file endless.sqlite is not an exchange file: it has no table lib."});
  const QString crowded = dir.filePath("crowded.sqlite");
  {
    // The block ends the handle before the import opens the file.
    const auto file = Database::Open(crowded, Database::Mode::Create);
    file->RunSql("create table lib (x)");
    // 100001 rows, one more than an import takes, so the file is refused by its count.
    file->RunSql("insert into lib with recursive n(x) as (select 1 union all select x + 1 from n where x < 100001) "
                 "select x from n");
  }
  EXPECT_EQ(errors(crowded), QStringList{"The exchange file crowded.sqlite holds 100001 records, more than the 100000 "
                                         "an import takes."});
}

}  // namespace
