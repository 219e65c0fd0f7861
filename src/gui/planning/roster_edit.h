#pragma once
#include "gui/framework/record_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vilmara {

class DateField;

// One day of the services schedule, and the service planned on it: date, "No duty", type of
// service, liturgical year, times, parish, church, subject, free fields and notes. Deleting
// goes in two steps: a planned service is emptied and its day stays; an empty day is deleted.
// Opened with "I;0;0", "U;0;<rost_id>" or "D;0;<rost_id>".
class RosterEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit RosterEdit(QWidget* parent = nullptr);

 public slots:
  void Back() override;

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;
  void AlsoWrite(qint64 id) override;

 private:
  QString LinkTag() const;
  void NoDutyClicked();
  void UpdateButtons();
  void Repeat();
  void GoToLibrary();
  void GoToReadings();
  void GoToTransactions();
  void GoToNote();
  void ShowParishHint();
  void FollowServiceTimes(QComboBox* changed);

  DateField* date_;
  QCheckBox* free_;
  QComboBox* sermon_;
  QComboBox* year_;
  QComboBox* start_;
  QComboBox* end_;
  QComboBox* place_;
  QComboBox* church_;
  QLineEdit* subject_;
  QLineEdit* spec1_;
  QLineEdit* spec2_;
  QLabel* spec1Label_;
  QLabel* spec2Label_;
  QPlainTextEdit* notes_;
  QWidget* parishHint_;
  QPushButton* copy_;
  QPushButton* library_;
  QPushButton* readings_;
  QPushButton* tax_;
  QPushButton* note_;
};

}  // namespace vilmara
