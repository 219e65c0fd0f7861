#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/version.h"
#include "core/db/database.h"
#include "core/exchange/mdb_file.h"
#include "core/exchange/old_database.h"
#include "core/sample/sample_parish.h"
#include "kill_test.h"
#include "legacy_fixtures.h"
#include "old_vilmara_files.h"

using namespace vilmara;
using namespace vilmara::testing;

// The conversion of the earlier Windows versions' databases.

namespace {

QString Write(const QTemporaryDir& dir, const QString& name, const std::vector<JetTable>& tables) {
  const QString path = dir.filePath(name);
  WriteJetFile(path, tables);
  return path;
}

QString Value(Database& db, const QString& sql) { return db.QueryValue(sql).value_or(QVariant()).toString(); }

// Every table of the old file, old against new: equal, except the tables left behind.
void ExpectEveryRowCarriedOver(const QString& oldFile, Database& db, const ConversionReport& report) {
  const MdbFile file = MdbFile::Open(oldFile);
  int checked = 0;
  for (const LegacyTable& table : file.Tables()) {
    if (table.name == "Prefs") continue;
    SCOPED_TRACE(table.name.toStdString());
    bool listed = false;
    for (const ConvertedTable& entry : report.tables) {
      if (entry.name.compare(table.name, Qt::CaseInsensitive) != 0) continue;
      listed = true;
      EXPECT_EQ(entry.oldRows, table.rowCount);
      EXPECT_EQ(entry.newRows, table.rowCount);
    }
    EXPECT_TRUE(listed);
    // The new file holds them still, with what the upgrade added on top.
    const qint64 now = db.QueryValue(QStringLiteral("select count(*) from \"%1\"").arg(table.name))->toLongLong();
    EXPECT_GE(now, table.rowCount);
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(file.Tables().size()) - (file.FindTable("Prefs") ? 1 : 0));
  EXPECT_TRUE(report.CountsMatch());
}

}  // namespace

TEST(OldDatabase, TheOldFormatConvertsWithEveryRowKeptAndTheTimesRepaired) {
  QTemporaryDir dir;
  const QString old = Write(dir, "old.dat", OldFormatTables());
  const QByteArray oldBytes = [&] {
    QFile f(old);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  const QString target = dir.filePath("vilmara.dat");
  std::vector<int> seen;
  ConversionOptions options;
  options.progress = [&](int percent, const QString&) {
    seen.push_back(percent);
    // As a progress bar does: the event loop runs between rows, and may see the reader end.
    QCoreApplication::processEvents();
  };
  const ConversionReport report = ConvertOldDatabase(old, target, options);
  auto db = Database::Open(target, Database::Mode::ReadOnly, "Settings");
  ExpectEveryRowCarriedOver(old, *db, report);
  EXPECT_EQ(report.oldVersion, "1.5.2");
  EXPECT_EQ(Value(*db, "select type_val from Settings where type_id = 14"), VersionCaption());
  EXPECT_EQ(Value(*db, "select type_val from Settings where type_id = 1"), "Ds. A. Jansen");

  // Times: the known forms become hh:mm; 19:0 stays and is listed.
  EXPECT_EQ(db->QueryList("select ag_start from Agenda where ag_id <= 5 order by ag_id"), "09:30;19:00;19:30;09:30;19:0");
  EXPECT_TRUE(report.upgradeNotes.join('\n').contains("Agenda 5, ag_start: the time '19:0'"))
      << report.upgradeNotes.join('\n').toStdString();
  // Services without an end: an hour later, and 23:59 late at night.
  EXPECT_EQ(db->QueryList("select rost_time || '-' || rost_end from Roster order by rost_id"),
            "23:30-23:59;10:00-11:00;19:00-20:00");
  // The repeat marker moved from ag_ref; ag_comm_id is left behind.
  EXPECT_EQ(db->QueryList("select ag_id || ag_repeat from Agenda where ag_repeat <> '' order by ag_id"),
            "6R12004-06-15;7A6");
  EXPECT_TRUE(report.droppedColumns.contains("Agenda.ag_comm_id"));
  EXPECT_FALSE(report.droppedColumns.contains("Agenda.ag_ref"));
  // Postit: the old key was the record's id.
  EXPECT_EQ(db->QueryList("select post_type || post_ref_id || ':' || post_note from Postit order by post_id"),
            "C10:Call about the baptism;A6:Bring the minutes");
  // Ids kept.
  EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "10;11;12");
  EXPECT_EQ(db->QueryList("select lib_id from Library order by lib_id"), "40;41");
  EXPECT_EQ(Value(*db, "select con_notes from Contacts where con_id = 10"), "Café");
  EXPECT_EQ(Value(*db, "select con_reminder from Contacts where con_id = 10"), "-1");
  // The date of the year 50 keeps its row, empty, and is listed.
  EXPECT_EQ(Value(*db, "select coalesce(con_birthday, 'null') from Contacts where con_id = 12"), "null");
  EXPECT_TRUE(report.changedValues.join('\n').contains("Contacts 12, con_birthday: the date with day number"))
      << report.changedValues.join('\n').toStdString();
  // Lists that came later have their fixed rows; the empty list has its empty choice.
  EXPECT_EQ(db->QueryList("select type_val from ActionTypes where type_id > 1 order by type_id"),
            "Pending;Waiting;Postponed;Finished;Cancelled");
  EXPECT_EQ(Value(*db, "select act_status_id from Actions where act_id = 3"), "1");
  EXPECT_EQ(Value(*db, "select count(*) from Tax"), "0");
  EXPECT_EQ(Value(*db, "select count(*) from AreaTypes where type_id = 1"), "1");
  // Prefs stays behind, and the report says so.
  EXPECT_FALSE(db->QueryValue("select 1 from sqlite_master where name = 'Prefs'").has_value());
  EXPECT_TRUE(report.Lines().join('\n').contains("Prefs: 2 rows in the old file, left behind"));
  // Every view reads the converted rows.
  EXPECT_EQ(Value(*db, "select count(*) from view_agenda"), "7");
  EXPECT_EQ(Value(*db, "pragma quick_check"), "ok");
  db->Close();

  // The progress rose to 100, and the old file was not touched.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  QFile f(old);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), oldBytes);
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(target)));
}

