/*
 * Turns text typed on the SQL screen into statements and runs them. WalkSql separates quoted
 * texts, bracketed names and comments from the plain stretches, so layout and splitting at ";"
 * touch only the plain parts. Commands that change the database first pass the dialect rewriter,
 * then a copy of the file is made through the engine's backup API, then they run in one
 * transaction. A read-only statement instead gets its own read-only connection on the file path
 * and is stepped through ReadOnlyQuery, with an optional row cap.
 */
#include "core/search/sql_commands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "core/base/log.h"
#include "core/db/read_only_query.h"
#include "core/db/sql_rewriter.h"

namespace vilmara {
namespace {

// Walks the text and hands each stretch outside quotes and comments to `plain`, and every
// quoted or commented stretch (with its marks) to `kept`.
template <typename Plain, typename Kept>
void WalkSql(const QString& sql, Plain plain, Kept kept) {
  int i = 0;
  const int n = int(sql.size());
  int start = 0;
  while (i < n) {
    const QChar ch = sql[i];
    int end = -1;
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
      // "[" closes with "]"; the three quote marks close with themselves.
      const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
      int j = i + 1;
      while (j < n) {
        if (sql[j] == close) {
          // A doubled quote stays inside the text.
          if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // A closed stretch ends just past its closing mark, so "'a'" at i=0 gives j=2 and end=3. An
      // unclosed one runs out with j=n, and qMin keeps end at n.
      end = qMin(j + 1, n);
    } else if (ch == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      const int nl = int(sql.indexOf(QLatin1Char('\n'), i));
      // A line comment stops before its newline, so the newline stays in the next plain stretch.
      end = nl < 0 ? n : nl;
    } else if (ch == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      const int close = int(sql.indexOf(QStringLiteral("*/"), i + 2));
      end = close < 0 ? n : close + 2;
    }
    if (end < 0) {
      // A plain character only moves on; plain text is handed over in one piece when a kept
      // stretch starts or at the end.
      ++i;
      continue;
    }
    if (i > start) plain(sql.mid(start, i - start));
    kept(sql.mid(i, end - i));
    i = end;
    start = end;
  }
  // Plain text after the last kept stretch, or the whole text when nothing was quoted or
  // commented.
  if (start < n) plain(sql.mid(start));
}

}  // namespace

QString LayOutSql(const QString& sql) {
  QString out;
  WalkSql(
      sql,
      [&out](QString part) {
        // Matches are exact and lower case, so upper-case keywords stay as typed. A comma already
        // followed by a blank gets a second one: "a, b" becomes "a,  b".
        part.replace(QStringLiteral(","), QStringLiteral(", "));
        part.replace(QStringLiteral("select "), QStringLiteral("SELECT\n"));
        part.replace(QStringLiteral("distinct "), QStringLiteral("DISTINCT "));
        part.replace(QStringLiteral("from "), QStringLiteral("\nFROM\n"));
        part.replace(QStringLiteral("where "), QStringLiteral("\nWHERE\n"));
        part.replace(QStringLiteral("order by "), QStringLiteral("\nORDER BY\n"));
        out += part;
      },
      [&out](const QString& part) { out += part; });
  return out;
}

QString SqlOnOneLine(const QString& text) {
  QString line = text;
  // "\r\n" goes first so a Windows line break turns into one blank, not two.
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return line;
}

bool IsCommandText(const QString& text) {
  return text.trimmed().startsWith(QLatin1String("@CMD="), Qt::CaseInsensitive);
}

QStringList SplitCommands(const QString& text) {
  QString rest = text.trimmed();
  // Drops the five characters of "@CMD="; the check ignores case, as in IsCommandText.
  if (rest.startsWith(QLatin1String("@CMD="), Qt::CaseInsensitive)) rest = rest.mid(5);
  QStringList commands;
  QString current;
  auto finish = [&] {
    if (!current.trimmed().isEmpty()) commands << current.trimmed();
    current.clear();
  };
  WalkSql(
      rest,
      [&](const QString& part) {
        for (const QChar ch : part) {
          // Only a ";" in a plain stretch ends a command. "@CMD=update t set a='x;y'; delete from
          // u;" gives "update t set a='x;y'" and "delete from u".
          if (ch == QLatin1Char(';'))
            finish();
          else
            current += ch;
        }
      },
      [&](const QString& part) { current += part; });
  // The last command needs no closing ";"; finish also drops it when it is blank.
  finish();
  return commands;
}

QString BackupDatabaseCopy(Database& db, const QString& folder) {
  // mkpath also succeeds when the folder is already there.
  if (!QDir().mkpath(folder)) throw DbError(SQLITE_CANTOPEN, QStringLiteral("The folder %1 cannot be made.").arg(folder));
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
  QString path = QDir(folder).filePath(QStringLiteral("vilmara %1.dat").arg(stamp));
  // A copy made in the same second as an existing one gets " (2)", then " (3)", and so on, so no
  // earlier copy is overwritten.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = QDir(folder).filePath(QStringLiteral("vilmara %1 (%2).dat").arg(stamp).arg(n));
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // A copy of the whole parish: for the user's eyes only, as the backups are.
  if (rc == SQLITE_OK) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db.Handle(), "main");
    if (!backup) {
      rc = sqlite3_errcode(copy);
    } else {
      // A step of -1 copies every page at once; its result is not read, because
      // sqlite3_backup_finish reports any error of the copy.
      sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
    }
  }
  // The message is read before sqlite3_close frees the handle it belongs to; copy is null only
  // when the open could not allocate one.
  const QString message = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QStringLiteral("out of memory");
  sqlite3_close(copy);
  if (rc != SQLITE_OK) {
    // A file left half-written by a failed open or copy is removed, so it cannot be taken for a
    // backup.
    QFile::remove(path);
    throw DbError(rc, QStringLiteral("The safety copy %1 could not be made: %2").arg(path, message));
  }
  return path;
}

