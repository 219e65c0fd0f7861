#include "core/db/read_only_query.h"

#include <sqlite3.h>

namespace vilmara {
namespace {

// Pragmas that only ever read; what follows them names the table or index to look at.
bool ReadsWithArgument(const QString& pragma) {
  static const char* const names[] = {"table_info",  "table_xinfo",      "table_list",        "index_list",
                                      "index_info",  "index_xinfo",      "foreign_key_list",  "foreign_key_check",
                                      "integrity_check", "quick_check"};
  for (const char* name : names)
    if (pragma.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Pragmas that read a setting when they are given no value, and set it when they are.
bool ReadsWithoutArgument(const QString& pragma) {
  static const char* const names[] = {"user_version",  "application_id", "schema_version", "data_version",
                                      "page_size",     "page_count",     "freelist_count", "encoding",
                                      "foreign_keys",  "journal_mode",   "collation_list", "function_list",
                                      "module_list",   "pragma_list",    "database_list",  "compile_options"};
  for (const char* name : names)
    if (pragma.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

int AuthorizerCallback(void* self, int action, const char* arg1, const char* arg2, const char*, const char*) {
  return static_cast<ReadOnlyQuery*>(self)->Authorize(action, arg1, arg2);
}

// True when the text holds another statement, not just spaces, semicolons and comments.
bool HoldsAnotherStatement(sqlite3* db, const char* tail) {
  while (tail && *tail) {
    sqlite3_stmt* next = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &next, &rest);
    const bool found = rc != SQLITE_OK || next != nullptr;
    sqlite3_finalize(next);
    if (found) return true;
    if (rest == tail) break;
    tail = rest;
  }
  return false;
}

}  // namespace

ReadOnlyQuery::ReadOnlyQuery(sqlite3* db, const QString& sql) : db_(db) {
  previousAttachLimit_ = sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_set_authorizer(db_, AuthorizerCallback, this);

  if (sqlite3_db_readonly(db_, "main") != 1) {
    Refuse(QStringLiteral("Statements typed by hand run only on a database opened read-only."));
    return;
  }
  const QByteArray utf8 = sql.toUtf8();
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, &tail);
  if (rc != SQLITE_OK) {
    Fail(rc);
    return;
  }
  if (!stmt_) {
    Refuse(QStringLiteral("There is no statement to run."));
    return;
  }
  if (HoldsAnotherStatement(db_, tail)) {
    Refuse(QStringLiteral("Only one statement can be run at a time."));
    return;
  }
  if (!sqlite3_stmt_readonly(stmt_)) {
    Refuse(QStringLiteral("Only statements that read can be run; this one would change the database."));
    return;
  }
}

ReadOnlyQuery::~ReadOnlyQuery() {
  sqlite3_finalize(stmt_);
  sqlite3_set_authorizer(db_, nullptr, nullptr);
  sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, previousAttachLimit_);
}

bool ReadOnlyQuery::Step() {
  if (outcome_ != Outcome::Ready || !stmt_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(rc);
  return false;
}

int ReadOnlyQuery::Authorize(int action, const char* arg1, const char* arg2) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      // ATTACH passes sqlite3_stmt_readonly, and could create a file; VACUUM INTO comes here too.
      denied_ = QStringLiteral("Attaching or detaching a database is not allowed.");
      return SQLITE_DENY;
    case SQLITE_PRAGMA: {
      const QString pragma = QString::fromUtf8(arg1 ? arg1 : "");
      // A pragma given a value sets something, unless the value only names what to read.
      if (ReadsWithArgument(pragma) || (!arg2 && ReadsWithoutArgument(pragma))) return SQLITE_OK;
      denied_ = arg2 ? QStringLiteral("The pragma %1 cannot be given a value here; statements may only read.").arg(pragma)
                     : QStringLiteral("The pragma %1 is not allowed; only pragmas that read are.").arg(pragma);
      return SQLITE_DENY;
    }
    case SQLITE_FUNCTION:
      // fts3_tokenizer() hands out and takes raw pointers of the engine: never from typed SQL.
      if (arg2 && QString::fromUtf8(arg2).compare(QLatin1String("fts3_tokenizer"), Qt::CaseInsensitive) == 0) {
        denied_ = QStringLiteral("The function fts3_tokenizer is not allowed.");
        return SQLITE_DENY;
      }
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

void ReadOnlyQuery::Refuse(const QString& message) {
  outcome_ = Outcome::Refused;
  message_ = message;
  engineCode_ = 0;
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void ReadOnlyQuery::Fail(int code) {
  // A refusal by the authorizer reaches us as the engine's bare "not authorized".
  if ((code & 0xff) == SQLITE_AUTH && !denied_.isEmpty()) {
    Refuse(denied_);
    return;
  }
  outcome_ = Outcome::Failed;
  message_ = QString::fromUtf8(sqlite3_errmsg(db_));
  engineCode_ = sqlite3_extended_errcode(db_);
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

}  // namespace vilmara
