/*
 * Edits one Agenda record keyed by ag_id through RecordScreen's load, check and store cycle. The
 * AtOpen hooks refill the time lists, the contact combo and the free-field captions. AfterLoad
 * reads the opening's parent and the stored repeat marker into the recurrence controls.
 * CheckBeforeSave validates the form and writes the marker and fields into the record, and
 * AlsoWrite then updates or deletes the series and notes. AfterStored makes the new marker the
 * baseline and reports how many repetitions were added. The hidden marker field, compared against
 * shownMarker_ and shownDate_, is what makes a recurrence change count as an edit.
 */
#include "gui/planning/agenda_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "core/records/time_list.h"
#include "core/notes/clipboard_notes.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/time_fields.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

// A label text that the user wrote (free-field labels): an "&" in it is shown, not an accelerator.
QString Literal(const QString& text) {
  // Doubles each ampersand, so "R&D" becomes "R&&D" and the label shows "R&D" with no mnemonic.
  QString out = text;
  return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString FreeFieldLabel(int index, const char* fallback) {
  const QString text = Settings().FreeFieldLabel(index).trimmed();
  // A setting that is empty or only blanks falls back to the built-in caption.
  return text.isEmpty() ? QString::fromLatin1(fallback) : Literal(text);
}

}  // namespace

