#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "gui/framework/field_binder.h"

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
//
// A form that is not a record screen's (the settings) builds on any widget and says how its
// fields are bound, if at all:
//
//   FormBuilder days(daysBox, {});
//   birthdays_ = days.ShortText(QStringLiteral("birthdays"), QStringLiteral("Remind me of &birthdays as of"), 7);
class FormBuilder {
 public:
  // What a form other than a record screen's does with its fields. Without `bind` a field is
  // only made, named, labelled and laid out; without `atOpen` a choice list is filled at once.
  struct Hooks {
    std::function<void(QWidget* field, const QString& column, const FieldBinder::Options& options)> bind;
    std::function<void(std::function<void()> work)> atOpen;
  };

  // Lays out on the screen's form area.
  explicit FormBuilder(RecordScreen* screen);
  // Lays out on `area`, which has no layout yet.
  FormBuilder(QWidget* area, Hooks hooks);
  ~FormBuilder();
  FormBuilder(FormBuilder&&) noexcept;
  FormBuilder(const FormBuilder&) = delete;
  FormBuilder& operator=(const FormBuilder&) = delete;

  // A titled group box with rows of its own, under the groups of its column (0 the left one,
  // 1 beside it). A group that `grows` takes the height left over (it holds a notes field).
  FormBuilder Group(const QString& title, int column = 0, bool grows = false);
  // A titled group on a widget of the screen's own (a page of a stack), on top of what the
  // page holds; its labels line up with those of the first column.
  FormBuilder Group(const QString& title, QWidget* page);
  // A widget of the screen's own among the groups of a column (a stack of pages, say).
  void AddToColumn(QWidget* widget, int column = 0, bool grows = false);

  QLineEdit* Text(const QString& column, const QString& label);
  // A text of about `characters` characters that keeps its width (a year, a short code).
  QLineEdit* ShortText(const QString& column, const QString& label, int characters);
  // A text of a few lines, `lines` high, without the button of Notes.
  QPlainTextEdit* Lines(const QString& column, const QString& label, int lines);
  NumberField* Number(const QString& column, const QString& label, qint64 minimum, qint64 maximum);
  // A number from a short range, typed or chosen from the list of every number in it.
  QComboBox* NumberChoice(const QString& column, const QString& label, int minimum, int maximum);
  AmountField* Amount(const QString& column, const QString& label);
  DateField* Date(const QString& column, const QString& label);
  // A choice from a list of values (type_val shown, type_id stored).
  QComboBox* Choice(const QString& column, const QString& label, const QString& listTable);
  // A choice of every contact by name (con_id stored), read when the screen opens.
  QComboBox* ContactChoice(const QString& column, const QString& label);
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
  // The next field goes in the current row as its second pair of label and field; the second
  // pairs of a group line up under each other, the fields of both pairs fill their halves,
  // and rows without a second pair span both.
  FormBuilder& Across();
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
  FormBuilder(QWidget* area, std::shared_ptr<Shared> shared, int column);
  void StartColumns(QWidget* area);
  template <typename T>
  T* Add(T* field, const QString& column, const QString& label, bool expands, bool typingAllowed = false);
  void Place(QWidget* field, const QString& label, bool expands);
  void PlaceAcross(QWidget* field, QLabel* caption);
  void Respan(QHBoxLayout* row, int at, int span);
  void InsertInRow(QWidget* widget, int stretch);
  void AlignLabels();
  void Bind(QWidget* field, const QString& column, const QString& label, bool typingAllowed);
  void AtOpen(std::function<void()> work);

  QWidget* area_;
  int column_ = 0;
  QGridLayout* grid_;
  QHBoxLayout* row_ = nullptr;
  bool beside_ = false;
  bool across_ = false;
  // The grid has second pairs: its rows of one pair span both.
  bool paired_ = false;
  QList<QPair<QHBoxLayout*, int>> rows_;  // rows of one pair, and their grid row
  bool rowEndsInStretch_ = false;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vilmara
