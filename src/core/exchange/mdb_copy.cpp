/*
 * Copies the readable columns of each legacy table into SQLite tables, either in a new database
 * file or in an in-memory schema attached to an open database. CopyLegacyTables first creates
 * every table and builds its insert statement, then reads all rows in one pass inside one
 * transaction, reporting progress as a percent of all rows. On failure, CopyLegacyFile deletes the
 * target files and AttachLegacyFile detaches the schema.
 */
#include "core/exchange/mdb_copy.h"

#include <QFile>
#include <unordered_map>

namespace vilmara {
namespace {

// Type names not listed here, Currency among them, become INTEGER.
QString SqliteType(LegacyType type) {
  switch (type) {
    case LegacyType::Single:
    case LegacyType::Double: return QStringLiteral("REAL");
    case LegacyType::DateTime:
    case LegacyType::Text:
    case LegacyType::Memo:
    case LegacyType::ReplicationId: return QStringLiteral("TEXT");
    case LegacyType::Decimal: return QStringLiteral("NUMERIC");
    default: return QStringLiteral("INTEGER");
  }
}

// The statement that inserts one row of a table, with the columns it takes.
struct TableCopy {
  QString insert;
  std::vector<size_t> columns;
};

}  // namespace

// Inner quotes are doubled, so a"b becomes "a""b" and any name works as an identifier.
QString QuotedName(const QString& name) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void CopyLegacyTables(const MdbFile& source, Database& target, const QString& schema,
                      const CopyProgress& progress) {
  const QString prefix = QuotedName(schema) + QLatin1Char('.');
  Transaction transaction(target);

  // The row callback finds its table's statement by the address of the table it is given.
  std::unordered_map<const LegacyTable*, TableCopy> copies;
  QStringList names;
  qint64 total = 0;
  for (const LegacyTable& table : source.Tables()) {
    TableCopy copy;
    QStringList definitions;
    QStringList columns;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      const LegacyColumn& column = table.columns[i];
      if (!IsReadable(column.type)) continue;
      definitions << QuotedName(column.name) + QLatin1Char(' ') + SqliteType(column.type);
      columns << QuotedName(column.name);
      copy.columns.push_back(i);
    }
    // A table with no readable column is neither created nor read.
    if (copy.columns.empty()) continue;
    const QString name = prefix + QuotedName(table.name);
    target.RunSql(QStringLiteral("create table %1 (%2)").arg(name, definitions.join(QLatin1String(", "))));
    QStringList marks;
    for (size_t i = 0; i < copy.columns.size(); ++i) marks << QStringLiteral("?");
    copy.insert = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(name, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    copies.emplace(&table, std::move(copy));
    names << table.name;
    total += table.rowCount;
  }

  // Starting at -1 makes report(0) always call progress; after that only a changed percent is
  // reported, e.g. with 400 rows, row 4 reports 1 and rows 5 to 7 report nothing.
  int shown = -1;
  const auto report = [&](qint64 done) {
    if (!progress) return;
    // A source with no rows reports 100 at once.
    const int percent = total > 0 ? static_cast<int>(qMin<qint64>(100, done * 100 / total)) : 100;
    if (percent != shown) progress(shown = percent);
  };
  report(0);
  qint64 done = 0;
  SqlParams values;
  source.ReadRows(names, [&](const LegacyTable& table, const std::vector<QVariant>& row) {
    const TableCopy& copy = copies.at(&table);
    values.clear();
    // These are positions in the legacy row, so skipped columns are left out of the values.
    for (size_t i : copy.columns) {
      const QVariant& value = row[i];
      // A date outside the years the old engine allows is no date: it is copied as null.
      if (table.columns[i].type == LegacyType::DateTime && value.typeId() == QMetaType::Double) {
        values << QVariant();
        continue;
      }
      // Currency is stored as the integer count of its Money units.
      values << (table.columns[i].type == LegacyType::Currency && !value.isNull()
                     ? QVariant(static_cast<qlonglong>(value.value<Money>().Units()))
                     : value);
    }
    target.RunSql(copy.insert, values);
    report(++done);
  });
  transaction.Commit();
  // Ends at 100 even when fewer rows were read than the tables' counts.
  report(total);
}

void CopyLegacyFile(const QString& source, const QString& target, const CopyProgress& progress) {
  const MdbFile file = MdbFile::Open(source);
  auto db = Database::Open(target, Database::Mode::Create);
  try {
    CopyLegacyTables(file, *db, QStringLiteral("main"), progress);
    db->Close();
  } catch (...) {
    db->Close();
    // Deletes the database and its side files, so a failed copy leaves no partial target.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(target + QLatin1String(suffix));
    throw;
  }
}

void AttachLegacyFile(Database& db, const QString& source, const QString& schema, const CopyProgress& progress) {
  const MdbFile file = MdbFile::Open(source);
  db.RunSql(QStringLiteral("attach database ':memory:' as %1").arg(QuotedName(schema)));
  try {
    CopyLegacyTables(file, db, schema, progress);
  } catch (...) {
    // A failed detach is ignored, so the copy's own error is the one rethrown.
    try {
      db.RunSql(QStringLiteral("detach database %1").arg(QuotedName(schema)));
    } catch (const DbError&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

}  // namespace vilmara