TEST(OldDatabase, TheLateFormatConvertsWithIdsMoneyAndPicturesKept) {
  QTemporaryDir dir;
  const QString old = Write(dir, "late.mdb", LateFormatTables());
  const QString pictures = dir.filePath("Pictures");
  QDir().mkpath(pictures);
  for (const char* name : {"5", "9", "57", "notes.txt"}) {
    QFile file(pictures + "/" + name);
    file.open(QIODevice::WriteOnly);
  }
  const QString target = dir.filePath("new.dat");
  ConversionOptions options;
  options.picturesFolder = pictures;
  const ConversionReport report = ConvertOldDatabase(old, target, options);
  {
    auto db = Database::Open(target, Database::Mode::ReadOnly, "Settings");
    ExpectEveryRowCarriedOver(old, *db, report);
    EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "3;7;120");
    EXPECT_EQ(db->QueryList("select ag_id || ag_repeat from Agenda order by ag_id"), "5R12012-03-20;9A5");
    EXPECT_EQ(db->QueryList("select tax_id || ':' || tax_amount from Tax order by tax_id"), "2:123456;8:-1");
    EXPECT_EQ(Value(*db, "select type_rate from TaxTypes where type_id = 3"), "25000");
    EXPECT_EQ(db->QueryList("select pic_id from Pics order by pic_id"), "5;9");
    EXPECT_EQ(db->QueryList("select post_id || post_type || post_ref_id from Postit"), "4C7");
    EXPECT_EQ(Value(*db, "select con_ext_notes from Contacts where con_id = 7"), "From the member list");
    EXPECT_EQ(db->QueryList("select Item from Orders order by OrderID"), "Hymn books;Candles");
    EXPECT_TRUE(report.changedValues.isEmpty()) << report.changedValues.join('\n').toStdString();
    EXPECT_EQ(Value(*db, "select type_val from Settings where type_id = 14"), VersionCaption());
  }
  // A new picture never takes the name of a file that is there.
  auto db = Database::Open(target);
  db->RunSql("insert into Pics (pic_type, pic_ref_id) values ('C', 3)");
  EXPECT_EQ(db->LastInsertId(), 58);
  db->Close();
}

TEST(OldDatabase, ADamagedFileIsRefusedAndLeavesNoNewFile) {
  QTemporaryDir dir;
  const QString old = Write(dir, "old.dat", OldFormatTables());
  QFile file(old);
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.resize(file.size() / 2);
  const QString target = dir.filePath("new.dat");
  EXPECT_THROW(ConvertOldDatabase(old, target), ConversionError);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(target)));
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(target) + "-journal"));

  // Not a database at all, and an Access file that is no Vilmara database.
  const QString text = dir.filePath("notes.dat");
  QFile notes(text);
  notes.open(QIODevice::WriteOnly);
  notes.write("Hello");
  notes.close();
  EXPECT_THROW(ConvertOldDatabase(text, target), ConversionError);
  try {
    ConvertOldDatabase(LegacyParishFile(dir), target);
    ADD_FAILURE();
  } catch (const ConversionError& e) {
    EXPECT_TRUE(e.Message().contains("not one of Vilmara")) << e.Message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(target));
}

