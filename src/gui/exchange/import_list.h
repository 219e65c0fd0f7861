#pragma once
#include "core/exchange/import_files.h"
#include "gui/framework/screen.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vilmara {

// The import of one file: the file is read and checked first, every record becomes a line to
// mark, and only the marked records are written, all of them or none.
class ImportList : public Screen {
  Q_OBJECT
 public:
  explicit ImportList(QWidget* parent = nullptr);
  bool Open() override;

  QListWidget* Records() const { return list_; }
  QPlainTextEdit* Results() const { return results_; }

 public slots:
  void Import();
  void SelectAll();
  void SelectNone();
  void SelectReverse();
  void SelectBetween();

 private:
  // Reads the file (again) and fills the list; marks of lines that are read again are kept.
  void ReadFile(bool keepMarks);
  void FillTypes();
  void SetMarks(const QList<bool>& marks);
  QList<bool> Marks() const;
  void ShowResults(const QString& text, bool toFront);
  void UpdateCaption();

  ImportJob job_;
  QString caption_;
  ImportReading reading_;
  bool readOnce_ = false;
  bool counted_ = false;  // the caption shows the lines read once the file was read well

  QLabel* intro_;
  QComboBox* type_;
  QLabel* selLabel_;
  QComboBox* sel_;
  QLabel* classLabel_;
  QComboBox* class_;
  QLabel* parishLabel_;
  QComboBox* parish_;
  QTabWidget* pages_;
  QListWidget* list_;
  QPlainTextEdit* results_;
  QPushButton* import_;
};

// Lets file control's imports open this screen.
void RegisterImportList();

}  // namespace vilmara
