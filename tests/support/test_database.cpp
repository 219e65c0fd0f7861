/*
 * Makes a fresh database in a temporary folder the current one for a test's life, and pins the
 * clock the same way.
 */
#include "test_database.h"

#include "core/base/clock.h"
#include "core/db/schema.h"

namespace vilmara::testing {

TestDatabase::TestDatabase() {
  CreateNewDatabase(Path());
  db_ = Database::Open(Path());
  SetCurrentDatabase(db_.get());
}

TestDatabase::~TestDatabase() {
  // Unsets only while it is still current, so a database set later stays.
  if (HasCurrentDatabase() && &CurrentDatabase() == db_.get()) SetCurrentDatabase(nullptr);
}

QString TestDatabase::Path() const { return dir_.path() + QStringLiteral("/vilmara.dat"); }

PinnedClock::PinnedClock(const QDateTime& moment) { SetClockForTesting(moment); }
PinnedClock::~PinnedClock() { SetClockForTesting(QDateTime()); }

}  // namespace vilmara::testing
