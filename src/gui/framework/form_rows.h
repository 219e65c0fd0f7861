#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace vilmara {

// Small adjustments of a row the form builder laid out, found by one of its widgets.

// A short field in a row made for a long one keeps to the left, under the fields above it.
void KeepLeft(QWidget* area, QWidget* field);

// A widget added to a row without growing takes the width of the row after all.
void GrowInRow(QWidget* area, QWidget* widget);

// The grey introduction at the top of a screen, word-wrapped.
QLabel* Introduction(const QString& text, QWidget* parent);

// The line above a record's form: its type (a choice) on the left, its number (read only)
// on the right. The fields are named after their columns; binding is the caller's.
struct TypeAndNumber {
  QWidget* row;
  QComboBox* type;
  QLineEdit* number;
};
TypeAndNumber TypeAndNumberRow(QWidget* parent, const QString& typeColumn, const QString& numberColumn);

// A button's caption underlined when something hangs on the record behind it.
void SetUnderlined(QAbstractButton* button, bool on);

// A caption the user wrote (free-field captions): an "&" in it is shown, not an accelerator.
QString LiteralCaption(QString text);

}  // namespace vilmara
