/*
 * Runs a statement for --query that only reads, and writes its rows as CSV. RunQueryCommand lets
 * StartTool open the database and take the statement. WriteQueryCsv rewrites the old dialect with
 * RewriteDialect and prepares the statement through ReadOnlyQuery. When the query is Ready, it
 * writes the column names and then each stepped row through CellText. The outcome decides the exit
 * status: 0 when ready, 2 for a refused or failing statement, and 1 when the engine's code marks a
 * damaged file.
 */
#include "cli/query_command.h"

#include <QLocale>
#include <sqlite3.h>

#include "core/base/csv.h"
#include "core/db/database.h"
#include "core/db/read_only_query.h"
#include "core/db/sql_rewriter.h"
#include "cli/tool_database.h"
#include "cli/tool_password.h"

namespace vilmara {
namespace {

// A cell as text: dates and texts as stored, numbers in their shortest exact form, null as
// an empty field, and a blob as hexadecimal digits so that the output stays text.
QString CellText(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return QString::number(sqlite3_column_double(stmt, column), 'g', QLocale::FloatingPointShortest);
    case SQLITE_TEXT:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                               sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
      return QString::fromLatin1(
          QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column))
              .toHex());
    default:
      return {};
  }
}

}  // namespace

int WriteQueryCsv(Database& db, const QString& sql, QTextStream& out, QTextStream& err) {
  const RewriteResult rewritten = RewriteDialect(sql);
  if (!rewritten.Ok()) {
    err << "vilmara: " << rewritten.error << "\n";
    return 2;
  }
  ReadOnlyQuery query(db.Handle(), rewritten.sql);
  if (query.Result() == ReadOnlyQuery::Outcome::Ready) {
    CsvWriter csv(out);
    sqlite3_stmt* stmt = query.Statement();
    const int columns = sqlite3_column_count(stmt);
    QStringList fields;
    for (int i = 0; i < columns; ++i) fields << QString::fromUtf8(sqlite3_column_name(stmt, i));
    // A statement without result columns writes no header line.
    if (columns > 0) csv.WriteRecord(fields);
    while (query.Step()) {
      fields.clear();
      for (int i = 0; i < columns; ++i) fields << CellText(stmt, i);
      csv.WriteRecord(fields);
    }
  }
  // The status comes from Result() as it stands after the rows were stepped. CSV that was written
  // before a failure stays in `out`.
  switch (query.Result()) {
    case ReadOnlyQuery::Outcome::Ready:
      return 0;
    case ReadOnlyQuery::Outcome::Refused:
      err << "vilmara: " << query.Message() << "\n";
      return 2;
    case ReadOnlyQuery::Outcome::Failed:
      break;
  }
  // A damaged file may only show itself once a statement reads the broken pages.
  if (IsDamagedFileCode(query.EngineCode())) {
    err << "vilmara: " << DamagedDatabaseMessage(query.Message()) << "\n";
    return 1;
  }
  err << "vilmara: " << query.Message() << "\n";
  return 2;
}

int RunQueryCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const ToolStart start = StartTool(arguments, QStringLiteral("--query"), true, err);
  if (!start.db) return start.status;
  return WriteQueryCsv(*start.db, start.args.value, out, err);
}

}  // namespace vilmara
