/*
 * Edit screen for one communication with a contact, in the insert, edit or delete mode
 * RecordScreen gives it. The contact is the record's comm_con_id, which a new record takes at load
 * from the parent in the opening text. The radio buttons for follow-up only enable the matching
 * action or appointment button. The appointment, transactions and note buttons first store the
 * record in place and go on only when it then has an id. After each load, the note button is made
 * bold, and the note screen opened, when a clipboard note exists for the record.
 */
#include "gui/contacts/comm_edit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "core/base/screen_names.h"
#include "core/contacts/communication.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/base/clock.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

CommEdit::CommEdit(QWidget* parent)
    : RecordScreen(screen::kCommEdit, QStringLiteral("Contacts"), QStringLiteral("Communication"),
                   QStringLiteral("comm_id"), parent) {
  setWindowTitle(QStringLiteral("Communication"));
  FormBuilder form(this);
  FormBuilder who = form.Group(QStringLiteral("Contact"));
  contactName_ = new QLabel(who.Area());
  contactName_->setObjectName(QStringLiteral("ref"));
  QFont bold = contactName_->font();
  bold.setBold(true);
  contactName_->setFont(bold);
  who.AddRow(contactName_);

  FormBuilder talk = form.Group(QStringLiteral("Communication"), 0, true);
  date_ = talk.Date(QStringLiteral("comm_date"), QStringLiteral("&Date"));
  talk.Beside().Choice(QStringLiteral("comm_type_id"), QStringLiteral("&Type"), QStringLiteral("CommTypes"));
  fam_ = talk.Text(QStringLiteral("comm_fam"), QStringLiteral("&Family member"));
  auto* famPick = new QToolButton(talk.Area());
  famPick->setObjectName(QStringLiteral("pick_comm_fam"));
  famPick->setText(QStringLiteral(".."));
  famPick->setToolTip(QStringLiteral("Choose a member of this contact's family."));
  // NoFocus keeps the ".." button out of the tab order between the fields.
  famPick->setFocusPolicy(Qt::NoFocus);
  talk.AddToRow(famPick);
  connect(famPick, &QToolButton::clicked, this, Guarded([this] {
            // Only a stored contact (id above 0) has family members to offer; the chosen fam_name
            // goes into the family member field.
            if (const qint64 contact = ContactId(); contact > 0)
              PickValue(fam_, QStringLiteral("view_contacts_all where con_id=") + QString::number(contact),
                        QStringLiteral("fam_name"));
          }));
  notes_ = talk.Notes(QStringLiteral("comm_text"), QStringLiteral("&Notes"), QStringLiteral("Notes"));
  talk.Text(QStringLiteral("comm_action"), QStringLiteral("Follow-up / a&ctions"));

  FormBuilder next = form.Group(QStringLiteral("Action"));
  auto* choices = new QWidget(next.Area());
  auto* grid = new QGridLayout(choices);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* explain = new QLabel(
      QStringLiteral("If a follow-up action is required, you can add an action item or plan an appointment."), choices);
  explain->setWordWrap(true);
  grid->addWidget(explain, 0, 0, 1, 2);
  followUp_ = new QButtonGroup(this);
  // The index of each text is the button id that FollowUpChanged tests: 0 none, 1 action, 2
  // appointment.
  const QString texts[] = {QStringLiteral("No further action required."), QStringLiteral("Add to my actions ..."),
                           QStringLiteral("Add appointment to my agenda ...")};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(texts[i], choices);
    option->setObjectName(QStringLiteral("act%1").arg(i));
    followUp_->addButton(option, i);
    grid->addWidget(option, i + 1, 0);
  }
  action_ = new QPushButton(QStringLiteral("Ac&tion"), choices);
  action_->setObjectName(QStringLiteral("insert_action"));
  action_->setToolTip(QStringLiteral("Add a new action with regards to this communication."));
  action_->setAutoDefault(false);
  appointment_ = new QPushButton(QStringLiteral("&Appointm."), choices);
  appointment_->setObjectName(QStringLiteral("insert_agenda"));
  appointment_->setToolTip(QStringLiteral("Add a follow-up appointment to your agenda."));
  appointment_->setAutoDefault(false);
  // Each button sits beside the option it belongs to: the action on row 2 next to option 1, the
  // appointment on row 3 next to option 2.
  grid->addWidget(action_, 2, 1);
  grid->addWidget(appointment_, 3, 1);
  grid->setColumnStretch(0, 1);
  next.AddRow(choices);
  // idToggled also fires for the button being unchecked; FollowUpChanged reads checkedId, so
  // either signal leaves the same state.
  connect(followUp_, &QButtonGroup::idToggled, this, [this] { FollowUpChanged(); });
  // Unlike the other buttons, this opens the action screen in insert mode without storing this
  // record or passing its contact.
  connect(action_, &QPushButton::clicked, this, Guarded([] { OpenScreen(screen::kActionEdit, QStringLiteral("I;0;0")); }));
  connect(appointment_, &QPushButton::clicked, this, Guarded([this] { AddAppointment(); }));

  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // With auto-default off, Enter in a field does not press these buttons.
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
    return b;
  };
  auto* agenda = button(QStringLiteral("A&genda"), "goto_agenda", QStringLiteral("Go to the agenda."));
  auto* tax = button(QStringLiteral("T&ransactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  note_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this communication."));
  connect(agenda, &QPushButton::clicked, this, Guarded([] { OpenScreen(screen::kAgenda, QStringLiteral("*")); }));
  connect(tax, &QPushButton::clicked, this, Guarded([this] { GoToTransactions(); }));
  connect(note_, &QPushButton::clicked, this, Guarded([this] { GoToNote(); }));

  setMinimumSize(560, 520);
  resize(620, 600);
}

