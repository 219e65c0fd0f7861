/*
 * Builds the action form on the Actions table keyed by act_id: a priority from 0 to 99, a status
 * chosen from ActionTypes, a description, start and ready dates, and notes. A new action starts at
 * priority 0 and status 1, and the description takes the focus once a record is loaded. Saving is
 * refused when the start comes after the ready date, and priority, description and ready date are
 * reported when missing.
 */
#include "gui/planning/action_edit.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"

namespace vilmara {

ActionEdit::ActionEdit(QWidget* parent)
    : RecordScreen(screen::kActionEdit, QStringLiteral("Actions"), QStringLiteral("Actions"), QStringLiteral("act_id"),
                   parent) {
  FormBuilder form(this);
  ranking_ = form.NumberChoice(QStringLiteral("act_ranking"), QStringLiteral("&Priority"), 0, 99);
  ranking_->setToolTip(QStringLiteral("0 to 99: actions with a higher priority come first."));
  status_ = form.Beside().Choice(QStringLiteral("act_status_id"), QStringLiteral("&Status"), QStringLiteral("ActionTypes"));
  description_ = form.Text(QStringLiteral("act_notes"), QStringLiteral("&Description"));
  start_ = form.Date(QStringLiteral("act_start"), QStringLiteral("Starts &on"));
  start_->setToolTip(QStringLiteral("The day from which you can work on this action; empty for at once."));
  ready_ = form.Beside().Date(QStringLiteral("act_date"), QStringLiteral("&Ready before"));
  form.Notes(QStringLiteral("act_text"), QStringLiteral("&Notes"), QStringLiteral("Notes"));
  setMinimumSize(520, 340);
  resize(560, 380);
}

void ActionEdit::AfterLoad() { description_->setFocus(); }

void ActionEdit::ApplyDefaults() {
  Fields().SetValueOf(ranking_, 0);
  Fields().SetValueOf(status_, 1);
}

bool ActionEdit::CheckBeforeSave() {
  const QDate start = start_->Date();
  const QDate ready = ready_->Date();
  // Checked only when both dates are set: a start one day after the ready date gives daysTo -1 and
  // stops the save, while the same day gives 0 and passes.
  if (start.isValid() && ready.isValid() && start.daysTo(ready) < 0) {
    ShowMessage(kNote, QStringLiteral("The start date has to be before the 'ready' date."));
    return false;
  }
  return true;
}

QString ActionEdit::MissingFields() const {
  const bool missing =
      Fields().ValueOf(ranking_).isNull() || description_->text().trimmed().isEmpty() || ready_->IsEmpty();
  // One message names all three fields whichever of them is missing; the start date may stay
  // empty.
  return missing ? QStringLiteral("Priority, Description, Date") : QString();
}

}  // namespace vilmara
