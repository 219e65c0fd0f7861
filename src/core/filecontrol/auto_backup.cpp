/*
 * Names each automatic backup after the moment it is made, reads that moment back from file names,
 * and chooses which backups to delete. MakeAutomaticBackup writes the new copy first and only then
 * lists the folder, so the new file counts in the rotation before anything is removed.
 */
#include "core/filecontrol/auto_backup.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "core/db/file_moves.h"
#include "core/filecontrol/backup.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {
const QString kSwitchKey = QStringLiteral("backup.automatic");
// This format is both written and parsed, so changing it leaves earlier backups unrecognised and
// never rotated.
const QString kNameFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
}  // namespace

bool AutomaticBackupsOn() {
  // Any stored value other than "0", including no value, counts as on.
  return UserSetting(UserSettingOp::Read, kSwitchKey).trimmed() != QLatin1String("0");
}

void SetAutomaticBackupsOn(bool on) {
  UserSetting(UserSettingOp::Store, kSwitchKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString AutomaticBackupName(const QDateTime& moment) {
  return QStringLiteral("vilmara-") + moment.toString(kNameFormat) + QStringLiteral(".dat");
}

QDateTime AutomaticBackupMoment(const QString& fileName) {
  static const QRegularExpression pattern(QStringLiteral("^vilmara-(\\d{4}-\\d{2}-\\d{2}-\\d{6})\\.dat$"));
  const QRegularExpressionMatch match = pattern.match(fileName);
  if (!match.hasMatch()) return {};
  return QDateTime::fromString(match.captured(1), kNameFormat);
}

QList<QDateTime> BackupsToRemove(const QList<QDateTime>& moments, const QDate& today) {
  QList<QDateTime> newestFirst = moments;
  std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
  // The months that keep one: this month and the eleven before it.
  const QDate firstMonth = QDate(today.year(), today.month(), 1).addMonths(-(kKeptMonthlyBackups - 1));
  std::set<int> monthsKept;
  QList<QDateTime> removed;
  for (int i = 0; i < newestFirst.size(); ++i) {
    const QDate day = newestFirst[i].date();
    // Year times twelve plus month gives each calendar month its own key, e.g. March 2026 is
    // 24315.
    const int month = day.year() * 12 + day.month();
    bool keep = i < kKeptRecentBackups;
    // Sorted newest first, so the first backup met in a month is that month's newest; later ones
    // in that month stay only as one of the ten newest.
    if (day >= firstMonth && !monthsKept.count(month)) keep = true;
    if (day >= firstMonth) monthsKept.insert(month);
    if (!keep) removed << newestFirst[i];
  }
  return removed;
}

QString MakeAutomaticBackup(Database& db, const QString& folder, const QDateTime& now) {
  if (!QDir().mkpath(folder))
    throw FileControlError(QStringLiteral("The folder [%1] cannot be made.").arg(QDir::toNativeSeparators(folder)));
  const QDir dir(folder);
  const QString target = dir.filePath(AutomaticBackupName(now));
  // BackupDatabase throws on failure, so nothing is removed unless a new copy exists.
  BackupDatabase(db, target);

  QList<QDateTime> moments;
  for (const QString& name : dir.entryList(QDir::Files)) {
    const QDateTime moment = AutomaticBackupMoment(name);
    if (moment.isValid()) moments << moment;
  }
  // The new backup is among the ten newest, so it is never removed here.
  for (const QDateTime& moment : BackupsToRemove(moments, now.date()))
    RemoveWithJournals(dir.filePath(AutomaticBackupName(moment)));
  return target;
}

}  // namespace vilmara