// The engine's database password (kept, scrambled, in the file's header) guards nothing of
// the pages: such a file is read as any other.
TEST(OldDatabase, AFileWithADatabasePasswordIsReadAsAnyOther) {
  QTemporaryDir dir;
  const QString old = Write(dir, "old.dat", LateFormatTables());
  QFile file(old);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.seek(0x42);
  file.write(QByteArray("\x5b\x13\x7a\x2f\x61\x0c\x44\x39\x18\x72", 10));  // a password, scrambled
  file.close();
  const ConversionReport report = ConvertOldDatabase(old, dir.filePath("new.dat"));
  EXPECT_TRUE(report.CountsMatch());
}

TEST(OldDatabase, AnEncryptedFileIsRefusedWithAClearMessage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.dat");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0'));
  file.close();
  EXPECT_TRUE(IsOldDatabaseFile(path));
  try {
    ConvertOldDatabase(path, dir.filePath("new.dat"));
    ADD_FAILURE();
  } catch (const ConversionError& e) {
    EXPECT_TRUE(e.Message().contains("is encrypted")) << e.Message().toStdString();
  }
}

TEST(OldDatabase, OldFilesAreToldApartFromOurs) {
  QTemporaryDir dir;
  EXPECT_TRUE(IsOldDatabaseFile(Write(dir, "old.dat", OldFormatTables())));
  EXPECT_FALSE(IsOldDatabaseFile(dir.filePath("missing.dat")));
  const QString ours = dir.filePath("ours.dat");
  auto db = Database::Open(ours, Database::Mode::Create);
  db->RunSql("create table t (a)");
  db->Close();
  EXPECT_FALSE(IsOldDatabaseFile(ours));
}

// In place: the old file keeps its contents under a new name, the new one takes its name.
TEST(OldDatabase, InPlaceTheOldFileIsKeptBesideTheNewOne) {
  QTemporaryDir dir;
  const QString path = Write(dir, "vilmara.dat", LateFormatTables());
  const ConversionReport report = ConvertOldDatabase(path, path);
  EXPECT_EQ(QFileInfo(report.keptOldFile).fileName(), "vilmara-old.mdb");
  EXPECT_TRUE(IsOldDatabaseFile(report.keptOldFile));
  EXPECT_FALSE(IsOldDatabaseFile(path));
  auto db = Database::Open(path, Database::Mode::ReadOnly, "Settings");
  EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "3;7;120");
}

// Killed between the two renames: no vilmara.dat, the old file renamed, a finished temporary
// file. The next start finishes the conversion instead of making a new, empty database.
TEST(OldDatabase, AConversionKilledBetweenItsRenamesIsFinishedAtTheNextStart) {
  QTemporaryDir dir;
  const QString path = Write(dir, "vilmara.dat", LateFormatTables());
  const pid_t child = fork();
  if (child == 0) {
    ConversionOptions options;
    options.betweenRenames = [] { raise(SIGKILL); };
    try {
      ConvertOldDatabase(path, path, options);
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_FALSE(QFileInfo::exists(path));
  ASSERT_TRUE(QFileInfo::exists(dir.filePath("vilmara-old.mdb")));
  ASSERT_TRUE(QFileInfo::exists(ConvertingFile(path)));

  EXPECT_TRUE(FinishInterruptedConversion(path));
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(path)));
  auto db = Database::Open(path, Database::Mode::ReadOnly, "Settings");
  EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "3;7;120");
  db->Close();
  EXPECT_FALSE(FinishInterruptedConversion(path));  // nothing left to finish
}

