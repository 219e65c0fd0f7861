#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vilmara {

class Database;

// The automatic backups: when the program closes after data changed, the database is copied
// into the folder Backups of the app folder. The newest ten are kept, and for each of the last
// twelve months the newest of that month, so that a fault noticed late still finds a copy from
// before it.

inline constexpr int kKeptRecentBackups = 10;
inline constexpr int kKeptMonthlyBackups = 12;

// The per-user switch; on unless the user turned it off.
bool AutomaticBackupsOn();
void SetAutomaticBackupsOn(bool on);

// "vilmara-2026-12-13-101500.dat" for that moment.
QString AutomaticBackupName(const QDateTime& moment);
// The moment in the name of an automatic backup; invalid for every other file name.
QDateTime AutomaticBackupMoment(const QString& fileName);

// Of the automatic backups made at `moments`, the ones to remove on `today`.
QList<QDateTime> BackupsToRemove(const QList<QDateTime>& moments, const QDate& today);

// Makes an automatic backup into `folder` (made when missing) and removes the ones the
// rotation no longer keeps. Files that are not automatic backups are never touched. Answers
// the new backup's path; throws FileControlError when it could not be made.
QString MakeAutomaticBackup(Database& db, const QString& folder, const QDateTime& now);

}  // namespace vilmara
