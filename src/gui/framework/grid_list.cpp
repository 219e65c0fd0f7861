/*
 * Shows the rows of one query in a read-only table built from three layers. RowSetModel holds the
 * RowSet and serves the shown text, the stored value and the alignment of each cell. GridProxy
 * filters those rows by AND-joined conditions and sorts them by per-column ranks. GridList is the
 * view over the proxy and handles filling, sizing and stretching columns, the user's stored
 * layout, opening records and exporting. A fill resets the model, and that reset must clear the
 * proxy's cached ranks and folded texts (ForgetSortKeys) before any of them is read again. Export
 * runs through ExportRows, which other grids can call with their own ListExportData.
 */
#include "gui/framework/grid_list.h"

#include <QApplication>
#include <QResizeEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>

#include "core/exchange/list_export.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/records/record_opening.h"
#include "core/records/settings.h"
#include "gui/exchange/printing.h"
#include "gui/framework/framework.h"
#include "gui/framework/navigation_caller.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

// A QPointer, so it reads null once the grid it names is destroyed; contextMenuEvent sets it.
QPointer<GridList> GridList::current_;

// ---- model ---------------------------------------------------------------------------

void RowSetModel::SetRows(RowSet rows) {
  // The reset brackets the swap so that modelAboutToBeReset reaches GridProxy::ForgetSortKeys
  // before the new rows are in place; no cached rank or folded text can then describe the old
  // rows.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void RowSetModel::SetHeaders(const QStringList& headers) {
  headers_ = headers;
  // With no columns the range 0..-1 would be invalid, so nothing is signalled.
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A flat table: a valid parent has no children.
int RowSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.Count(); }
int RowSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.ColumnCount(); }

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const QVariant& value = rows_.At(index.row(), index.column());
  switch (role) {
    // The shown text goes through GridText, while kValueRole gives the raw value that ranks, ids
    // and the export's date check use.
    case Qt::DisplayRole: return GridText(value);
    case kValueRole: return value;
    case Qt::TextAlignmentRole:
      // Only the two numeric types are aligned right; every other value gets the view's default
      // alignment.
      if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default: return {};
  }
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Sections past the given headers fall back to the query's column names: with headers {"Name"}
  // and three columns, sections 1 and 2 show the query's names.
  return section < headers_.size() ? headers_[section] : rows_.Columns().value(section);
}

// ---- proxy ---------------------------------------------------------------------------

const RowSet& GridProxy::Rows() const { return static_cast<const RowSetModel*>(sourceModel())->Rows(); }

void GridProxy::ForgetSortKeys() {
  // Clearing sorted_ as well lets the next sort call through even with the same column and order,
  // since the rows it would order are new.
  rankColumn_ = -1;
  ranks_.clear();
  folded_.clear();
  sorted_ = false;
}

void GridProxy::SetConditions(const QList<FilterCondition>& conditions) {
  conditions_ = conditions;
  needles_.clear();
  // needles_[i] always belongs to conditions_[i]; filterAcceptsRow indexes both with the same i.
  for (const FilterCondition& c : conditions_) needles_ << c.value.toString().toCaseFolded();
  // One new layout rather than the rows taken out and put back range by range: for a long list
  // the view spends far longer on the ranges than on the filter itself.
  invalidate();
}

// Built on first use and kept in the mutable map, so the const filter can fill it. The returned
// reference stays valid while later columns are added, because std::map does not move its nodes on
// insert.
const GridProxy::FoldedColumn& GridProxy::Folded(int column) const {
  auto found = folded_.find(column);
  if (found != folded_.end()) return found->second;
  const RowSet& rows = Rows();
  FoldedColumn& folded = folded_[column];
  folded.shown.resize(static_cast<size_t>(rows.Count()));
  for (int r = 0; r < rows.Count(); ++r) {
    const QVariant value = rows.ValueAt(r, column);
    QString shown = GridText(value).toCaseFolded();
    QString stored = value.isNull() ? QString() : value.toString().toCaseFolded();
    if (stored != shown) {
      if (folded.stored.empty()) folded.stored.resize(static_cast<size_t>(rows.Count()));
      folded.stored[static_cast<size_t>(r)] = std::move(stored);
    }
    folded.shown[static_cast<size_t>(r)] = std::move(shown);
  }
  return folded;
}

