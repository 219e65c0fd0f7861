/*
 * A table model fed part by part by a RowLoader. Follow resets the model and connects to the
 * loader's PartRead and Finished signals. Take shows the first part that has columns at once and
 * queues later parts. Each fetchMore call moves one queued part into view when the view asks.
 * loading_ keeps canFetchMore true until Finished, even while nothing is queued.
 */
#include "gui/framework/loaded_rows_model.h"

#include "core/db/row_loader.h"

namespace vilmara {

LoadedRowsModel::LoadedRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void LoadedRowsModel::Follow(RowLoader* loader) {
  // The parts of an earlier loader must not mix with the new rows.
  if (loader_) disconnect(loader_, nullptr, this, nullptr);
  loader_ = loader;
  beginResetModel();
  shown_.clear();
  shownRows_ = 0;
  columns_.clear();
  waiting_.clear();
  waitingRows_ = 0;
  // Stays true until Finished arrives, so the view keeps asking for more while parts may still
  // come.
  loading_ = true;
  endResetModel();
  // The part's int argument is not used.
  connect(loader, &RowLoader::PartRead, this, [this](std::shared_ptr<RowSet> part, int) { Take(std::move(part)); });
  connect(loader, &RowLoader::Finished, this, [this](const QString& error) {
    loading_ = false;
    emit LoadingFinished(error);
  });
}

void LoadedRowsModel::Take(std::shared_ptr<RowSet> part) {
  // columns_ stays empty until a part with columns arrives. That part resets the model, so the
  // view learns the columns and the first rows together.
  if (columns_.isEmpty() && part->ColumnCount() > 0) {
    // The first part brings the columns and is shown at once.
    beginResetModel();
    columns_ = part->Columns();
    shownRows_ = part->Count();
    shown_.push_back(std::move(part));
    endResetModel();
    return;
  }
  // Empty later parts are dropped, so fetchMore never inserts an empty range, where the last row
  // would come before the first.
  if (part->Count() == 0) return;
  waitingRows_ += part->Count();
  waiting_.push_back(std::move(part));
}

int LoadedRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int LoadedRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant LoadedRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // Row r lies in part r / kChunkRows, at r % kChunkRows within it. This holds because every shown
  // part but the last is full.
  const RowSet& part = *shown_[static_cast<size_t>(index.row() / RowSet::kChunkRows)];
  return part.At(index.row() % RowSet::kChunkRows, index.column());
}

QVariant LoadedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return columns_.value(section);
  // The vertical header numbers the rows from 1.
  return section + 1;
}

bool LoadedRowsModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && (!waiting_.empty() || loading_);
}

void LoadedRowsModel::fetchMore(const QModelIndex& parent) {
  // While loading with nothing queued there is nothing to move; the view asks again later because
  // canFetchMore stays true.
  if (parent.isValid() || waiting_.empty()) return;
  std::shared_ptr<RowSet> part = std::move(waiting_.front());
  waiting_.pop_front();
  waitingRows_ -= part->Count();
  const int first = shownRows_;
  // For example, with 200 rows shown and an 80-row part, rows 200 to 279 are inserted.
  beginInsertRows(QModelIndex(), first, first + part->Count() - 1);
  shownRows_ += part->Count();
  shown_.push_back(std::move(part));
  endInsertRows();
}

}  // namespace vilmara
