#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/contacts/contact_record.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/filecontrol/backup.h"
#include "core/mainwindow/startup.h"
#include "core/notes/pictures.h"
#include "core/planning/appointments.h"
#include "core/sample/sample_parish.h"
#include "kill_test.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

// Kills at random points of the program's multi-row writes. After each kill the file must
// pass --check, and the operation must be wholly there or wholly absent. The suite makes a
// few kills per kind; the bench target vilmara_kill_bench makes a hundred per kind.

namespace {

#ifndef VILMARA_KILL_ROUNDS_DEFAULT
#define VILMARA_KILL_ROUNDS_DEFAULT 8
#endif

int Rounds() { return KillRounds(VILMARA_KILL_ROUNDS_DEFAULT); }

bool Healthy(const QString& path) {
  const ToolRun run = RunTool({"--check", "--database", path});
  return run.status == 0 && run.out.startsWith("ok\n");
}

void Report(const char* kind, int rounds, int tried, int stubs) {
  std::printf("[kills] %-22s rounds %4d, killed before the end %4d, stubs or damaged files left %d\n", kind, rounds,
              tried, stubs);
  std::fflush(stdout);
}

// A creation killed anywhere leaves either no database at all or a whole one, and the next
// attempt succeeds. `startsAgain`: the creation is a start, which is simply made again and
// must open what the kill left (a start may leave a journal that only the next start rolls
// back), before the file is checked.
void KillCreation(const char* kind, const std::function<void(const QString& folder)>& create,
                  const std::function<QString(const QString& folder)>& databaseOf, bool startsAgain = false,
                  int roundsByDefault = 0) {
  Killer killer;
  {
    QTemporaryDir dir;
    killer.Measure([&] { create(dir.path()); });
  }
  int tried = 0;
  int stubs = 0;
  const int rounds = roundsByDefault > 0 ? KillRounds(roundsByDefault) : Rounds();
  for (int i = 0; i < rounds; ++i) {
    QTemporaryDir dir;
    const QString path = databaseOf(dir.path());
    if (killer.RunAndKill([&] { create(dir.path()); })) ++tried;
    if (startsAgain) {
      try {
        create(dir.path());
      } catch (const std::exception& e) {
        ++stubs;
        ADD_FAILURE() << kind << ": the start after a kill failed: " << e.what();
        continue;
      }
    }
    if (QFileInfo::exists(path) && !Healthy(path)) {
      ++stubs;
      ADD_FAILURE() << kind << ": a killed creation left a file that is not a whole database";
      continue;
    }
    if (!QFileInfo::exists(path)) {
      EXPECT_NO_THROW(create(dir.path())) << kind << ": the next attempt after a kill";
      EXPECT_TRUE(Healthy(path)) << kind;
    }
  }
  Report(kind, rounds, tried, stubs);
}

}  // namespace

TEST(Kills, NewDatabase) {
  KillCreation(
      "new database", [](const QString& folder) { CreateNewDatabase(folder + "/new.dat"); },
      [](const QString& folder) { return folder + "/new.dat"; });
}

TEST(Kills, SampleDatabase) {
  KillCreation(
      "sample database",
      [](const QString& folder) {
        SampleOptions options;
        options.baseDate = QDate(2026, 5, 1);
        CreateSampleDatabase(folder + "/sample.dat", options);
      },
      [](const QString& folder) { return folder + "/sample.dat"; });
}

// The large sample takes seconds to write: only the bench kills it, a few dozen times.
TEST(Kills, LargeSampleDatabase) {
#ifndef VILMARA_KILL_BENCH
  GTEST_SKIP() << "the bench kills the large sample (vilmara_kill_bench)";
#endif
  KillCreation(
      "large sample database",
      [](const QString& folder) {
        SampleOptions options;
        options.size = SampleSize::Large;
        options.baseDate = QDate(2026, 5, 1);
        CreateSampleDatabase(folder + "/sample.dat", options);
      },
      [](const QString& folder) { return folder + "/sample.dat"; }, false, 30);
}

TEST(Kills, FirstStart) {
  ScriptedDialogs dialogs;
  KillCreation(
      "first start",
      [](const QString& folder) {
        if (!ConnectDatabase(ResolvePaths(folder))) throw std::runtime_error("the first start failed");
      },
      [](const QString& folder) { return ResolvePaths(folder).databasePath; }, true);
  // A start after a killed first start never says the file is not a Vilmara database.
  for (const auto& shown : dialogs.Messages()) EXPECT_FALSE(shown.text.contains("not a Vilmara database"));
}

