#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vilmara {

class Database;

// One row of a table, as a record screen edits it: loaded by id, changed column by column,
// and written back with bound values only. Columns are checked against the table, so a
// misspelt name fails loudly instead of writing nothing.
class RecordBinding {
 public:
  RecordBinding(Database& db, QString table, QString idColumn);

  // Loads the row; false when it does not exist (deleted meanwhile).
  bool Load(qint64 id);
  // An empty new row: every column unset, so the table's defaults apply on insert.
  void StartNew();

  qint64 Id() const { return id_; }
  bool IsNew() const { return id_ <= 0; }
  const QString& Table() const { return table_; }
  QStringList Columns() const { return columns_; }

  QVariant Value(const QString& column) const;
  void SetValue(const QString& column, const QVariant& value);
  bool IsChanged() const { return !changed_.isEmpty(); }

  // Insert (new row) or update (changed columns); answers the row's id.
  qint64 Store();
  void Delete();

  // What the binding holds, to put back when the transaction it was stored in rolls back.
  struct State {
    qint64 id = 0;
    QHash<QString, QVariant> values;
    QStringList changed;
  };
  State SaveState() const { return {id_, values_, changed_}; }
  void RestoreState(const State& state) {
    id_ = state.id;
    values_ = state.values;
    changed_ = state.changed;
  }

 private:
  void CheckColumn(const QString& column) const;

  Database& db_;
  QString table_;
  QString idColumn_;
  QStringList columns_;
  qint64 id_ = 0;
  QHash<QString, QVariant> values_;
  QStringList changed_;
};

}  // namespace vilmara
