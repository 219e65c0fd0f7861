#pragma once
#include <QList>

#include "core/library/explorer.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vilmara {

class GridList;

// "Explore": the library or the contacts as one list narrowed by a few choices and words, and
// as a tree of categories, their values and the records with each value. A level of the tree
// is read when it is opened, so a large library opens at once.
class Explorer : public Screen {
  Q_OBJECT
 public:
  explicit Explorer(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  bool Open() override;
  void Back() override;

  GridList* Grid() const { return grid_; }
  QTreeWidget* Tree() const { return tree_; }
  QPlainTextEdit* PreviewPane() const { return preview_; }

  // The tree's node roles: what a node is, and for a record the record it stands for.
  enum NodeKind { kRoot = 1, kCategory, kValue, kRecord };
  static constexpr int kNodeRole = Qt::UserRole;
  static constexpr int kKindRole = Qt::UserRole + 1;      // 1 library, 2 contacts
  static constexpr int kCategoryRole = Qt::UserRole + 2;  // index in the kind's categories
  static constexpr int kIdRole = Qt::UserRole + 3;        // a record's id

 public slots:
  void LoadList();
  void ApplyFilters();
  void ClearFilters();
  // Reads the children of a node once (categories' values, values' records).
  void FillNode(QTreeWidgetItem* item);

 private:
  ExplorerKind Kind() const;
  void BuildTree();
  void NodeChosen(QTreeWidgetItem* item);
  void TabChanged();
  void UpdateCaption();
  void Detail();
  void AskTitle();
  QStringList Labels() const;

  QTabWidget* tabs_;
  QRadioButton* library_;
  QRadioButton* contacts_;
  QCheckBox* shortList_;
  QList<QLabel*> filterLabels_;
  QList<QComboBox*> filters_;
  QLabel* textLabel_;
  QLineEdit* text_;
  QLineEdit* keywords_;
  GridList* grid_;
  QTreeWidget* tree_;
  QPlainTextEdit* preview_;
  QPushButton* detail_;
  QPushButton* title_;
  QPushButton* clear_;
  QPushButton* exportList_;
  QPushButton* print_;
  QPushButton* days_;
  QPushButton* age_;
  QList<ExplorerCategory> categories_[2];
  QString userTitle_;
  int chosenKind_ = 0;
  qint64 chosenId_ = 0;
  bool loading_ = false;
};

}  // namespace vilmara
