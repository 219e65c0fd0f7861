#include "gui/framework/time_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "core/records/time_list.h"

namespace vilmara {
namespace {

const QString kWrongTime = QStringLiteral("The time you entered is not correct!");

// True while the wrong-time message is open. The box takes the focus from whichever time field
// has it, and that field's editingFinished runs the check again; the second check must neither
// stack a second message nor compare against the time that is being reported.
bool g_reporting = false;

void Report(QComboBox* field) {
  g_reporting = true;
  ShowMessage(kNote, kWrongTime);
  g_reporting = false;
  // Back into the field once the box has given the focus back, as a wrong date does.
  QTimer::singleShot(0, field, [field] {
    field->setFocus();
    if (field->lineEdit()) field->lineEdit()->selectAll();
  });
}

}  // namespace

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
  if (g_reporting) return true;
  const auto normal = NormalizeTime(changed->currentText());
  if (!normal) {
    // Emptied before the message is shown: the other field is left as it is, and nothing that
    // runs while the box is open can copy the wrong time into it.
    changed->setEditText(QString());
    Report(changed);
    return false;
  }
  if (*normal != changed->currentText()) changed->setEditText(*normal);
  const QString start = from->currentText();
  const QString end = until->currentText();
  if ((!end.isEmpty() && end < start) || (changed == from && end.isEmpty()))
    until->setEditText(FollowUntil(start, end));
  return true;
}

bool NormalizeTimePair(QComboBox* from, QComboBox* until) {
  for (QComboBox* time : {from, until}) {
    const auto normal = NormalizeTime(time->currentText());
    if (!normal) {
      Report(time);
      return false;
    }
    if (*normal != time->currentText()) time->setEditText(*normal);
  }
  // An until time without a from time was left behind by a from time that was emptied; dropping
  // it silently would store the record without either time.
  if (from->currentText().isEmpty() && !until->currentText().isEmpty()) {
    g_reporting = true;
    ShowMessage(kNote, QStringLiteral("The times entered are not correct!"));
    g_reporting = false;
    from->setFocus();
    return false;
  }
  return true;
}

}  // namespace vilmara
