#pragma once
#include "gui/framework/screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace vilmara {

class GridList;

// File control: imports and exports, the full backup and its restore, the compression of the
// database, the storage statistics and the way to the bulk delete.
class FileControl : public Screen {
  Q_OBJECT
 public:
  explicit FileControl(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  bool Open() override;

  QTabWidget* Tabs() const { return tabs_; }
  QComboBox* ImportChoice() const { return importChoice_; }
  QComboBox* ExportChoice() const { return exportChoice_; }
  QLineEdit* ImportFile() const { return importFile_; }
  QLineEdit* ExportFile() const { return exportFile_; }

 public slots:
  void Start();
  void Compress();
  void OpenDelete();

 private:
  void ChooseImport(int index);
  void ChooseExport(int index);
  void UpdateButtons();
  void FillStatistics();
  void RunBackup(const QString& file);
  void RunRestore(const QString& file);

  QTabWidget* tabs_;
  QComboBox* importChoice_;
  QLineEdit* importFile_;
  QToolButton* importBrowse_;
  QComboBox* separator_;
  QComboBox* exportChoice_;
  QLineEdit* exportFile_;
  QToolButton* exportBrowse_;
  QCheckBox* encrypt_;
  QLabel* exportNote_;  // what the chosen export is for, where that is not plain
  QRadioButton* csv_;
  QRadioButton* xlsx_;
  GridList* stats_;
  QLabel* path_;
  QLabel* size_;
  QLabel* version_;
  QPushButton* start_;
};

}  // namespace vilmara
