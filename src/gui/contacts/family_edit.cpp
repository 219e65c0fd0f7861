#include "gui/contacts/family_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/contacts/family.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/screen_registry.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

template <typename W>
W* Named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

qint64 ChosenId(const QComboBox* list) {
  const QVariant data = list->currentData();
  return data.isValid() ? data.toLongLong() : 0;
}

}  // namespace

FamilyEdit::FamilyEdit(QWidget* parent)
    : RecordScreen(QStringLiteral("family_edit"), QStringLiteral("Contacts"), QStringLiteral("Family"),
                   QStringLiteral("fam_id"), parent) {
  QWidget* area = FormArea();
  auto label = [area](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, area);
    l->setBuddy(buddy);
    return l;
  };
  auto grid = [](QGroupBox* box) {
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(8);
    return g;
  };

  // "Contact": whose relation this is.
  auto* contactFrame = Named(new QGroupBox(QStringLiteral("Contact"), area), "contact_frame");
  contact_ = Named(new QLabel(contactFrame), "contact");
  contact_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = contact_->font();
  bold.setBold(true);
  contact_->setFont(bold);
  auto* cg = new QVBoxLayout(contactFrame);
  cg->addWidget(contact_);

  // "Family": the relationship, and whether the person is a contact of its own.
  auto* familyFrame = Named(new QGroupBox(QStringLiteral("Family"), area), "family_frame");
  auto* explanation = new QLabel(
      QStringLiteral("If the family member of this person is already in your contacts, you can simply select that "
                     "person in the below field. Otherwise you can enter the information manually."),
      familyFrame);
  explanation->setWordWrap(true);
  familyType_ = Named(new QComboBox(familyFrame), "fam_family_type_id");
  familyType_->setMinimumContentsLength(18);
  familyType_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fromContacts_ =
      Named(new QCheckBox(QStringLiteral("This person is already in my con&tacts"), familyFrame), "from_contacts");
  fromContacts_->setToolTip(
      QStringLiteral("You enter family details here, or you can enter that family as separate contacts."));
  auto* fg = grid(familyFrame);
  fg->addWidget(explanation, 0, 0, 1, 3);
  fg->addWidget(label(QStringLiteral("&Relationship"), familyType_), 1, 0);
  fg->addWidget(familyType_, 1, 1);
  fg->addWidget(fromContacts_, 2, 1, 1, 2);
  fg->setColumnStretch(2, 1);

  // The related contact, for a linked relation.
  selectFrame_ = Named(new QGroupBox(QStringLiteral("Select the person (if in my contacts)"), area), "select_frame");
  related_ = Named(new QComboBox(selectFrame_), "fam_rel_con_id");
  related_->setMaxVisibleItems(20);
  related_->setMinimumContentsLength(30);
  related_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* sg = grid(selectFrame_);
  sg->addWidget(label(QStringLiteral("Na&me"), related_), 0, 0);
  sg->addWidget(related_, 0, 1);
  sg->setColumnStretch(2, 1);

  // The member's own data, for an unlinked member.
  dataFrame_ = Named(new QGroupBox(QStringLiteral("Data of person (if not in my contacts)"), area), "data_frame");
  surname_ = Named(new QLineEdit(dataFrame_), "fam_fullname");
  initials_ = Named(new QLineEdit(dataFrame_), "fam_initials");
  firstname_ = Named(new QLineEdit(dataFrame_), "fam_firstname");
  sex_ = Named(new QComboBox(dataFrame_), "fam_sex_type_id");
  member_ = Named(new QComboBox(dataFrame_), "fam_member_type_id");
  // The lists are read when the screen opens, not when it is built.
  AtOpen([this] {
    FillListChoice(familyType_, QStringLiteral("FamilyTypes"));
    FillListChoice(sex_, QStringLiteral("SexTypes"));
    FillListChoice(member_, QStringLiteral("MemberTypes"));
    related_->clear();
    const RowSet rows =
        OpenRecords(QStringLiteral("select con_id, con_name from view_contacts_names order by con_srt, con_name"));
    for (int r = 0; r < rows.Count(); ++r) related_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  });
  for (QComboBox* list : {sex_, member_}) {
    list->setMinimumContentsLength(12);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  birthday_ = Named(new DateField(dataFrame_), "fam_birthday");
  deathday_ = Named(new DateField(dataFrame_), "fam_deathday");
  baptday_ = Named(new DateField(dataFrame_), "fam_baptday");
  profday_ = Named(new DateField(dataFrame_), "fam_profday");
  notes_ = Named(new QLineEdit(dataFrame_), "fam_notes");
  connect(birthday_, &DateField::DateChanged, this, &FamilyEdit::UpdateAgeTooltip);

  auto* dg = grid(dataFrame_);
  // Two pairs of caption and field to a line; surname and notes take the whole line.
  const struct {
    const char* caption;
    QWidget* field;
    int row, column, span;
  } placed[] = {
      {"S&urname", surname_, 0, 0, 3},      {"&Initials", initials_, 1, 0, 1}, {"&First name", firstname_, 1, 2, 1},
      {"&Gender", sex_, 2, 0, 1},           {"M&embership", member_, 2, 2, 1}, {"&Date of birth", birthday_, 3, 0, 1},
      {"Dece&ased", deathday_, 3, 2, 1},    {"Ba&ptised", baptday_, 4, 0, 1},  {"&Confession", profday_, 4, 2, 1},
      {"Note&s", notes_, 5, 0, 3},
  };
  for (const auto& p : placed) {
    dg->addWidget(label(QString::fromUtf8(p.caption), p.field), p.row, p.column);
    dg->addWidget(p.field, p.row, p.column + 1, 1, p.span);
  }
  dg->setColumnStretch(1, 1);
  dg->setColumnStretch(3, 1);

  // The first label column lines up across the frames.
  int labelWidth = 0;
  for (QGridLayout* g : {fg, sg, dg})
    for (int r = 0; r < g->rowCount(); ++r)
      if (auto* item = g->itemAtPosition(r, 0); item && item->widget() && item->widget() != explanation)
        labelWidth = std::max(labelWidth, item->widget()->sizeHint().width());
  for (QGridLayout* g : {fg, sg, dg}) g->setColumnMinimumWidth(0, labelWidth);

  // One of the two person frames shows at a time, in the same place; the window keeps its
  // size when the user switches.
  person_ = Named(new QStackedWidget(area), "person");
  auto* selectPage = new QWidget(person_);
  auto* selectColumn = new QVBoxLayout(selectPage);
  selectColumn->setContentsMargins(0, 0, 0, 0);
  selectColumn->addWidget(selectFrame_);
  selectColumn->addStretch(1);
  auto* dataPage = new QWidget(person_);
  auto* dataColumn = new QVBoxLayout(dataPage);
  dataColumn->setContentsMargins(0, 0, 0, 0);
  dataColumn->addWidget(dataFrame_);
  dataColumn->addStretch(1);
  person_->addWidget(dataPage);
  person_->addWidget(selectPage);

  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(contactFrame);
  column->addWidget(familyFrame);
  column->addWidget(person_, 1);

  detail_ = Named(new QPushButton(QStringLiteral("Detail"), this), "goto_detail");
  detail_->setToolTip(QStringLiteral("View the detail of this family member."));
  note_ = Named(new QPushButton(QStringLiteral("N&ote"), this), "goto_postit");
  note_->setToolTip(QStringLiteral("Add a note to this family relation."));
  for (QPushButton* b : {detail_, note_}) {
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
  }
  if (auto* help = findChild<QPushButton*>(QStringLiteral("help"))) help->setToolTip(QStringLiteral("Need help?"));

  connect(fromContacts_, &QCheckBox::toggled, this, &FamilyEdit::ApplyLinkSwitch);
  connect(related_, &QComboBox::currentIndexChanged, this, &FamilyEdit::UpdateDetail);
  connect(detail_, &QPushButton::clicked, this, &FamilyEdit::GoToDetail);
  connect(note_, &QPushButton::clicked, this, &FamilyEdit::GoToNote);

  Bind(familyType_, QStringLiteral("fam_family_type_id"));
  Bind(related_, QStringLiteral("fam_rel_con_id"));
  Bind(surname_, QStringLiteral("fam_fullname"));
  Bind(initials_, QStringLiteral("fam_initials"));
  Bind(firstname_, QStringLiteral("fam_firstname"));
  Bind(sex_, QStringLiteral("fam_sex_type_id"));
  Bind(member_, QStringLiteral("fam_member_type_id"));
  Bind(birthday_, QStringLiteral("fam_birthday"));
  Bind(deathday_, QStringLiteral("fam_deathday"));
  Bind(baptday_, QStringLiteral("fam_baptday"));
  Bind(profday_, QStringLiteral("fam_profday"));
  Bind(notes_, QStringLiteral("fam_notes"));

  setMinimumWidth(560);
  resize(620, sizeHint().height());
}

