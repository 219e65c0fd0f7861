#pragma once
#include "gui/framework/record_screen.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vilmara {

class DateField;

// One talk or letter with a contact: date, type, the family member involved, notes and the
// follow-up, from which an action or an appointment can be started. Opened with
// "I;<contact id>;0", "U;<contact id>;<comm_id>" or "D;<contact id>;<comm_id>".
class CommEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit CommEdit(QWidget* parent = nullptr);

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  QString MissingFields() const override;
  void AlsoWrite(qint64 id) override;

 private:
  qint64 ContactId();
  QString LinkTag();
  void FollowUpChanged();
  void AddAppointment();
  void GoToTransactions();
  void GoToNote();
  void ShowNoteIfAny();

  QLabel* contactName_;
  DateField* date_;
  QLineEdit* fam_;
  QPlainTextEdit* notes_;
  QButtonGroup* followUp_;
  QPushButton* action_;
  QPushButton* appointment_;
  QPushButton* note_;
};

}  // namespace vilmara
