#pragma once
#include <QDate>
#include <optional>

#include "core/finance/transactions.h"
#include "gui/framework/record_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vilmara {

class AmountField;
class DateField;

// One financial transaction: money received or paid on a date, in a class, by cash or bank,
// for a parish; optionally related to another record and optionally repeated every day, week,
// month or year up to a last date. Opened with "mode;related id;id"; a new transaction opened
// from the transactions of one record takes over that record's link.
class TaxEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit TaxEdit(QWidget* parent = nullptr);

  Direction ChosenDirection() const;
  // "T;<id>;Transaction on <date> (<description>)": how the clipboard note names it.
  QString LinkTag() const;

 public slots:
  void Back() override;

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;
  void AlsoWrite(qint64 id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qint64 ClassId() const;
  // The class whose rate was last asked for (or that the row was loaded with): the rate box
  // comes once per change of class, not every time the amount gets the focus.
  qint64 rateAskedFor_ = 0;
  std::optional<RepeatInterval> WantedInterval() const;
  void FillClasses();
  void DirectionChanged();
  void RepeatChanged();
  void UpdateButtons();
  void AskUnits();
  void SetCount(qint64 count);
  void AfterStored();
  void CopyToAnotherDate();
  void GoToDetail();
  void GoToNote();

  QString shownMarker_;
  QDate shownDate_;
  bool deleteSeries_ = false;
  bool loading_ = false;
  std::optional<int> added_;

  QLineEdit* relatesTo_;
  DateField* date_;
  QRadioButton* paid_;
  QRadioButton* received_;
  QComboBox* class_;
  QCheckBox* recurring_;
  QWidget* repeatFrame_;
  QComboBox* interval_;
  DateField* lastDate_;
  AmountField* amount_;
  QLineEdit* count_;
  QLineEdit* desc_;
  QLabel* spec1Label_;
  QLabel* spec2Label_;
  QLineEdit* marker_;
  QPushButton* copy_;
  QPushButton* detail_;
  QPushButton* note_;
};

}  // namespace vilmara
