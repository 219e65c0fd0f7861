#pragma once
#include <QStringList>

#include "gui/framework/screen.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vilmara {

// "Palster codering": standard classes and keywords from the thesaurus side file, written into
// the shown library record's keywords, or into its free fields whose label holds "Palster".
class Classification : public Screen {
  Q_OBJECT
 public:
  explicit Classification(QWidget* parent = nullptr);
  // It hides itself once it wrote a value, and reads the thesaurus again when opened.
  bool StaysLoaded() const override { return true; }
  bool Open() override;

  QTreeWidget* Classes() const { return classes_; }
  QTreeWidget* Keywords() const { return keywords_; }
  QString Chosen() const { return chosen_; }

  static constexpr int kPathRole = Qt::UserRole;  // a class node: the values from the top

 public slots:
  // Writes the chosen class or keyword into the library screen; `add` keeps what is there.
  void Apply(bool add);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillClass(QTreeWidgetItem* item);
  void ClassChosen(QTreeWidgetItem* item);
  void FillLetter(QTreeWidgetItem* item);
  void KeywordChosen(QTreeWidgetItem* item);

  QTreeWidget* classes_;
  QTreeWidget* keywords_;
  QLabel* note_;
  QString chosen_;
  bool keywordTarget_ = true;
};

}  // namespace vilmara
