#pragma once
#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vilmara {

// A date as one field: text shown as "dd-mmm-yyyy", typed in any common day-first form, with a
// calendar to pick from. It may be empty. A text that is not a date is reported when the
// field is left, and the focus stays until it is corrected or emptied.
class DateField : public QWidget {
  Q_OBJECT
 public:
  explicit DateField(QWidget* parent = nullptr);

  QDate Date() const;                 // invalid when empty or not a date
  QString IsoDate() const;            // "" when empty
  void SetDate(const QDate& date);    // an invalid date empties the field
  void SetIsoDate(const QString& iso);
  QString Text() const;
  bool IsEmpty() const;
  QLineEdit* Edit() const { return edit_; }

  // Checks the text as when the field is left: true when empty or a date (then shown
  // "dd-mmm-yyyy"); otherwise reports it and keeps the focus here.
  bool Validate();
  void ShowCalendar();

 signals:
  void DateChanged();

 private:
  QLineEdit* edit_;
  QToolButton* button_;
  bool validating_ = false;
};

}  // namespace vilmara