// Every condition must hold. A condition whose column lies outside the rows rejects every row, so
// the list shows empty instead of reading past the columns.
bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (conditions_.isEmpty()) return true;
  const RowSet& rows = Rows();
  for (qsizetype i = 0; i < conditions_.size(); ++i) {
    const FilterCondition& c = conditions_[i];
    if (c.column < 0 || c.column >= rows.ColumnCount()) return false;
    if (c.op == FilterCondition::Op::Contains || c.op == FilterCondition::Op::StartsWith) {
      // As Matches does it, with the folding done once per column instead of once per row.
      const FoldedColumn& folded = Folded(c.column);
      const auto row = static_cast<size_t>(sourceRow);
      const QString& needle = needles_[i];
      const QString& shown = folded.shown[row];
      const QString& stored = folded.stored.empty() || folded.stored[row].isNull() ? shown : folded.stored[row];
      // A cell matches when either its shown or its stored text has the needle, so the user can
      // type either form.
      const bool found = c.op == FilterCondition::Op::Contains
                             ? shown.contains(needle) || stored.contains(needle)
                             : shown.startsWith(needle) || stored.startsWith(needle);
      if (!found) return false;
    } else if (!Matches(rows.ValueAt(sourceRow, c.column), c)) {
      return false;
    }
  }
  return true;
}

// The cache is keyed by column and row count. After ForgetSortKeys, ranks_ is empty and the first
// comparison rebuilds it; the same column then reuses it.
void GridProxy::MakeRanks(int column) const {
  const RowSet& rows = Rows();
  const auto count = static_cast<size_t>(rows.Count());
  if (rankColumn_ == column && ranks_.size() == count) return;  // made already
  struct Key {
    int kind = 0;  // 0 null, 1 number, 2 text: empty first, then numbers, then texts
    double number = 0;
    QString text;
  };
  // Rows with a null value keep the default key of kind 0, so they sort first.
  std::vector<Key> keys(count);
  for (size_t r = 0; r < count; ++r) {
    const QVariant v = rows.ValueAt(static_cast<int>(r), column);
    Key& key = keys[r];
    if (v.isNull()) continue;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) {
      key.kind = 1;
      key.number = v.toDouble();
    } else {
      key.kind = 2;
      key.text = v.toString().toCaseFolded();
    }
  }
  auto less = [&keys](int a, int b) {
    const Key& x = keys[static_cast<size_t>(a)];
    const Key& y = keys[static_cast<size_t>(b)];
    if (x.kind != y.kind) return x.kind < y.kind;
    if (x.kind == 1) return x.number < y.number;
    // Two nulls give false both ways, so they count as equal.
    return x.kind == 2 && x.text < y.text;
  };
  std::vector<int> order(count);
  for (size_t r = 0; r < count; ++r) order[r] = static_cast<int>(r);
  // std::sort is not stable, but equal keys receive the same rank below, so their order here does
  // not matter.
  std::sort(order.begin(), order.end(), less);
  ranks_.assign(count, 0);
  int rank = 0;
  for (size_t i = 0; i < count; ++i) {
    // Dense ranks: for values [5, null, "b", 5, "a"] the order is rows 1,0,3,4,2, and the ranks
    // become row1=0, row0=1, row3=1, row4=2, row2=3.
    if (i > 0 && less(order[i - 1], order[i])) ++rank;
    ranks_[static_cast<size_t>(order[i])] = rank;
  }
  rankColumn_ = column;
}

void GridProxy::sort(int column, Qt::SortOrder order) {
  // The header asks again for the order it has just shown: nothing to do then.
  if (sorted_ && column == sortColumn() && order == sortOrder()) return;
  QSortFilterProxyModel::sort(column, order);
  // Set only after the base sort has run, so a failed or first sort is never taken as done.
  sorted_ = true;
}

