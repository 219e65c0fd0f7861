#pragma once
#include <QDialog>
#include <QString>

#include "core/base/dialogs.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace vilmara {

// Asks where a list goes (a CSV file or a spreadsheet) or how something is printed (printer or
// PDF file, orientation, and for a mailing the labels). Opened with "" for a list export, "prt"
// for printing and "prt_mail" for printing a mailing; its result is what the dialog interface's
// ChooseExport answers.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExportDialog(const QString& openingText, QWidget* parent = nullptr);

  // Runs the dialog modally and answers the choice. With "prt" and "Don't ask me next time"
  // ticked it confirms itself without being shown.
  static ExportChoice Ask(const QString& openingText, QWidget* parent = nullptr);

  bool ConfirmsItself() const;
  // "&Next >>": checks the choice, stores it and closes; a refused choice keeps it open.
  void Next();
  // Kind::Back until the user confirmed.
  const ExportChoice& Result() const { return result_; }

 private:
  bool Printing() const { return opening_.startsWith(QLatin1String("prt")); }
  void BuildExport(QWidget* box);
  void BuildPrinter(QWidget* box);
  void Browse();
  void UpdateEnabled();
  void NextExport();
  void NextPrint();

  QString opening_;
  ExportChoice result_;
  QGroupBox* exportBox_ = nullptr;
  QRadioButton* csv_ = nullptr;
  QRadioButton* spreadsheet_ = nullptr;
  QLineEdit* file_ = nullptr;
  QToolButton* browse_ = nullptr;
  QGroupBox* printerBox_ = nullptr;
  QComboBox* printer_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QCheckBox* dontAsk_ = nullptr;
  QCheckBox* labels_ = nullptr;
  QWidget* labelCounts_ = nullptr;
  QSpinBox* across_ = nullptr;
  QSpinBox* down_ = nullptr;
  QSpinBox* first_ = nullptr;
  QComboBox* sheet_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace vilmara
