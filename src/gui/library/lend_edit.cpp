/*
 * Builds and drives the edit form for one lending-register entry on top of RecordScreen. The
 * constructor lays out the form and wires signals so that a chosen library record and a typed
 * object, or a chosen contact and a typed person, clear each other, and so that the two detail
 * buttons stay enabled only while a record or contact is chosen. The overridden hooks map the form
 * to the stored row: AfterLoad and ApplyDefaults set up the choices and lock fields by the opening
 * letter, while MissingFields and CheckBeforeSave check the entry and fill its descriptions.
 * AlsoWrite removes an entry's notes on delete.
 */
#include "gui/library/lend_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/lending.h"
#include "core/notes/clipboard_notes.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/notes/postit_edit.h"

namespace vilmara {

LendEdit::LendEdit(QWidget* parent)
    : RecordScreen(screen::kLendEdit, QStringLiteral("Lending register"), QStringLiteral("Lending"),
                   QStringLiteral("lend_id"), parent) {
  AddAboveForm(Introduction(QStringLiteral("You can store what you are lending or borrowing, and who is involved. "
                                           "Optionally you can select from the library or your contacts, or just "
                                           "enter the information manually."),
                            this));
  FormBuilder form(this);
  FormBuilder entry = form.Group(QStringLiteral("Lending register"));
  date_ = entry.Date(QStringLiteral("lend_date"), QStringLiteral("&Date"));
  // The kind is not bound to a field. AfterLoad and CheckBeforeSave map it by hand: index 0 "Lend
  // out" is stored as lend_type 1, and index 1 "Borrowed" as 0.
  type_ = new QComboBox(entry.Area());
  type_->setObjectName(QStringLiteral("lend_kind"));
  type_->addItems({QStringLiteral("Lend out"), QStringLiteral("Borrowed")});
  entry.Beside();
  entry.AddRow(QString(), type_);

  library_ = new QComboBox(entry.Area());
  library_->setObjectName(QStringLiteral("lend_lib_id"));
  library_->setMinimumContentsLength(40);
  library_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  library_->setMaxVisibleItems(25);
  entry.AddRow(QStringLiteral("&Library"), library_);
  BindField(library_, QStringLiteral("lend_lib_id"), {QStringLiteral("Library"), false});
  // The list is rebuilt at each open, so library records added since the last open can be chosen.
  AtOpen([this] { FillLibrary(); });
  object_ = entry.Text(QStringLiteral("lend_lib_desc"), QStringLiteral("or: other &object"));
  objectPick_ = entry.PickButton(object_, QStringLiteral("Lending"), QStringLiteral("lend_lib_desc"));
  contact_ = entry.ContactChoice(QStringLiteral("lend_con_id"), QStringLiteral("&Contacts"));
  person_ = entry.Text(QStringLiteral("lend_con_desc"), QStringLiteral("or: other &person"));
  personPick_ = entry.PickButton(person_, QStringLiteral("Lending"), QStringLiteral("lend_con_desc"));
  QLineEdit* reason = entry.Text(QStringLiteral("lend_desc"), QStringLiteral("&Reason"));
  entry.PickButton(reason, QStringLiteral("Lending"), QStringLiteral("lend_desc"));
  entry.Text(QStringLiteral("lend_notes"), QStringLiteral("&Notes"));

  FormBuilder back = form.Group(QStringLiteral("Return"));
  expected_ = back.Date(QStringLiteral("lend_date_exp"), QStringLiteral("&Expected return"));
  actual_ = back.Beside().Date(QStringLiteral("lend_date_act"), QStringLiteral("&Actual return"));
  lost_ = back.Check(QStringLiteral("lend_lost"), QStringLiteral("Lost / &will not return"));

  // Each extra button goes into the screen's button row, and none becomes an auto-default button
  // that Enter in a field could press.
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
    return b;
  };
  detail1_ = button(QStringLiteral("Detail &1."), "goto_detail1", QStringLiteral("View the detail of the library record."));
  detail2_ = button(QStringLiteral("Detail &2."), "goto_detail2", QStringLiteral("View the detail of the contact."));
  QPushButton* note = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this entry."));
  QPushButton* tax = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));

  // The object and the person are either chosen or typed, not both.
  connect(object_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // textEdited fires only on typing, not on the clear() calls below, and activated fires only on
    // a user's choice. That way clearing one side never clears the other back.
    if (!text.trimmed().isEmpty()) library_->setCurrentIndex(-1);
  });
  connect(library_, &QComboBox::activated, this, [this] {
    if (ChosenLibrary() > 0) object_->clear();
    UpdateButtons();
  });
  connect(person_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.trimmed().isEmpty()) contact_->setCurrentIndex(-1);
  });
  connect(contact_, &QComboBox::activated, this, [this] {
    if (ChosenContact() > 0) person_->clear();
    UpdateButtons();
  });
  // currentIndexChanged also catches changes made in code (loading, defaults, index -1 after
  // typing), which activated misses, so the detail buttons follow those too.
  connect(library_, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
  connect(contact_, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
  connect(detail1_, &QPushButton::clicked, this, Guarded([this] {
            // The library screen is opened with "*" and the id, for example "*42" for record 42.
            if (ChosenLibrary() > 0) OpenScreen(screen::kLibrary, QStringLiteral("*%1").arg(ChosenLibrary()));
          }));
  connect(detail2_, &QPushButton::clicked, this, Guarded([this] {
            if (ChosenContact() > 0) OpenScreen(screen::kContacts, QStringLiteral("*%1").arg(ChosenContact()));
          }));
  connect(note, &QPushButton::clicked, this, Guarded([this] { OpenLinked(screen::kPostitEdit); }));
  connect(tax, &QPushButton::clicked, this, Guarded([this] { OpenLinked(screen::kTaxList); }));
  setMinimumSize(620, 420);
  resize(680, 460);
}

// The extra part of the opening text, trimmed and upper-cased: "l" gives 'L'. An empty part gives
// 'X', which matches neither 'L' nor 'C', so nothing is locked.
QChar LendEdit::Letter() const {
  const QString letter = Opening().extra.trimmed().toUpper();
  return letter.isEmpty() ? QLatin1Char('X') : letter.front();
}

// Returns 0 when nothing is chosen (index -1, as after typing an object) or the item carries no
// id. Callers treat only values above 0 as a choice.
qint64 LendEdit::ChosenLibrary() const {
  const QVariant data = library_->currentData();
  return library_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

qint64 LendEdit::ChosenContact() const {
  const QVariant data = contact_->currentData();
  return contact_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

void LendEdit::FillLibrary() {
  library_->clear();
  // Each item shows "type: title author (Nr.id)" and carries lib_id as its data. coalesce keeps a
  // missing title or author from making the whole label null.
  const RowSet rows = OpenRecords(QStringLiteral(
      "select lib_id, type || ': ' || coalesce(lib_title,'') || ' ' || coalesce(lib_author,'') || ' (Nr.' || lib_id "
      "|| ')' from view_library order by type, lib_title, lib_author"));
  for (int r = 0; r < rows.Count(); ++r) library_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
}

void LendEdit::UpdateButtons() {
  detail1_->setEnabled(ChosenLibrary() > 0);
  detail2_->setEnabled(ChosenContact() > 0);
}

void LendEdit::AfterLoad() {
  const bool adding = Mode() == QLatin1Char('I');
  if (!adding) {
    // A chosen record or contact speaks for itself: the stored description is not shown twice.
    if (ChosenLibrary() > 0) object_->clear();
    if (ChosenContact() > 0) person_->clear();
    // This is the inverse of the mapping in CheckBeforeSave: lend_type 0 shows "Borrowed", and any
    // other value shows "Lend out".
    type_->setCurrentIndex(Record().Value(QStringLiteral("lend_type")).toInt() == 0 ? 1 : 0);
  } else {
    type_->setCurrentIndex(0);
  }
  // Letter 'L' locks the library side and 'C' locks the contact side. Mode 'D' locks both, so an
  // entry being deleted cannot have them changed.
  const QChar letter = Letter();
  for (QWidget* w : QList<QWidget*>{library_, object_, objectPick_})
    w->setEnabled(letter != QLatin1Char('L') && Mode() != QLatin1Char('D'));
  for (QWidget* w : QList<QWidget*>{contact_, person_, personPick_})
    w->setEnabled(letter != QLatin1Char('C') && Mode() != QLatin1Char('D'));
  // The fields are marked clean after the adjustments above, so those adjustments are not taken
  // for the user's edits.
  Fields().MarkClean();
  UpdateButtons();
  date_->setFocus();
  // The entry's own note stands beside it.
  if (RecordId() > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("G"), RecordId()))
    ShowClipboardNote(this, QStringLiteral("G"), RecordId());
}

void LendEdit::ApplyDefaults() {
  const qint64 owner = ParentValue().toLongLong();
  // The owner id from the opening text preselects the matching library item or contact. findData
  // gives -1 when the id is not in the list, which leaves nothing chosen.
  library_->setCurrentIndex(Letter() == QLatin1Char('L') ? library_->findData(owner) : -1);
  contact_->setCurrentIndex(Letter() == QLatin1Char('C') ? contact_->findData(owner) : -1);
  Fields().SetValueOf(lost_, 0);
  Record().SetValue(QStringLiteral("lend_lost"), 0);
}

bool LendEdit::CheckBeforeSave() {
  // An empty refusal text means the three dates are acceptable. Any other text is shown and the
  // save stops.
  const QString refusal = LendingDateRefusal(date_->Date(), expected_->Date(), actual_->Date());
  if (!refusal.isEmpty()) {
    ShowMessage(kNote, refusal);
    return false;
  }
  Database& db = CurrentDatabase();
  Record().SetValue(QStringLiteral("lend_type"), type_->currentIndex() == 1 ? 0 : 1);
  // A chosen record's name overwrites the typed description, so the stored text follows the
  // record. Without a choice, the id is nulled so no stale link is saved.
  if (ChosenLibrary() > 0) {
    const QString name = LendingObjectName(db, ChosenLibrary());
    object_->setText(name);
    Record().SetValue(QStringLiteral("lend_lib_desc"), name);
  } else {
    Record().SetValue(QStringLiteral("lend_lib_id"), QVariant());
  }
  if (ChosenContact() > 0) {
    const QString name = LendingPersonName(db, ChosenContact());
    person_->setText(name);
    Record().SetValue(QStringLiteral("lend_con_desc"), name);
  } else {
    Record().SetValue(QStringLiteral("lend_con_id"), QVariant());
  }
  // A missing lost flag is stored as 0, never as null.
  if (Record().Value(QStringLiteral("lend_lost")).isNull()) Record().SetValue(QStringLiteral("lend_lost"), 0);
  return true;
}

QString LendEdit::MissingFields() const {
  // One message covers all three cases: an empty date, no library choice and no object text, or no
  // contact choice and no person text.
  const bool missing = date_->IsEmpty() || (ChosenLibrary() <= 0 && object_->text().trimmed().isEmpty()) ||
                       (ChosenContact() <= 0 && person_->text().trimmed().isEmpty());
  return missing ? QStringLiteral("Date, Object, Person") : QString();
}

void LendEdit::AlsoWrite(qint64 id) {
  // An entry goes with its clipboard notes.
  if (Mode() == QLatin1Char('D'))
    RunSql(QStringLiteral("delete from Postit where post_type='G' and post_ref_id=?"), {id > 0 ? id : RecordId()});
}

void LendEdit::OpenLinked(const char* screen) {
  // The entry must first be stored and have an id, since the linked screen refers to it, for
  // example as "G;17;" followed by the date caption.
  if (!StoreInPlace() || RecordId() <= 0) return;
  const QString caption = LendingLinkCaption(date_->Date());
  OpenScreen(QString::fromLatin1(screen), QStringLiteral("G;%1;").arg(RecordId()) + caption);
}

}  // namespace vilmara