// A weekly series of five years: the head and its repetitions land together or not at all.
TEST(Kills, SeriesSave) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  CreateNewDatabase(path, [](Database& db) { db.RunSql("insert into CommTypes (type_val, type_srt) values ('Study', 1)"); });
  auto saveSeries = [&] {
    auto db = Database::Open(path);
    Transaction transaction(*db);
    db->RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_subject, ag_repeat) "
               "values (2, '2021-01-06', '19:30', 'Bible study', 'R129-Dec-2025')");
    UpdateSeries(*db, db->LastInsertId(), QString());
    transaction.Commit();
  };
  Killer killer;
  killer.Measure(saveSeries);
  int whole = -1;
  {
    auto db = Database::Open(path);
    whole = db->QueryValue("select count(*) from Agenda")->toInt();
    ASSERT_GT(whole, 200);
    db->RunSql("delete from Agenda");
  }
  int tried = 0;
  int broken = 0;
  const int rounds = Rounds();
  for (int i = 0; i < rounds; ++i) {
    if (killer.RunAndKill(saveSeries)) ++tried;
    const bool healthy = Healthy(path);
    auto db = Database::Open(path);
    const int rows = db->QueryValue("select count(*) from Agenda")->toInt();
    if (!healthy || (rows != 0 && rows != whole)) {
      ++broken;
      ADD_FAILURE() << "after a kill: " << rows << " of " << whole << " rows, healthy " << healthy;
    }
    db->RunSql("delete from Agenda");
  }
  Report("series save", rounds, tried, broken);
}

// A household with its family, communication rows and pictures: deleted wholly or not at all,
// and no picture row loses its file.
TEST(Kills, DeleteWithDependants) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  const QString pictures = dir.path() + "/Pictures/";
  CreateNewDatabase(path);
  auto makeHousehold = [&] {
    auto db = Database::Open(path);
    Transaction transaction(*db);
    db->RunSql("insert into Contacts (con_fullname) values ('Visser')");
    const qint64 id = db->LastInsertId();
    PreparedStatement family(*db, "insert into Family (fam_con_id, fam_rel_con_id, fam_fullname) values (?, 0, ?)");
    PreparedStatement comm(*db, "insert into Communication (comm_con_id, comm_text) values (?, ?)");
    for (int i = 0; i < 400; ++i) {
      family.Run({id, QStringLiteral("Child %1").arg(i)});
      comm.Run({id, QStringLiteral("06-%1").arg(i)});
    }
    transaction.Commit();
    for (int i = 0; i < 5; ++i) AddPicture(*db, "C", id, "photo", "photo.png", QByteArray(20000, 'p'), pictures);
    return id;
  };
  const auto rowsOf = [&](Database& db) {
    return db.QueryValue("select (select count(*) from Contacts) + (select count(*) from Family) + "
                         "(select count(*) from Communication) + (select count(*) from Pics)")
        ->toInt();
  };
  Killer killer;
  qint64 id = makeHousehold();
  int whole = 0;
  {
    auto db = Database::Open(path);
    whole = rowsOf(*db);
  }
  killer.Measure([&] { DeleteContact(*Database::Open(path), id, pictures); });
  int tried = 0;
  int broken = 0;
  const int rounds = Rounds();
  for (int i = 0; i < rounds; ++i) {
    id = makeHousehold();
    if (killer.RunAndKill([&] { DeleteContact(*Database::Open(path), id, pictures); })) ++tried;
    const bool healthy = Healthy(path);
    auto db = Database::Open(path);
    const int rows = rowsOf(*db);
    // Every picture row keeps its file; files of deleted rows may stay behind, never the reverse.
    const RowSet pics = db->OpenRecords("select pic_id from Pics");
    int missingFiles = 0;
    for (int r = 0; r < pics.Count(); ++r)
      if (!QFileInfo::exists(PictureFile(pictures, pics.At(r, 0).toLongLong()))) ++missingFiles;
    if (!healthy || (rows != 0 && rows != whole) || missingFiles > 0) {
      ++broken;
      ADD_FAILURE() << "after a kill: " << rows << " of " << whole << " rows, " << missingFiles
                    << " picture rows without a file, healthy " << healthy;
    }
    DeleteContact(*db, id, pictures);
    QDir(pictures).removeRecursively();
  }
  Report("delete with dependants", rounds, tried, broken);
}

// A picture save killed anywhere: once start-up has settled the folder, every file has its
// row and every row its file.
TEST(Kills, PictureSave) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  const QString pictures = dir.path() + "/Pictures/";
  CreateNewDatabase(path);
  const QByteArray image(4 << 20, 'i');
  auto save = [&] { AddPicture(*Database::Open(path), "C", 1, "photo", "photo.png", image, pictures); };
  Killer killer;
  killer.Measure(save);
  int tried = 0;
  int orphans = 0;
  const int rounds = Rounds();
  for (int i = 0; i < rounds; ++i) {
    if (killer.RunAndKill(save)) ++tried;
    auto db = Database::Open(path);
    RecoverPictureFiles(*db, pictures);
    const QStringList files = QDir(pictures).entryList(QDir::Files);
    QStringList rows = db->QueryList("select pic_id from Pics order by pic_id").split(';', Qt::SkipEmptyParts);
    QStringList sorted = files;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    if (sorted != rows) {
      ++orphans;
      ADD_FAILURE() << "files " << sorted.join(',').toStdString() << " rows " << rows.join(',').toStdString();
    }
    for (const QString& file : files) EXPECT_EQ(ReadFile(pictures + file).size(), image.size()) << file.toStdString();
  }
  Report("picture save", rounds, tried, orphans);
}

