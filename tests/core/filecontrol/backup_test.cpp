#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/base/version.h"
#include "core/db/database.h"
#include "core/db/file_moves.h"
#include "core/db/schema.h"
#include "core/filecontrol/backup.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of the tables that hold the user's work, in one text to compare.
QString Rows(Database& db) {
  QString all;
  for (const char* table : {"Contacts", "Agenda", "Library", "Notes", "Tax", "Actions", "Settings"}) {
    const RowSet rows = db.OpenRecords(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(table)));
    all += QLatin1String(table) + QStringLiteral(":%1\n").arg(rows.Count());
    for (int r = 0; r < rows.Count(); ++r) {
      for (int c = 0; c < rows.ColumnCount(); ++c) all += rows.ValueAt(r, c).toString() + QLatin1Char('|');
      all += QLatin1Char('\n');
    }
  }
  return all;
}

// A database with the demo parish, current and open.
class FileControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("vilmara.dat");
    SampleOptions options;
    options.baseDate = QDate(2026, 12, 13);
    CreateSampleDatabase(path_, options);
    db_ = Database::Open(path_);
  }
  QString File(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<Database> db_;
};

}  // namespace

TEST_F(FileControlTest, BackupAndRestoreGiveBackEveryRow) {
  const QString before = Rows(*db_);
  const QString backup = File("backups/monday.dat");
  QDir().mkpath(File("backups"));
  std::vector<int> steps;
  BackupDatabase(*db_, backup, {[&steps](int p) { steps.push_back(p); }, {}});
  EXPECT_EQ(steps.back(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  // Nothing is left beside it but the backup itself: no journal, no half-made copy.
  EXPECT_EQ(QDir(File("backups")).entryList(QDir::Files | QDir::Hidden), QStringList{"monday.dat"});

  // A change after the backup, then the restore with the program's connection closed.
  db_->RunSql("update Contacts set con_fullname='Changed' where con_id=(select min(con_id) from Contacts)");
  db_->RunSql("delete from Agenda");
  db_->Close();
  const RestoreResult result = RestoreDatabase(path_, backup, File("safety"), File("Pictures"));

  auto restored = Database::Open(path_);
  EXPECT_EQ(Rows(*restored), before);
  // The database as it was just before is kept aside, with the change.
  ASSERT_TRUE(QFileInfo::exists(result.safetyCopy));
  auto safety = Database::Open(result.safetyCopy, Database::Mode::ReadOnly);
  EXPECT_EQ(safety->QueryValue("select count(*) from Agenda")->toInt(), 0);
  EXPECT_EQ(safety->QueryValue("select count(*) from Contacts where con_fullname='Changed'")->toInt(), 1);
}

TEST_F(FileControlTest, ABackupOntoTheDatabaseItselfIsRefused) {
  const QByteArray before = Bytes(path_);
  for (const QString& target : {path_, path_ + "-wal", dir_.path() + "/./vilmara.dat"}) {
    EXPECT_THROW(BackupDatabase(*db_, target), FileControlError) << target.toStdString();
  }
  // Nor onto a device, which the copy would replace: it stays the device it was.
  EXPECT_THROW(BackupDatabase(*db_, "/dev/null"), FileControlError);
  EXPECT_FALSE(QFileInfo("/dev/null").isFile());
  db_->Close();
  EXPECT_EQ(Bytes(path_), before);
}

TEST_F(FileControlTest, AnInterruptedBackupLeavesTheOldBackupWhole) {
  const QString backup = File("backup.dat");
  BackupDatabase(*db_, backup);
  const QByteArray old = Bytes(backup);
  db_->RunSql("delete from Agenda");

  // The copy is written and checked; the program dies before it takes the name.
  struct Interrupted {};
  QString copy;
  BackupOptions options;
  options.beforeRename = [&copy](const QString& c) {
    copy = c;
    throw Interrupted{};
  };
  EXPECT_THROW(BackupDatabase(*db_, backup, options), Interrupted);
  EXPECT_EQ(Bytes(backup), old);
  EXPECT_FALSE(copy.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(copy));
  // The copy had a name a user recognises beside the backup, not a hidden one.
  EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("backup.dat.")) << copy.toStdString();
  EXPECT_TRUE(copy.endsWith(".partial")) << copy.toStdString();
}

// What killed backups left beside a backup goes at the next backup there: the partial copies
// and the hidden copies of earlier versions. The copy of a backup still being written (its
// partial file is held) stays.
TEST_F(FileControlTest, LeftOversOfKilledBackupsGoAtTheNextBackup) {
  QDir().mkpath(File("stick"));
  const QString backup = File("stick/backup.dat");
  auto leave = [](const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
  };
  leave(File("stick/backup.dat.Ab12Cd.partial"));
  leave(File("stick/backup.dat.Ab12Cd.partial-journal"));
  leave(File("stick/other.dat.Zz99Yy.partial"));
  leave(File("stick/.backup.dat.q1W2e3"));
  leave(File("stick/notes.partial"));        // not a name of ours: stays
  leave(File("stick/.backup.dat.keep.me"));  // neither
  PartialFile live(File("stick/third.dat"));
  ASSERT_TRUE(live.Create());

  BackupDatabase(*db_, backup);
  QStringList left = QDir(File("stick")).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  QStringList expected{".backup.dat.keep.me", "backup.dat", "notes.partial", QFileInfo(live.Path()).fileName()};
  expected.sort();
  EXPECT_EQ(left, expected);
  // A backup holds everything: it is the user's alone.
  EXPECT_EQ(QFile::permissions(backup) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(FileControlTest, ARestoreRefusesWhatIsNoGoodBackupAndLeavesTheDatabaseAsItWas) {
  db_->Close();
  const QByteArray before = Bytes(path_);

  // A text file, a database of another program, a damaged backup and one of a newer Vilmara.
  QFile text(File("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Dear parish,\nthis is not a database.\n");
  text.close();
  {
    auto other = Database::Open(File("other.db"), Database::Mode::Create);
    other->RunSql("create table Orders (id integer primary key, what text)");
  }
  const QString damaged = File("damaged.dat");
  ASSERT_TRUE(QFile::copy(path_, damaged));
  {
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Scrambles pages in the middle of the file, leaving the header as it is.
    for (qint64 at = 8 * 4096; at < size - 4096; at += 16 * 4096) {
      f.seek(at);
      f.write(QByteArray(4096, '\x5a'));
    }
  }
  const QString newer = File("newer.dat");
  ASSERT_TRUE(QFile::copy(path_, newer));
  {
    auto db = Database::Open(newer);
    db->RunSql("update Settings set type_val='99.0.0' where type_id=14");
  }

  // An index that misses rows of its table: the quick check passes it by, the full check of
  // start-up does not.
  const QString badIndex = File("bad-index.dat");
  ASSERT_TRUE(QFile::copy(path_, badIndex));
  {
    auto db = Database::Open(badIndex);
    db->RunSql("create index test_half_index on Contacts (con_fullname) where con_id % 2 = 0");
    db->RunSql("pragma writable_schema = 1");
    db->RunSql("update sqlite_master set sql = 'CREATE INDEX test_half_index on Contacts (con_fullname)' "
               "where name = 'test_half_index'");
    db->RunSql("pragma writable_schema = 0");
    db->RunSql("pragma wal_checkpoint(truncate)");
  }
  {
    auto db = Database::Open(badIndex, Database::Mode::ReadOnly);
    ASSERT_EQ(db->QueryValue("pragma quick_check")->toString(), "ok");
  }

  struct Case {
    QString file;
    QString said;
  };
  for (const Case& c : {Case{File("notes.txt"), "not a Vilmara database"}, Case{File("other.db"), "not a Vilmara database"},
                        Case{damaged, "damaged"}, Case{badIndex, "damaged"}, Case{newer, "newer"},
                        Case{File("missing.dat"), "cannot be read"},
                        Case{path_, "database itself"}}) {
    try {
      RestoreDatabase(path_, c.file, File("safety"), File("Pictures"));
      ADD_FAILURE() << "restored " << c.file.toStdString();
    } catch (const FileControlError& e) {
      EXPECT_TRUE(e.Reason().contains(c.said)) << e.Reason().toStdString();
    }
    EXPECT_EQ(Bytes(path_), before) << c.file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("safety"))) << "no safety copy is needed when nothing is replaced";
  }
  EXPECT_TRUE(RestoreProblems(File("newer.dat"), "99.0.0").isEmpty());
}

// A current database the engine cannot read is kept aside byte for byte, its write-ahead log
// (the last changes) with it; when the log cannot be copied nothing is replaced.
TEST_F(FileControlTest, ARestoreKeepsAnUnreadableDatabaseAndItsLogAside) {
  const QString backup = File("backup.dat");
  BackupDatabase(*db_, backup);
  db_->Close();
  QByteArray garbled = Bytes(path_);
  garbled.replace(0, 16, "not a database!!");
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write(path_, garbled);

  // A log that cannot be read (here a folder in its place): the restore stops, nothing changed.
  QDir().mkpath(path_ + "-wal");
  EXPECT_THROW(RestoreDatabase(path_, backup, File("safety"), File("Pictures")), FileControlError);
  EXPECT_EQ(Bytes(path_), garbled);
  EXPECT_TRUE(QFileInfo(path_ + "-wal").isDir());
  EXPECT_TRUE(QDir(File("safety")).entryList(QDir::Files).isEmpty());
  QDir().rmdir(path_ + "-wal");

  const QByteArray log = QByteArray(5000, 'w');
  write(path_ + "-wal", log);
  const RestoreResult result = RestoreDatabase(path_, backup, File("safety"), File("Pictures"));
  EXPECT_EQ(Bytes(result.safetyCopy), garbled);
  EXPECT_EQ(Bytes(result.safetyCopy + "-wal"), log);
  EXPECT_FALSE(QFileInfo::exists(path_ + "-wal"));
  auto restored = Database::Open(path_, Database::Mode::ReadOnly);
  EXPECT_EQ(restored->QueryValue("pragma integrity_check")->toString(), "ok");
}

TEST_F(FileControlTest, ARestoreRaisesThePictureCounterAbovePicturesMadeAfterTheBackup) {
  const QString backup = File("backup.dat");
  BackupDatabase(*db_, backup);
  const qint64 highest = db_->QueryValue("select coalesce(max(pic_id),0) from Pics")->toLongLong();
  db_->Close();
  // Pictures made after the backup are still in the folder.
  QDir().mkpath(File("Pictures"));
  for (qint64 id : {highest + 1, highest + 7}) {
    QFile picture(File("Pictures") + QStringLiteral("/%1").arg(id));  // pictures are named by their id
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("jpeg");
  }
  RestoreDatabase(path_, backup, File("safety"), File("Pictures"));
  auto db = Database::Open(path_);
  db->RunSql("insert into Pics (pic_ref_id, pic_type, pic_desc) values (1, 'C', 'new')");
  EXPECT_GT(db->LastInsertId(), highest + 7);
}

TEST_F(FileControlTest, CompressionKeepsEveryRowAndGivesBackFreePages) {
  db_->RunSql("create table Filler (x text)");
  for (int i = 0; i < 200; ++i) db_->RunSql("insert into Filler values (?)", {QString(4000, QLatin1Char('x'))});
  db_->RunSql("drop table Filler");
  db_->QueryValue("pragma wal_checkpoint(truncate)");
  const QString before = Rows(*db_);
  int last = -1;
  bool ordered = true;
  const CompressResult sizes = CompressDatabase(*db_, [&](int p) {
    ordered = ordered && p >= last;
    last = p;
  });
  EXPECT_TRUE(ordered);
  EXPECT_EQ(last, 100);
  EXPECT_LT(sizes.sizeAfter, sizes.sizeBefore - 500 * 1024);
  EXPECT_EQ(sizes.sizeAfter, DatabaseSize(path_));
  EXPECT_EQ(Rows(*db_), before);
  EXPECT_EQ(db_->QueryValue("pragma integrity_check")->toString(), "ok");
}

TEST(FileControlSizes, MegabytesHaveOneDecimal) {
  EXPECT_EQ(SizeInMegabytes(0), "0.0");
  EXPECT_EQ(SizeInMegabytes(1024 * 1024 * 5 / 2), "2.5");
  EXPECT_EQ(SizeInMegabytes(123456789), "117.7");
}
