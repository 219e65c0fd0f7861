/*
 * Checks the sample parish generator: that one seed always yields the same rows, that every
 * reference resolves, that the data holds the cases worth showing, and that series, settings,
 * pictures and money obey their rules. Most tests read one demo database built once by the fixture
 * with its pictures. Tests that write make their own copy in a temporary folder, so the shared
 * database stays as built. Further tests cover refusing an existing file, rolling back a failed
 * fill, the command-line options and the demo folder. The demo test ends by pointing user settings
 * at a file that outlives it, for any test that runs after.
 */
#include "core/sample/sample_parish.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <memory>

#include "cli/command_line.h"
#include "core/db/database.h"
#include "core/base/dates.h"
#include "cli/sample_tool.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/records/starter_set.h"
#include "core/base/version.h"
#include "test_database.h"
#include "fault_injection.h"

namespace vilmara {
namespace {

// Fixed base date for every generated parish; settings slot 20 and the demo's pinned clock are
// checked against it.
const QDate kBase(2025, 3, 15);

// Sets only the base date and seed; every other option keeps its default, including no pictures
// folder.
SampleOptions DemoOptions(std::uint64_t seed = 20240229) {
  SampleOptions options;
  options.baseDate = kBase;
  options.seed = seed;
  return options;
}

// A digest of every row of every table, per table.
std::map<QString, QByteArray> TableDigests(Database& db) {
  // Builds one SHA-256 digest per schema table, so two databases can be compared table by table
  // and a mismatch names its table.
  std::map<QString, QByteArray> digests;
  for (const TableSpec& table : SchemaTables()) {
    // Ordering by rowid makes the digest depend on insertion order as well as content, so equal
    // rows written in another order still differ.
    const RowSet rows =
        db.OpenRecords(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table.name)));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int r = 0; r < rows.Count(); ++r) {
      for (int c = 0; c < rows.ColumnCount(); ++c) {
        const QVariant& v = rows.At(r, c);
        // The type id goes into the hash so that an integer 1 and the text "1" give different
        // digests.
        hash.addData(QByteArray::number(v.typeId()));
        hash.addData(v.toString().toUtf8());
        // The separator keeps neighbouring values apart: leaving out the type ids, "ab","c" feeds
        // ab␟c␟ while "a","bc" feeds a␟bc␟.
        hash.addData(QByteArrayView("\x1f"));
      }
    }
    digests[QLatin1String(table.name)] = hash.result();
  }
  return digests;
}

// Dereferences the query result without a check, so callers pass only queries that yield a value,
// such as count(*).
qint64 Count(Database& db, const QString& sql, const SqlParams& params = {}) {
  return db.QueryValue(sql, params)->toLongLong();
}

// One demo parish, made once with its pictures and shared by the tests that only read it.
class SampleParishTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The database is released from its owning pointer and
  // stays open until TearDownTestSuite, so tests using db() must only read.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    SampleOptions options = DemoOptions();
    options.picturesFolder = dir_->filePath(QStringLiteral("Pictures"));
    CreateSampleDatabase(Path(), options);
    db_ = Database::Open(Path()).release();
  }
  // The database is deleted before the folder, so the file is closed before the temporary folder
  // is removed.
  static void TearDownTestSuite() {
    delete db_;
    delete dir_;
  }
  // Creation and opening share this path; it is valid only while dir_ exists, between suite setup
  // and teardown.
  static QString Path() { return dir_->filePath(QStringLiteral("demo.dat")); }
  static Database& db() { return *db_; }

  static QTemporaryDir* dir_;
  static Database* db_;
};
QTemporaryDir* SampleParishTest::dir_ = nullptr;
Database* SampleParishTest::db_ = nullptr;

