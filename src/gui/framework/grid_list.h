#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <map>
#include <vector>

#include "core/exchange/list_export.h"
#include "core/db/database.h"
#include "core/records/grid_logic.h"

namespace vilmara {

// The rows of a query as a table model: one reset per fill, no item per cell.
class RowSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kValueRole = Qt::UserRole + 1;  // the stored value, for sorting and ids

  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(RowSet rows);
  const RowSet& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void SetHeaders(const QStringList& headers);

 private:
  RowSet rows_;
  QStringList headers_;
};

// Sorts numbers and dates by value and filters by a list of conditions joined by AND.
// What a sort or a text filter compares is worked out once per column and kept until the rows
// change, so sorting again, or typing one more letter of a filter, reads no cell anew.
class GridProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetConditions(const QList<FilterCondition>& conditions);
  const QList<FilterCondition>& Conditions() const { return conditions_; }
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  void ForgetSortKeys();  // the rows changed
  // The shown row that takes the place of a row the filter no longer shows: the first shown
  // after it in the list's order, else the last shown before it; -1 when none is shown.
  int RowInPlaceOf(int sourceRow) const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  // The texts a "contains" or "starts with" condition looks in: each cell as shown, and as
  // stored where that differs (a date, an amount), both case-folded.
  struct FoldedColumn {
    std::vector<QString> shown;
    std::vector<QString> stored;  // empty when every cell is stored as shown
  };
  const RowSet& Rows() const;
  void MakeRanks(int column) const;  // unless made already
  const FoldedColumn& Folded(int column) const;

  QList<FilterCondition> conditions_;
  QStringList needles_;  // each condition's value, case-folded
  // Each row's place in the order of the sort column: equal values share a place.
  mutable int rankColumn_ = -1;
  mutable std::vector<int> ranks_;
  mutable std::map<int, FoldedColumn> folded_;
  bool sorted_ = false;  // the rows stand in the order of sortColumn() and sortOrder()
};

// A grid list: a read-only list filled from one query, with the user's column layout and sort
// kept per grid, typing to search, the list menu on the right mouse button, and Enter or a
// double click to open the current row.
class GridList : public QTableView {
  Q_OBJECT
 public:
  explicit GridList(QWidget* parent = nullptr, const QString& name = QStringLiteral("grid"));

  // Fills the grid. The same query (and values) again refreshes in place, keeping the filter,
  // the sort and the current row; another query builds the columns anew.
  void FillList(const QString& sql, const QString& columnList, const SqlParams& params = {});
  void SetupColumns(const QString& columnList);
  void FilterList(const QList<FilterCondition>& conditions);
  void SaveLayout();
  void RestoreLayout();

  // Opens the record screen for the current row: "I" new, "U" edit, "D" delete, "V" view,
  // optionally followed by the 1-based column of the id and "*". "V" opens the contact and
  // library screens with "*&", handing them this grid to walk (see navigation_caller.h);
  // with "*", and for other screens, it opens "*" + id. Other modes open nothing and answer
  // whether a row is current.
  bool OpenFromList(const QString& mode, const QString& screen, const QString& parameter = QString(),
                    const QString& extra = QString());

  // Exports or prints the list: an empty path asks the export dialog; kind "csv", "xls",
  // "prt" or "". Answers false on failure; nothing when the user went back.
  std::optional<bool> ExportList(const QString& path = QString(), const QString& kind = QString());

  int RowCount() const;
  int CurrentRow() const;  // 1-based; 0 when none
  void SetCurrentRow(int row);
  QVariant Value(int row, int column) const;  // 1-based row and column, in the shown order of rows
  QString Text(int row, int column) const;
  QString LayoutKey() const;  // screen.grid.tag
  void SetTag(const QString& tag) { tag_ = tag; }
  QString ColumnTag(int column) const { return tags_.value(column); }
  void HideColumnAsked(int column);  // "&Hide this column" on a 0-based column
  GridProxy* Proxy() const { return proxy_; }
  RowSetModel* Model() const { return model_; }

  // The grid on which the right mouse button was pressed last.
  static GridList* Current();

 signals:
  void OpenRequested();  // Enter or a double click on a row
  void Filled(int rows);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString ScreenName() const;
  void ApplyStoredLayout();
  // Sizes the columns to their contents, stretches the marked ones over the rest of the width,
  // then applies the user's stored layout.
  void SizeColumns();
  void StretchColumns();

  RowSetModel* model_;
  GridProxy* proxy_;
  QString sql_;
  SqlParams params_;
  bool bound_ = false;
  QString tag_;
  QStringList tags_;
  // The widths of the columns' contents and which columns stretch; the widths follow the
  // grid's width while autoWidths_ holds (no stored layout, no column sized by the user).
  QList<int> contentWidths_;
  QList<bool> stretch_;
  QList<bool> visible_;
  bool autoWidths_ = false;
  bool sizedOnRows_ = false;
  bool sizing_ = false;
  static QPointer<GridList> current_;
};

// Exports or prints rows as ExportList does, for an editable grid that is not a grid list:
// an empty path asks the export dialog; kind "csv", "xls", "prt" or "".
std::optional<bool> ExportRows(QWidget* owner, const ListExportData& data, const QString& path = QString(),
                               const QString& kind = QString());

}  // namespace vilmara
