/*
 * Adjusts rows that the form builder has already laid out, finding a row through one of its
 * widgets, and supplies small widgets for screens. These widgets are a word-wrapped introduction
 * label, the type-and-number line above a record, underlined button captions, and captions whose
 * ampersands show as typed.
 */
#include "gui/framework/form_rows.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vilmara {
namespace {

// Searches every box layout below `area`, at any depth, and returns the first one that holds
// `widget` directly. It returns null when no row holds it, and then KeepLeft and GrowInRow do
// nothing.
QBoxLayout* RowOf(QWidget* area, QWidget* widget) {
  for (QBoxLayout* row : area->findChildren<QBoxLayout*>())
    if (row->indexOf(widget) >= 0) return row;
  return nullptr;
}

}  // namespace

void KeepLeft(QWidget* area, QWidget* field) {
  if (QBoxLayout* row = RowOf(area, field)) row->setAlignment(field, Qt::AlignLeft);
}

void GrowInRow(QWidget* area, QWidget* widget) {
  QBoxLayout* row = RowOf(area, widget);
  if (!row) return;
  // Walks backwards so that takeAt does not shift items not yet visited. Only spacers that expand
  // horizontally are removed, such as the stretch that ends a narrow field's row; fixed gaps
  // between fields stay.
  for (int i = row->count() - 1; i >= 0; --i)
    if (row->itemAt(i)->spacerItem() && (row->itemAt(i)->expandingDirections() & Qt::Horizontal))
      delete row->takeAt(i);
  // Once the stretch is gone, stretch factor 1 gives the widget the room it held.
  row->setStretchFactor(widget, 1);
}

QLabel* Introduction(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

TypeAndNumber TypeAndNumberRow(QWidget* parent, const QString& typeColumn, const QString& numberColumn) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* type = new QComboBox(row);
  type->setObjectName(typeColumn);
  type->setMinimumContentsLength(20);
  type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* number = new QLineEdit(row);
  number->setObjectName(numberColumn);
  // The number is read only and takes no focus, so Tab passes over it.
  number->setReadOnly(true);
  number->setFocusPolicy(Qt::NoFocus);
  number->setAlignment(Qt::AlignRight);
  // Wide enough for seven digits plus a margin.
  number->setFixedWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
  auto* typeLabel = new QLabel(QStringLiteral("Type"), row);
  typeLabel->setBuddy(type);
  auto* numberLabel = new QLabel(QStringLiteral("Number:"), row);
  numberLabel->setBuddy(number);
  layout->addWidget(typeLabel);
  layout->addWidget(type);
  layout->addStretch(1);
  layout->addWidget(numberLabel);
  layout->addWidget(number);
  return {row, type, number};
}

void SetUnderlined(QAbstractButton* button, bool on) {
  QFont font = button->font();
  // Returns early so that an unchanged font is not set again.
  if (font.underline() == on) return;
  font.setUnderline(on);
  button->setFont(font);
}

// Doubling each "&" makes Qt show a literal ampersand instead of an accelerator; "R&D" becomes
// "R&&D".
QString LiteralCaption(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace vilmara