QString RunCommands(Database& db, const QStringList& commands, const QString& backupFolder, const QString& logPath) {
  // A file found damaged is only read until a backup is put back: no typed command may write
  // into it (it could switch the engine's refusal off again), and no copy of it may be filed
  // among the backups, where it would pass for the newest good one.
  if (!db.WritesRefused().isEmpty() || db.IsReadOnly())
    throw DbError(SQLITE_READONLY, QStringLiteral("The database is only read, so commands cannot change it. %1")
                                       .arg(db.WritesRefused())
                                       .trimmed());
  // Every command is rewritten before any runs. One that cannot be rewritten throws with no copy
  // made and nothing changed.
  QStringList rewritten;
  for (const QString& command : commands) {
    const RewriteResult r = RewriteDialect(command);
    if (!r.Ok()) throw DbError(SQLITE_ERROR, r.error);
    rewritten << r.sql;
  }
  // An empty list makes no copy and answers an empty path.
  if (rewritten.isEmpty()) return {};
  // The copy comes before the transaction; if it throws, no command runs.
  const QString copy = BackupDatabaseCopy(db, backupFolder);
  WriteLog(logPath, QStringLiteral("SQL commands: safety copy %1").arg(QFileInfo(copy).fileName()));
  {
    Transaction transaction(db);
    // rewritten holds one entry per command in the same order, so commands[i] below is the text
    // typed for rewritten[i].
    for (int i = 0; i < rewritten.size(); ++i) {
      db.RunSql(rewritten[i]);
      // The kind of command only: its text may hold what is said about people.
      WriteLog(logPath, QStringLiteral("SQL command %1 of %2: %3")
                            .arg(i + 1)
                            .arg(rewritten.size())
                            .arg(commands[i].trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower()));
    }
    // Reached only after every command ran; a throwing RunSql leaves the loop before Commit.
    transaction.Commit();
  }
  return copy;
}

ReadOnlyResult RunReadOnlyStatement(const QString& path, const QString& sql, bool prepareOnly, int maxRows) {
  ReadOnlyResult result;
  const RewriteResult rewritten = RewriteDialect(sql);
  // A rewrite failure is answered as Failed instead of thrown, and no connection is opened.
  if (!rewritten.Ok()) {
    result.outcome = ReadOnlyResult::Outcome::Failed;
    result.message = rewritten.error;
    return result;
  }
  std::unique_ptr<Database> reader;
  try {
    reader = Database::Open(path, Database::Mode::ReadOnly);
  } catch (const DbError& e) {
    result.outcome = ReadOnlyResult::Outcome::Failed;
    result.message = e.Message();
    return result;
  }
  {
    // The inner block ends the query before reader->Close() closes its connection.
    ReadOnlyQuery query(reader->Handle(), rewritten.sql);
    // With prepareOnly no row is read and rows stay empty, but a refused or failed prepare is
    // still reported below.
    if (query.Result() == ReadOnlyQuery::Outcome::Ready && !prepareOnly) {
      sqlite3_stmt* stmt = query.Statement();
      const int columns = sqlite3_column_count(stmt);
      QStringList names;
      for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(stmt, c));
      // All cells row after row in one list, columns cells per row, handed to RowSet with the
      // names.
      std::vector<QVariant> cells;
      int read = 0;
      while (query.Step()) {
        // The limit is checked after a further row was stepped, so truncated is set only when that
        // row exists. With maxRows 2 and three rows, the third step sets it; with exactly two it
        // stays false.
        if (maxRows > 0 && read == maxRows) {
          result.truncated = true;
          break;
        }
        ++read;
        for (int c = 0; c < columns; ++c) {
          switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: cells.emplace_back(qlonglong(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: cells.emplace_back(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
              cells.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                   sqlite3_column_bytes(stmt, c)));
              break;
            case SQLITE_BLOB:
              cells.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                                            sqlite3_column_bytes(stmt, c)));
              break;
            // NULL becomes an invalid QVariant.
            default: cells.emplace_back(); break;
          }
        }
      }
      // Rows are kept only when stepping ended without a failure.
      if (query.Result() == ReadOnlyQuery::Outcome::Ready) result.rows = RowSet(names, std::move(cells));
    }
    if (query.Result() != ReadOnlyQuery::Outcome::Ready) {
      result.outcome = query.Result() == ReadOnlyQuery::Outcome::Refused ? ReadOnlyResult::Outcome::Refused
                                                                          : ReadOnlyResult::Outcome::Failed;
      result.message = query.Message();
    }
  }
  reader->Close();
  return result;
}

}  // namespace vilmara
