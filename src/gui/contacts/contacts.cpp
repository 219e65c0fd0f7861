/*
 * Builds and drives the household card that shows one contact at a time on top of a browsing
 * screen. The constructor lays out the form once, binding each widget to a Contacts column, and
 * records three shared structures: dates_ for the tooltips and the birthday check, swapPairs_ for
 * Swap, and listChoices_ for the defaults of a new row. The overridden hooks do the rest:
 * AfterLoad and ApplyDefaults prepare a loaded or new row, CheckBeforeSave and MissingFields gate
 * storing, and AfterShow refreshes the number, caption, buttons, tooltips, link underlines and
 * clipboard note. The buttons to linked screens store the shown contact first and then open the
 * target with an opening text built from the contact's id and names.
 */
#include "gui/contacts/contacts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/contacts/contact_record.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "gui/exchange/printing.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/notes/postit_edit.h"

namespace vilmara {
namespace {

// The table name is used for the base screen, the pick buttons, and the change announcement sent
// after a delete.
const QString kTable = QStringLiteral("Contacts");


}  // namespace

Contacts::Contacts(QWidget* parent)
    : BrowsingScreen(QStringLiteral("contacts"), QStringLiteral("Contacts"), kTable, QStringLiteral("con_id"),
                     QStringLiteral("contact"), parent) {
  setWindowTitle(QStringLiteral("My contacts"));
  // The choice lists, the captions and the rows are read when the card opens.
  BuildForm();
  BuildButtons();
  // UpdateButtons works on the buttons that BuildButtons creates, so it has to run after it.
  UpdateButtons();
  resize(1180, 720);
  // A line edit would let the layout squeeze it to a few pixels, clipping what it holds; each
  // keeps room for some ten characters, and the card's least size follows from that.
  const int readable = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 10 + 12;
  for (QLineEdit* field : FormArea()->findChildren<QLineEdit*>())
    if (field->maximumWidth() > readable) field->setMinimumWidth(std::max(field->minimumWidth(), readable));
}

// ---- the card -------------------------------------------------------------------------

void Contacts::BuildForm() {
  AddAboveForm(Introduction(
      QStringLiteral("Here you can find all information about the members of your community, colleguaes, family and "
                     "friends. For every person you can store all family relationships and communication."),
      this));

  // Type and number, above the frames.
  const TypeAndNumber top = TypeAndNumberRow(this, QStringLiteral("con_type_id"), QStringLiteral("con_id"));
  // These two are kept for FillTypes, TypeId and AfterShow.
  type_ = top.type;
  number_ = top.number;
  BindField(type_, QStringLiteral("con_type_id"), {QStringLiteral("Type"), false});
  // FillTypes runs at each opening, so changes to the type table show up, and it rereads the
  // free-field captions as well.
  AtOpen([this] { FillTypes(); });
  AddAboveForm(top.row);

  FormBuilder form(this);
  // Every list built through this lambda is recorded in listChoices_, and ApplyDefaults sets each
  // of them for a new row.
  auto choice = [this](FormBuilder& group, const QString& column, const QString& label, const QString& list) {
    QComboBox* combo = group.Choice(column, label, list);
    listChoices_ << combo;
    return combo;
  };
  // The index must follow the layout described in the header: 0-3 head, 4-7 partner, 8-9
  // partnership. UpdateTooltips and CheckBeforeSave read fixed indices. Any date change refreshes
  // the tooltips.
  auto date = [this](FormBuilder& group, const QString& column, const QString& label, int index) {
    DateField* field = group.Date(column, label);
    dates_[static_cast<size_t>(index)] = field;
    connect(field, &DateField::DateChanged, this, &Contacts::UpdateTooltips);
    return field;
  };

  // Head of the family and partner: the same rows side by side, so Swap reads at a glance.
  auto person = [&](int column, const QString& caption, const QString& prefix, int firstDate) {
    FormBuilder group = form.Group(caption, column);
    QList<QWidget*> fields;
    fields << group.Text(prefix + QStringLiteral("fullname"), QStringLiteral("Surname"));
    QLineEdit* initials = group.Text(prefix + QStringLiteral("initials"), QStringLiteral("Initials"));
    // Room for ten characters of "M.M.M.M.M." plus 16 px of margin.
    initials->setMaximumWidth(initials->fontMetrics().horizontalAdvance(QStringLiteral("M.M.M.M.M.")) + 16);
    KeepLeft(group.Area(), initials);
    fields << initials;
    fields << group.Text(prefix + QStringLiteral("firstname"), QStringLiteral("First name"));
    fields << choice(group, prefix + QStringLiteral("sex_type_id"), QStringLiteral("Gender"), QStringLiteral("SexTypes"));
    fields << choice(group, prefix + QStringLiteral("member_type_id"), QStringLiteral("Membership"),
                     QStringLiteral("MemberTypes"));
    fields << date(group, prefix + QStringLiteral("birthday"), QStringLiteral("Date of birth"), firstDate);
    fields << date(group, prefix + QStringLiteral("deathday"), QStringLiteral("Deceased"), firstDate + 1);
    fields << date(group, prefix + QStringLiteral("baptday"), QStringLiteral("Baptised"), firstDate + 2);
    fields << date(group, prefix + QStringLiteral("profday"), QStringLiteral("Confession"), firstDate + 3);
    return fields;
  };
  // The head uses the con_ columns and dates 0-3, and the partner below uses con_part_ and dates
  // 4-7.
  const QList<QWidget*> head = person(0, QStringLiteral("Personal data"), QStringLiteral("con_"), 0);
  const QList<QWidget*> partner = person(1, QStringLiteral("Partner"), QStringLiteral("con_part_"), 4);
  // The lists pair up into eight pairs: surname, initials, first name, gender, membership and the
  // four dates.
  for (int i = 0; i < head.size(); ++i) swapPairs_ << qMakePair(head[i], partner[i]);
  // These casts rely on the order inside person: index 0 is the surname and index 2 the first
  // name, with the initials at index 1.
  surname_ = static_cast<QLineEdit*>(head[0]);
  firstName_ = static_cast<QLineEdit*>(head[2]);

  FormBuilder contact = form.Group(QStringLiteral("Contact information"), 2);
  contact.Text(QStringLiteral("con_telhome"), QStringLiteral("Tel home"));
  contact.Text(QStringLiteral("con_telwork"), QStringLiteral("Work"));
  contact.Text(QStringLiteral("con_telgsm"), QStringLiteral("Mobile"));
  contact.Text(QStringLiteral("con_fax"), QStringLiteral("Fax"));
  contact.Text(QStringLiteral("con_email"), QStringLiteral("Email"));
  contact.Text(QStringLiteral("con_member_ref"), QStringLiteral("Member No"));
  choice(contact, QStringLiteral("con_area_type_id"), QStringLiteral("Section"), QStringLiteral("AreaTypes"));
  contact.Text(QStringLiteral("con_member_notes"), QStringLiteral("Remarks"));

  // Address: the first line's picker takes the rest of a known address along.
  FormBuilder address = form.Group(QStringLiteral("Address"), 0);
  adres1_ = address.Text(QStringLiteral("con_adres1"), QStringLiteral("Address"));
  // This picker is made by hand instead of with PickButton because PickAddress also fills in the
  // rest of a known address.
  auto* pickAddress = new QToolButton(address.Area());
  pickAddress->setObjectName(QStringLiteral("pick_con_adres1"));
  pickAddress->setText(QStringLiteral(".."));
  pickAddress->setToolTip(QStringLiteral("Choose from the values you used before."));
  pickAddress->setFocusPolicy(Qt::NoFocus);
  connect(pickAddress, &QToolButton::clicked, this, Guarded([this] { PickAddress(); }));
  address.AddToRow(pickAddress);
  adres2_ = address.Text(QStringLiteral("con_adres2"), QString());
  address.PickButton(adres2_, kTable, QStringLiteral("con_adres2"));
  postcode_ = address.Text(QStringLiteral("con_postcode"), QStringLiteral("Zip code / city"));
  // Wide enough for "0000 WWW" plus 16 px.
  postcode_->setMaximumWidth(postcode_->fontMetrics().horizontalAdvance(QStringLiteral("0000 WWW")) + 16);
  city_ = address.Beside().Text(QStringLiteral("con_city"), QString());
  address.PickButton(city_, kTable, QStringLiteral("con_city"));
  auto* getPostcode = new QToolButton(address.Area());
  getPostcode->setObjectName(QStringLiteral("get_postcode"));
  getPostcode->setText(QStringLiteral("Map"));
  getPostcode->setToolTip(QStringLiteral("Search on postcode and address. You have to be connected to the Internet!"));
  getPostcode->setFocusPolicy(Qt::NoFocus);
  connect(getPostcode, &QToolButton::clicked, this, &Contacts::LookUpPostcode);
  address.AddRow(QString(), getPostcode);
  // postcodeSearch_ holds what the Map button searches for: the address line edited last together
  // with the city, or the postcode alone when that was edited last.
  connect(adres1_, &QLineEdit::editingFinished, this,
          [this] { postcodeSearch_ = PostcodeSearchText(city_->text(), adres1_->text()); });
  connect(adres2_, &QLineEdit::editingFinished, this,
          [this] { postcodeSearch_ = PostcodeSearchText(city_->text(), adres2_->text()); });
  connect(postcode_, &QLineEdit::editingFinished, this, [this] { postcodeSearch_ = postcode_->text().trimmed(); });

  FormBuilder family = form.Group(QStringLiteral("Family situation"), 1);
  choice(family, QStringLiteral("con_marital_type_id"), QStringLiteral("Marital state"), QStringLiteral("MaritalTypes"));
  // The count is chosen from 0 to 9; AfterLoad adds any other stored value.
  children_ = family.NumberChoice(QStringLiteral("con_children"), QStringLiteral("Children"), 0, 9);
  children_->setEditable(false);  // chosen from the list, as a count of children is
  // The partnership dates take indices 8 and 9, which the partnership tooltip reads.
  date(family, QStringLiteral("con_part_start"), QStringLiteral("Since"), 8);
  date(family, QStringLiteral("con_part_end"), QStringLiteral("Divorced"), 9);
  reminder_ = family.Check(QStringLiteral("con_reminder"), QStringLiteral("Remind me of special days"));
  reminder_->setToolTip(QStringLiteral("Dependent on my settings."));
  always_ = family.Check(QStringLiteral("con_remind_all"), QStringLiteral("Always"));
  always_->setToolTip(QStringLiteral("Show all birth days, independent of age."));
  // The two boxes react only to clicked, which fires on user clicks and not on setChecked. Loading
  // a row therefore never rewrites them. Unchecking the reminder clears Always, and checking
  // Always turns the reminder on.
  connect(reminder_, &QCheckBox::clicked, this, [this] {
    if (!reminder_->isChecked()) always_->setChecked(false);
  });
  connect(always_, &QCheckBox::clicked, this, [this] {
    if (always_->isChecked()) reminder_->setChecked(true);
  });

  // Notes: the free fields, keywords and the notes themselves.
  FormBuilder notes = form.Group(QStringLiteral("Notes"), 2, true);
  const QStringList free = {QStringLiteral("con_spec1"), QStringLiteral("con_spec2"), QStringLiteral("con_spec3")};
  for (int i = 0; i < free.size(); ++i) {
    QLineEdit* field = notes.Text(free[i], QStringLiteral("Field %1").arg(i + 1));
    notes.PickButton(field, kTable, free[i]);
    // Each caption label is kept so that ReadFreeFieldCaptions can replace the default "Field n"
    // with the caption from the settings.
    specLabels_[static_cast<size_t>(i)] = notes.LabelOf(field);
  }
  QLineEdit* keywords = notes.Text(QStringLiteral("con_keywords"), QStringLiteral("Keywords"));
  notes.PickButton(keywords, kTable, QStringLiteral("con_keywords"));
  QPlainTextEdit* text = notes.Notes(QStringLiteral("con_notes"), QStringLiteral("Notes"), QStringLiteral("Notes"));
  extNotesButton_ = new QToolButton(notes.Area());
  extNotesButton_->setObjectName(QStringLiteral("ext_notes_view"));
  extNotesButton_->setText(QStringLiteral("Ext"));
  extNotesButton_->setToolTip(QStringLiteral("View the notes in Havrel."));
  extNotesButton_->setFocusPolicy(Qt::NoFocus);
  // The button stays hidden until AfterShow finds external notes on the shown record.
  extNotesButton_->hide();
  connect(extNotesButton_, &QToolButton::clicked, this, &Contacts::ViewExternalNotes);
  notes.AddToRow(extNotesButton_);
  // The layout that holds the button is found by searching the notes area, and the button is
  // pinned to the top left so it does not drift to the middle of the row beside the tall notes
  // field.
  for (QBoxLayout* row : notes.Area()->findChildren<QBoxLayout*>())
    if (row->indexOf(extNotesButton_) >= 0) row->setAlignment(extNotesButton_, Qt::AlignTop | Qt::AlignLeft);
  Q_UNUSED(text);

  // Three columns of equal width.
  if (auto* columns = qobject_cast<QBoxLayout*>(FormArea()->layout()))
    for (int c = 0; c < columns->count(); ++c) columns->setStretch(c, 1);

  // The window caption follows both names as they are typed.
  connect(surname_, &QLineEdit::textChanged, this, &Contacts::UpdateCaption);
  connect(firstName_, &QLineEdit::textChanged, this, &Contacts::UpdateCaption);
}

void Contacts::BuildButtons() {
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // With autoDefault off, pressing Enter in a field does not press one of these buttons.
    b->setAutoDefault(false);
    return b;
  };
  insert_ = button(QStringLiteral("&New"), "insert", QStringLiteral("Add a new contact."));
  delete_ = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Delete this contact."));
  family_ = button(QStringLiteral("&Family"), "goto_family", QStringLiteral("The family of this contact."));
  comm_ = button(QStringLiteral("&Communicate"), "goto_comm", QStringLiteral("Your communication with this contact."));
  agenda_ = button(QStringLiteral("&Agenda"), "goto_agenda", QStringLiteral("The appointments with this contact."));
  lending_ = button(QStringLiteral("&Lending"), "goto_lending",
                    QStringLiteral("What you lent to or borrowed from this contact."));
  tax_ = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  pic_ = button(QStringLiteral("P&ictures"), "goto_pic", QStringLiteral("Add pictures and photos."));
  postit_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this contact."));
  swap_ = button(QStringLiteral("S&wap"), "swap", QStringLiteral("Swap the head of the family and partner."));
  envelop_ = button(QStringLiteral("Lette&r"), "goto_envelop",
                    QStringLiteral("Send a letter, an email, of call this person."));
  QPushButton* search = button(QStringLiteral("&Search"), "searchit", QStringLiteral("Search ..."));
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this screen."));

