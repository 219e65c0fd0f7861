#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

#include "core/base/app_paths.h"

struct sqlite3;

namespace vilmara {

class Database;

// The check of a normal start. A damaged file can open and show its windows, and the
// routine writes of start-up (the special-days rebuild, the automatic rows) would then write
// into it. So the engine's integrity check runs on a second, read-only connection in a worker
// thread while the main window builds, and those writes wait for its answer. It is the full
// check that `--check` makes (half a second on the large parish), not the quick one: damage
// in an index that the quick check passes by would otherwise be written over.
class StartupCheck : public QObject {
  Q_OBJECT

 public:
  explicit StartupCheck(QObject* parent = nullptr);
  ~StartupCheck() override;  // stops a check that is still running

  void Start(const QString& databasePath);
  bool Running() const;
  // Stops a running check and waits for its thread; Finished is not sent then. Its connection
  // is closed afterwards, so the program's own can be the last one on the file.
  void Stop();

 signals:
  // Sent in the thread of this object. `problems` is empty when the file is healthy.
  void Finished(const QStringList& problems);

 private:
  QThread* thread_ = nullptr;
  std::mutex mutex_;
  sqlite3* handle_ = nullptr;  // the check's connection while it runs
  std::atomic<bool> cancelled_{false};
  QStringList problems_;
};

// The integrity check of the file on a read-only connection of its own: the problems it found,
// none when the file is healthy. `opened` sees the connection before the check runs (to
// interrupt it from another thread).
QStringList CheckFileBeforeWrites(const QString& databasePath, const std::function<void(sqlite3*)>& opened = {});

// The message of a start whose check failed: what was found, that Vilmara now only reads,
// and where the backups are.
QString DamagedStartMessage(const QString& databasePath, const QStringList& problems, const QString& backupFolder);

// Where backups are kept: the folder "Backups" of the app folder.
QString BackupFolder(const AppPaths& paths);

// Switches the program to read-only for every write path: the save step, the rebuilds and the
// automatic rows alike.
void SwitchToReadOnly(Database& db, const QString& reason);

}  // namespace vilmara
