/*
 * Runs the database engine's full integrity check on a read-only connection of its own in a worker
 * thread, then builds the message and the switch to read-only for a damaged start. Start launches
 * the thread around CheckFileBeforeWrites, whose callback publishes the check's connection under
 * the mutex so that Stop, from the owning thread, can interrupt it. When the thread finishes,
 * Finished carries the problems unless Stop ran first.
 */
#include "core/mainwindow/startup_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "core/db/database.h"

namespace vilmara {

// The callback sees the handle before the check and null after it, on the normal and the error
// path alike, so whoever holds it never keeps a connection that is closing. Each result line other
// than "ok" is one problem; an interrupted check answers no problems, not an error.
QStringList CheckFileBeforeWrites(const QString& databasePath, const std::function<void(sqlite3*)>& opened) {
  try {
    auto db = Database::Open(databasePath, Database::Mode::ReadOnly);
    if (opened) opened(db->Handle());
    const RowSet rows = db->OpenRecords(QStringLiteral("pragma integrity_check"));
    if (opened) opened(nullptr);
    QStringList problems;
    for (int r = 0; r < rows.Count(); ++r) {
      const QString line = rows.At(r, 0).toString();
      if (line != QLatin1String("ok")) problems << line;
    }
    return problems;
  } catch (const DbError& e) {
    if (opened) opened(nullptr);
    // Extended result codes keep the primary code in their low byte, so the mask also matches
    // extended forms of an interrupt.
    if ((e.Code() & 0xff) == SQLITE_INTERRUPT) return {};
    return {e.Message()};
  }
}

StartupCheck::StartupCheck(QObject* parent) : QObject(parent) {}

StartupCheck::~StartupCheck() {
  Stop();
  delete thread_;
}

bool StartupCheck::Running() const { return thread_ && !thread_->isFinished(); }

void StartupCheck::Start(const QString& databasePath) {
  cancelled_ = false;
  // The callback runs on the worker thread. Under the lock, a Stop that came before the connection
  // existed is still honoured: the interrupt is sent as soon as the handle arrives.
  thread_ = QThread::create([this, databasePath] {
    problems_ = CheckFileBeforeWrites(databasePath, [this](sqlite3* handle) {
      std::lock_guard<std::mutex> lock(mutex_);
      handle_ = handle;
      if (handle && cancelled_) sqlite3_interrupt(handle);
    });
  });
  // Finished comes back in this object's thread, where the held writes run.
  connect(thread_, &QThread::finished, this, [this] {
    // After Stop has run, the problems of an interrupted check are not reported.
    if (!cancelled_) emit Finished(problems_);
  });
  thread_->start(QThread::LowPriority);
}

// The interrupt is sent under the lock, so the worker cannot clear the handle between the test and
// the call. Waiting lets the destructor delete only a finished thread.
void StartupCheck::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (handle_) sqlite3_interrupt(handle_);
  }
  if (thread_) thread_->wait();
}

// At most five problems are listed, then a count of the rest: eight problems show the first five
// and "(and 3 more)".
QString DamagedStartMessage(const QString& databasePath, const QStringList& problems, const QString& backupFolder) {
  QStringList shown = problems.mid(0, 5);
  if (problems.size() > shown.size()) shown << QStringLiteral("(and %1 more)").arg(problems.size() - shown.size());
  return QStringLiteral("The database [%1] is damaged.").arg(QDir::toNativeSeparators(databasePath)) +
         QStringLiteral("\r\n\r\n") + QStringLiteral("The check found: ") + shown.join(QStringLiteral("\r\n")) +
         QStringLiteral("\r\n\r\n") +
         QStringLiteral("So that the damage does not spread, Vilmara now only reads this database: you can look at "
                        "everything, but nothing is saved. Please close Vilmara and put the newest backup in its "
                        "place. Backups are kept in the folder [%1].")
             .arg(QDir::toNativeSeparators(backupFolder));
}

// The trailing slash marks the path as a folder in the message text.
QString BackupFolder(const AppPaths& paths) { return QDir(paths.appFolder).filePath(QStringLiteral("Backups")) + QLatin1Char('/'); }

void SwitchToReadOnly(Database& db, const QString& reason) { db.RefuseWrites(reason); }

}  // namespace vilmara
