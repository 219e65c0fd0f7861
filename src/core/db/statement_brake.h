#pragma once
#include <QString>
#include <functional>

namespace vilmara {

class Database;
class DbError;

// A brake on long statements. A statement that users write (the search, the SQL screen) can
// run without end: a join without its condition, a recursive query without its limit. While a
// brake lives, the engine asks `keepGoing` every few thousand steps of its work (through
// sqlite3_progress_handler); when the answer is false, the running statement ends and its
// caller gets a DbError for which IsCancelled is true. The connection stays usable.
//
// One brake per connection at a time; it is taken off when it goes.
class StatementBrake {
 public:
  StatementBrake(Database& db, std::function<bool()> keepGoing, int steps = 4000);
  ~StatementBrake();
  StatementBrake(const StatementBrake&) = delete;
  StatementBrake& operator=(const StatementBrake&) = delete;

  bool Pulled() const { return pulled_; }  // the statement was stopped

 private:
  static int Callback(void* self);
  Database& db_;
  std::function<bool()> keepGoing_;
  bool pulled_ = false;
};

// True when the error is a statement stopped by its brake (or an interrupt).
bool IsCancelled(const DbError& error);

}  // namespace vilmara