// The shared database was made with pictures and these copies without, so equal digests show the
// rows do not depend on pictures. Only Contacts and Agenda are required to change with the seed.
TEST_F(SampleParishTest, SameSeedGivesTheSameRowsAndAnotherSeedOthers) {
  QTemporaryDir dir;
  const QString again = dir.filePath(QStringLiteral("again.dat"));
  const QString other = dir.filePath(QStringLiteral("other.dat"));
  CreateSampleDatabase(again, DemoOptions());  // without pictures: the rows must not depend on them
  CreateSampleDatabase(other, DemoOptions(7));

  const auto expected = TableDigests(db());
  // Opened read-only so that digesting cannot change the copy it measures.
  auto againDb = Database::Open(again, Database::Mode::ReadOnly);
  EXPECT_EQ(TableDigests(*againDb), expected);
  auto otherDb = Database::Open(other, Database::Mode::ReadOnly);
  const auto different = TableDigests(*otherDb);
  EXPECT_NE(different.at(QStringLiteral("Contacts")), expected.at(QStringLiteral("Contacts")));
  EXPECT_NE(different.at(QStringLiteral("Agenda")), expected.at(QStringLiteral("Agenda")));
}

// Only the schema's own tables are counted; the list query counts rows with type_id above 1.
TEST_F(SampleParishTest, EveryTableAndEveryListHasRows) {
  for (const TableSpec& table : SchemaTables()) {
    const QString name = QLatin1String(table.name);
    EXPECT_GT(Count(db(), QStringLiteral("select count(*) from %1").arg(name)), 0) << name.toStdString();
  }
  // Beyond the empty choice, every list offers something to choose.
  for (const QString& list : ListTables())
    EXPECT_GT(Count(db(), QStringLiteral("select count(*) from %1 where type_id > 1").arg(list)), 0)
        << list.toStdString();
  // The demo size gives exactly 150 contacts; the tool and demo tests expect the same figure.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from Contacts")), 150);
}

TEST_F(SampleParishTest, EveryReferencePointsAtAnExistingRow) {
  EXPECT_EQ(db().OpenRecords(QStringLiteral("pragma foreign_key_check")).Count(), 0);

  // The references the schema does not enforce, each counted where it misses its row.
  const char* const orphans[] = {
      "select count(*) from Family where fam_con_id not in (select con_id from Contacts)",
      "select count(*) from Family where fam_rel_con_id <> 0 and fam_rel_con_id not in (select con_id from Contacts)",
      "select count(*) from Communication where comm_con_id not in (select con_id from Contacts)",
      "select count(*) from Agenda where ag_con_id <> 0 and ag_con_id not in (select con_id from Contacts)",
      "select count(*) from BibleRefs where bible_lib_id not in (select lib_id from Library)",
      "select count(*) from LibraryDocs where libdoc_lib_id not in (select lib_id from Library)",
      "select count(*) from LibraryRefs where libref_lib_id not in (select lib_id from Library) "
      "or libref_ref_id not in (select lib_id from Library) or libref_lib_id = libref_ref_id",
      "select count(*) from LibraryUses where libuse_lib_id not in (select lib_id from Library) "
      "or libuse_rost_id not in (select rost_id from Roster)",
      "select count(*) from Lending where (lend_lib_id is not null and lend_lib_id not in (select lib_id from "
      "Library)) "
      "or (lend_con_id is not null and lend_con_id not in (select con_id from Contacts))",
      "select count(*) from SpecialDays where type_id <> 99 and con_id not in (select con_id from Contacts)",
  };
  // Each query counts rows whose reference misses. A zero related contact in Family or a zero
  // contact in Agenda is allowed, and SpecialDays rows of type_id 99 are exempt.
  for (const char* sql : orphans) EXPECT_EQ(Count(db(), QString::fromLatin1(sql)), 0) << sql;

  // Record type letters: every one names an existing record of its table.
  const std::pair<const char*, const char*> targets[] = {
      {"A", "select ag_id from Agenda"},   {"C", "select con_id from Contacts"},
      {"F", "select fam_id from Family"},  {"G", "select lend_id from Lending"},
      {"L", "select lib_id from Library"}, {"M", "select comm_id from Communication"},
      {"N", "select note_id from Notes"},  {"R", "select rost_id from Roster"},
      {"T", "select tax_id from Tax"},
  };
  // Per-letter totals, later compared with whole-table counts to prove that no row uses a letter
  // outside the table.
  qint64 clipNotes = 0;
  qint64 transactions = 0;
  // For each letter, Postit, Pics and Tax rows of that type must point at an id returned by the
  // letter's select.
  for (const auto& [letter, ids] : targets) {
    const QString in = QString::fromLatin1(ids);
    clipNotes += Count(db(), QStringLiteral("select count(*) from Postit where post_type = ?"), {letter});
    EXPECT_EQ(
        Count(db(),
              QStringLiteral("select count(*) from Postit where post_type = ? and post_ref_id not in (%1)").arg(in),
              {letter}),
        0)
        << letter;
    EXPECT_EQ(
        Count(db(), QStringLiteral("select count(*) from Pics where pic_type = ? and pic_ref_id not in (%1)").arg(in),
              {letter}),
        0)
        << letter;
    transactions += Count(db(), QStringLiteral("select count(*) from Tax where tax_type = ?"), {letter});
    EXPECT_EQ(
        Count(db(), QStringLiteral("select count(*) from Tax where tax_type = ? and tax_ref_id not in (%1)").arg(in),
              {letter}),
        0)
        << letter;
  }
  // No letter outside the table above, and every clipboard kind is there.
  EXPECT_EQ(clipNotes, Count(db(), QStringLiteral("select count(*) from Postit")));
  // All letters come from the nine-entry table, so nine distinct values means each letter appears
  // at least once.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(distinct post_type) from Postit")), 9);
  // Tax rows with a null type are left out; every non-null type must be one of the nine letters.
  EXPECT_EQ(transactions, Count(db(), QStringLiteral("select count(*) from Tax where tax_type is not null")));
  // Pictures may only belong to contacts, library items or notes.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from Pics where pic_type not in ('C', 'L', 'N')")), 0);
}

