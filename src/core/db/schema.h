#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vilmara {

class Database;

// One column as the schema declares it. `type` is the stored kind: counter, long, short, byte,
// bit, currency, date, memo, text(n), or ref:<List> for a reference to a list of values.
struct ColumnSpec {
  const char* name;
  const char* type;
};

struct TableSpec {
  const char* name;
  std::vector<ColumnSpec> columns;
};

// Every table of the main database, in creation order (lists of values first).
const std::vector<TableSpec>& SchemaTables();

// The names of the lists of values.
QStringList ListTables();

// The text limit of a column, 0 when it has none (memo, numbers, dates).
int ColumnLimit(const QString& table, const QString& column);

// The statement that creates the table as this version has it, under its own name or `name`.
QString CreateTableSql(const TableSpec& table, const QString& name = QString());
// The table of that name (case does not matter); null when the schema has none.
const TableSpec* FindTableSpec(const QString& table);
// Every index of the schema, as "create index if not exists" statements.
QStringList IndexStatements();

// Creates tables, indexes, the fixed list rows, settings slot 14 "0" and the stored views
// in an empty database, in one transaction.
void CreateSchema(Database& db);

// Creates a new database file at `path` with the whole schema, and whatever `fill` writes, in
// one transaction. Throws DbError when the file exists or cannot be written. The file is built
// as a partial file of its own beside `path` and renamed into place once complete and closed,
// so the name never holds half a database, and a creation running at the same time never
// meets this one; partial files left by killed attempts are removed by the next. The new file
// is readable by the user alone.
void CreateNewDatabase(const QString& path, const std::function<void(Database&)>& fill = {});

// The name under which earlier versions built the file at `path`; a stub of that name is
// removed by the next creation.
QString CreationFile(const QString& path);

}  // namespace vilmara