// 0 when the record has no contact, which the family pick relies on.
qint64 CommEdit::ContactId() { return Record().Value(QStringLiteral("comm_con_id")).toLongLong(); }

QString CommEdit::LinkTag() { return CommunicationLinkTag(RecordId(), contactName_->text()); }

void CommEdit::AfterLoad() {
  // In insert mode the contact comes from the opening text's parent; text that is not a number
  // gives 0.
  if (Mode() == QLatin1Char('I')) Record().SetValue(QStringLiteral("comm_con_id"), Opening().parent.trimmed().toLongLong());
  const auto name = QueryValue(QStringLiteral("select con_name from view_contacts_names where con_id=?"), {ContactId()});
  // No contact, or one without a name row, leaves the label empty.
  contactName_->setText(name ? name->toString() : QString());
  followUp_->button(0)->setChecked(true);
  // Called directly because setChecked on a button that is already checked sends no toggle signal.
  FollowUpChanged();
  date_->setFocus();
  // A zero-time timer lets the load finish and the screen show first; ShowNoteIfAny opens the note
  // screen only once this one is visible.
  QTimer::singleShot(0, this, [this] { RunGuarded([this] { ShowNoteIfAny(); }); });
}

// A new communication is dated today.
void CommEdit::ApplyDefaults() { date_->SetDate(Today()); }

QString CommEdit::MissingFields() const {
  const bool missing = date_->IsEmpty() || notes_->toPlainText().trimmed().isEmpty();
  // The same text is answered whichever of the two is empty.
  return missing ? QStringLiteral("Date, Notes") : QString();
}

void CommEdit::AlsoWrite(qint64 id) {
  // Only deletion removes the dependents, by the deleted record's id.
  if (Mode() == QLatin1Char('D')) DeleteCommunicationDependents(CurrentDatabase(), id);
}

void CommEdit::FollowUpChanged() {
  // checkedId is -1 when nothing is checked, which disables both buttons.
  const int chosen = followUp_->checkedId();
  action_->setEnabled(chosen == 1);
  appointment_->setEnabled(chosen == 2);
}

void CommEdit::AddAppointment() {
  // Nothing opens when storing fails or the record has no id yet; the appointment gets this
  // contact as its parent.
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kAgendaEdit, QStringLiteral("I;%1;0").arg(ContactId()));
}

void CommEdit::GoToTransactions() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kTaxList, LinkTag());
}

void CommEdit::GoToNote() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kPostitEdit, LinkTag());
}

void CommEdit::ShowNoteIfAny() {
  // Without an open database the bold state is left as it is.
  if (!HasCurrentDatabase()) return;
  const qint64 id = RecordId();
  // A record not yet stored (id 0) never counts as having a note.
  const bool hasNote = id > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("M"), id);
  QFont font = note_->font();
  font.setBold(hasNote);
  note_->setFont(font);
  if (hasNote && isVisible() && IsScreenRegistered(screen::kPostitEdit)) {
    OpenScreen(screen::kPostitEdit, LinkTag());
    // Brings this screen back to the front after the note screen opened.
    activateWindow();
  }
}

}  // namespace vilmara
