/*
 * Tests the automatic-backup helpers: the rotation rule BackupsToRemove, the naming pair
 * AutomaticBackupName and AutomaticBackupMoment, and MakeAutomaticBackup against a real test
 * database. Rotation cases are lists of moments whose expected removals are compared as sorted
 * text, so the order BackupsToRemove returns them in does not matter. The last test fills a
 * Backups folder with ten named backups and one file of the user's, makes one more backup, and
 * checks that only the oldest named backup went.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/filecontrol/auto_backup.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

// Reads "yyyy-MM-dd hh:mm", so seconds are always zero; tests that need seconds add them with
// addSecs.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromUtf8(text), "yyyy-MM-dd hh:mm"); }

// Takes the list by value so it can sort its own copy before formatting.
QStringList Texts(QList<QDateTime> moments) {
  std::sort(moments.begin(), moments.end());
  QStringList texts;
  for (const QDateTime& m : moments) texts << m.toString("yyyy-MM-dd hh:mm");
  return texts;
}

}  // namespace

TEST(AutomaticBackups, TheRotationKeepsTheNewestTenAndOnePerMonthForAYear) {
  struct Case {
    const char* what;
    QList<QDateTime> moments;
    QStringList removed;
  };
  // Twelve closings today: the two oldest go.
  QList<QDateTime> today;
  // Twelve moments ten minutes apart, 08:00 to 09:50; with ten kept, 08:00 and 08:10 are the ones
  // expected to go.
  for (int i = 0; i < 12; ++i) today << At("2026-12-13 08:00").addSecs(600 * i);
  // One backup a day since August 2025: ten of the last days and the newest of each month since
  // January 2026 stay.
  QList<QDateTime> daily;
  for (QDate d(2025, 8, 1); d <= QDate(2026, 12, 13); d = d.addDays(1)) daily << QDateTime(d, QTime(18, 0));
  QList<QDateTime> dailyRemoved;
  for (const QDateTime& m : daily) {
    const QDate d = m.date();
    // Dates after 3 December are 4 to 13 December, exactly the ten newest daily backups.
    const bool recent = d > QDate(2026, 12, 3);
    // The last day of a month is the newest backup of that month here; 2026-01-31 stays,
    // 2025-12-31 goes because it falls before January 2026.
    const bool monthly = d >= QDate(2026, 1, 1) && d.addDays(1).month() != d.month();
    if (!recent && !monthly) dailyRemoved << m;
  }
  const Case cases[] = {
      {"nothing yet", {}, {}},
      {"ten", today.mid(0, 10), {}},
      {"twelve on one day", today, Texts(today.mid(0, 2))},
      {"a backup of every month, two years back",
       {At("2024-11-30 10:00"), At("2025-01-15 10:00"), At("2025-12-31 10:00"), At("2026-01-02 10:00"),
        At("2026-06-10 10:00")},
       {}},
      {"older than a year goes once ten newer exist",
       today.mid(0, 10) + QList<QDateTime>{At("2025-12-31 10:00"), At("2026-01-02 10:00"), At("2026-01-20 10:00")},
       {"2025-12-31 10:00", "2026-01-02 10:00"}},
      {"a backup every day", daily, Texts(dailyRemoved)},
  };
  // Every case is judged against the same day, 2026-12-13.
  for (const Case& c : cases)
    EXPECT_EQ(Texts(BackupsToRemove(c.moments, QDate(2026, 12, 13))), c.removed) << c.what;
}

TEST(AutomaticBackups, NamesAreReadBackAndOtherFilesAreNotTaken) {
  const QDateTime moment = At("2026-12-13 10:15").addSecs(7);
  // The seconds (07) are part of the name, so two backups within one minute get different names.
  EXPECT_EQ(AutomaticBackupName(moment), "vilmara-2026-12-13-101507.dat");
  EXPECT_EQ(AutomaticBackupMoment(AutomaticBackupName(moment)), moment);
  // Each is refused for a different reason: no timestamp, a version instead of one, a suffix after
  // ".dat", a prefix before "vilmara", and another timestamp layout.
  for (const char* other : {"vilmara.dat", "vilmara-2.0.1.bak", "vilmara-2026-12-13-101507.dat-wal",
                            "my-vilmara-2026-12-13-101507.dat", "vilmara-before-restore-20261213-101507.dat"})
    EXPECT_FALSE(AutomaticBackupMoment(other).isValid()) << other;
}

TEST(AutomaticBackups, AnAutomaticBackupRotatesOnlyItsOwnFiles) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Backups";
  QDir().mkpath(folder);
  const QDateTime now = At("2026-12-13 17:00");
  // Ten backups one to ten minutes before now; the one at minus 600 seconds is the oldest.
  for (int i = 1; i <= 10; ++i) {
    QFile old(folder + "/" + AutomaticBackupName(now.addSecs(-60 * i)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  }
  QFile mine(folder + "/my own copy.dat");
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.close();

  // The new backup takes its name from `now`, 17:00:00, giving "170000".
  const QString made = MakeAutomaticBackup(t.db(), folder, now);
  EXPECT_EQ(made, folder + "/vilmara-2026-12-13-170000.dat");
  auto copy = Database::Open(made, Database::Mode::ReadOnly);
  EXPECT_EQ(copy->QueryValue("select count(*) from Settings")->toInt(),
            t->QueryValue("select count(*) from Settings")->toInt());
  const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
  // Ten old, one new and the user's file make twelve; one removal leaves eleven.
  EXPECT_EQ(left.size(), 11);
  EXPECT_TRUE(left.contains("my own copy.dat"));
  EXPECT_FALSE(left.contains(AutomaticBackupName(now.addSecs(-600))));  // the oldest of the day
}
