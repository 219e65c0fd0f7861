#pragma once
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace vilmara {

// One statement typed by a user, prepared so that it can only read. The connection must be
// open read-only; on top of that, while the object lives, no database can be attached and an
// authorizer refuses ATTACH, DETACH and every pragma that could change anything. The statement
// must be a single one and the engine must judge it read-only.
//
// The statement is taken as SQLite reads it; the old dialect is rewritten before.
class ReadOnlyQuery {
 public:
  enum class Outcome {
    Ready,    // prepared; Step() runs it
    Refused,  // not a single statement that only reads
    Failed,   // the engine's own error (syntax, unknown table, a damaged file...)
  };

  ReadOnlyQuery(sqlite3* db, const QString& sql);
  ~ReadOnlyQuery();
  ReadOnlyQuery(const ReadOnlyQuery&) = delete;
  ReadOnlyQuery& operator=(const ReadOnlyQuery&) = delete;

  Outcome Result() const { return outcome_; }
  // Why the statement was refused, or the engine's message.
  QString Message() const { return message_; }
  // The engine's extended result code of a failure, 0 for a refusal by the checks.
  int EngineCode() const { return engineCode_; }

  sqlite3_stmt* Statement() const { return stmt_; }
  // The next row: true on a row, false at the end or on a failure (Result() tells which).
  // A pragma reached through a table-valued function is authorized only here, so a refusal
  // can come from this step too.
  bool Step();

  // Called by the engine's authorizer; answers an SQLITE_ result for the action.
  int Authorize(int action, const char* arg1, const char* arg2);

 private:
  void Refuse(const QString& message);
  void Fail(int code);

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int previousAttachLimit_ = 0;
  Outcome outcome_ = Outcome::Ready;
  QString message_;
  int engineCode_ = 0;
  QString denied_;  // what the authorizer refused last, for a clearer message than the engine's
};

}  // namespace vilmara
