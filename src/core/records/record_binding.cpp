#include "core/records/record_binding.h"

#include "core/db/database.h"

namespace vilmara {

RecordBinding::RecordBinding(Database& db, QString table, QString idColumn)
    : db_(db), table_(std::move(table)), idColumn_(std::move(idColumn)) {
  const RowSet info = db_.OpenRecords(QStringLiteral("select name from pragma_table_info(?)"), {table_});
  for (int r = 0; r < info.Count(); ++r) columns_ << info.At(r, 0).toString().toLower();
  if (columns_.isEmpty()) throw DbError(1, QStringLiteral("There is no table %1.").arg(table_));
  CheckColumn(idColumn_);
}

void RecordBinding::CheckColumn(const QString& column) const {
  if (!columns_.contains(column.toLower()))
    throw DbError(1, QStringLiteral("The table %1 has no column %2.").arg(table_, column));
}

bool RecordBinding::Load(qint64 id) {
  const RowSet row = db_.OpenRecords(QStringLiteral("select * from %1 where %2 = ?").arg(table_, idColumn_), {id});
  values_.clear();
  changed_.clear();
  if (row.Count() == 0) {
    id_ = 0;
    return false;
  }
  for (int c = 0; c < row.ColumnCount(); ++c) values_.insert(row.Columns()[c].toLower(), row.At(0, c));
  id_ = id;
  return true;
}

void RecordBinding::StartNew() {
  values_.clear();
  changed_.clear();
  id_ = 0;
}

QVariant RecordBinding::Value(const QString& column) const { return values_.value(column.toLower()); }

void RecordBinding::SetValue(const QString& column, const QVariant& value) {
  const QString key = column.toLower();
  CheckColumn(key);
  const QVariant old = values_.value(key);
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
    id_ = db_.LastInsertId();
    values_.insert(idColumn_.toLower(), id_);
  } else if (!changed_.isEmpty()) {
    QStringList sets;
    SqlParams params;
    for (const QString& c : changed_) {
      sets << c + QStringLiteral(" = ?");
      params << values_.value(c);
    }
    params << id_;
    db_.RunSql(QStringLiteral("update %1 set %2 where %3 = ?").arg(table_, sets.join(QStringLiteral(", ")), idColumn_),
               params);
  }
  changed_.clear();
  return id_;
}

void RecordBinding::Delete() {
  if (IsNew()) return;
  db_.RunSql(QStringLiteral("delete from %1 where %2 = ?").arg(table_, idColumn_), {id_});
}

}  // namespace vilmara
