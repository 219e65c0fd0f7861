/*
 * Edits one family relation of a contact, the owner, whose name heads the form. A check box
 * switches between the two pages of one stacked widget. A linked relation names another contact in
 * a choice list; an unlinked one keeps the member's own name, dates and choices. ApplyLinkSwitch
 * shows the page that applies and empties the fields of the other kind. AfterLoad fills in the
 * owner, sets the switch and defers the note check, CheckBeforeSave refuses a birth date that
 * FutureBirthRefusal rejects, and a delete also goes through DeleteFamilyRelation.
 */
#include "gui/contacts/family_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>

#include "core/contacts/contact_record.h"
#include "core/contacts/family.h"
#include "core/base/dialogs.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/framework.h"
#include "gui/framework/screen_registry.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

// Gives the value of the current item, or 0 when that item carries no value or there is no current
// item.
qint64 ChosenId(const QComboBox* list) {
  const QVariant data = list->currentData();
  return data.isValid() ? data.toLongLong() : 0;
}

}  // namespace

FamilyEdit::FamilyEdit(QWidget* parent)
    : RecordScreen(QStringLiteral("family_edit"), QStringLiteral("Contacts"), QStringLiteral("Family"),
                   QStringLiteral("fam_id"), parent) {
  FormBuilder form(this);

  // "Contact": whose relation this is.
  FormBuilder whose = form.Group(QStringLiteral("Contact"));
  whose.Area()->setObjectName(QStringLiteral("contact_frame"));
  contact_ = new QLabel(whose.Area());
  contact_->setObjectName(QStringLiteral("contact"));
  contact_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = contact_->font();
  bold.setBold(true);
  contact_->setFont(bold);
  whose.AddRow(contact_);

  // "Family": the relationship, and whether the person is a contact of its own.
  FormBuilder family = form.Group(QStringLiteral("Family"));
  family.Area()->setObjectName(QStringLiteral("family_frame"));
  auto* explanation = new QLabel(
      QStringLiteral("If the family member of this person is already in your contacts, you can simply select that "
                     "person in the below field. Otherwise you can enter the information manually."),
      family.Area());
  explanation->setWordWrap(true);
  family.AddRow(explanation);
  familyType_ = family.Choice(QStringLiteral("fam_family_type_id"), QStringLiteral("&Relationship"),
                              QStringLiteral("FamilyTypes"));
  familyType_->setMinimumContentsLength(18);
  fromContacts_ = new QCheckBox(QStringLiteral("This person is already in my con&tacts"), family.Area());
  fromContacts_->setObjectName(QStringLiteral("from_contacts"));
  fromContacts_->setToolTip(
      QStringLiteral("You enter family details here, or you can enter that family as separate contacts."));
  family.AddRow(QString(), fromContacts_);

  // One of the two person frames shows at a time, in the same place; the window keeps its
  // size when the user switches.
  person_ = new QStackedWidget(FormArea());
  person_->setObjectName(QStringLiteral("person"));
  auto* dataPage = new QWidget(person_);
  auto* selectPage = new QWidget(person_);
  person_->addWidget(dataPage);
  person_->addWidget(selectPage);
  form.AddToColumn(person_, 0, true);

  // The related contact, for a linked relation.
  FormBuilder select = form.Group(QStringLiteral("Select the person (if in my contacts)"), selectPage);
  selectFrame_ = static_cast<QGroupBox*>(select.Area());
  selectFrame_->setObjectName(QStringLiteral("select_frame"));
  related_ = select.ContactChoice(QStringLiteral("fam_rel_con_id"), QStringLiteral("Na&me"));
  related_->setMinimumContentsLength(30);

  // The member's own data, for an unlinked member: two pairs of caption and field to a line.
  FormBuilder data = form.Group(QStringLiteral("Data of person (if not in my contacts)"), dataPage);
  dataFrame_ = static_cast<QGroupBox*>(data.Area());
  dataFrame_->setObjectName(QStringLiteral("data_frame"));
  surname_ = data.Text(QStringLiteral("fam_fullname"), QStringLiteral("S&urname"));
  initials_ = data.Text(QStringLiteral("fam_initials"), QStringLiteral("&Initials"));
  firstname_ = data.Across().Text(QStringLiteral("fam_firstname"), QStringLiteral("&First name"));
  sex_ = data.Choice(QStringLiteral("fam_sex_type_id"), QStringLiteral("&Gender"), QStringLiteral("SexTypes"));
  member_ = data.Across().Choice(QStringLiteral("fam_member_type_id"), QStringLiteral("M&embership"),
                                 QStringLiteral("MemberTypes"));
  birthday_ = data.Date(QStringLiteral("fam_birthday"), QStringLiteral("&Date of birth"));
  deathday_ = data.Across().Date(QStringLiteral("fam_deathday"), QStringLiteral("Dece&ased"));
  baptday_ = data.Date(QStringLiteral("fam_baptday"), QStringLiteral("Ba&ptised"));
  profday_ = data.Across().Date(QStringLiteral("fam_profday"), QStringLiteral("&Confession"));
  notes_ = data.Text(QStringLiteral("fam_notes"), QStringLiteral("Note&s"));
  // The birth date's tooltip follows every date change; AfterLoad also sets it once for the loaded
  // row.
  connect(birthday_, &DateField::DateChanged, this, &FamilyEdit::UpdateAgeTooltip);

  detail_ = new QPushButton(QStringLiteral("Detail"), this);
  detail_->setObjectName(QStringLiteral("goto_detail"));
  detail_->setToolTip(QStringLiteral("View the detail of this family member."));
  note_ = new QPushButton(QStringLiteral("N&ote"), this);
  note_->setObjectName(QStringLiteral("goto_postit"));
  note_->setToolTip(QStringLiteral("Add a note to this family relation."));
  for (QPushButton* b : {detail_, note_}) {
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
  }
  // If the base screen made a help button, it gets this screen's own tooltip.
  if (auto* help = findChild<QPushButton*>(QStringLiteral("help"))) help->setToolTip(QStringLiteral("Need help?"));

  connect(fromContacts_, &QCheckBox::toggled, this, &FamilyEdit::ApplyLinkSwitch);
  connect(related_, &QComboBox::currentIndexChanged, this, &FamilyEdit::UpdateDetail);
  connect(detail_, &QPushButton::clicked, this, &FamilyEdit::GoToDetail);
  connect(note_, &QPushButton::clicked, this, &FamilyEdit::GoToNote);

  setMinimumWidth(560);
  // The window opens 620 pixels wide and as tall as its contents need.
  resize(620, sizeHint().height());
}