TEST_F(SampleParishTest, HoldsTheCasesWorthLookingAt) {
  struct Case {
    const char* what;
    const char* sql;  // counts the rows that show the case
  };
  // An organisation is taken to be a contact with an empty first name and no birthday. A service
  // past midnight is one that ends before it starts, on a real service place.
  const Case cases[] = {
      {"a birthday on 29 February", "select count(*) from Contacts where strftime('%m-%d', con_birthday) = '02-29'"},
      {"a household with a partner", "select count(*) from Contacts where con_part_fullname <> ''"},
      {"a household without a partner",
       "select count(*) from Contacts where con_part_fullname = '' and con_firstname <> ''"},
      {"an organisation", "select count(*) from Contacts where con_firstname = '' and con_birthday is null"},
      {"a deceased partner", "select count(*) from Contacts where con_part_deathday is not null"},
      {"a deceased family member", "select count(*) from Family where fam_deathday is not null"},
      {"a child as a family row",
       "select count(*) from Family join FamilyTypes on type_id = fam_family_type_id "
       "where fam_rel_con_id = 0 and type_val in ('Son', 'Daughter')"},
      {"a child as a linked contact",
       "select count(*) from Family join FamilyTypes on type_id = fam_family_type_id "
       "where fam_rel_con_id > 0 and type_val in ('Son', 'Daughter')"},
      {"an appointment without a contact", "select count(*) from Agenda where ag_con_id = 0 and ag_free = 0"},
      {"a visit", "select count(*) from Agenda where ag_con_id > 0"},
      {"a day off", "select count(*) from Agenda where ag_free <> 0"},
      {"a service past midnight", "select count(*) from Roster where rost_end < rost_time and rost_place_type_id <> 1"},
      {"a planned day without a service", "select count(*) from Roster where rost_place_type_id = 1"},
      {"a whole-chapter Bible reference", "select count(*) from BibleRefs where bible_from % 1000 = 0"},
      {"a Bible reference over two chapters",
       "select count(*) from BibleRefs where bible_to / 1000 > bible_from / 1000"},
      {"an income", "select count(*) from Tax where tax_amount > 0"},
      {"an expense", "select count(*) from Tax where tax_amount < 0"},
      {"a lent-out item still outstanding",
       "select count(*) from Lending where lend_date_act is null and lend_lost = 0"},
      {"a mailing template",
       "select count(*) from Notes join NoteTypes on type_id = note_type_id where type_val = 'Mailing'"},
      {"a clipboard note off the clipboard", "select count(*) from Postit where post_clip = 0"},
  };
  // Each case needs at least one row, so the demo always shows it.
  for (const Case& c : cases) EXPECT_GT(Count(db(), QString::fromUtf8(c.sql)), 0) << c.what;

  // Twelve distinct months means birthdays fall in every month; null birthdays give a null month,
  // which count(distinct) ignores.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(distinct strftime('%m', con_birthday)) from Contacts")), 12);
  // Names are bound as parameters, so the apostrophe in O'Neill needs no escaping in the SQL.
  for (const char* name : {"O'Neill", "Bäcker", "van der Berg"})
    EXPECT_GT(
        Count(db(), QStringLiteral("select count(*) from Contacts where con_fullname = ?"), {QString::fromUtf8(name)}),
        0)
        << name;
  // Matching é in a first name shows non-ASCII text survives the round trip through UTF-8.
  EXPECT_GT(
      Count(db(), QStringLiteral("select count(*) from Contacts where con_firstname like ?"), {QStringLiteral("%é%")}),
      0);

  // Money: income classes hold positive amounts, expense classes negative ones, in ten-thousandths.
  EXPECT_EQ(
      Count(db(), QStringLiteral("select count(*) from Tax join TaxTypes on type_id = tax_type_id "
                                 "where (type_group = 0 and tax_amount <= 0) or (type_group = 1 and tax_amount >= 0)")),
      0);
  // Amounts are stored as integers in ten-thousandths, never as reals; 12.50 would be 125000.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from Tax where typeof(tax_amount) <> 'integer'")), 0);
  // A rate class: the amount is the count times the rate.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from Tax join TaxTypes on type_id = tax_type_id "
                                       "where type_rate <> 0 and tax_amount <> -tax_qty * type_rate")),
            0);

  // Verse codes agree with the reference as shown.
  const RowSet refs = db().OpenRecords(QStringLiteral("select bible_from, bible_to, bible_ref from BibleRefs"));
  // A verse code is chapter times 1000 plus verse, with verse 0 meaning the whole chapter. For
  // example, 3016 shown as "3:16 - 3:18" gives chapter 3 before the colon and verse 16 after it.
  for (int r = 0; r < refs.Count(); ++r) {
    const int from = refs.At(r, 0).toInt();
    const int to = refs.At(r, 1).toInt();
    // A code of at least 1000 means chapter 1 or later, and the end may not come before the start.
    ASSERT_GE(from, 1000);
    ASSERT_GE(to, from);
    const QString shown = refs.At(r, 2).toString();
    const QString start = shown.section(QStringLiteral(" - "), 0, 0);
    ASSERT_EQ(start.section(QLatin1Char(':'), 0, 0).toInt(), from / 1000) << shown.toStdString();
    // For a whole-chapter code only the chapter is compared, since the shown text need not carry a
    // verse.
    if (from % 1000 != 0) {
      ASSERT_EQ(start.section(QLatin1Char(':'), 1).toInt(), from % 1000) << shown.toStdString();
    }
  }

  // Rich texts are RTF documents.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from LibraryDocs where libdoc_rtext not like '{\\rtf1%'")), 0);
  // In the C++ literal the double backslash becomes one, so LIKE compares the start of the text
  // with {\rtf1.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from Notes where note_rtext not like '{\\rtf1%'")), 0);
}

