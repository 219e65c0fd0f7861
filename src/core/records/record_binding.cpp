/*
 * Binds one table row to an editing screen. The constructor reads the table's column list, which
 * SetValue checks names against. Load fills the current values and a loaded copy. Store writes
 * only the columns in changed_, as an insert or as an update guarded by the loaded values.
 * StaleRecordError reports a guarded update that matched no row. Rebase moves the guard to the row
 * as it is stored now.
 */
#include "core/records/record_binding.h"

#include <sqlite3.h>

#include "core/db/database.h"

namespace vilmara {

// It carries SQLite's busy-snapshot code, so it travels as a DbError with a message the user can
// read.
StaleRecordError::StaleRecordError(Kind kind)
    : DbError(SQLITE_BUSY_SNAPSHOT, kind == Kind::Gone
                                        ? QStringLiteral("This information no longer exists.")
                                        : QStringLiteral("This information has been changed in another window meanwhile.")),
      kind_(kind) {}

RecordBinding::RecordBinding(Database& db, QString table, QString idColumn)
    : db_(db), table_(std::move(table)), idColumn_(std::move(idColumn)) {
  // An unknown table yields no rows here, which the next check turns into an error.
  const RowSet info = db_.OpenRecords(QStringLiteral("select name from pragma_table_info(?)"), {table_});
  for (int r = 0; r < info.Count(); ++r) columns_ << info.At(r, 0).toString().toLower();
  if (columns_.isEmpty()) throw DbError(1, QStringLiteral("There is no table %1.").arg(table_));
  // The id column must exist before Load or Store put it into SQL.
  CheckColumn(idColumn_);
}

void RecordBinding::CheckColumn(const QString& column) const {
  if (!columns_.contains(column.toLower()))
    throw DbError(1, QStringLiteral("The table %1 has no column %2.").arg(table_, column));
}

bool RecordBinding::Load(qint64 id) {
  // The table and column names go into the SQL text; only the id is bound.
  const RowSet row = db_.OpenRecords(QStringLiteral("select * from %1 where %2 = ?").arg(table_, idColumn_), {id});
  values_.clear();
  changed_.clear();
  if (row.Count() == 0) {
    id_ = 0;
    return false;
  }
  // Keys are lowercased, so Value and SetValue ignore the case of a column name.
  for (int c = 0; c < row.ColumnCount(); ++c) values_.insert(row.Columns()[c].toLower(), row.At(0, c));
  loaded_ = values_;
  id_ = id;
  return true;
}

// Only loaded_ moves. values_ and changed_ keep the user's edits, so the next guarded update
// compares against what is stored now. A row that is gone leaves everything unchanged.
void RecordBinding::Rebase() {
  if (IsNew()) return;
  const RowSet row = db_.OpenRecords(QStringLiteral("select * from %1 where %2 = ?").arg(table_, idColumn_), {id_});
  if (row.Count() == 0) return;
  for (int c = 0; c < row.ColumnCount(); ++c) loaded_.insert(row.Columns()[c].toLower(), row.At(0, c));
}

void RecordBinding::StartNew() {
  values_.clear();
  loaded_.clear();
  changed_.clear();
  id_ = 0;
}

QVariant RecordBinding::Value(const QString& column) const { return values_.value(column.toLower()); }

void RecordBinding::SetValue(const QString& column, const QVariant& value) {
  const QString key = column.toLower();
  CheckColumn(key);
  const QVariant old = values_.value(key);
  // Two nulls count as the same. Otherwise the string forms are compared, so 5 and "5" are equal.
  // A column stays in changed_ even if it is later set back.
  const bool same = old.isNull() == value.isNull() && (value.isNull() || old.toString() == value.toString());
  values_.insert(key, value);
  if (!same && !changed_.contains(key)) changed_ << key;
}

qint64 RecordBinding::Store() {
  if (IsNew()) {
    QStringList names, marks;
    SqlParams params;
    for (const QString& c : changed_) {
      names << c;
      marks << QStringLiteral("?");
      params << values_.value(c);
    }
    if (names.isEmpty())
      db_.RunSql(QStringLiteral("insert into %1 default values").arg(table_));
    else
      db_.RunSql(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 params);
    // This relies on the insert just run on this connection.
    id_ = db_.LastInsertId();
    values_.insert(idColumn_.toLower(), id_);
    // The defaults of the columns left unset are part of the row as stored.
    changed_.clear();
    // changed_ is cleared before Rebase, so the loop below adds nothing and loaded_ takes the
    // stored row with its defaults.
    Rebase();
  } else if (!changed_.isEmpty()) {
    // Each changed column must still hold what was loaded ("is" also matches a null).
    QStringList sets, same;
    SqlParams params, loadedValues;
    for (const QString& c : changed_) {
      sets << c + QStringLiteral(" = ?");
      params << values_.value(c);
      same << c + QStringLiteral(" is ?");
      loadedValues << loaded_.value(c);
    }
    params << id_;
    // Bound values follow the placeholders: the new values, then the id, then the loaded values.
    params << loadedValues;
    db_.RunSql(QStringLiteral("update %1 set %2 where %3 = ? and %4")
                   .arg(table_, sets.join(QStringLiteral(", ")), idColumn_, same.join(QStringLiteral(" and "))),
               params);
    // A row that was not matched is either gone or has a column that differs from loaded_. The
    // lookup tells the two apart. The throw leaves loaded_ and changed_ as they were.
    if (db_.Changes() == 0) {
      const bool exists =
          db_.QueryValue(QStringLiteral("select 1 from %1 where %2 = ?").arg(table_, idColumn_), {id_}).has_value();
      throw StaleRecordError(exists ? StaleRecordError::Kind::Changed : StaleRecordError::Kind::Gone);
    }
  }
  // After a successful update, the guard matches what was written.
  for (const QString& c : changed_) loaded_.insert(c, values_.value(c));
  changed_.clear();
  return id_;
}

void RecordBinding::Delete() {
  if (IsNew()) return;
  // A delete is not guarded by the loaded values.
  db_.RunSql(QStringLiteral("delete from %1 where %2 = ?").arg(table_, idColumn_), {id_});
}

}  // namespace vilmara