AgendaEdit::AgendaEdit(QWidget* parent)
    : RecordScreen(screen::kAgendaEdit, QStringLiteral("Agenda"), QStringLiteral("Agenda"), QStringLiteral("ag_id"),
                   parent) {
  FormBuilder form(this);
  const QString agenda = QStringLiteral("agenda");

  // "Appointment": when, what kind, and the series.
  FormBuilder when = form.Group(QStringLiteral("Appointment"));
  date_ = when.Date(QStringLiteral("ag_date"), QStringLiteral("&Date and time"));
  start_ = when.Beside().TypedChoice(QStringLiteral("ag_start"), QStringLiteral("&From"));
  end_ = when.Beside().TypedChoice(QStringLiteral("ag_end"), QStringLiteral("to"));
  // Both time combos get the same sizing. Each one checks the pair when typing ends or an item is
  // picked, and passes itself so the check knows which time changed.
  for (QComboBox* time : {start_, end_}) {
    time->setMinimumContentsLength(5);
    time->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    time->setMaxVisibleItems(16);
    connect(time->lineEdit(), &QLineEdit::editingFinished, this, [this, time] { ValidateTimePair(start_, end_, time); });
    connect(time, &QComboBox::activated, this, [this, time] { ValidateTimePair(start_, end_, time); });
  }
  // On each open, both time lists are refilled and their edit text is emptied.
  AtOpen([this] {
    for (QComboBox* time : {start_, end_}) {
      FillTimeList(time);
      time->setEditText(QString());
    }
  });
  kind_ = when.Choice(QStringLiteral("ag_type_id"), QStringLiteral("&Appointment"), QStringLiteral("CommTypes"));
  free_ = when.Beside().Check(QStringLiteral("ag_free"), QStringLiteral("No dut&y"));
  free_->setToolTip(QStringLiteral("Mark this day as a day off."));
  connect(free_, &QCheckBox::clicked, this, &AgendaEdit::NoDutyClicked);
  recurring_ = new QCheckBox(QStringLiteral("Rec&urring appointment"), when.Area());
  recurring_->setObjectName(QStringLiteral("ag_recurring"));
  recurring_->setToolTip(QStringLiteral("Repeat this appointment every day, week, month or year up to a date."));
  when.AddRow(QString(), recurring_);

  repeatFrame_ = new QWidget(when.Area());
  repeatFrame_->setObjectName(QStringLiteral("repeat_frame"));
  interval_ = new QComboBox(repeatFrame_);
  interval_->setObjectName(QStringLiteral("repeat_interval"));
  // -1 leaves no interval selected. IntervalDigit and IntervalFromDigit use the index directly, so
  // this Day, Week, Month, Year order must match them.
  FillChoices(interval_, QStringLiteral("Day;Week;Month;Year"), -1);
  interval_->setMinimumContentsLength(7);
  lastDate_ = new DateField(repeatFrame_);
  lastDate_->setObjectName(QStringLiteral("repeat_date"));
  lastDate_->setToolTip(QStringLiteral("The last date of the series."));
  auto* repeatRow = new QHBoxLayout(repeatFrame_);
  // Indented under the text of "Recurring appointment", whose part it is.
  const int indent = recurring_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, recurring_) +
                     recurring_->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, recurring_);
  // The indent is the check indicator's width plus the label spacing, which lines "Every" up with
  // the checkbox's text.
  repeatRow->setContentsMargins(indent, 0, 0, 0);
  repeatRow->setSpacing(6);
  auto* every = new QLabel(QStringLiteral("&Every"), repeatFrame_);
  every->setBuddy(interval_);
  repeatRow->addWidget(every);
  repeatRow->addWidget(interval_);
  repeatRow->addSpacing(8);
  auto* to = new QLabel(QStringLiteral("to"), repeatFrame_);
  to->setBuddy(lastDate_);
  repeatRow->addWidget(to);
  repeatRow->addWidget(lastDate_);
  repeatRow->addStretch(1);
  when.AddRow(QString(), repeatFrame_);
  // Any change to the recurrence controls reruns RepeatChanged, which shows or hides the row and
  // rewrites the hidden marker.
  connect(recurring_, &QCheckBox::toggled, this, &AgendaEdit::RepeatChanged);
  connect(interval_, &QComboBox::currentIndexChanged, this, &AgendaEdit::RepeatChanged);
  connect(lastDate_, &DateField::DateChanged, this, &AgendaEdit::RepeatChanged);

  // "With whom / where". The contact comes before the family member, so showing another
  // record never clears the new record's family member.
  FormBuilder whom = form.Group(QStringLiteral("With whom / where"));
  contact_ = new QComboBox(whom.Area());
  contact_->setObjectName(QStringLiteral("ag_con_id"));
  contact_->setMaxVisibleItems(20);
  contact_->setMinimumContentsLength(24);
  contact_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  whom.AddRow(QStringLiteral("Na&me contact"), contact_);
  BindField(contact_, QStringLiteral("ag_con_id"), {QStringLiteral("Name contact"), false});
  // Each open refills the contacts from the database, with the name as text and con_id as item
  // data, sorted by con_srt and then by name.
  AtOpen([this] {
    contact_->clear();
    const RowSet rows =
        OpenRecords(QStringLiteral("select con_id, con_name from view_contacts_names order by con_srt, con_name"));
    for (int r = 0; r < rows.Count(); ++r) contact_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  });
  connect(contact_, &QComboBox::currentIndexChanged, this, &AgendaEdit::ContactChanged);
  fam_ = whom.Text(QStringLiteral("ag_fam"), QStringLiteral("Fami&ly member"));
  famPick_ = new QToolButton(whom.Area());
  famPick_->setObjectName(QStringLiteral("pick_ag_fam"));
  famPick_->setText(QStringLiteral(".."));
  famPick_->setToolTip(QStringLiteral("Choose a member of this contact's family."));
  famPick_->setFocusPolicy(Qt::NoFocus);
  whom.AddToRow(famPick_);
  connect(famPick_, &QToolButton::clicked, this, Guarded([this] {
            // The family list is offered only once a contact is chosen. It lists the fam_name
            // values of that contact from view_contacts_all.
            if (const qint64 contact = ContactId(); contact > 0)
              PickValue(fam_, QStringLiteral("view_contacts_all where con_id=") + QString::number(contact),
                        QStringLiteral("fam_name"));
          }));
  persons_ = whom.Text(QStringLiteral("ag_persons"), QStringLiteral("Other &persons"));
  whom.PickButton(persons_, agenda, QStringLiteral("ag_persons"));
  parish_ = whom.Choice(QStringLiteral("ag_place_type_id"), QStringLiteral("Pari&sh"), QStringLiteral("PlaceTypes"));
  place_ = whom.Text(QStringLiteral("ag_place"), QStringLiteral("Locat&ion"));
  whom.PickButton(place_, agenda, QStringLiteral("ag_place"));

  // "Notes", beside the two frames; the free fields are captioned as the settings say.
  FormBuilder notes = form.Group(QStringLiteral("Notes"), 1, true);
  subject_ = notes.Text(QStringLiteral("ag_subject"), QStringLiteral("Sub&ject"));
  notes.PickButton(subject_, agenda, QStringLiteral("ag_subject"));
  spec1_ = notes.Text(QStringLiteral("ag_spec1"), QStringLiteral("Field 1"));
  notes.PickButton(spec1_, agenda, QStringLiteral("ag_spec1"));
  spec2_ = notes.Text(QStringLiteral("ag_spec2"), QStringLiteral("Field 2"));
  notes.PickButton(spec2_, agenda, QStringLiteral("ag_spec2"));
  spec1Label_ = notes.LabelOf(spec1_);
  spec2Label_ = notes.LabelOf(spec2_);
  AtOpen([this] {
    // Free fields 7 and 8 take their captions from the settings at each open.
    spec1Label_->setText(FreeFieldLabel(7, "Field 1"));
    spec2Label_->setText(FreeFieldLabel(8, "Field 2"));
  });
  notes_ = notes.Notes(QStringLiteral("ag_notes"), QStringLiteral("Notes"), QStringLiteral("Notes"));

  // The repeat marker is kept in a hidden field, so that a changed series counts as a change.
  marker_ = new QLineEdit(FormArea());
  marker_->setObjectName(QStringLiteral("ag_repeat"));
  // The field is hidden and bound like any other field. Writing to it is the only way a recurrence
  // change reaches the record.
  marker_->hide();
  BindField(marker_, QStringLiteral("ag_repeat"), {});

  // The shortcuts beside Back.
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    // Buttons go into the screen's button row with autoDefault off, so Enter does not trigger
    // them.
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
    return b;
  };
  copy_ = button(QStringLiteral("&Repeat"), "copyit", QStringLiteral("Repeat this appointment on another date."));
  comm_ = button(QStringLiteral("&Communicate"), "goto_comm", QStringLiteral("Enter the communication with this contact."));
  tax_ = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  note_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this appointment."));
  connect(copy_, &QPushButton::clicked, this, Guarded([this] { CopyToAnotherDate(); }));
  connect(comm_, &QPushButton::clicked, this, Guarded([this] { GoToCommunication(); }));
  connect(tax_, &QPushButton::clicked, this, Guarded([this] { GoToTransactions(); }));
  connect(note_, &QPushButton::clicked, this, Guarded([this] { GoToNote(); }));
  // AfterStored runs only after a store that succeeded.
  connect(this, &RecordScreen::RecordStored, this, Guarded([this] { AfterStored(); }));

  setMinimumSize(760, 420);
  resize(860, 450);
}