// Killed anywhere: the old file is whole under one of its two names, and the next start ends
// with the converted database holding every row, whether it finishes the conversion or makes
// it again.
TEST(OldDatabase, AConversionKilledAnywhereEndsWhole) {
  QTemporaryDir source;
  const QString original = Write(source, "vilmara.dat", LateFormatTables());
  QFile file(original);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray oldBytes = file.readAll();
  file.close();
  const auto convert = [](const QString& path) { ConvertOldDatabase(path, path); };
  Killer killer;
  {
    QTemporaryDir dir;
    QFile::copy(original, dir.filePath("vilmara.dat"));
    killer.Measure([&] { convert(dir.filePath("vilmara.dat")); });
  }
  const int rounds = KillRounds(6);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    QTemporaryDir dir;
    const QString path = dir.filePath("vilmara.dat");
    QFile::copy(original, path);
    killer.RunAndKill([&] { convert(path); });
    // The old file, under its own name or the kept one, is as it was.
    const QString old = IsOldDatabaseFile(path) ? path : dir.filePath("vilmara-old.mdb");
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "no old file left";
    EXPECT_EQ(kept.readAll(), oldBytes);
    // The next start.
    FinishInterruptedConversion(path);
    ASSERT_TRUE(QFileInfo::exists(path)) << "taken for a first installation";
    if (IsOldDatabaseFile(path)) convert(path);
    auto db = Database::Open(path, Database::Mode::ReadOnly, "Settings");
    EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "3;7;120");
    EXPECT_EQ(db->QueryValue("pragma quick_check")->toString(), "ok");
    db->Close();
  }
}

// A temporary file that was not finished never takes the database's name.
TEST(OldDatabase, AnUnfinishedTemporaryFileIsNotTakenForTheDatabase) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.dat");
  {
    auto db = Database::Open(ConvertingFile(path), Database::Mode::Create);
    db->RunSql("create table Settings (type_id, type_val)");
    db->Close();
  }
  EXPECT_FALSE(FinishInterruptedConversion(path));
  EXPECT_FALSE(QFileInfo::exists(path));
  // Beside a database that is still there (the old file, before the renames), it is removed.
  WriteJetFile(path, OldFormatTables());
  EXPECT_FALSE(FinishInterruptedConversion(path));
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(path)));
  EXPECT_TRUE(IsOldDatabaseFile(path));
}

// The report counts rows per table, and a difference fails the conversion.
TEST(OldDatabase, TheReportListsTheRowsAndADifferenceIsAFailure) {
  ConversionReport report;
  report.oldFile = "old.dat";
  report.newFile = "new.dat";
  report.tables.push_back({"Contacts", 3, 3, 0, false});
  report.tables.push_back({"Tax", -1, 0, 3, false});
  EXPECT_TRUE(report.CountsMatch());
  const QString text = report.Lines().join('\n');
  EXPECT_TRUE(text.contains("Contacts: 3 rows in the old file, 3 in the new one")) << text.toStdString();
  EXPECT_TRUE(text.contains("Tax: not in the old file (and 3 added by the upgrade)")) << text.toStdString();
  report.tables.push_back({"Agenda", 7, 6, 0, false});
  EXPECT_FALSE(report.CountsMatch());
  EXPECT_TRUE(report.Lines().join('\n').contains("Agenda: 7 rows in the old file, 6 in the new one - DIFFERENT"));
  EXPECT_TRUE(report.Lines().join('\n').contains("The rows differ: the conversion failed."));

  // A row the new file refuses to store fails the conversion, and nothing is left behind.
  QTemporaryDir dir;
  std::vector<JetTable> tables = LateFormatTables();
  for (JetTable& table : tables)
    if (table.name == "Contacts") table.rows.push_back({7, 2, "Twice", "Seven", QVariant(), false, QVariant()});
  const QString old = Write(dir, "twice.mdb", tables);
  try {
    ConvertOldDatabase(old, dir.filePath("new.dat"));
    ADD_FAILURE();
  } catch (const ConversionError& e) {
    EXPECT_FALSE(e.Report().CountsMatch());
    EXPECT_TRUE(e.Report().Lines().join('\n').contains("Contacts: 4 rows in the old file, 3 in the new one"))
        << e.Report().Lines().join('\n').toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.dat")));
}

// Not a test: writes an old-format parish for a look by hand, to the file named by
// VILMARA_OLD_PARISH (VILMARA_OLD_PARISH_SIZE=large for the large one); run it with
// --gtest_also_run_disabled_tests --gtest_filter=*WriteAnOldParish*
TEST(OldDatabase, DISABLED_WriteAnOldParish) {
  const QString out = qEnvironmentVariable("VILMARA_OLD_PARISH");
  ASSERT_FALSE(out.isEmpty());
  QTemporaryDir dir;
  SampleOptions options;
  options.size = qEnvironmentVariable("VILMARA_OLD_PARISH_SIZE") == "large" ? SampleSize::Large : SampleSize::Demo;
  options.baseDate = QDate::currentDate();
  CreateSampleDatabase(dir.filePath("sample.dat"), options);
  const qint64 rows = WriteJetCopyOf(dir.filePath("sample.dat"), out, true);
  std::printf("%lld rows written to %s\n", static_cast<long long>(rows), qPrintable(out));
}