// Every series head ("R", interval digit, last date) has exactly the repetitions that its
// interval and last date give, each marked "A" and the head's id; no repetition is an orphan.
TEST_F(SampleParishTest, VisitsHaveSubjectsOfTheirKind) {
  // Subjects that belong to another kind of visit than the one they are written under.
  const struct {
    // The kind is a CommTypes value, and the foreign part is a LIKE pattern for a subject that
    // belongs to another kind.
    const char* kind;
    const char* foreign;
  } cases[] = {
      {"Wedding", "%funeral%"}, {"Wedding", "%condolence%"}, {"Wedding", "%birthday%"},
      {"Funeral", "%wedding%"}, {"Funeral", "%birthday%"},   {"Birthday visit", "%funeral%"},
      {"Birthday visit", "%wedding%"}, {"Hospital visit", "%wedding%"}, {"Home visit", "%wedding%"},
  };
  // SQLite's LIKE ignores ASCII case, so "Funeral" in a subject matches %funeral% too.
  for (const auto& c : cases) {
    EXPECT_EQ(db().QueryValue("select count(*) from Agenda join CommTypes on type_id = ag_type_id "
                              "where type_val = ? and ag_subject like ?",
                              {c.kind, c.foreign})
                  ->toInt(),
              0)
        << c.kind << " / " << c.foreign;
  }
  // Without this check the test would pass on a database with no wedding subjects at all.
  EXPECT_GT(db().QueryValue("select count(*) from Agenda join CommTypes on type_id = ag_type_id "
                            "where type_val = 'Wedding' and ag_subject like '%wedding%'")
                ->toInt(),
            0);
}

