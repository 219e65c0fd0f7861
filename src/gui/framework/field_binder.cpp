/*
 * Keeps a list of bound widgets and their columns, and moves values between those widgets and a
 * RecordBinding. Bind checks the widget's kind, applies the column's text limit and appends the
 * field. ReadFrom fills each widget and then MarkClean takes a snapshot. WriteTo stores what
 * ValueOf reads, and IsChanged compares current values with the snapshot by position. ValueOf and
 * SetValueOf choose the conversion by trying widget kinds in a fixed order.
 */
#include "gui/framework/field_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <stdexcept>

#include "core/base/dialogs.h"
#include "core/db/schema.h"
#include "core/records/record_binding.h"
#include "gui/framework/date_field.h"
#include "gui/framework/typed_fields.h"

namespace vilmara {
namespace {

// An empty text becomes null, so an emptied field stores null rather than "".
QVariant TextOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

bool Bindable(QWidget* w) {
  return qobject_cast<DateField*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
         qobject_cast<QCheckBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<RichTextField*>(w) ||
         qobject_cast<QSpinBox*>(w);
}

// The row of an editable choice whose text is typed, or -1.
int TypedRow(const QComboBox* combo) {
  // If the current row's text equals the edit text exactly, that row wins. Otherwise the trimmed
  // text is looked up without case, so " paris " finds a row "Paris".
  const QString typed = combo->currentText().trimmed();
  const int index = combo->currentIndex();
  if (index >= 0 && combo->itemText(index) == combo->currentText()) return index;
  return typed.isEmpty() ? -1 : combo->findText(typed, Qt::MatchFixedString);
}

}  // namespace

void FieldBinder::Bind(QWidget* widget, const QString& table, const QString& column, const Options& options) {
  if (!widget || !Bindable(widget))
    throw std::logic_error(QStringLiteral("A field of kind %1 cannot be bound to %2.%3.")
                               .arg(widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("(none)"),
                                    table, column)
                               .toStdString());
  // Number and amount fields are kept out of the column text limit.
  const bool number = qobject_cast<NumberField*>(widget) || qobject_cast<AmountField*>(widget);
  if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !number) {
    if (const int limit = ColumnLimit(table, column); limit > 0) edit->setMaxLength(limit);
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable()) {
    if (const int limit = ColumnLimit(table, column); limit > 0) combo->lineEdit()->setMaxLength(limit);
  }
  // Binding order is the order CheckValues reports in and the order of the snapshot in clean_.
  fields_.push_back({widget, column, options});
}

const FieldBinder::Field* FieldBinder::FieldOf(QWidget* widget) const {
  // Linear search; if a widget was bound twice, the first binding's options apply.
  for (const Field& f : fields_)
    if (f.widget == widget) return &f;
  return nullptr;
}

QVariant FieldBinder::ValueOf(QWidget* w) const {
  if (auto* date = qobject_cast<DateField*>(w)) return TextOrNull(date->IsoDate());
  // Number and amount fields are tested ahead of the general QLineEdit case, so their own value is
  // used instead of their text.
  if (auto* number = qobject_cast<NumberField*>(w)) {
    const auto n = number->Number();
    return n ? QVariant(*n) : QVariant();
  }
  if (auto* amount = qobject_cast<AmountField*>(w)) {
    const auto units = amount->Units();
    return units ? QVariant(*units) : QVariant();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return TextOrNull(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->isEditable()) {
      const Field* field = FieldOf(w);
      const int row = TypedRow(combo);
      if (row < 0) {
        // A typed text with no matching row is null unless typing is allowed. A widget that was
        // never bound counts as allowing it.
        if (field && !field->options.typingAllowed) return {};
        return TextOrNull(combo->currentText().trimmed());
      }
      // The text matched a row only by case, for example "paris" against "Paris". With typing
      // allowed, what was typed is kept.
      if (field && field->options.typingAllowed && combo->itemText(row) != combo->currentText().trimmed())
        return TextOrNull(combo->currentText().trimmed());
      // The row's item data is used, or its text when the row has no data.
      return combo->itemData(row).isValid() ? combo->itemData(row) : QVariant(combo->itemText(row));
    }
    const int index = combo->currentIndex();
    if (index >= 0 && combo->itemData(index).isValid()) return combo->itemData(index);
    return TextOrNull(combo->currentText().trimmed());
  }
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked() ? -1 : 0;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return TextOrNull(plain->toPlainText());
  if (auto* rich = qobject_cast<RichTextField*>(w)) return TextOrNull(rich->Rtf());
  // A spin box always gives a number, never null.
  if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->value();
  return {};
}