namespace {

// The partial files (and old-style hidden copies) left in `folder`.
QStringList LeftOvers(const QString& folder) {
  QStringList left;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (name.contains(".partial") || name.startsWith('.')) left << name;
  return left;
}

QString ContactNames(const QString& path) {
  auto db = Database::Open(path, Database::Mode::ReadOnly);
  return db->QueryList("select con_fullname from Contacts order by con_id");
}

}  // namespace

// A backup over an earlier backup, killed anywhere: the backup is the earlier one or the new
// one, whole; what the kill left beside it goes at the next backup.
TEST(Kills, BackupOverAnEarlierBackup) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  const QString backup = dir.path() + "/stick/backup.dat";
  QDir().mkpath(dir.path() + "/stick");
  SampleOptions options;
  options.baseDate = QDate(2026, 5, 1);
  CreateSampleDatabase(path, options);
  BackupDatabase(*Database::Open(path), backup);
  const QString earlier = ContactNames(backup);
  const QByteArray earlierBytes = ReadFile(backup);
  {
    auto db = Database::Open(path);
    db->RunSql("update Contacts set con_fullname = con_fullname || ' (new)'");
  }
  const QString later = ContactNames(path);
  auto makeBackup = [&] { BackupDatabase(*Database::Open(path), backup); };
  Killer killer;
  killer.Measure(makeBackup);
  int tried = 0;
  int broken = 0;
  int leftOvers = 0;
  const int rounds = Rounds();
  for (int i = 0; i < rounds; ++i) {
    WriteFile(backup, earlierBytes);
    if (killer.RunAndKill(makeBackup)) ++tried;
    const QString names = Healthy(backup) ? ContactNames(backup) : QString();
    if (names != earlier && names != later) {
      ++broken;
      ADD_FAILURE() << "after a kill the backup is neither the earlier nor the new one";
    }
    makeBackup();
    const QStringList left = LeftOvers(dir.path() + "/stick");
    if (!left.isEmpty()) {
      ++leftOvers;
      ADD_FAILURE() << "left beside the backup: " << left.join(", ").toStdString();
    }
  }
  Report("backup", rounds, tried, broken + leftOvers);
}

// A restore killed anywhere: the database is the one before or the backup, whole, and the
// next start removes what the kill left.
TEST(Kills, Restore) {
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  const AppPaths paths = ResolvePaths(dir.path());
  const QString path = paths.databasePath;
  const QString backup = dir.path() + "/stick/backup.dat";
  QDir().mkpath(dir.path() + "/stick");
  SampleOptions options;
  options.baseDate = QDate(2026, 5, 1);
  CreateSampleDatabase(path, options);
  BackupDatabase(*Database::Open(path), backup);
  const QString backedUp = ContactNames(backup);
  auto change = [&] {
    auto db = Database::Open(path);
    db->RunSql("update Contacts set con_fullname = con_fullname || ' (new)'");
  };
  change();
  const QString current = ContactNames(path);
  auto restore = [&] {
    RestoreDatabase(path, backup, dir.path() + "/Backups", paths.picturesFolder);
  };
  Killer killer;
  killer.Measure(restore);
  int tried = 0;
  int broken = 0;
  int leftOvers = 0;
  const int rounds = Rounds();
  for (int i = 0; i < rounds; ++i) {
    if (ContactNames(path) != current) change();
    if (killer.RunAndKill(restore)) ++tried;
    const bool healthy = Healthy(path);
    const QString names = healthy ? ContactNames(path) : QString();
    if (names != current && names != backedUp) {
      ++broken;
      ADD_FAILURE() << "after a kill the database is neither the one before nor the backup";
      continue;
    }
    // The next start clears the partial files beside the database and among the backups.
    auto db = ConnectDatabase(paths);
    if (!db) {
      ++broken;
      ADD_FAILURE() << "the start after a killed restore failed";
      continue;
    }
    db->Close();
    QStringList left = LeftOvers(dir.path()) + LeftOvers(dir.path() + "/Backups");
    if (!left.isEmpty()) {
      ++leftOvers;
      ADD_FAILURE() << "left after the next start: " << left.join(", ").toStdString();
    }
  }
  Report("restore", rounds, tried, broken + leftOvers);
}