// A head's marker reads R, an interval digit from 0 to 3, then the last date, such as
// R215-Mar-2025. Its repetitions carry "A" plus the head's id. Their number follows from the
// interval, counting from the head's date to the last date.
TEST_F(SampleParishTest, SeriesHaveTheRepetitionsTheirHeadsName) {
  // The digit is capture 1 and the last date, in dd-Mon-yyyy form, is capture 2; any other marker
  // starting with R fails the test.
  static const QRegularExpression head(QStringLiteral("^R([0-3])(\\d{2}-[A-Z][a-z]{2}-\\d{4})$"));
  const struct {
    const char* table;
    const char* id;
    const char* date;
    const char* repeat;
  } tables[] = {{"Agenda", "ag_id", "ag_date", "ag_repeat"}, {"Tax", "tax_id", "tax_date", "tax_repeat"}};
  for (const auto& t : tables) {
    SCOPED_TRACE(t.table);
    const RowSet heads = db().OpenRecords(
        QStringLiteral("select %1, %2, %3 from %4 where %3 like 'R%'")
            .arg(QLatin1String(t.id), QLatin1String(t.date), QLatin1String(t.repeat), QLatin1String(t.table)));
    ASSERT_GT(heads.Count(), 0);
    qint64 repetitions = 0;
    for (int r = 0; r < heads.Count(); ++r) {
      const QString marker = heads.At(r, 2).toString();
      const auto m = head.match(marker);
      ASSERT_TRUE(m.hasMatch()) << marker.toStdString();
      const QDate start = ParseDate(heads.At(r, 1).toString());
      const QDate last = ParseDate(m.captured(2));
      ASSERT_TRUE(last.isValid()) << marker.toStdString();
      qint64 expected = 0;
      // As an example, a monthly head (digit 2) dated in January whose last date is in March gives
      // (y*12+3)-(y*12+1) = 2 repetitions.
      switch (m.captured(1).toInt()) {
        case 0:
          expected = start.daysTo(last);
          break;
        case 1:
          // Weekly series are counted by SundayWeekBoundaries between the head's date and the last
          // date.
          expected = SundayWeekBoundaries(start, last);
          break;
        case 2:
          expected = (last.year() * 12 + last.month()) - (start.year() * 12 + start.month());
          break;
        default:
          // Only digit 3 reaches here, since the pattern admits 0 to 3; it counts calendar years
          // between the two dates.
          expected = last.year() - start.year();
          break;
      }
      const QString repetition = QStringLiteral("A") + heads.At(r, 0).toString();
      const RowSet rows =
          db().OpenRecords(QStringLiteral("select count(*), min(%1), max(%1), count(distinct %1) from %2 "
                                          "where %3 = ?")
                               .arg(QLatin1String(t.date), QLatin1String(t.table), QLatin1String(t.repeat)),
                           {repetition});
      EXPECT_EQ(rows.At(0, 0).toLongLong(), expected) << marker.toStdString();
      // With count and distinct count both equal to the expected number, no two repetitions share
      // a date.
      EXPECT_EQ(rows.At(0, 3).toLongLong(), expected) << marker.toStdString();
      // The earliest repetition lies strictly after the head, so the head itself is never among
      // its repetitions.
      EXPECT_GT(ParseDate(rows.At(0, 1).toString()), start) << marker.toStdString();
      EXPECT_EQ(ParseDate(rows.At(0, 2).toString()), last) << marker.toStdString();
      repetitions += expected;
    }
    // All rows marked "A" add up to the heads' totals, so none of them points at a head that does
    // not exist.
    EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from %1 where %2 like 'A%'")
                              .arg(QLatin1String(t.table), QLatin1String(t.repeat))),
              repetitions);
  }
  // A repetition of an appointment carries the head's kind, times, contact, subject and place.
  EXPECT_EQ(Count(db(), QStringLiteral("select count(*) from Agenda a join Agenda h on a.ag_repeat = 'A' || h.ag_id "
                                       "where a.ag_type_id <> h.ag_type_id or a.ag_start is not h.ag_start "
                                       "or a.ag_end is not h.ag_end or a.ag_con_id <> h.ag_con_id "
                                       "or a.ag_subject is not h.ag_subject or a.ag_place is not h.ag_place")),
            0);
}