qint64 AgendaEdit::ContactId() const {
  const QVariant data = contact_->currentData();
  // Returns 0 when no item is selected or the item carries no data.
  return data.isValid() ? data.toLongLong() : 0;
}

QString AgendaEdit::LinkTag() const {
  // Builds a tag of the form "A;<id>;Appointment on <date> (<subject>)", which the transactions
  // and note screens receive as their opening text.
  return QStringLiteral("A;%1;Appointment on %2 (%3)").arg(QString::number(RecordId()), date_->Text(), subject_->text());
}

void AgendaEdit::AfterLoad() {
  // A parent that is not a number reads as 0. A parent of -1 comes from lists that are not about
  // contacts.
  presetContact_ = Opening().parent.trimmed().toLongLong();
  kindLetter_ = Opening().extra.trimmed().toUpper();
  shownMarker_ = Record().Value(QStringLiteral("ag_repeat")).toString();
  shownDate_ = ParseDate(Record().Value(QStringLiteral("ag_date")).toString());
  deleteSeries_ = false;
  // Clears any count left from an earlier save, so AfterStored does not report it again.
  added_.reset();

  // A new record takes the preset contact when it is positive. Both 0 and -1 leave it without a
  // contact.
  if (Mode() == QLatin1Char('I')) Fields().SetValueOf(contact_, presetContact_ > 0 ? presetContact_ : 0);
  // Opened for one contact, or from a list that is not about contacts (-1): the contact stays.
  contact_->setEnabled(presetContact_ == 0);
  ApplyContactRule();

  // The marker is parsed against the record's date. Only the head of a series shows the box ticked
  // with its interval and last date; any other record shows it unticked with the row hidden.
  const RepeatMarker marker = ParseRepeatMarker(shownMarker_, shownDate_);
  recurring_->setChecked(marker.IsHead());
  interval_->setCurrentIndex(marker.IsHead() && marker.interval ? IntervalDigit(*marker.interval) : -1);
  lastDate_->SetDate(marker.IsHead() ? marker.lastDate : QDate());
  repeatFrame_->setVisible(marker.IsHead());
  UpdateButtons();
  // The note check is deferred to the event loop, after loading has finished. It only opens the
  // note while the screen is visible.
  QTimer::singleShot(0, this, &AgendaEdit::ShowNoteIfAny);
}

void AgendaEdit::ApplyDefaults() {
  // A new record starts with kind 1 and parish 1, and the focus goes to the date.
  Fields().SetValueOf(kind_, 1);
  Fields().SetValueOf(parish_, 1);
  date_->setFocus();
}