// A binary search over the shown rows, which works because they stand in (rank, source row) order.
// For example, unsorted shown source rows 2,5,9 and a vanished row 6 give the key (0,6), low ends
// at 2, and proxy row 2 (source 9) is returned. A vanished row 10 gives low = 3 = shown, so the
// last row, 2, is returned.
int GridProxy::RowInPlaceOf(int sourceRow) const {
  const int shown = rowCount();
  if (shown == 0) return -1;
  const int column = sortColumn();
  const bool sortedByColumn = column >= 0 && column < Rows().ColumnCount();
  if (sortedByColumn) MakeRanks(column);
  // The list's order as a key: the sort column's place (turned round when descending), then
  // the query's order, as the stable sort leaves equal values.
  auto key = [&](int row) {
    if (!sortedByColumn) return std::pair<int, int>(0, row);
    const int rank = ranks_[static_cast<size_t>(row)];
    return std::pair<int, int>(sortOrder() == Qt::DescendingOrder ? -rank : rank, row);
  };
  const auto wanted = key(sourceRow);
  int low = 0, high = shown;  // the first shown row past the one that went
  while (low < high) {
    const int middle = (low + high) / 2;
    // Only the row matters, so column 0 is mapped.
    if (key(mapToSource(index(middle, 0)).row()) < wanted)
      low = middle + 1;
    else
      high = middle;
  }
  return low < shown ? low : shown - 1;
}

bool GridProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // The indexes are source indexes, so their rows index ranks_ directly; the first comparison of a
  // sort builds the ranks and the rest reuse them.
  MakeRanks(left.column());
  return ranks_[static_cast<size_t>(left.row())] < ranks_[static_cast<size_t>(right.row())];
}

// ---- grid ----------------------------------------------------------------------------

GridList::GridList(QWidget* parent, const QString& name) : QTableView(parent) {
  setObjectName(name);
  model_ = new RowSetModel(this);
  proxy_ = new GridProxy(this);
  proxy_->setSourceModel(model_);
  // Keeps the proxy's caches tied to the model's rows; without this a refresh would sort by stale
  // ranks or filter on stale texts.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, proxy_, &GridProxy::ForgetSortKeys);
  // A column the user sizes keeps its width: the grid stops fitting the columns itself.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    // sizing_ is raised around every resize the grid makes itself, so only a resize by the user
    // turns automatic widths off.
    if (!sizing_) autoWidths_ = false;
  });
  // The proxy does not re-sort or re-filter by itself; FillList re-sorts explicitly and
  // SetConditions invalidates.
  proxy_->setDynamicSortFilter(false);
  setModel(proxy_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed row height means no row is measured, and StretchColumns uses this size to predict the
  // scroll bar.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setMinimumSectionSize(24);
  QFont bold = horizontalHeader()->font();
  bold.setBold(true);
  horizontalHeader()->setFont(bold);
  setSortingEnabled(true);
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // the query's own order
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit OpenRequested();
  });
}

GridList* GridList::Current() { return current_.data(); }

QString GridList::ScreenName() const {
  const QWidget* top = window();
  return top ? top->objectName() : QString();
}

// For example, window "contacts" and grid "grid" with an empty tag give "contacts.grid.", to which
// ".C" and ".S" are added for the stored settings.
QString GridList::LayoutKey() const { return ScreenName() + QLatin1Char('.') + objectName() + QLatin1Char('.') + tag_; }

void GridList::FillList(const QString& sql, const QString& columnList, const SqlParams& params) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Counts as the same query only after an earlier fill, and only with identical SQL and
  // parameters.
  const bool sameQuery = bound_ && sql == sql_ && params == params_;
  try {
    // The rows are read before any state changes, so a failing query leaves the previous rows,
    // query and columns in place.
    RowSet rows = OpenRecords(sql, params);
    if (sameQuery) {
      // A 1-based position, not a record: after the refresh the same position is selected, clamped
      // to the new count (row 40 of a list now 25 long becomes row 25).
      const int remembered = CurrentRow();
      const int sortColumn = horizontalHeader()->sortIndicatorSection();
      const Qt::SortOrder order = horizontalHeader()->sortIndicatorOrder();
      setUpdatesEnabled(false);
      model_->SetRows(std::move(rows));  // the proxy filters the new rows on the reset itself
      // Columns sized while the list was empty fit their headers only: size them on the rows.
      if (!sizedOnRows_ && autoWidths_ && model_->rowCount() > 0) SizeColumns();
      // ForgetSortKeys cleared sorted_ during the reset, so this call is not skipped by
      // GridProxy::sort's early return, and ranks are built from the new rows.
      if (sortColumn >= 0) proxy_->sort(sortColumn, order);
      if (RowCount() > 0 && remembered > 0) {
        SetCurrentRow(std::min(remembered, RowCount()));
        scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
      }
      setUpdatesEnabled(true);
    } else {
      sql_ = sql;
      params_ = params;
      bound_ = true;
      setUpdatesEnabled(false);
      model_->SetRows(std::move(rows));
      // A new query drops any filter, since its conditions name the old columns.
      proxy_->SetConditions({});
      SetupColumns(columnList);
      setUpdatesEnabled(true);
    }
  } catch (...) {
    // Updates and the cursor are restored before the exception goes on, so the grid stays usable
    // after a failed query.
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // The count of shown rows, after the filter.
  emit Filled(RowCount());
}

