#pragma once
#include <QList>

#include "core/records/lists_of_values.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vilmara {

class ListGridDelegate;

// The settings screen "My Settings": the user's settings (tab 0), the lists of values
// (tab 1) and the captions of the free fields (tab 2). The opening text "0", "1" or "2" shows
// that tab. An edited line of a list is written when the user leaves it; the settings and the
// free fields are stored with Back.
class Setup : public Screen {
  Q_OBJECT
 public:
  explicit Setup(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  QTabWidget* Tabs() const { return tabs_; }
  QComboBox* ListChoice() const { return listChoice_; }
  QTableWidget* ListGrid() const { return grid_; }
  QString ChosenTable() const { return table_; }

  // Ends an edit in the grid and writes the current line when it was changed. Answers false
  // when the line was refused (the user was told; the line stays for correction).
  bool FinishListEdit();

 public slots:
  void Back() override;
  void NewLine();
  void DeleteLine();
  void ExportLines(const QString& kind = QString());

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum Column { kId = 0, kDescription, kSort, kGroup, kTaxed, kRate };

  void Load();
  void ChooseList(int index);
  bool FillGrid(const QString& table);
  void TabChanged(int tab);
  void CurrentLineChanged(int row, int previousRow);
  void LineEdited(int row);
  bool WriteLine(int row);
  ListRow LineAt(int row) const;
  bool IsLineEdited(int row) const;
  void SetLineEdited(int row, bool edited);
  void SetCurrentLine(int row);

  QWidget* BuildSettingsTab();
  QWidget* BuildListsTab();
  QWidget* BuildFreeFieldsTab();

  QTabWidget* tabs_;
  // tab 0
  QLineEdit* name_;
  QPlainTextEdit* address_;
  QLineEdit* birthdays_;
  QLineEdit* deceased_;
  QLineEdit* anniversaries_;
  QLineEdit* daysAhead_;
  QLineEdit* dayFrom_;
  QLineEdit* dayTo_;
  QLineEdit* interval_;
  QLineEdit* monthsAhead_;
  QCheckBox* showTips_;
  QCheckBox* showToolbar_;
  // tab 1
  QComboBox* listChoice_;
  QTableWidget* grid_;
  ListGridDelegate* delegate_;
  QString table_;
  int chosen_ = -1;
  bool filling_ = false;
  bool moving_ = false;
  // tab 2
  QList<QLineEdit*> freeFields_;
  // buttons that belong to the lists tab
  QList<QPushButton*> listButtons_;
  bool active_ = false;
};

}  // namespace vilmara
