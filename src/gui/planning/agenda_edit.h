#pragma once
#include <QDate>
#include <optional>

#include "core/planning/appointments.h"
#include "gui/framework/record_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vilmara {

class DateField;

// One appointment or visit: date and times, kind, contact and others, parish and location,
// subject, free fields and notes; and the only place where an appointment is made recurring.
// Opened with "mode;contact;id;kind": a contact id other than 0 locks the contact list (and
// presets it when adding); the kind "V" marks a visit, which needs a contact.
class AgendaEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit AgendaEdit(QWidget* parent = nullptr);

  // "A;<id>;Appointment on <date> (<subject>)": how the transaction list and the clipboard
  // note name this appointment.
  QString LinkTag() const;

 public slots:
  void Back() override;

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;
  void AlsoWrite(qint64 id) override;

 private:
  qint64 ContactId() const;
  bool IsVisit() const { return kindLetter_ == QLatin1String("V"); }
  std::optional<SeriesSettings> WantedSeries() const;
  void ContactChanged();
  void ApplyContactRule();
  void NoDutyClicked();
  void RepeatChanged();
  void UpdateButtons();
  void AfterStored();
  void ShowNoteIfAny();
  void CopyToAnotherDate();
  void GoToCommunication();
  void GoToTransactions();
  void GoToNote();

  // From the opening text, and the record as it was shown.
  qint64 presetContact_ = 0;
  QString kindLetter_;
  QString shownMarker_;
  QDate shownDate_;
  bool deleteSeries_ = false;
  std::optional<int> added_;

  DateField* date_;
  QComboBox* start_;
  QComboBox* end_;
  QComboBox* kind_;
  QCheckBox* free_;
  QCheckBox* recurring_;
  QWidget* repeatFrame_;
  QComboBox* interval_;
  DateField* lastDate_;
  QComboBox* contact_;
  QLineEdit* fam_;
  QToolButton* famPick_;
  QLineEdit* persons_;
  QComboBox* parish_;
  QLineEdit* place_;
  QLineEdit* subject_;
  QLabel* spec1Label_;
  QLineEdit* spec1_;
  QLabel* spec2Label_;
  QLineEdit* spec2_;
  QPlainTextEdit* notes_;
  QLineEdit* marker_;
  QPushButton* copy_;
  QPushButton* comm_;
  QPushButton* tax_;
  QPushButton* note_;
};

}  // namespace vilmara