qint64 FamilyEdit::RelatedContactId() const { return ChosenId(related_); }

void FamilyEdit::AfterLoad() {
  const FamilyEditOpening opening = ParseFamilyEditOpening(OpeningText());
  if (Mode() == QLatin1Char('I')) Record().SetValue(QStringLiteral("fam_con_id"), opening.contactId);

  ownerId_ = Record().Value(QStringLiteral("fam_con_id")).toLongLong();
  const RowSet owner =
      OpenRecords(QStringLiteral("select con_name from view_contacts_names where con_id = ?"), {ownerId_});
  contact_->setText(owner.Count() > 0 ? owner.At(0, 0).toString() : QString());
  // Nobody is their own relative: the owner is left out of the choice, unless an older row
  // already names them (it is shown as it is).
  if (const int self = related_->findData(ownerId_); self >= 0 && RelatedContactId() != ownerId_) {
    const QSignalBlocker quiet(related_);
    related_->removeItem(self);
  }

  {
    const QSignalBlocker quiet(fromContacts_);
    fromContacts_->setChecked(RelatedContactId() > 0);
  }
  ApplyLinkSwitch();
  UpdateAgeTooltip();
  familyType_->setFocus();
  QTimer::singleShot(0, this, &FamilyEdit::ShowNoteIfAny);
}

