#include "gui/framework/form_rows.h"

#include <QBoxLayout>
#include <QWidget>

namespace vilmara {
namespace {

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
  for (int i = row->count() - 1; i >= 0; --i)
    if (row->itemAt(i)->spacerItem() && (row->itemAt(i)->expandingDirections() & Qt::Horizontal))
      delete row->takeAt(i);
  row->setStretchFactor(widget, 1);
}

}  // namespace vilmara
