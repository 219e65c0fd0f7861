#include "gui/framework/time_fields.h"

#include <QComboBox>

#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "core/records/time_list.h"

namespace vilmara {

void FillTimeList(QComboBox* list) {
  auto slot = [](int n, int fallback) {
    bool ok = false;
    const int value = Settings().Slot(n).trimmed().toInt(&ok);
    return ok ? value : fallback;
  };
  const QString keep = list->currentText();
  list->clear();
  list->addItems(TimeListItems(slot(7, 8), slot(8, 22), slot(9, 15)));
  list->setEditText(keep);
}

bool ValidateTimePair(QComboBox* from, QComboBox* until, QComboBox* changed) {
  const auto normal = NormalizeTime(changed->currentText());
  if (!normal) {
    ShowMessage(kNote, QStringLiteral("The time you entered is not correct!"));
    changed->setEditText(QString());
  } else if (*normal != changed->currentText()) {
    changed->setEditText(*normal);
  }
  const QString start = from->currentText();
  const QString end = until->currentText();
  if ((!end.isEmpty() && end < start) || (changed == from && end.isEmpty()))
    until->setEditText(FollowUntil(start, end));
  return true;
}

}  // namespace vilmara