void AgendaEdit::ContactChanged() {
  if (!IsActive()) return;  // showing a record applies the rule itself, once
  const qint64 contact = ContactId();
  // The family member belongs to the contact, so clearing the contact clears it too.
  if (contact == 0) fam_->clear();
  ApplyContactRule();
  if (contact > 0) {
    // The user is offered the contact's address as the location only when there is one. Accepting
    // replaces any location already typed.
    const QString address = ContactLocation(CurrentDatabase(), contact);
    if (!address.isEmpty() &&
        ShowMessage(kConfirm, QStringLiteral("Do you want to add this person's address to this appointment?")))
      place_->setText(address);
  }
}

void AgendaEdit::ApplyContactRule() {
  const bool chosen = ContactId() > 0;
  // Communication needs a contact and is not offered in delete mode.
  comm_->setEnabled(chosen && Mode() != QLatin1Char('D'));
  famPick_->setEnabled(chosen);
  // "No duty" is offered only for an appointment that is neither a visit nor linked to a contact.
  // Hiding the box also unticks it, so a hidden day-off flag is never stored.
  const bool dutyShown = !IsVisit() && !chosen;
  if (!dutyShown && free_->isChecked()) free_->setChecked(false);
  free_->setVisible(dutyShown);
}

void AgendaEdit::NoDutyClicked() {
  if (!free_->isChecked()) return;
  // A day off forces kind 1.
  Fields().SetValueOf(kind_, 1);
  // A day off has no subject of its own; a blank one lets it be stored.
  if (subject_->text().isEmpty()) subject_->setText(QStringLiteral(" "));
}

std::optional<SeriesSettings> AgendaEdit::WantedSeries() const {
  // Returns no series when the box is unticked, no interval is chosen, or the last date cannot be
  // read.
  if (!recurring_->isChecked()) return std::nullopt;
  const auto interval = IntervalFromDigit(interval_->currentIndex());
  const QDate last = lastDate_->Date();
  if (!interval || !last.isValid()) return std::nullopt;
  return SeriesSettings{*interval, last};
}

void AgendaEdit::RepeatChanged() {
  // A last date that cannot be read must not block the save from a hidden field.
  if (!recurring_->isChecked() && !lastDate_->IsEmpty() && !lastDate_->Date().isValid()) lastDate_->SetDate(QDate());
  repeatFrame_->setVisible(recurring_->isChecked());
  UpdateButtons();
  // While the screen is not active, for example while AfterLoad sets these controls, the marker
  // keeps its loaded value and the record does not turn dirty.
  if (IsActive()) marker_->setText(AppointmentMarker(shownMarker_, shownDate_, WantedSeries()));
}

void AgendaEdit::UpdateButtons() {
  const bool editing = Mode() != QLatin1Char('D');
  // Repeat needs a stored record, is not offered in delete mode, and stays disabled while the
  // appointment is recurring.
  copy_->setEnabled(editing && RecordId() > 0 && !recurring_->isChecked());
  tax_->setEnabled(editing);
  note_->setEnabled(editing);
}

bool AgendaEdit::CheckBeforeSave() {
  fam_->setText(fam_->text().trimmed());
  const qint64 contact = ContactId();
  const QVariant kind = kind_->currentData();
  // A visit whose kind is other than 1 needs a contact.
  if (IsVisit() && kind.isValid() && kind.toLongLong() != 1 && contact == 0) {
    ShowMessage(kNote, QStringLiteral("For visits you must select a contact!"));
    return false;
  }
  // A recurring appointment needs both an interval and a readable last date.
  if (recurring_->isChecked() && (interval_->currentIndex() < 0 || !lastDate_->Date().isValid())) {
    ShowMessage(kNote, QStringLiteral("For recurring appointments you must select both fields!"));
    return false;
  }
  // A time that cannot be read keeps the screen open; a start time after the end time is refused.
  if (!NormalizeTimePair(start_, end_)) return false;
  // The times are compared as text after NormalizeTimePair has rewritten them. An empty start
  // sorts before any end.
  if (start_->currentText() > end_->currentText()) {
    ShowMessage(kNote, QStringLiteral("The times entered are not correct!"));
    return false;
  }
  // With a contact or other persons but no subject, a single blank fills the subject, so
  // MissingFields does not refuse the save.
  if (subject_->text().isEmpty() && (contact > 0 || !persons_->text().trimmed().isEmpty()))
    subject_->setText(QStringLiteral(" "));
  // The marker is rebuilt from the loaded baseline and the wanted series before all fields are
  // written into the record.
  marker_->setText(AppointmentMarker(shownMarker_, shownDate_, WantedSeries()));
  Fields().WriteTo(Record());
  return true;
}

