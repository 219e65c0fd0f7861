#pragma once
#include <QList>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace vilmara {

class AmountField;
class DateField;
class NumberField;
class RecordScreen;
class RichTextField;

// Builds a record screen's form: one line creates a field, names it after its column, binds
// it, gives it a label with the accelerator of its text, and lays it out in a row of
// "label | field". The labels of the groups in one column share one width, so the fields line
// up from group to group.
//
//   FormBuilder form(this);
//   FormBuilder when = form.Group("Appointment");
//   when.Date("ag_date", "&Date and time");
//   when.Beside().Text("ag_subject", "to");          // the next field in the same row
//   form.Choice("ag_type_id", "&Appointment", "CommTypes");
//
// Choice lists of a list of values are filled when the screen opens, not when it is built.
class FormBuilder {
 public:
  // Lays out on the screen's form area.
  explicit FormBuilder(RecordScreen* screen);
  ~FormBuilder();
  FormBuilder(FormBuilder&&) noexcept;
  FormBuilder(const FormBuilder&) = delete;
  FormBuilder& operator=(const FormBuilder&) = delete;

  // A titled group box with rows of its own, under the groups of its column (0 the left one,
  // 1 beside it). A group that `grows` takes the height left over (it holds a notes field).
  FormBuilder Group(const QString& title, int column = 0, bool grows = false);

  QLineEdit* Text(const QString& column, const QString& label);
  NumberField* Number(const QString& column, const QString& label, qint64 minimum, qint64 maximum);
  // A number from a short range, typed or chosen from the list of every number in it.
  QComboBox* NumberChoice(const QString& column, const QString& label, int minimum, int maximum);
  AmountField* Amount(const QString& column, const QString& label);
  DateField* Date(const QString& column, const QString& label);
  // A choice from a list of values (type_val shown, type_id stored).
  QComboBox* Choice(const QString& column, const QString& label, const QString& listTable);
  // A choice from fixed texts "a;b;c" ("-" a separator line); the chosen text is stored.
  QComboBox* FixedChoice(const QString& column, const QString& label, const QString& items);
  // An editable choice whose typed text is stored as it is (times, places).
  QComboBox* TypedChoice(const QString& column, const QString& label);
  QCheckBox* Check(const QString& column, const QString& text);
  // A multi-line text with the button that opens it in a larger window.
  QPlainTextEdit* Notes(const QString& column, const QString& label, const QString& title = QString());
  RichTextField* RichText(const QString& column, const QString& label);

  // The next field goes in the current row, after the fields already there.
  FormBuilder& Beside();
  // A widget at the end of the current row (a button beside its field).
  void AddToRow(QWidget* widget);
  // The value picker button ".." beside a text: values used before in `column` of `source`.
  QToolButton* PickButton(QLineEdit* field, const QString& source, const QString& column);
  // A row of its own without a label, for widgets the form does not bind.
  void AddRow(QWidget* widget);
  // A row with a label of its own: a widget the form does not bind, or one bound by hand.
  void AddRow(const QString& label, QWidget* widget);

  QWidget* Area() const { return area_; }
  QGridLayout* Grid() const { return grid_; }
  QLabel* LabelOf(const QWidget* field) const;

 private:
  struct Shared;
  FormBuilder(RecordScreen* screen, QWidget* area, std::shared_ptr<Shared> shared, int column);
  template <typename T>
  T* Add(T* field, const QString& column, const QString& label, bool expands, bool typingAllowed = false);
  void Place(QWidget* field, const QString& label, bool expands);
  void InsertInRow(QWidget* widget, int stretch);
  void AlignLabels();

  RecordScreen* screen_;
  QWidget* area_;
  int column_ = 0;
  QGridLayout* grid_;
  QHBoxLayout* row_ = nullptr;
  bool beside_ = false;
  bool rowEndsInStretch_ = false;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vilmara