// Slot 14 must hold the current version caption and slot 1 must not be blank. Slots 3 to 10, all
// but 5, must parse as positive whole numbers; text or "0" fails.
TEST_F(SampleParishTest, OpensAsACurrentDatabaseWithAUser) {
  SettingsArray settings;
  LoadSettings(db(), settings);
  EXPECT_EQ(settings.Slot(14), VersionCaption());
  EXPECT_FALSE(settings.Slot(1).trimmed().isEmpty());
  EXPECT_EQ(settings.Slot(20), IsoDate(kBase));
  EXPECT_EQ(settings.Slot(21), DefaultFreeFieldLabels());
  EXPECT_TRUE(settings.Slot(25).isEmpty());  // no password
  for (int slot = 3; slot <= 10; ++slot) {
    if (slot == 5) continue;
    bool number = false;
    EXPECT_GT(settings.Slot(slot).toInt(&number), 0) << slot;
    EXPECT_TRUE(number) << slot;
  }
}

// Opening the demo parish runs the upgrade, whose starter set must leave the parish's own lists as they are.
TEST_F(SampleParishTest, TheStarterSetAddsNothingToItsLists) {
  // This works on its own copy, because WriteStarterSet writes and the shared database must stay
  // as built.
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("copy.dat"));
  CreateSampleDatabase(copy, DemoOptions());
  auto copyDb = Database::Open(copy);
  const auto before = TableDigests(*copyDb);
  WriteStarterSet(*copyDb);
  const auto after = TableDigests(*copyDb);
  // Only the list tables are compared; other tables may change.
  for (const QString& list : ListTables())
    EXPECT_EQ(after.at(list), before.at(list)) << list.toStdString();
}

// Each Pics row needs a file named after its pic_id in the Pictures folder. QImage is null when
// the file is missing or cannot be read.
TEST_F(SampleParishTest, WritesAPictureFilePerPictureRow) {
  const RowSet pics = db().OpenRecords(QStringLiteral("select pic_id from Pics"));
  ASSERT_GT(pics.Count(), 0);
  for (int r = 0; r < pics.Count(); ++r) {
    const QString file = dir_->filePath(QStringLiteral("Pictures/") + pics.At(r, 0).toString());
    EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
  }
}

// The inner block closes the file before creation is tried. The call must throw DbError and leave
// the bytes as written.
TEST(SampleDatabase, RefusesAnExistingFileAndLeavesItAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("taken.dat"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("my own notes");
  }
  EXPECT_THROW(CreateSampleDatabase(path, DemoOptions()), DbError);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("my own notes"));
}

// Settings are written last, so refusing them checks that every earlier step is rolled back with
// them.
TEST(SampleDatabase, FillsOnlyAsAWholeWhenSomethingRefusesIt) {
  testing::TestDatabase test;
  // A row in the way of the settings makes the last step fail; nothing of the parish may stay.
  testing::FailInsertsWhen(test.db(), "Settings", "new.type_id = 1", "refused");
  EXPECT_THROW(FillSampleParish(test.db(), DemoOptions()), DbError);
  EXPECT_EQ(Count(test.db(), QStringLiteral("select count(*) from Contacts")), 0);
  EXPECT_EQ(Count(test.db(), QStringLiteral("select count(*) from Agenda")), 0);
  // A list table is checked too: AreaTypes must hold one row, not the sample's entries.
  EXPECT_EQ(Count(test.db(), QStringLiteral("select count(*) from AreaTypes")), 1);
}

// Status is the value RunCommandLineTool must return. In the instances below, 0 means written, 1
// means the file exists, 2 means bad options, and writes says whether the new file must exist
// afterwards.
struct ToolCase {
  const char* name;
  QStringList arguments;  // after the program name; "FILE" stands for the file, "OLD" for an existing one
  int status;
  const char* errorPart;  // a part of the error text, or "" for none
  bool writes;
};

class SampleTool : public ::testing::TestWithParam<ToolCase> {};

