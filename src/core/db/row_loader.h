#pragma once
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

#include "core/db/database.h"

struct sqlite3;

namespace vilmara {

// Reads a result of any size without holding up the window: a worker thread runs the
// statement on a read-only connection of its own and hands the rows over in parts, in order,
// as they are read. The window shows the first part at once; the user can stop the rest.
class RowLoader : public QObject {
  Q_OBJECT
 public:
  RowLoader(QString databasePath, QString sql, SqlParams params = {}, QObject* parent = nullptr);
  ~RowLoader() override;  // stops the reading and waits for the worker

  void Start();
  // Stops reading as soon as the engine allows; Finished follows.
  void Cancel();
  bool IsFinished() const { return finished_; }

 signals:
  // A part of the rows, in order. `readSoFar` counts the rows the worker had read when it
  // handed this part over.
  void PartRead(std::shared_ptr<RowSet> part, int readSoFar);
  // All rows were read, or the reading stopped: `error` is empty, "cancelled", or the engine's text.
  void Finished(QString error);

 private:
  QString path_;
  QString sql_;
  SqlParams params_;
  QThread* worker_ = nullptr;
  std::atomic<bool> cancelled_{false};
  std::mutex handleMutex_;  // the worker's connection is never interrupted while it closes
  sqlite3* handle_ = nullptr;
  bool finished_ = false;
};

}  // namespace vilmara

Q_DECLARE_METATYPE(std::shared_ptr<vilmara::RowSet>)
