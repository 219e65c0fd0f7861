#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace vilmara {

class Database;

// Backup, restore and compression of the database file. A user keeps years of work in this
// one file, so every step that writes a file writes it apart first, checks it, and only then
// lets it take its name: an interrupted or failed step leaves the file that was there whole.

// A backup, restore or compression that could not be done; what() is the reason for the user.
class FileControlError : public std::runtime_error {
 public:
  explicit FileControlError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
  QString Reason() const { return reason_; }

 private:
  QString reason_;
};

// 0 to 100.
using FileProgress = std::function<void(int percent)>;

struct BackupOptions {
  FileProgress progress;
  // Runs when the copy is written and checked, just before it takes its name: tests stop here
  // to play an interruption.
  std::function<void(const QString& copy)> beforeRename;
};

// Copies the open database into `target` with the engine's online backup, so that what is
// copied is one consistent state, also while the program has the file open. The copy is
// written beside the target under a temporary name, checked for integrity, and renamed into
// place; an existing target is only replaced by a good copy. The database file itself (or one
// of its journals) is refused as target.
void BackupDatabase(Database& db, const QString& target, const BackupOptions& options = {});
// What BackupDatabase refuses as a target (none, the database or a journal of it, a folder, a
// device or other special file): throws FileControlError with the reason.
void CheckBackupTarget(const QString& target, Database& db);

// What keeps `file` from being restored: missing, not a database, damaged, not a database of
// Vilmara, or made by a newer version than `programVersion`. Empty when it can be restored.
QStringList RestoreProblems(const QString& file, const QString& programVersion);

struct RestoreResult {
  QString safetyCopy;  // the database as it was before the restore
};

// Puts the backup `chosen` in the place of the database at `databasePath`. The program's
// connection to it must be closed. The chosen file is checked first (RestoreProblems, with the
// full check of start-up); then the current database (with its write-ahead log) is copied into
// `safetyFolder`, the chosen file is copied beside the database, checked again in full, and
// only then renamed over it. When anything fails the current database stays as it was. The picture counter of the restored file is raised above the pictures in
// `picturesFolder`, whose files may be newer than the backup.
RestoreResult RestoreDatabase(const QString& databasePath, const QString& chosen, const QString& safetyFolder,
                              const QString& picturesFolder, const FileProgress& progress = {});

// A message for the next start of the program in `appFolder`: a restore ends in a restart,
// and what it says on the way out would never be seen. `kind` is a MessageKind.
void LeaveStartNote(const QString& appFolder, int kind, const QString& text);
// The note left for this start, removed as it is taken; an empty text when there is none.
QString TakeStartNote(const QString& appFolder, int* kind);

struct CompressResult {
  qint64 sizeBefore = 0;  // bytes, journal included
  qint64 sizeAfter = 0;
};

// Rebuilds the database file without its free pages (VACUUM, which the engine does in one
// transaction: an interruption leaves the file as it was). Progress is an estimate.
CompressResult CompressDatabase(Database& db, const FileProgress& progress = {});

// The bytes the database takes on disk: the file and its write-ahead log.
qint64 DatabaseSize(const QString& databasePath);
// "12.3": bytes / 1024 / 1024, one decimal.
QString SizeInMegabytes(qint64 bytes);

// The last-backup date (settings slot 20) set to `today` and written back, and the log line
// of the backup: only after a backup succeeded.
void RecordBackup(Database& db, const QDate& today, const QString& target);

}  // namespace vilmara