void FamilyEdit::ApplyDefaults() {
  for (QComboBox* list : {familyType_, sex_, member_}) Fields().SetValueOf(list, 1);
  Fields().SetValueOf(related_, 0);
}

void FamilyEdit::ApplyLinkSwitch() {
  const bool linked = fromContacts_->isChecked();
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

void FamilyEdit::UpdateDetail() { detail_->setEnabled(fromContacts_->isChecked() && RelatedContactId() > 0); }

void FamilyEdit::UpdateAgeTooltip() { birthday_->setToolTip(AgeTooltip(birthday_->Date(), Today())); }

QString FamilyEdit::MissingFields() const {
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
  const bool hasNote = id > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("F"), id);
  QFont font = note_->font();
  font.setBold(hasNote);
  note_->setFont(font);
  note_->setToolTip(hasNote ? QStringLiteral("This family relation has a note.")
                            : QStringLiteral("Add a note to this family relation."));
  // The note opens beside the relation by itself, once the note window is there.
  if (hasNote && isVisible() && IsScreenRegistered(screen::kPostitEdit)) {
    OpenScreen(screen::kPostitEdit, QStringLiteral("F;%1;%2").arg(id).arg(contact_->text()));
    activateWindow();
  }
}

void FamilyEdit::GoToDetail() {
  qint64 shown = 0;
  if (Screen* contacts = LoadedScreen(screen::kContacts); contacts && contacts->isVisible())
    shown = contacts->property("shownContactId").toLongLong();
  const qint64 target = FamilyDetailTarget(OwnerId(), RelatedContactId(), fromContacts_->isChecked(), shown);
  if (target > 0) OpenScreen(screen::kContacts, QStringLiteral("*") + QString::number(target));
}

void FamilyEdit::GoToNote() {
  StoreInPlace();  // whatever comes of it: a relation that is stored has its note
  const qint64 id = RecordId();
  if (id <= 0) return;
  OpenScreen(screen::kPostitEdit, QStringLiteral("F;%1;%2").arg(id).arg(contact_->text()));
}

}  // namespace vilmara
