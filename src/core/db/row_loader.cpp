#include "core/db/row_loader.h"

#include <sqlite3.h>

namespace vilmara {

RowLoader::RowLoader(QString databasePath, QString sql, SqlParams params, QObject* parent)
    : QObject(parent), path_(std::move(databasePath)), sql_(std::move(sql)), params_(std::move(params)) {
  qRegisterMetaType<std::shared_ptr<RowSet>>();
}

RowLoader::~RowLoader() {
  Cancel();
  if (worker_) {
    worker_->wait();
    delete worker_;
  }
}

void RowLoader::Start() {
  if (worker_) return;
  worker_ = QThread::create([this] {
    QString error;
    int read = 0;
    try {
      auto db = Database::Open(path_, Database::Mode::ReadOnly);
      {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        handle_ = db->Handle();
      }
      try {
        if (!cancelled_) {
          db->ReadRecords(sql_, params_, [this, &read](RowSet&& part, bool) {
            read += part.Count();
            auto shared = std::make_shared<RowSet>(std::move(part));
            // Handed over to the loader's own thread; the worker goes on reading meanwhile.
            QMetaObject::invokeMethod(
                this, [this, shared, read] { emit PartRead(shared, read); }, Qt::QueuedConnection);
            return !cancelled_.load();
          });
        }
      } catch (const DbError& e) {
        error = e.Message();
      }
      // Cleared before the connection closes, so that Cancel never reaches a closed one.
      const std::lock_guard<std::mutex> lock(handleMutex_);
      handle_ = nullptr;
    } catch (const DbError& e) {
      error = e.Message();
    }
    if (cancelled_) error = QStringLiteral("cancelled");
    QMetaObject::invokeMethod(
        this,
        [this, error] {
          finished_ = true;
          emit Finished(error);
        },
        Qt::QueuedConnection);
  });
  worker_->start();
}

void RowLoader::Cancel() {
  cancelled_ = true;
  // A statement that runs long before its next row (a sort, a join) is stopped inside the engine.
  const std::lock_guard<std::mutex> lock(handleMutex_);
  if (handle_) sqlite3_interrupt(handle_);
}

}  // namespace vilmara
