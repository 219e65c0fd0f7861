#pragma once
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "core/db/database.h"

namespace vilmara::testing {

// A new database with the whole schema in a temporary folder of its own, made the program's
// current connection for the life of the object.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  Database& db() { return *db_; }
  Database* operator->() { return db_.get(); }
  QString Folder() const { return dir_.path(); }
  QString Path() const;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<Database> db_;
};

// Pins the program's clock for the life of the object.
class PinnedClock {
 public:
  explicit PinnedClock(const QDateTime& moment);
  ~PinnedClock();
};

}  // namespace vilmara::testing