  // insert_ serves as both New and Save; UpdateButtons switches its text according to IsNewRow.
  connect(insert_, &QPushButton::clicked, this, Guarded([this] { NewOrSave(); }));
  connect(delete_, &QPushButton::clicked, this, Guarded([this] { DeleteShown(); }));
  connect(swap_, &QPushButton::clicked, this, &Contacts::Swap);
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(search, &QPushButton::clicked, this, [] { OpenScreen(screen::kSearch, QStringLiteral("*contacts")); });
  // The family, communication and agenda screens share one opening text built from the id and both
  // names.
  auto link = [this] { return ContactLinkText(ShownContactId(), firstName_->text(), surname_->text()); };
  // The opening function runs at click time, so it reads the id and names shown at that moment.
  // OpenLinked then stores the contact before the screen opens.
  auto linked = [this](QPushButton* b, const QString& screen, std::function<QString()> opening) {
    connect(b, &QPushButton::clicked, this, Guarded([this, screen, opening] { OpenLinked(screen, opening()); }));
  };
  linked(family_, QStringLiteral("family_list"), link);
  linked(comm_, QStringLiteral("comm_list"), link);
  linked(agenda_, screen::kAgendaList, link);
  linked(lending_, QStringLiteral("lend_list"), [this] {
    return ContactLendingText(ShownContactId(), firstName_->text(), surname_->text());
  });
  // Example: for contact 42 this gives "C;42;" followed by the current window caption.
  linked(tax_, QStringLiteral("tax_list"), [this] { return QStringLiteral("C;%1;").arg(ShownContactId()) + windowTitle(); });
  // Example: "42;C" for contact 42.
  linked(pic_, QStringLiteral("pic_list"), [this] { return QStringLiteral("%1;C").arg(ShownContactId()); });
  linked(postit_, screen::kPostitEdit,
         [this] { return QStringLiteral("C;%1;").arg(ShownContactId()) + windowTitle(); });
  // The envelope screen gets an empty opening text, and OpenLinked lets it through even when no
  // stored contact is shown.
  linked(envelop_, QStringLiteral("envelop"), [] { return QString(); });