void GridList::SetupColumns(const QString& columnList) {
  QHeaderView* header = horizontalHeader();
  // Entry c describes model column c; the tags, headers, hidden flags and stretch flags below all
  // keep that index.
  const QList<ColumnEntry> entries = ParseColumnList(columnList, model_->Rows().Columns());
  QStringList headers;
  tags_.clear();
  QList<int> widths;
  QList<bool> stretch, visible;
  // Size to the contents of the first rows only: a long list need not be measured whole.
  setUpdatesEnabled(false);
  header->setResizeContentsPrecision(200);
  for (int c = 0; c < entries.size(); ++c) {
    const ColumnEntry& e = entries[c];
    tags_ << e.tag;
    headers << e.header;
    setColumnHidden(c, e.hidden);
  }
  model_->SetHeaders(headers);
  for (int c = 0; c < entries.size(); ++c) {
    stretch << entries[c].stretch;
    visible << !entries[c].hidden;
  }
  stretch_ = stretch;
  visible_ = visible;
  // Set before SizeColumns, whose ApplyStoredLayout turns it off again when the user has a stored
  // layout.
  autoWidths_ = true;
  SizeColumns();
  setUpdatesEnabled(true);
}

void GridList::SizeColumns() {
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  sizing_ = true;
  contentWidths_.clear();
  for (int c = 0; c < visible_.size(); ++c) {
    // Hidden columns keep their current width in contentWidths_, so that list stays index-aligned
    // with stretch_ and visible_.
    if (visible_[c]) resizeColumnToContents(c);
    contentWidths_ << columnWidth(c);
  }
  // Remembers whether rows were measured; FillList sizes once more when rows first arrive for a
  // list that was empty.
  sizedOnRows_ = model_->rowCount() > 0;
  StretchColumns();
  sizing_ = false;
  // Runs after sizing_ is cleared; a restored layout turns autoWidths_ off by itself.
  ApplyStoredLayout();
  // Restores the caller's update state rather than forcing updates on, since SetupColumns and
  // FillList call this with updates already off.
  setUpdatesEnabled(updates);
}

void GridList::StretchColumns() {
  // Leave room for the vertical scroll bar when the rows will not fit.
  const int rowHeight = verticalHeader()->defaultSectionSize();
  // Two extra rows allow for the header and margins. For example, 30 rows of 20 pixels give 640,
  // which is above a 500-pixel viewport, so room is left for the scroll bar.
  const bool scrolls = (model_->rowCount() + 2) * rowHeight > viewport()->height();
  const int margin = scrolls ? verticalScrollBar()->sizeHint().width() + 2 : 3;
  // Never negative, so a grid narrower than its frame and margin still passes a valid width.
  const int available = std::max(0, width() - 2 * frameWidth() - margin);
  const QList<int> stretched = StretchWidths(contentWidths_, stretch_, visible_, available);
  const bool wasSizing = sizing_;
  sizing_ = true;
  for (int c = 0; c < stretched.size(); ++c)
    if (visible_[c]) setColumnWidth(c, stretched[c]);
  // Restored rather than cleared, since SizeColumns calls this with sizing_ already raised.
  sizing_ = wasSizing;
}

void GridList::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // A list is filled before its screen is first shown, at a width that is not yet its own:
  // the stretching columns follow the grid's width until the user sizes a column.
  if (autoWidths_ && !contentWidths_.isEmpty()) StretchColumns();
}

