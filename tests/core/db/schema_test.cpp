/*
 * Checks the schema CreateNewDatabase lays down and how the file comes into being. The table tests
 * compare every table's columns with lists written out by hand. They also check the fixed rows of
 * a new file, foreign keys from records to their list tables, counters that are not reused, text
 * limits, case-insensitive names and the type checks on number, flag and date columns. These run
 * while a TestDatabase is alive, through the free RunSql, QueryValue, OpenRecords and LastInsertId
 * helpers. The creation tests work on real files in a QTemporaryDir: WAL and foreign keys are on,
 * and no existing file is overwritten. They also check that the name is taken only when complete,
 * that two creations at once do not meet, and that group and others get no read or write access.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

#include "core/base/log.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {
QStringList Columns(Database& db, const QString& table) {
  QStringList names;
  const RowSet rows = db.OpenRecords("select name from pragma_table_info(?) order by cid", {table});
  for (int r = 0; r < rows.Count(); ++r) names << rows.At(r, 0).toString();
  return names;
}
}  // namespace

// Written out by hand from the data model, not from the schema code, so that a column lost
// or renamed there is caught here.
TEST(Schema, EveryTableHasItsColumns) {
  TestDatabase t;
  // The three columns every list table must have, in this order.
  const QStringList list = {"type_id", "type_val", "type_srt"};
  const QMap<QString, QStringList> expected = {
      {"Contacts",
       {"con_id", "con_type_id", "con_fullname", "con_initials", "con_firstname", "con_sex_type_id",
        "con_member_type_id", "con_birthday", "con_deathday", "con_baptday", "con_profday", "con_part_fullname",
        "con_part_initials", "con_part_firstname", "con_part_sex_type_id", "con_part_member_type_id",
        "con_part_birthday", "con_part_deathday", "con_part_baptday", "con_part_profday", "con_marital_type_id",
        "con_part_start", "con_part_end", "con_children", "con_adres1", "con_adres2", "con_postcode", "con_city",
        "con_area_type_id", "con_telhome", "con_telwork", "con_telgsm", "con_fax", "con_email", "con_member_ref",
        "con_member_notes", "con_reminder", "con_remind_all", "con_spec1", "con_spec2", "con_spec3", "con_keywords",
        "con_notes", "con_ext_notes"}},
      {"Family",
       {"fam_id", "fam_con_id", "fam_rel_con_id", "fam_family_type_id", "fam_fullname", "fam_initials",
        "fam_firstname", "fam_sex_type_id", "fam_member_type_id", "fam_birthday", "fam_deathday", "fam_baptday",
        "fam_profday", "fam_notes"}},
      {"Communication", {"comm_id", "comm_con_id", "comm_date", "comm_type_id", "comm_fam", "comm_text", "comm_action"}},
      {"SpecialDays", {"type_id", "con_id", "con_now", "con_date", "con_name"}},
      {"Agenda",
       {"ag_id", "ag_type_id", "ag_date", "ag_start", "ag_end", "ag_con_id", "ag_fam", "ag_persons",
        "ag_place_type_id", "ag_place", "ag_subject", "ag_spec1", "ag_spec2", "ag_notes", "ag_repeat", "ag_free"}},
      {"Actions", {"act_id", "act_ranking", "act_notes", "act_text", "act_status_id", "act_start", "act_date"}},
      {"Roster",
       {"rost_id", "rost_date", "rost_time", "rost_end", "rost_sermon_type_id", "rost_year_type_id",
        "rost_place_type_id", "rost_church_type_id", "rost_subject", "rost_spec1", "rost_spec2", "rost_notes",
        "rost_free"}},
      {"Library",
       {"lib_id", "lib_type_id", "lib_author", "lib_title", "lib_subtitle", "lib_source", "lib_publisher",
        "lib_edition", "lib_page", "lib_remark", "lib_subject", "lib_sermon_type_id", "lib_year_type_id",
        "lib_spec1", "lib_spec2", "lib_spec3", "lib_spec4", "lib_keywords", "lib_notes", "lib_files"}},
      {"BibleRefs", {"bible_id", "bible_lib_id", "bible_type_id", "bible_from", "bible_to", "bible_ref", "bible_notes"}},
      {"LibraryDocs", {"libdoc_id", "libdoc_lib_id", "libdoc_rtext", "libdoc_plain"}},
      {"LibraryRefs", {"libref_id", "libref_lib_id", "libref_ref_id"}},
      {"LibraryUses", {"libuse_id", "libuse_lib_id", "libuse_rost_id"}},
      {"Lending",
       {"lend_id", "lend_type", "lend_lib_id", "lend_con_id", "lend_date", "lend_lib_desc", "lend_con_desc",
        "lend_desc", "lend_notes", "lend_date_exp", "lend_date_act", "lend_lost"}},
      {"Tax",
       {"tax_id", "tax_type", "tax_ref_id", "tax_type_id", "tax_date", "tax_qty", "tax_amount", "tax_bank_type_id",
        "tax_desc", "tax_ref", "tax_place_type_id", "tax_spec1", "tax_spec2", "tax_notes", "tax_repeat"}},
      {"Notes", {"note_id", "note_type_id", "note_date", "note_subject", "note_keywords", "note_rtext"}},
      {"Postit", {"post_id", "post_type", "post_ref_id", "post_ref", "post_note", "post_clip"}},
      {"Pics", {"pic_id", "pic_type", "pic_ref_id", "pic_desc", "pic_file"}},
      {"Settings", {"type_id", "type_val"}},
      {"TaxTypes", {"type_id", "type_val", "type_srt", "type_group", "type_tax", "type_rate"}},
  };
  // QStringList equality checks order and count as well as names, so an added, dropped or
  // reordered column fails too.
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(Columns(t.db(), it.key()), it.value()) << it.key().toStdString();
  // Each of these list tables must have exactly the three columns in list.
  for (const char* l : {"ActionTypes", "AreaTypes", "BankTypes", "BibleTypes", "ChurchTypes", "CommTypes",
                        "ContactTypes", "DayTypes", "FamilyTypes", "LibraryTypes", "MaritalTypes", "MemberTypes",
                        "NoteTypes", "PlaceTypes", "SermonTypes", "SexTypes", "YearTypes"})
    EXPECT_EQ(Columns(t.db(), l), list) << l;
}

TEST(Schema, NewDatabaseHoldsTheFixedRows) {
  TestDatabase t;
  // Row 1 of every list is the empty choice: empty text and sort value -32000, so it sorts before
  // any entry with a higher sort value.
  for (const QString& list : ListTables()) {
    const RowSet first = OpenRecords(QString("select type_val, type_srt from %1 where type_id = 1").arg(list));
    ASSERT_EQ(first.Count(), 1) << list.toStdString();
    EXPECT_EQ(first.Text("type_val"), "") << list.toStdString();
    EXPECT_EQ(first.Value("type_srt").toInt(), -32000) << list.toStdString();
  }
  EXPECT_EQ(QueryList("select type_val from ActionTypes where type_id > 1 order by type_srt"),
            "Pending;Waiting;Postponed;Finished;Cancelled");
  // Each entry reads id:value:sort:group:tax. Row 1 has an empty value between the first two
  // colons. Row 2 is Income with sort 1, group 0 and tax 100; row 3 is Expenses with sort 10,
  // group 1 and tax 100.
  EXPECT_EQ(QueryList("select type_id || ':' || type_val || ':' || type_srt || ':' || type_group || ':' || type_tax "
                      "from TaxTypes order by type_id"),
            "1::-32000:0:0;2:Income:1:0:100;3:Expenses:10:1:100");
  EXPECT_EQ(QueryList("select type_val from BankTypes where type_id > 1 order by type_id"), "Petty cash;Bank;Credit card");
  EXPECT_EQ(QueryList("select type_id || type_val from SexTypes where type_id > 1 order by type_id"), "2Male;3Female");
  EXPECT_EQ(QueryList("select type_id || type_val from DayTypes where type_id > 1 order by type_id"),
            "2Birthday;3Day of death;4Anniversary");
  // QueryList joins rows with ";", so a single entry means Settings holds one row: id 14 with
  // value "0".
  EXPECT_EQ(QueryList("select type_id || '=' || type_val from Settings"), "14=0");
}

TEST(Schema, ReferencesDefaultToTheEmptyChoiceAndGuardTheirLists) {
  TestDatabase t;
  RunSql("insert into Contacts (con_fullname) values ('Bäcker')");
  const qint64 contact = LastInsertId();
  // A contact inserted with only a name gets 1, the empty choice, in each list reference; the
  // three 1s concatenated give "111".
  EXPECT_EQ(QueryValue("select con_type_id || con_sex_type_id || con_area_type_id from Contacts")->toString(), "111");

  RunSql("insert into ContactTypes (type_val) values ('Member')");
  const qint64 used = LastInsertId();
  RunSql("insert into ContactTypes (type_val) values ('Guest')");
  const qint64 unused = LastInsertId();
  RunSql("update Contacts set con_type_id = ? where con_id = ?", {used, contact});

  // FAIL inside the try catches a delete that goes through. The catch checks that the refusal is a
  // foreign-key one and not some other DbError.
  try {
    RunSql("delete from ContactTypes where type_id = ?", {used});
    FAIL() << "a list row in use must not be deleted";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.IsForeignKey());
  }
  EXPECT_NO_THROW(RunSql("delete from ContactTypes where type_id = ?", {unused}));
  EXPECT_THROW(RunSql("delete from SexTypes where type_id = 1"), DbError);  // every contact uses row 1
}

TEST(Schema, CountersAreNeverReused) {
  TestDatabase t;
  RunSql("insert into Notes (note_subject) values ('a')");
  RunSql("insert into Notes (note_subject) values ('b')");
  const qint64 last = LastInsertId();
  RunSql("delete from Notes where note_id = ?", {last});
  RunSql("insert into Notes (note_subject) values ('c')");
  // SQLite's plain rowid choice (largest id + 1) would hand out the deleted highest id again.
  // Getting last + 1 shows the counter remembers ids already used.
  EXPECT_EQ(LastInsertId(), last + 1);
}

TEST(Schema, TextLimitsAndNameComparisons) {
  TestDatabase t;
  // con_postcode holds at most 10 characters: 11 are refused and exactly 10 are stored.
  EXPECT_THROW(RunSql("insert into Contacts (con_postcode) values (?)", {QString(11, 'x')}), DbError);
  EXPECT_NO_THROW(RunSql("insert into Contacts (con_postcode, con_fullname) values (?, 'de Vries')", {QString(10, 'x')}));
  EXPECT_EQ(ColumnLimit("Contacts", "con_postcode"), 10);
  EXPECT_EQ(ColumnLimit("Contacts", "con_notes"), 0);
  // Names compare without regard to case, as users expect; "like" also folds accented letters.
  EXPECT_EQ(QueryValue("select count(*) from Contacts where con_fullname = 'DE VRIES'")->toInt(), 1);
  RunSql("insert into Contacts (con_fullname) values ('Élise')");
  // SQLite's built-in like folds case for ASCII letters only, so matching É against é needs more
  // than the default like.
  EXPECT_EQ(QueryValue("select count(*) from Contacts where con_fullname like 'élise'")->toInt(), 1);
}

// The type checks hold for every program that writes the file, not only for our screens.
TEST(Schema, NumberBitAndDateColumnsRefuseWhatTheyCannotHold) {
  TestDatabase t;
  // One insert with one bound value, and whether that value must end up stored.
  struct Case {
    const char* sql;
    QVariant value;
    bool stored;
  };
  // act_ranking takes 150 as a number or as text, but not "150abc" or 1.5. ag_free takes -1 but
  // not 1. ag_date takes null, a date, or a date with time, but not a day-first date or one with
  // trailing text. tax_amount refuses a comma decimal.
  const Case cases[] = {
      {"insert into Actions (act_ranking) values (?)", 150, true},
      {"insert into Actions (act_ranking) values (?)", "150", true},  // SQLite reads it as the number
      {"insert into Actions (act_ranking) values (?)", "150abc", false},
      {"insert into Actions (act_ranking) values (?)", 1.5, false},
      {"insert into Actions (act_status_id) values (?)", "Pending", false},
      {"insert into Agenda (ag_free) values (?)", -1, true},
      {"insert into Agenda (ag_free) values (?)", 1, false},
      {"insert into Agenda (ag_date) values (?)", "2026-12-13", true},
      {"insert into Agenda (ag_date) values (?)", QVariant(), true},
      {"insert into Agenda (ag_date) values (?)", "2026-12-13 09:30:00", true},
      {"insert into Agenda (ag_date) values (?)", "13-12-2026", false},
      {"insert into Agenda (ag_date) values (?)", "2026-12-13x", false},
      {"insert into Tax (tax_date, tax_amount) values ('2026-01-01', ?)", "12,50", false},
  };
  for (const Case& c : cases) {
    // Starts as stored and only a DbError flips it, so any other exception leaves the loop and
    // fails the test outright.
    bool stored = true;
    try {
      RunSql(c.sql, {c.value});
    } catch (const DbError&) {
      stored = false;
    }
    EXPECT_EQ(stored, c.stored) << c.sql << " " << c.value.toString().toStdString();
  }
}

TEST(Schema, NewDatabaseFromTheCommandLine) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/x.dat";
  CreateNewDatabase(path);
  auto db = Database::Open(path);
  // The like excludes SQLite's own tables such as sqlite_sequence, so only the schema's tables are
  // counted against SchemaTables.
  EXPECT_EQ(db->QueryValue("select count(*) from sqlite_master where type = 'table' and name not like 'sqlite%'")->toInt(),
            static_cast<int>(SchemaTables().size()));
  // SQLite keeps WAL mode in the file itself, so a fresh Open reads it back as "wal".
  EXPECT_EQ(db->QueryValue("pragma journal_mode")->toString(), "wal");
  EXPECT_EQ(db->QueryValue("pragma foreign_keys")->toInt(), 1);
  EXPECT_THROW(CreateNewDatabase(path), DbError);  // never over an existing file
}

// A creation killed half-way must not leave a file under the database's name: the name only
// ever holds a whole database, and what a killed attempt left is cleared by the next one.
TEST(Schema, NewDatabaseTakesItsNameOnlyWhenComplete) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  bool seenDuringFill = true;
  // The fill runs on the database while it is being built. Checking the path there shows the final
  // name is not yet taken during the fill.
  CreateNewDatabase(path, [&](Database& db) {
    seenDuringFill = QFileInfo::exists(path);
    db.RunSql("insert into Settings (type_id, type_val) values (99, 'filled')");
  });
  EXPECT_FALSE(seenDuringFill);
  // Without QDir::Hidden, hidden entries are not listed here; the two-creations test below adds
  // that flag.
  const QStringList left = QDir(dir.path()).entryList(QDir::Files);
  EXPECT_EQ(left, QStringList{"vilmara.dat"});  // no journal, no -wal, no creation file
  {
    auto db = Database::Open(path, Database::Mode::ReadOnly);
    EXPECT_EQ(db->QueryValue("select type_val from Settings where type_id = 99")->toString(), "filled");
  }

  // A refused fill leaves nothing at all.
  const QString other = dir.path() + "/other.dat";
  // Nowhere is not a table, so the fill's insert fails and the whole creation must end in DbError.
  EXPECT_THROW(CreateNewDatabase(other, [](Database& db) { db.RunSql("insert into Nowhere values (1)"); }), DbError);
  EXPECT_FALSE(QFileInfo::exists(other));
  // CreationFile names the file the database is built in before it takes its name; that file must
  // be gone as well.
  EXPECT_FALSE(QFileInfo::exists(CreationFile(other)));

  // The stub of a killed attempt (a creation file and its journal) goes at the next attempt.
  {
    // Fakes a killed attempt: a 4096-byte file of zeros under the creation name, and a "-journal"
    // file beside it holding four bytes of text.
    QFile stub(CreationFile(other));
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write(QByteArray(4096, '\0'));
    QFile journal(CreationFile(other) + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("half");
  }
  // No file exists yet under other.dat, so creation proceeds. It must clear both stub files,
  // leaving only the two complete databases, listed in name order.
  CreateNewDatabase(other);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"other.dat", "vilmara.dat"}));
}

// Two creations of one file at once (two first starts, two demos) never write into each
// other's file: one makes the file, the other hears that it exists, and no partial file stays.
TEST(Schema, TwoCreationsAtOnceDoNotMeet) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  // Each fill waits here until the other thread has reached its own fill, so both builds run at
  // once. A creation that blocked before filling until the first one finished would never arrive,
  // and the test would hang.
  std::latch bothBuilding(2);
  std::atomic<int> made{0};
  std::atomic<int> toldItExists{0};
  auto create = [&] {
    try {
      CreateNewDatabase(path, [&](Database& db) {
        bothBuilding.arrive_and_wait();
        db.RunSql("insert into Contacts (con_fullname) values ('Visser')");
      });
      ++made;
    } catch (const DbError& e) {
      // Only the "already exists" refusal is counted. Any other DbError is counted nowhere and
      // makes the totals below fall short.
      if (e.Message().contains("already exists")) ++toldItExists;
    }
  };
  std::thread first(create);
  std::thread second(create);
  first.join();
  second.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(toldItExists, 1);
  // QDir::Hidden is added so that a hidden leftover from the losing attempt would show as well.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vilmara.dat"});
  auto db = Database::Open(path, Database::Mode::ReadOnly);
  // An intact file holding exactly one contact shows that only the winner's fill went into it.
  EXPECT_EQ(db->QueryValue("pragma integrity_check")->toString(), "ok");
  EXPECT_EQ(db->QueryValue("select count(*) from Contacts")->toInt(), 1);
}

// The database holds everything of a parish: it, its journals and the log are the user's alone.
TEST(Schema, TheDatabaseItsJournalsAndTheLogAreTheUsersAlone) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  CreateNewDatabase(path);
  auto db = Database::Open(path);
  db->RunSql("insert into Contacts (con_fullname) values ('Visser')");
  WriteLog(dir.path() + "/vilmara.log", "First installation");
  // Read and write bits for group and others; all of them must be clear on each file.
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
  // The -wal file exists at this point because the connection is open in WAL mode and has just
  // written a row.
  for (const QString& file : {path, path + "-wal", dir.path() + "/vilmara.log"}) {
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(QFile::permissions(file) & others, QFile::Permissions()) << file.toStdString();
    EXPECT_TRUE(QFile::permissions(file).testFlag(QFile::ReadOwner)) << file.toStdString();
  }
}