QString AgendaEdit::MissingFields() const {
  // Times may stay empty (a day off); a subject of one blank is the program's own filler.
  const bool missing = date_->IsEmpty() || subject_->text().isEmpty();
  return missing ? QStringLiteral("Date and time, Subject") : QString();
}

void AgendaEdit::Back() {
  deleteSeries_ = false;
  // The flag is reset first, so an earlier answer never carries over. The question is asked only
  // when deleting a record whose marker starts with 'R'.
  if (IsActive() && Mode() == QLatin1Char('D') && shownMarker_.startsWith(QLatin1Char('R')))
    deleteSeries_ = ShowMessage(kConfirmDestructive, QStringLiteral("This is a recurring appointment. Do you want "
                                                                    "delete all subsequent appointments?"));
  RecordScreen::Back();
}

void AgendaEdit::AlsoWrite(qint64 id) {
  added_.reset();
  Database& db = CurrentDatabase();
  if (Mode() == QLatin1Char('D')) {
    // On delete, the later repetitions go only if the user agreed. The record's notes, tagged "A",
    // always go.
    if (deleteSeries_) DeleteRepetitions(db, id);
    DeleteClipboardNotes(db, QStringLiteral("A"), id);
    return;
  }
  // Otherwise the series is updated from the loaded marker, and any count of added appointments is
  // kept for AfterStored.
  added_ = UpdateSeries(db, id, shownMarker_);
}

void AgendaEdit::AfterStored() {
  // The series as stored is the one the next save compares with.
  shownMarker_ = marker_->text();
  // The stored marker and date become the baseline for the next comparison and save.
  shownDate_ = date_->Date();
  UpdateButtons();
  if (added_) {
    const int added = *added_;
    added_.reset();
    // ShowMessage puts the count in place of "%f". The count is cleared first, so it is shown only
    // once.
    ShowMessage(kMessage, QStringLiteral("%f appointments have been added to your agenda."), QString::number(added));
  }
}

void AgendaEdit::ShowNoteIfAny() {
  // Without an open database the note check is skipped.
  if (!HasCurrentDatabase()) return;
  const qint64 id = RecordId();
  const bool hasNote = id > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("A"), id);
  QFont font = note_->font();
  font.setBold(hasNote);
  note_->setFont(font);
  note_->setToolTip(hasNote ? QStringLiteral("This appointment has a note.")
                            : QStringLiteral("Add a note to this appointment."));
  // The note opens beside the appointment by itself, once the note window is there.
  if (hasNote && isVisible() && IsScreenRegistered(screen::kPostitEdit)) {
    // Opens the note window with this appointment's tag, then brings the appointment window back
    // to the front.
    OpenScreen(screen::kPostitEdit, LinkTag());
    activateWindow();
  }
}

void AgendaEdit::CopyToAnotherDate() {
  // The record is stored first, so the copy is made from what is saved.
  if (!StoreInPlace()) return;
  if (!ShowMessage(kConfirm, QStringLiteral("Do you want to make a copy of this appointment?"))) return;
  qint64 copy = 0;
  try {
    // A database error is reported under "I" and stops the copy.
    copy = CopyAppointment(CurrentDatabase(), RecordId());
  } catch (const DbError& e) {
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  // A non-positive id means no copy was made, so the screen stays on the original.
  if (copy <= 0) return;
  ShowMessage(kMessage, QStringLiteral("Now enter the information for this recurring appointment."));
  // The screen reloads on the copy in edit mode with parent "0", so the user fills in the new
  // date.
  Reopen(RecordOpening::Edit(copy, QStringLiteral("0")).Text());
}

void AgendaEdit::GoToCommunication() {
  const qint64 contact = ContactId();
  // Needs a chosen contact and a successful store. Communication then opens in add mode with the
  // contact id as parent.
  if (contact <= 0 || !StoreInPlace()) return;
  OpenScreen(screen::kCommEdit, RecordOpening::Add(QString::number(contact)).Text());
}

void AgendaEdit::GoToTransactions() {
  // A record that was never stored has no id to link transactions to.
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kTaxList, LinkTag());
}

void AgendaEdit::GoToNote() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kPostitEdit, LinkTag());
}

}  // namespace vilmara
