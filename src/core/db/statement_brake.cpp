/*
 * Ties a caller's keepGoing test to SQLite's progress handler for as long as a StatementBrake
 * lives: the constructor installs the handler and the destructor removes it.
 */
#include "core/db/statement_brake.h"

#include <sqlite3.h>

#include "core/db/database.h"

namespace vilmara {

StatementBrake::StatementBrake(Database& db, std::function<bool()> keepGoing, int steps)
    : db_(db), keepGoing_(std::move(keepGoing)) {
  if (db_.Handle()) sqlite3_progress_handler(db_.Handle(), steps, &StatementBrake::Callback, this);
}

StatementBrake::~StatementBrake() {
  if (db_.Handle()) sqlite3_progress_handler(db_.Handle(), 0, nullptr, nullptr);
}

int StatementBrake::Callback(void* self) {
  auto* brake = static_cast<StatementBrake*>(self);
  // Once pulled, every later call interrupts without asking keepGoing again. An empty keepGoing
  // never pulls.
  if (brake->pulled_) return 1;
  if (brake->keepGoing_ && !brake->keepGoing_()) brake->pulled_ = true;
  return brake->pulled_ ? 1 : 0;  // non-zero ends the statement with SQLITE_INTERRUPT
}

// The low byte is the primary result code, so extended interrupt codes match as well.
bool IsCancelled(const DbError& error) { return (error.Code() & 0xff) == SQLITE_INTERRUPT; }

}  // namespace vilmara