void GridList::ApplyStoredLayout() {
  const QString columns = UserSetting(UserSettingOp::Read, LayoutKey() + QStringLiteral(".C"));
  if (!columns.isEmpty()) {
    // The ".C" setting is the header's saved state in Base64, written by SaveLayout.
    horizontalHeader()->restoreState(QByteArray::fromBase64(columns.toLatin1()));
    autoWidths_ = false;  // the user's own widths
  }
  const QString sort = UserSetting(UserSettingOp::Read, LayoutKey() + QStringLiteral(".S"));
  const QStringList parts = sort.split(QLatin1Char(';'));
  bool ok = false;
  // The ".S" setting is "column;a" or "column;d", so "3;d" sorts by column 3 descending. An empty,
  // unreadable or out-of-range value falls to the else branch.
  const int column = parts.value(0).toInt(&ok);
  if (ok && column >= 0 && column < model_->columnCount()) {
    const Qt::SortOrder order = parts.value(1) == QLatin1String("d") ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortByColumn(column, order);
  } else {
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Clears the indicator and returns the proxy to the query's own order.
    proxy_->sort(-1);
  }
}

void GridList::FilterList(const QList<FilterCondition>& conditions) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QModelIndex current = currentIndex();
  // The current row is kept as a source row, because the proxy rows move once the filter changes.
  const int sourceRow = current.isValid() ? proxy_->mapToSource(current).row() : -1;
  // The header resizes its sections as the rows change; that is not the user sizing a column.
  const bool wasSizing = sizing_;
  sizing_ = true;
  proxy_->SetConditions(conditions);
  sizing_ = wasSizing;
  // A new row count can decide whether the scroll bar appears, and so how much width the
  // stretching columns get.
  if (autoWidths_ && !contentWidths_.isEmpty()) StretchColumns();
  // A current row the filter takes away hands over to its neighbour, as when rows are deleted.
  if (sourceRow >= 0 && !currentIndex().isValid()) {
    const int row = proxy_->RowInPlaceOf(sourceRow);
    // Keeps the column the user was in.
    if (row >= 0) setCurrentIndex(proxy_->index(row, current.column()));
  }
  QApplication::restoreOverrideCursor();
  emit Filled(RowCount());
}

void GridList::SaveLayout() {
  UserSetting(UserSettingOp::Store, LayoutKey() + QStringLiteral(".C"),
              QString::fromLatin1(horizontalHeader()->saveState().toBase64()));
  const int column = horizontalHeader()->sortIndicatorSection();
  // With no sort indicator an empty value is stored, which ApplyStoredLayout reads as the query's
  // order.
  const QString sort = column < 0 ? QString()
                                  : QString::number(column) + QLatin1Char(';') +
                                        (horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder
                                             ? QStringLiteral("d")
                                             : QStringLiteral("a"));
  UserSetting(UserSettingOp::Store, LayoutKey() + QStringLiteral(".S"), sort);
}

void GridList::RestoreLayout() {
  // With both settings gone, the ApplyStoredLayout run by SetupColumns finds none, so automatic
  // widths and the query's order come back.
  UserSetting(UserSettingOp::Delete, LayoutKey() + QStringLiteral(".C"));
  UserSetting(UserSettingOp::Delete, LayoutKey() + QStringLiteral(".S"));
  QHeaderView* header = horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c) {
    // Each logical column returns to its own visual place and is shown again before the columns
    // are rebuilt from the recorded tags.
    header->moveSection(header->visualIndex(c), c);
    setColumnHidden(c, false);
  }
  SetupColumns(tags_.join(QLatin1Char(';')));
}

int GridList::RowCount() const { return proxy_->rowCount(); }

int GridList::CurrentRow() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() + 1 : 0;
}

void GridList::SetCurrentRow(int row) {
  // Rows outside 1..RowCount() are ignored, leaving the current row unchanged.
  if (row < 1 || row > RowCount()) return;
  int column = 0;
  while (column < model_->columnCount() - 1 && isColumnHidden(column)) ++column;
  setCurrentIndex(proxy_->index(row - 1, column));
}

QVariant GridList::Value(int row, int column) const {
  // Converts from 1-based to 0-based. An index outside the shown rows or columns is invalid and
  // yields an empty QVariant.
  return proxy_->index(row - 1, column - 1).data(RowSetModel::kValueRole);
}

QString GridList::Text(int row, int column) const { return proxy_->index(row - 1, column - 1).data().toString(); }

