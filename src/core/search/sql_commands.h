#pragma once
#include <QString>
#include <QStringList>

#include "core/db/database.h"

namespace vilmara {

// The SQL screen: statements typed by an advanced user.

// Lays a statement out for reading: ", " after every comma and the keywords select, distinct,
// from, where and order by (written in lower case) on lines of their own. Quoted texts and
// names are left exactly as they are.
QString LayOutSql(const QString& sql);

// The typed text as one line: line breaks become blanks.
QString SqlOnOneLine(const QString& text);

// True when the text is a list of commands ("@CMD=" first).
bool IsCommandText(const QString& text);
// The commands after "@CMD=", split at the ";" that stand outside quoted texts, names and
// comments; blank commands are dropped.
QStringList SplitCommands(const QString& text);

// Runs the commands: each through the dialect rewriter first (a command that cannot be
// rewritten stops everything before anything ran), then a safety copy of the database file
// into `backupFolder`, then all commands in one transaction, each written to the log. Throws
// DbError (nothing changed) on the first failing command. Answers the safety copy's path.
QString RunCommands(Database& db, const QStringList& commands, const QString& backupFolder,
                    const QString& logPath);

// A copy of the whole database through the engine's backup API, made while the program keeps
// the file open: "<folder>/vilmara <yyyy-MM-dd hhmmss>.dat". Creates the folder. Throws DbError.
QString BackupDatabaseCopy(Database& db, const QString& folder);

// A statement that may only read, run on a connection of its own opened read-only on `path`,
// through the same guard as the command line's query.
struct ReadOnlyResult {
  enum class Outcome { Ok, Refused, Failed };
  Outcome outcome = Outcome::Ok;
  QString message;  // why it was refused, or the engine's error
  RowSet rows;
  bool truncated = false;  // more rows than `maxRows` were there; the first ones are in `rows`
  bool Ok() const { return outcome == Outcome::Ok; }
};
// `prepareOnly` checks the statement without reading a row; `maxRows` (when above 0) stops
// reading there, so a statement without bounds cannot fill the memory.
ReadOnlyResult RunReadOnlyStatement(const QString& path, const QString& sql, bool prepareOnly = false,
                                    int maxRows = 0);

}  // namespace vilmara
