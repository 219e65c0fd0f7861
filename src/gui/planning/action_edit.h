#pragma once
#include "gui/framework/record_screen.h"

class QComboBox;
class QLineEdit;

namespace vilmara {

class DateField;

// One action (task): priority, status, description, start and ready dates, notes.
// Opened with "I;0;0", "U;;<act_id>" or "D;;<act_id>".
class ActionEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit ActionEdit(QWidget* parent = nullptr);

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;

 private:
  QComboBox* ranking_;
  QComboBox* status_;
  QLineEdit* description_;
  DateField* start_;
  DateField* ready_;
};

}  // namespace vilmara