bool GridList::OpenFromList(const QString& mode, const QString& screen, const QString& parameter,
                            const QString& extra) {
  // With no current row, row 1 becomes current first, so every mode below acts on a row when the
  // list has any.
  if (RowCount() > 0 && CurrentRow() == 0) SetCurrentRow(1);
  const QChar letter = mode.isEmpty() ? QChar() : mode.at(0).toUpper();
  int idColumn = 1;
  // Only one digit after the letter is read, so "V2*" takes the id from column 2.
  if (mode.size() > 1 && mode.at(1).isDigit()) idColumn = mode.at(1).digitValue();
  const bool hasRow = CurrentRow() > 0;
  const QString id = hasRow ? Value(CurrentRow(), idColumn).toString() : QString();
  if (letter == QLatin1Char('I')) {
    OpenScreen(screen, RecordOpening::Add(parameter, extra).Text());
  } else if (letter == QLatin1Char('U') || letter == QLatin1Char('D')) {
    // Edit and delete need a row; the id is read as an integer from the chosen column.
    if (hasRow) OpenScreen(screen, RecordOpening{letter, parameter, id.toLongLong(), extra}.Text());
  } else if (letter == QLatin1Char('V')) {
    // Nothing is opened, yet true is returned: the mode was understood.
    if (!hasRow) return true;
    // The contact and library screens walk this list's rows; "*" at the end shows one record.
    if (!mode.endsWith(QLatin1Char('*')) && WalksCallingList(screen)) {
      SetNavigationCaller(screen, this, idColumn);
      OpenScreen(screen, QStringLiteral("*&"));
    } else {
      OpenScreen(screen, QStringLiteral("*") + id);
    }
  } else {
    return hasRow;
  }
  return true;
}

void GridList::keyPressEvent(QKeyEvent* event) {
  // Only a non-empty grid takes Enter; on an empty one the key goes to the table view.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && RowCount() > 0) {
    if (CurrentRow() == 0) SetCurrentRow(1);
    emit OpenRequested();
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridList::HideColumnAsked(int column) {
  // Columns are 0-based here; columnAt gives -1 outside every column, which this also turns away.
  if (column < 1) return;  // the first column stays
  const QString header = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  if (ShowMessage(kConfirm,
                  QStringLiteral("Are you sure you want to hide the column [%f]?\r\n\r\nYou can always restore the "
                                 "column by selecting <Restore default layout>."),
                  header))
    setColumnHidden(column, true);
}

void GridList::contextMenuEvent(QContextMenuEvent* event) {
  // Set before the menu opens, so code run from its actions can find this grid through Current().
  current_ = this;
  // The column under the mouse is captured now, not when the action fires.
  const int column = columnAt(event->pos().x());
  QMenu menu(this);
  menu.addAction(QStringLiteral("&Save this layout"), this, &GridList::SaveLayout);
  menu.addAction(QStringLiteral("&Restore standard layout"), this, &GridList::RestoreLayout);
  menu.addSeparator();
  QAction* hide = menu.addAction(QStringLiteral("&Hide this column"), this, [this, column] { HideColumnAsked(column); });
  hide->setEnabled(column >= 1);
  menu.exec(event->globalPos());
}

std::optional<bool> GridList::ExportList(const QString& pathIn, const QString& kindIn) {
  // The visible columns, in the order the user sees them.
  ListExportData data;
  QList<int> columns;
  for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
    // Walks visual order, so moved columns export where the user sees them; export column k maps
    // back through columns[k].
    const int logical = horizontalHeader()->logicalIndex(visual);
    if (isColumnHidden(logical)) continue;
    columns << logical;
    data.headers << model_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    data.widthsPx << columnWidth(logical);
  }
  data.title = ListExportTitle(Settings().Slot(1), window()->windowTitle());
  data.rowCount = RowCount();
  // Rows are proxy rows, so the export follows the user's filter and sort.
  data.cell = [this, columns](int row, int column) {
    return proxy_->index(row, columns.value(column)).data().toString();
  };
  // A cell whose stored value is a date and which shows it as one.
  data.date = [this, columns](int row, int column) {
    const QModelIndex index = proxy_->index(row, columns.value(column));
    const QVariant value = index.data(RowSetModel::kValueRole);
    if (value.typeId() != QMetaType::QString) return QDate();
    const QDate date = ParseDate(value.toString());
    // A stored text counts as a date only when the cell also shows it in DisplayDate form; a text
    // that merely parses as a date stays text.
    return date.isValid() && index.data().toString() == DisplayDate(date) ? date : QDate();
  };
  return ExportRows(this, data, pathIn, kindIn);
}

