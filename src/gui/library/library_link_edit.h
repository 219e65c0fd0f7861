#pragma once
#include "gui/framework/record_screen.h"

class QComboBox;
class QPushButton;

namespace vilmara {

// One link between two library records, made and edited from either of them: the screen shows
// the record at the other end, and stores the link from the record it was opened on.
class LibraryLinkEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit LibraryLinkEdit(QWidget* parent = nullptr);

 public slots:
  void Back() override;

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;

 private:
  void FillTypes();
  void FillRecords();
  qint64 Chosen() const;
  qint64 ThisRecord() const;

  QComboBox* type_;
  QComboBox* record_;
  QPushButton* detail_;
};

}  // namespace vilmara
