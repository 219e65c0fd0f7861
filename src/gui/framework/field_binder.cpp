#include "gui/framework/field_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include "core/records/record_binding.h"
#include "core/db/schema.h"
#include "gui/framework/date_field.h"

namespace vilmara {
namespace {
QVariant TextOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
}  // namespace

void FieldBinder::Bind(QWidget* widget, const QString& table, const QString& column) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (const int limit = ColumnLimit(table, column); limit > 0) edit->setMaxLength(limit);
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable()) {
    if (const int limit = ColumnLimit(table, column); limit > 0) combo->lineEdit()->setMaxLength(limit);
  }
  fields_.push_back({widget, column});
}

QVariant FieldBinder::ValueOf(QWidget* w) const {
  if (auto* date = qobject_cast<DateField*>(w)) return TextOrNull(date->IsoDate());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return TextOrNull(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const int index = combo->currentIndex();
    const bool typed = combo->isEditable() && (index < 0 || combo->itemText(index) != combo->currentText());
    if (!typed && index >= 0 && combo->itemData(index).isValid()) return combo->itemData(index);
    return TextOrNull(combo->currentText().trimmed());
  }
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked() ? -1 : 0;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return TextOrNull(plain->toPlainText());
  if (auto* rich = qobject_cast<QTextEdit*>(w)) return TextOrNull(rich->toPlainText());
  if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->value();
  return {};
}

void FieldBinder::SetValueOf(QWidget* w, const QVariant& value) const {
  const QString text = value.isNull() ? QString() : value.toString();
  if (auto* date = qobject_cast<DateField*>(w)) return date->SetIsoDate(text);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->setText(text);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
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
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->setChecked(value.toInt() != 0);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->setPlainText(text);
  if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->setPlainText(text);
  if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->setValue(value.toInt());
}

void FieldBinder::ReadFrom(const RecordBinding& record) {
  for (const Field& f : fields_) SetValueOf(f.widget, record.Value(f.column));
  MarkClean();
}

void FieldBinder::WriteTo(RecordBinding& record) const {
  for (const Field& f : fields_) record.SetValue(f.column, ValueOf(f.widget));
}

bool FieldBinder::IsChanged() const {
  for (int i = 0; i < fields_.size(); ++i) {
    const QVariant now = ValueOf(fields_[i].widget);
    const QVariant then = clean_.value(i);
    if (now.isNull() != then.isNull() || now.toString() != then.toString()) return true;
  }
  return false;
}

void FieldBinder::MarkClean() {
  clean_.clear();
  for (const Field& f : fields_) clean_ << ValueOf(f.widget);
}

}  // namespace vilmara