// Every case also builds the existing file, so each one proves that file is never touched.
TEST_P(SampleTool, AnswersAsTheOptionsAsk) {
  const ToolCase& c = GetParam();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("parish.dat"));
  const QString old = dir.filePath(QStringLiteral("old.dat"));
  {
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  QStringList args{QStringLiteral("vilmara")};
  for (const QString& a : c.arguments)
    args << QString(a).replace(QLatin1String("FILE"), file).replace(QLatin1String("OLD"), old);
  QString outText, errText;
  QTextStream out(&outText), err(&errText);
  EXPECT_EQ(RunCommandLineTool(args, out, err), c.status);
  out.flush();
  err.flush();
  // Contains("") is always true, so for an empty errorPart the next check demands no error text at
  // all.
  EXPECT_TRUE(errText.contains(QLatin1String(c.errorPart))) << errText.toStdString();
  if (QLatin1String(c.errorPart).isEmpty()) {
    EXPECT_TRUE(errText.isEmpty()) << errText.toStdString();
  }
  EXPECT_EQ(QFileInfo::exists(file), c.writes);
  if (c.writes) {
    auto db = Database::Open(file, Database::Mode::ReadOnly);
    EXPECT_EQ(Count(*db, QStringLiteral("select count(*) from Contacts")), 150);
    // On success the tool must print the path of the file it wrote.
    EXPECT_TRUE(outText.contains(file)) << outText.toStdString();
  }
  QFile f(old);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

// Test names come from the case name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, SampleTool,
    ::testing::Values(
        ToolCase{"Demo", {"--sample-database", "FILE"}, 0, "", true},
        ToolCase{"DemoNamed", {"--sample-database=FILE", "--size", "Demo"}, 0, "", true},
        ToolCase{"ExistingFile", {"--sample-database", "OLD", "--size", "large"}, 1, "already exists", false},
        ToolCase{"UnknownSize", {"--sample-database", "FILE", "--size", "huge"}, 2, "demo or large", false},
        ToolCase{"SizeAlone", {"--size", "large"}, 2, "--sample-database", false},
        ToolCase{"NoFile", {"--sample-database"}, 2, "name of the file", false},
        ToolCase{"DemoOpensTheWindow", {"--demo"}, -1, "", false},
        ToolCase{"DemoWithFolder", {"--demo", "--app-folder", "OLD"}, 2, "--app-folder", false}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// The pinned clock fixes the current time for the demo. The static folder lives until the program
// ends, so the settings file set at the end stays usable for later tests.
TEST(Demo, MakesItsOwnFolderOnceAndKeepsTheUsersSettingsApart) {
  testing::PinnedClock clock(QDateTime(kBase, QTime(9, 0)));
  static QTemporaryDir afterwards;  // the settings file the rest of the tests go on with
  // The first call creates the demo folder and its database; its result must match DemoAppFolder.
  const QString folder = PrepareDemo();
  EXPECT_EQ(folder, DemoAppFolder());
  EXPECT_TRUE(folder.endsWith(QLatin1String("/Vilmara Demo/")));
  {
    auto db = Database::Open(folder + QStringLiteral("vilmara.dat"));
    EXPECT_EQ(Count(*db, QStringLiteral("select count(*) from Contacts")), 150);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Pictures/1")));
    // Emptying Postit stands for the user's changes, which a second start must keep.
    db->RunSql(QStringLiteral("delete from Postit"));  // the user's own changes to the demo
  }
  // Storing a setting must write to user-settings.ini inside the demo folder, apart from the
  // user's own settings.
  UserSetting(UserSettingOp::Store, QStringLiteral("tips"), QStringLiteral("0;3"));
  QFile ini(folder + QStringLiteral("user-settings.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("tips"));

  // A second start opens the same demo as it was left.
  EXPECT_EQ(PrepareDemo(), folder);
  // Postit still empty shows the second PrepareDemo reused the existing database instead of making
  // a new one.
  auto db = Database::Open(folder + QStringLiteral("vilmara.dat"));
  EXPECT_EQ(Count(*db, QStringLiteral("select count(*) from Postit")), 0);
  SetUserSettingsFile(afterwards.filePath(QStringLiteral("user-settings.ini")));
}

}  // namespace
}  // namespace vilmara