std::optional<bool> ExportRows(QWidget* /*owner*/, const ListExportData& data, const QString& pathIn,
                               const QString& kindIn) {
  ExportChoice choice;
  if (pathIn.trimmed().isEmpty()) {
    choice = CurrentDialogs().ChooseExport(kindIn);
    if (!choice.Chosen()) return std::nullopt;
  } else {
    choice.path = pathIn.trimmed();
    // With a path given, "csv" and "xls" pick their kinds; anything else, "prt" and "" included,
    // prints.
    choice.kind = kindIn == QLatin1String("csv")   ? ExportChoice::Kind::Csv
                  : kindIn == QLatin1String("xls") ? ExportChoice::Kind::Workbook
                                                   : ExportChoice::Kind::Print;
  }
  QString path = choice.path;
  auto progress = [](const QString& text, int percent) { ShowProgress(text, percent); };
  ShowProgress(QStringLiteral("Export of list"), 0);
  try {
    if (choice.kind == ExportChoice::Kind::Csv) {
      WriteListCsv(data, path, progress);
    } else if (choice.kind == ExportChoice::Kind::Workbook) {
      // Without a file name the workbook is only to be looked at: a temporary file, opened.
      const bool open = path.isEmpty();
      if (open)
        path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                   .filePath(QStringLiteral("Vilmara-%1.xlsx").arg(QDateTime::currentMSecsSinceEpoch()));
      WriteListXlsx(data, path, progress);
      if (open) {
        ShowProgress(QString(), 100);
        // Opened or not, the user learns where the file is, to find it and keep it.
        if (!TryOpenDocument(path)) {
          ShowMessage(kNote,
                      QStringLiteral("No program could open the spreadsheet. It has been saved as:\r\n\r\n%f"),
                      QDir::toNativeSeparators(path));
        } else {
          ShowMessage(kNote,
                      QStringLiteral("The spreadsheet has been opened. It is saved in the temporary folder as:"
                                     "\r\n\r\n%f\r\n\r\nTo keep it, save it under a name of your own, or export "
                                     "the list again with a file name."),
                      QDir::toNativeSeparators(path));
        }
        // Returns before the closing message, since the user was already told where the file is.
        return true;
      }
    } else {
      const std::unique_ptr<ChosenPrinter> printer = MakeChosenPrinter();
      const QStringList leftOut = PrintList(data, printer.get(), progress);
      // An empty list starts no page: nothing is printed, and an earlier file stays as it was.
      QString reason;
      // A failed finish becomes an exception, so it reaches the same catch and message as a failed
      // write.
      if (data.rowCount > 0 && !printer->Finish(&reason)) throw std::runtime_error(reason.toStdString());
      if (!leftOut.isEmpty()) {
        ShowProgress(QString(), 100);
        ShowMessage(kNote,
                    QStringLiteral("Not all columns fit on the page, even in landscape. These columns were left "
                                   "out:\r\n\r\n%f\r\n\r\nHide other columns to print them."),
                    leftOut.join(QStringLiteral(", ")));
      }
    }
  } catch (const std::exception& e) {
    ShowProgress(QString(), 100);
    const QString reason = QString::fromUtf8(e.what());
    if (choice.kind == ExportChoice::Kind::Workbook)
      ShowMessage(kProblem, QStringLiteral("The spreadsheet could not be written or opened.\r\n\r\n") + reason);
    else
      ShowMessage(kProblem, QStringLiteral("There is a problem with exporting this list. The reason is:\r\n\r\n") + reason);
    return false;
  }
  ShowProgress(QString(), 100);
  // A print chosen through the dialog ends without this message; any export to a given path, or
  // any file export, shows it.
  if (!pathIn.trimmed().isEmpty() || choice.kind != ExportChoice::Kind::Print)
    ShowMessage(kMessage, QStringLiteral("The export file has been created."));
  return true;
}

}  // namespace vilmara