qint64 FamilyEdit::RelatedContactId() const { return ChosenId(related_); }

void FamilyEdit::AfterLoad() {
  const FamilyEditOpening opening = ParseFamilyEditOpening(OpeningText());
  // A new relation belongs to the contact named in the opening text; in every other mode the owner
  // comes from the loaded row.
  if (Mode() == QLatin1Char('I')) Record().SetValue(QStringLiteral("fam_con_id"), opening.contactId);

  ownerId_ = Record().Value(QStringLiteral("fam_con_id")).toLongLong();
  const RowSet owner =
      OpenRecords(QStringLiteral("select con_name from view_contacts_names where con_id = ?"), {ownerId_});
  // If no row is found for the owner, the label stays empty.
  contact_->setText(owner.Count() > 0 ? owner.At(0, 0).toString() : QString());
  // Nobody is their own relative: the owner is left out of the choice, unless an older row
  // already names them (it is shown as it is).
  if (const int self = related_->findData(ownerId_); self >= 0 && RelatedContactId() != ownerId_) {
    // Blocked so that removing the item does not run UpdateDetail in the middle of the load.
    const QSignalBlocker quiet(related_);
    related_->removeItem(self);
  }

  {
    const QSignalBlocker quiet(fromContacts_);
    // A relation counts as linked when it names a contact id above 0. With toggled blocked,
    // ApplyLinkSwitch runs exactly once, through the call below, whether or not the check changed.
    fromContacts_->setChecked(RelatedContactId() > 0);
  }
  ApplyLinkSwitch();
  UpdateAgeTooltip();
  familyType_->setFocus();
  // A zero timer runs the note check after this load returns; ShowNoteIfAny opens the note only
  // once the screen is visible.
  QTimer::singleShot(0, this, &FamilyEdit::ShowNoteIfAny);
}

void FamilyEdit::ApplyDefaults() {
  // A new relation starts with the choice of value 1 in the relationship, gender and membership
  // lists, and with no related contact.
  for (QComboBox* list : {familyType_, sex_, member_}) Fields().SetValueOf(list, 1);
  Fields().SetValueOf(related_, 0);
}

