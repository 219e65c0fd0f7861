#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

#include "core/db/database.h"

namespace vilmara {

class RowLoader;

// The rows of a result of any size, as a RowLoader reads them. The first part is shown as soon
// as it arrives; later parts wait until the view asks for more (canFetchMore/fetchMore, as
// QTableView does when the user scrolls down), so a long result never freezes the window.
class LoadedRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit LoadedRowsModel(QObject* parent = nullptr);

  // Follows a loader; the rows shown so far are cleared.
  void Follow(RowLoader* loader);
  bool IsLoading() const { return loading_; }
  // The rows read so far, shown or not yet shown.
  int RowsRead() const { return shownRows_ + waitingRows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  void LoadingFinished(const QString& error);

 private:
  void Take(std::shared_ptr<RowSet> part);

  // The parts shown; every part but the last holds RowSet::kChunkRows rows, so a row is
  // found without a search. The parts are shared with other listeners and never changed.
  std::vector<std::shared_ptr<const RowSet>> shown_;
  int shownRows_ = 0;
  QStringList columns_;
  std::deque<std::shared_ptr<RowSet>> waiting_;
  int waitingRows_ = 0;
  bool loading_ = false;
  QPointer<RowLoader> loader_;
};

}  // namespace vilmara
