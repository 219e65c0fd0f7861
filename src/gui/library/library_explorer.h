#pragma once
#include <QList>

#include "core/library/library_references.h"
#include "gui/framework/screen.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vilmara {

// "References": everything the record shown on the library screen points to, as a tree. Web
// addresses and files open in the desktop's viewer, services and records in their screens; a
// record chosen in the tree is previewed beside it.
class LibraryExplorer : public Screen {
  Q_OBJECT
 public:
  explicit LibraryExplorer(QWidget* parent = nullptr);
  bool Open() override;
  void Back() override;

  QTreeWidget* Tree() const { return tree_; }
  QPlainTextEdit* PreviewPane() const { return preview_; }

  static constexpr int kRootRole = Qt::UserRole;       // "W", "F", "B", "R", "L" or "M"
  static constexpr int kTargetRole = Qt::UserRole + 1;  // an address, a file, or a number
  static constexpr int kCriterionRole = Qt::UserRole + 2;

 public slots:
  void View();

 private:
  void FillNode(QTreeWidgetItem* item);
  void NodeChosen(QTreeWidgetItem* item);
  QTreeWidgetItem* Root(const QString& key) const;

  QTreeWidget* tree_;
  QPlainTextEdit* preview_;
  QPushButton* view_;
  qint64 libId_ = 0;
  QList<SimilarCriterion> criteria_;
};

}  // namespace vilmara