void FieldBinder::SetValueOf(QWidget* w, const QVariant& value) const {
  const QString text = value.isNull() ? QString() : value.toString();
  if (auto* date = qobject_cast<DateField*>(w)) return date->SetIsoDate(text);
  if (auto* number = qobject_cast<NumberField*>(w))
    return number->SetNumber(value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
  if (auto* amount = qobject_cast<AmountField*>(w))
    return amount->SetUnits(value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->setText(text);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // The value is first matched as item data, then by its string form against each row's data
    // (the last such row wins), then as item text.
    int index = value.isNull() ? -1 : combo->findData(value);
    if (index < 0 && !value.isNull()) {
      for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).isValid() && combo->itemData(i).toString() == text) index = i;
    }
    if (index < 0) index = combo->findText(text);
    if (index >= 0) combo->setCurrentIndex(index);
    else if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(-1);
    return;
  }
  // Any nonzero value ticks the box, so both -1 and 1 read as set.
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->setChecked(value.toInt() != 0);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->setPlainText(text);
  if (auto* rich = qobject_cast<RichTextField*>(w)) return rich->SetRtf(text);
  if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->setValue(value.toInt());
}

bool FieldBinder::CheckValues() const {
  for (const Field& f : fields_) {
    QString problem;
    if (auto* number = qobject_cast<NumberField*>(f.widget); number && !number->IsValid())
      problem = QStringLiteral("The number you entered is not correct!\r\n\r\nEnter a number from %1 to %2.")
                    .arg(number->Minimum())
                    .arg(number->Maximum());
    else if (auto* amount = qobject_cast<AmountField*>(f.widget); amount && !amount->IsValid())
      problem = QStringLiteral("The amount you entered is not correct!");
    else if (auto* combo = qobject_cast<QComboBox*>(f.widget);
             combo && combo->isEditable() && !f.options.typingAllowed && !combo->currentText().trimmed().isEmpty() &&
             TypedRow(combo) < 0)
      problem = QStringLiteral("Choose a value from the list.");
    if (problem.isEmpty()) continue;
    if (!f.options.label.isEmpty()) {
      QString label = f.options.label;
      // The '&' mnemonic markers are stripped so the caption reads plainly in the message.
      problem += QStringLiteral("\r\n\r\n(") + label.remove(QLatin1Char('&')) + QStringLiteral(")");
    }
    ShowMessage(kNote, problem);
    f.widget->setFocus();
    // Only the first failing field is reported.
    return false;
  }
  return true;
}

void FieldBinder::ReadFrom(const RecordBinding& record) {
  for (const Field& f : fields_) SetValueOf(f.widget, record.Value(f.column));
  // The snapshot is taken after the widgets are filled, so a freshly read record does not count as
  // changed.
  MarkClean();
}

void FieldBinder::WriteTo(RecordBinding& record) const {
  for (const Field& f : fields_) record.SetValue(f.column, ValueOf(f.widget));
}

bool FieldBinder::IsChanged() const {
  for (int i = 0; i < fields_.size(); ++i) {
    const QVariant now = ValueOf(fields_[i].widget);
    // For a field bound after the last MarkClean, value(i) gives a null QVariant, so any non-null
    // content there counts as a change.
    const QVariant then = clean_.value(i);
    // Values are compared by null state and string form: 0 against null differs, but 5 against "5"
    // does not.
    if (now.isNull() != then.isNull() || now.toString() != then.toString()) return true;
  }
  return false;
}

void FieldBinder::MarkClean() {
  clean_.clear();
  for (const Field& f : fields_) clean_ << ValueOf(f.widget);
}

}  // namespace vilmara
