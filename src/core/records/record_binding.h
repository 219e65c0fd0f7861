#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db/database.h"

namespace vilmara {

// A save that found its row deleted or changed by another window since it was loaded. Nothing
// was written.
class StaleRecordError : public DbError {
 public:
  enum class Kind { Gone, Changed };
  explicit StaleRecordError(Kind kind);
  Kind Which() const { return kind_; }

 private:
  Kind kind_;
};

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

  // Insert (new row) or update (changed columns); answers the row's id. An update only
  // lands on the row as it was loaded: when another window deleted it or changed one of the
  // columns being stored, nothing is written and StaleRecordError says which.
  qint64 Store();
  // Takes the row as it is stored now as the loaded state, keeping the values set since: the
  // next Store writes this binding's version over the other window's.
  void Rebase();
  void Delete();

  // What the binding holds, to put back when the transaction it was stored in rolls back.
  struct State {
    qint64 id = 0;
    QHash<QString, QVariant> values;
    QHash<QString, QVariant> loaded;
    QStringList changed;
  };
  State SaveState() const { return {id_, values_, loaded_, changed_}; }
  void RestoreState(const State& state) {
    id_ = state.id;
    values_ = state.values;
    loaded_ = state.loaded;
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
  QHash<QString, QVariant> loaded_;  // the row as read, to recognise a change made elsewhere
  QStringList changed_;
};

}  // namespace vilmara