void FamilyEdit::ApplyLinkSwitch() {
  const bool linked = fromContacts_->isChecked();
  // Each frame sits on a page of the stack, so the frame's parent widget is the page to show.
  person_->setCurrentWidget(linked ? selectFrame_->parentWidget() : dataFrame_->parentWidget());
  if (linked) {
    // A linked relation keeps no data of its own: the related contact's row has them.
    surname_->setText(QString::fromLatin1(kLinkedSurname));
    for (QLineEdit* text : {initials_, firstname_, notes_}) text->clear();
    for (DateField* date : {birthday_, deathday_, baptday_, profday_}) date->SetDate(QDate());
    for (QComboBox* list : {sex_, member_}) Fields().SetValueOf(list, 1);
  } else {
    // The empty choice, 0: the member is nobody's contact. The surname stays until retyped.
    Fields().SetValueOf(related_, 0);
  }
  UpdateDetail();
}

// Detail is enabled only for a linked relation that has a contact chosen.
void FamilyEdit::UpdateDetail() { detail_->setEnabled(fromContacts_->isChecked() && RelatedContactId() > 0); }

void FamilyEdit::UpdateAgeTooltip() { birthday_->setToolTip(AgeTooltip(birthday_->Date(), Today())); }

bool FamilyEdit::CheckBeforeSave() {
  // An empty refusal means the birth date, compared with today, is accepted.
  const QString refusal = FutureBirthRefusal(birthday_->Date(), Today());
  if (refusal.isEmpty()) return true;
  ShowMessage(kNote, refusal);
  // Focus goes to the birth date's edit box so it can be corrected, and returning false stops the
  // save.
  birthday_->Edit()->setFocus();
  return false;
}

QString FamilyEdit::MissingFields() const {
  // FamilyMissingFields checks the relationship, the surname and the related contact; a linked
  // relation carries the fixed surname that ApplyLinkSwitch sets.
  return FamilyMissingFields(ChosenId(familyType_), surname_->text(), RelatedContactId());
}

void FamilyEdit::AlsoWrite(qint64 id) {
  // The binding has just deleted the row in this same transaction; the relation's delete
  // takes its clipboard notes along, so a refused delete keeps them.
  if (Mode() == QLatin1Char('D')) DeleteFamilyRelation(CurrentDatabase(), id);
}

void FamilyEdit::ShowNoteIfAny() {
  if (!HasCurrentDatabase()) return;
  const qint64 id = RecordId();
  // A new relation that is not yet stored has no id above 0, and so it has no note.
  const bool hasNote = id > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("F"), id);
  QFont font = note_->font();
  font.setBold(hasNote);
  note_->setFont(font);
  note_->setToolTip(hasNote ? QStringLiteral("This family relation has a note.")
                            : QStringLiteral("Add a note to this family relation."));
  // The note opens beside the relation by itself, once the note window is there.
  if (hasNote && isVisible() && IsScreenRegistered(screen::kPostitEdit)) {
    // The note window gets "F", the relation id and the owner's name, for example "F;17;<name>"
    // for relation 17.
    OpenScreen(screen::kPostitEdit, QStringLiteral("F;%1;%2").arg(id).arg(contact_->text()));
    activateWindow();
  }
}

void FamilyEdit::GoToDetail() {
  // The contact shown in a visible contacts screen is passed on, or 0 when there is none;
  // FamilyDetailTarget picks the contact to open from these ids.
  qint64 shown = 0;
  if (Screen* contacts = LoadedScreen(screen::kContacts); contacts && contacts->isVisible())
    shown = contacts->property("shownContactId").toLongLong();
  const qint64 target = FamilyDetailTarget(OwnerId(), RelatedContactId(), fromContacts_->isChecked(), shown);
  // A target of 42 opens the contacts screen with "*42"; a target of 0 opens nothing.
  if (target > 0) OpenScreen(screen::kContacts, QStringLiteral("*") + QString::number(target));
}

void FamilyEdit::GoToNote() {
  StoreInPlace();  // whatever comes of it: a relation that is stored has its note
  const qint64 id = RecordId();
  // If storing did not give the relation an id, there is no note to open.
  if (id <= 0) return;
  OpenScreen(screen::kPostitEdit, QStringLiteral("F;%1;%2").arg(id).arg(contact_->text()));
}

}  // namespace vilmara