  // Above the buttons: moving, and what hangs on the contact; below: the contact itself.
  auto* links = new QHBoxLayout();
  links->setSpacing(6);
  links->addWidget(NavigationBar());
  links->addStretch(1);
  // The upper row holds the navigation bar and, pushed to the right by the stretch, the buttons to
  // what hangs on the contact.
  for (QPushButton* b : {family_, comm_, agenda_, lending_, tax_, pic_, postit_}) links->addWidget(b);
  AddAboveButtons(links);
  ButtonRow()->setSpacing(6);
  for (QPushButton* b : {insert_, delete_, swap_, envelop_, search}) ButtonRow()->addWidget(b);
  AddBesideHelp(print);
}

void Contacts::FillTypes() {
  // The chosen type is kept by its id so that refilling the list keeps the choice. If that id is
  // no longer listed, findData gives -1 and no type is chosen.
  const QVariant keep = type_->currentData();
  type_->clear();
  // Every contact has a type: the empty first row of the list is not offered.
  const RowSet rows = OpenRecords(
      QStringLiteral("select type_id, type_val from ContactTypes where type_id > 1 order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) type_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  type_->setCurrentIndex(keep.isValid() ? type_->findData(keep) : -1);
  ReadFreeFieldCaptions();
}

void Contacts::ReadFreeFieldCaptions() {
  // The three free fields take their captions from settings slots 4, 5 and 6. An empty setting
  // falls back to "Field 1", "Field 2" or "Field 3".
  for (int i = 0; i < 3; ++i) {
    const QString text = Settings().FreeFieldLabel(4 + i).trimmed();
    specLabels_[static_cast<size_t>(i)]->setText(text.isEmpty() ? QStringLiteral("Field %1").arg(i + 1)
                                                                : LiteralCaption(text));
  }
}

// ---- showing a row -------------------------------------------------------------------------

void Contacts::AfterLoad() {
  // A number of children beyond the list (brought in by an import) is offered as it is, so
  // that storing another change never empties it.
  const QVariant children = Record().Value(QStringLiteral("con_children"));
  // Example: an imported count of 12 is not among 0-9, so the item "12" with data 12 is added and
  // made the field's value.
  if (!children.isNull() && children_->findData(children.toLongLong()) < 0) {
    children_->addItem(children.toString(), children.toLongLong());
    Fields().SetValueOf(children_, children);
  }
  // The external notes are read only from the loaded record. ApplyDefaults clears them for a new
  // row, and AfterShow clears them when nothing is shown.
  extNotes_ = Record().Value(QStringLiteral("con_ext_notes")).toString();
}

void Contacts::ApplyDefaults() {
  // The empty choice of each list, as the table's defaults would store it.
  for (QComboBox* list : listChoices_) Fields().SetValueOf(list, 1);
  // No type is chosen for a new row, so TypeId gives 0 until the user picks one.
  type_->setCurrentIndex(-1);
  // A household's days are reminded unless the user says otherwise: that is why its dates
  // are entered.
  reminder_->setChecked(true);
  extNotes_.clear();
}

bool Contacts::CheckBeforeSave() {
  // Head and partner: a birthday after today was typed wrong.
  for (const size_t index : {size_t{0}, size_t{4}}) {
    const QString refusal = FutureBirthRefusal(dates_[index]->Date(), Today());
    if (refusal.isEmpty()) continue;
    ShowMessage(kNote, refusal);
    dates_[index]->Edit()->setFocus();
    return false;
  }
  return true;
}

// TypeId gives 0 while no type is chosen.
QString Contacts::MissingFields() const { return ContactMissingFields(TypeId(), surname_->text()); }

void Contacts::AfterShow() {
  // The search text is cleared so the Map button does not look up the address of the contact shown
  // before.
  postcodeSearch_.clear();
  // With no row shown, the external notes are cleared so the button below hides.
  if (!IsShowing()) extNotes_.clear();
  // The type and number row can be used only while a row is shown.
  type_->parentWidget()->setEnabled(IsShowing());
  const qint64 id = ShownContactId();
  // A new contact that is not yet stored has no id, so the number stays empty.
  number_->setText(id > 0 ? QString::number(id) : QString());
  extNotesButton_->setVisible(!extNotes_.trimmed().isEmpty());
  UpdateCaption();
  UpdateButtons();
  UpdateTooltips();
  UpdateUnderlines();
  if (IsNewRow()) surname_->setFocus();
  // The note is shown through a zero-delay timer, after the current event has finished, so the
  // card settles first. Any other case closes the open contact note.
  if (id > 0 && IsMarkedOpen()) QTimer::singleShot(0, this, Guarded([this] { ShowNoteIfAny(); }));
  else CloseClipboardNote(QStringLiteral("C"));
}

// Links can change in other screens while this one is hidden, so only the underlines are refreshed
// here.
void Contacts::ShownAgain() { UpdateUnderlines(); }

qint64 Contacts::TypeId() const {
  const QVariant data = type_->currentData();
  // A chosen type needs both a valid index and valid data; anything else counts as no type, which
  // is 0.
  return type_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

void Contacts::UpdateCaption() {
  if (!IsShowing()) {
    setWindowTitle(QStringLiteral("My contacts"));
    return;
  }
  setWindowTitle(ContactCaption(ShownContactId(), firstName_->text(), surname_->text()));
}

void Contacts::UpdateButtons() {
  const bool stored = ShownContactId() > 0;
  // All of these work on a stored contact, so they are disabled for a new or missing row.
  for (QPushButton* b : {delete_, family_, comm_, agenda_, lending_, tax_, pic_, postit_, swap_, envelop_})
    b->setEnabled(stored);
  // While a new row is shown, this button stores it; otherwise it starts a new contact.
  insert_->setText(IsNewRow() ? QStringLiteral("&Save") : QStringLiteral("&New"));
  insert_->setToolTip(IsNewRow() ? QStringLiteral("Store this new contact.") : QStringLiteral("Add a new contact."));
  insert_->setEnabled(WalksAll() && IsMarkedOpen());
}

void Contacts::UpdateTooltips() {
  const QDate today = Today();
  auto at = [this](int i) { return dates_[static_cast<size_t>(i)]->Date(); };
  auto set = [this](int i, const QString& tip) {
    DateField* field = dates_[static_cast<size_t>(i)];
    field->setToolTip(tip);
    field->Edit()->setToolTip(tip);
  };
  set(0, BirthdayTooltip(at(0), at(1), today));
  set(4, BirthdayTooltip(at(4), at(5), today));
  set(8, PartnershipTooltip(at(8), at(9), at(1), at(5), today));
}

void Contacts::UpdateUnderlines() {
  const qint64 id = ShownContactId();
  // Without a stored contact, an empty ContactLinks leaves all four buttons without underline.
  const ContactLinks links = id > 0 ? ReadContactLinks(CurrentDatabase(), id) : ContactLinks{};
  SetUnderlined(family_, links.family);
  SetUnderlined(comm_, links.communication);
  SetUnderlined(agenda_, links.agenda);
  SetUnderlined(lending_, links.lending);
}

void Contacts::ShowNoteIfAny() {
  const qint64 id = ShownContactId();
  // The timer can fire after the row has changed or the database has closed, so both are checked
  // again.
  if (id <= 0 || !HasCurrentDatabase()) return;
  const bool hasNote = HasClipboardNote(CurrentDatabase(), QStringLiteral("C"), id);
  QFont font = postit_->font();
  // A bold Note button shows that the contact has a clipboard note.
  font.setBold(hasNote);
  postit_->setFont(font);
  // The note stands beside the record by itself; a record without one hides the window.
  if (isVisible()) ShowClipboardNote(this, QStringLiteral("C"), id);
}

// ---- the contact's own buttons ---------------------------------------------------------------

void Contacts::DeleteShown() {
  const qint64 id = ShownContactId();
  // A contact that is not yet stored has nothing to delete.
  if (id <= 0) return;
  if (!ShowMessage(kConfirmDestructive,
                   QStringLiteral("Do you want to delete this information?\r\n\r\nAll family relationships of "
                                  "and communication with this contact will be deleted as well !")))
    return;
  ContactDeleteResult result;
  // A database error is reported and the card is left as it was.
  try {
    result = DeleteContact(CurrentDatabase(), id, Paths().picturesFolder);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("D"), e.Message());
    return;
  }
  // The delete can be refused without an error; that refusal is reported the same way and nothing
  // changes.
  if (!result.deleted) {
    ReportError(QStringLiteral("D"), result.refusal);
    return;
  }
  // The deletion is announced and the signal emitted before the contact is dropped from the card.
  DataEvents::Instance().Announce(kTable, id);
  emit RecordDeleted(id);
  ForgetShown(id);
}

void Contacts::Swap() {
  if (ShownContactId() <= 0) return;
  if (!ShowMessage(kConfirm, QStringLiteral("This function swaps the head of the family and the partner. You can "
                                            "reverse this at any time.\r\nDo you want to do this now?")))
    return;
  // Fields() reads and writes each widget whatever its kind, so this one loop swaps text fields,
  // lists and dates. The card stays unsaved until the next store.
  for (const auto& [head, partner] : swapPairs_) {
    const QVariant h = Fields().ValueOf(head);
    Fields().SetValueOf(head, Fields().ValueOf(partner));
    Fields().SetValueOf(partner, h);
  }
}

void Contacts::PickAddress() {
  const QString before = adres1_->text();
  PickValue(adres1_, kTable, QStringLiteral("con_adres1"));
  // If the pick was cancelled or gave the same text, the other address lines are left alone.
  if (adres1_->text() == before) return;
  // Another household at this address: take the rest of it along.
  if (const auto rest = CompleteAddress(CurrentDatabase(), adres1_->text())) {
    adres2_->setText(rest->line2);
    postcode_->setText(rest->postcode);
    city_->setText(rest->city);
  }
}

void Contacts::LookUpPostcode() {
  // If nothing was edited since the row was shown, the search falls back to the postcode field.
  const QString text = postcodeSearch_.isEmpty() ? postcode_->text().trimmed() : postcodeSearch_;
  OpenDocument(this, PostcodeSearchUrl(text).toString(QUrl::FullyEncoded));
}

void Contacts::OpenLinked(const QString& screen, const QString& openingText) {
  // Nothing opens unless the shown contact is stored successfully.
  if (!StoreShown()) return;
  // Every target except the envelope needs a stored contact id.
  if (screen != QLatin1String("envelop") && ShownContactId() <= 0) return;
  OpenScreen(screen, openingText);
}

void Contacts::ViewExternalNotes() {
  // Brought in from the member administration; read here, never written back.
  QString copy = extNotes_;
  CurrentDialogs().EditNotes(QStringLiteral("Notes"), &copy);
}

}  // namespace vilmara
