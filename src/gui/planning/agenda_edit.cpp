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
#include "gui/framework/framework.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/time_fields.h"

namespace vilmara {
namespace {

QString Named(QWidget* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w->objectName();
}

// A label text that the user wrote (free-field labels): an "&" in it is shown, not an accelerator.
QString Literal(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

AgendaEdit::AgendaEdit(QWidget* parent)
    : RecordScreen(QStringLiteral("agenda_edit"), QStringLiteral("Agenda"), QStringLiteral("Agenda"),
                   QStringLiteral("ag_id"), parent) {
  QWidget* area = FormArea();
  auto label = [area](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, area);
    l->setBuddy(buddy);
    return l;
  };
  auto pickButton = [this, area](const char* name, QLineEdit* field, const QString& column) {
    auto* b = new QToolButton(area);
    Named(b, name);
    b->setText(QStringLiteral(".."));
    b->setToolTip(QStringLiteral("Choose from the values you used before."));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [field, column] { PickValue(field, QStringLiteral("agenda"), column); });
    return b;
  };

  // "Appointment": when, what kind, and the series.
  auto* appointment = new QGroupBox(QStringLiteral("Appointment"), area);
  date_ = new DateField(appointment);
  Named(date_, "ag_date");
  start_ = new QComboBox(appointment);
  Named(start_, "ag_start");
  end_ = new QComboBox(appointment);
  Named(end_, "ag_end");
  for (QComboBox* time : {start_, end_}) {
    time->setEditable(true);
    time->setInsertPolicy(QComboBox::NoInsert);
    time->setMinimumContentsLength(5);
    time->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    time->setMaxVisibleItems(16);
    FillTimeList(time);
    time->setEditText(QString());
    connect(time->lineEdit(), &QLineEdit::editingFinished, this, [this, time] { ValidateTimePair(start_, end_, time); });
    connect(time, &QComboBox::activated, this, [this, time] { ValidateTimePair(start_, end_, time); });
  }
  kind_ = new QComboBox(appointment);
  Named(kind_, "ag_type_id");
  FillListChoice(kind_, QStringLiteral("CommTypes"));
  kind_->setMinimumContentsLength(12);
  free_ = new QCheckBox(QStringLiteral("No dut&y"), appointment);
  Named(free_, "ag_free");
  free_->setToolTip(QStringLiteral("Mark this day as a day off."));
  connect(free_, &QCheckBox::clicked, this, &AgendaEdit::NoDutyClicked);
  recurring_ = new QCheckBox(QStringLiteral("Rec&urring appointment"), appointment);
  Named(recurring_, "ag_recurring");
  recurring_->setToolTip(QStringLiteral("Repeat this appointment every day, week, month or year up to a date."));

  repeatFrame_ = new QWidget(appointment);
  Named(repeatFrame_, "repeat_frame");
  interval_ = new QComboBox(repeatFrame_);
  Named(interval_, "repeat_interval");
  FillChoices(interval_, QStringLiteral("Day;Week;Month;Year"), -1);
  interval_->setMinimumContentsLength(7);
  lastDate_ = new DateField(repeatFrame_);
  Named(lastDate_, "repeat_date");
  lastDate_->setToolTip(QStringLiteral("The last date of the series."));
  auto* repeatRow = new QHBoxLayout(repeatFrame_);
  // Indented under the text of "Recurring appointment", whose part it is.
  const int indent = recurring_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, recurring_) +
                     recurring_->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, recurring_);
  repeatRow->setContentsMargins(indent, 0, 0, 0);
  repeatRow->setSpacing(6);
  repeatRow->addWidget(label(QStringLiteral("&Every"), interval_));
  repeatRow->addWidget(interval_);
  repeatRow->addSpacing(8);
  repeatRow->addWidget(label(QStringLiteral("to"), lastDate_));
  repeatRow->addWidget(lastDate_);
  repeatRow->addStretch(1);
  connect(recurring_, &QCheckBox::toggled, this, &AgendaEdit::RepeatChanged);
  connect(interval_, &QComboBox::currentIndexChanged, this, &AgendaEdit::RepeatChanged);
  connect(lastDate_, &DateField::DateChanged, this, &AgendaEdit::RepeatChanged);

  auto* ag = new QGridLayout(appointment);
  ag->setHorizontalSpacing(8);
  ag->setVerticalSpacing(8);
  ag->addWidget(label(QStringLiteral("&Date and time"), date_), 0, 0);
  ag->addWidget(date_, 0, 1);
  auto* times = new QHBoxLayout();
  times->setSpacing(6);
  times->addWidget(label(QStringLiteral("&From"), start_));
  times->addWidget(start_);
  times->addSpacing(4);
  times->addWidget(label(QStringLiteral("to"), end_));
  times->addWidget(end_);
  times->addStretch(1);
  ag->addLayout(times, 0, 2);
  ag->addWidget(label(QStringLiteral("&Appointment"), kind_), 1, 0);
  ag->addWidget(kind_, 1, 1);
  ag->addWidget(free_, 1, 2);
  ag->addWidget(recurring_, 2, 1, 1, 2);
  ag->addWidget(repeatFrame_, 3, 1, 1, 2);
  ag->setColumnStretch(2, 1);

  // "With whom / where".
  auto* whom = new QGroupBox(QStringLiteral("With whom / where"), area);
  contact_ = new QComboBox(whom);
  Named(contact_, "ag_con_id");
  {
    const RowSet rows = OpenRecords(QStringLiteral("select con_id, con_name from view_contacts_names order by con_srt, con_name"));
    for (int r = 0; r < rows.Count(); ++r) contact_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  }
  contact_->setMaxVisibleItems(20);
  contact_->setMinimumContentsLength(24);
  contact_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(contact_, &QComboBox::currentIndexChanged, this, &AgendaEdit::ContactChanged);
  fam_ = new QLineEdit(whom);
  Named(fam_, "ag_fam");
  famPick_ = new QToolButton(whom);
  Named(famPick_, "pick_ag_fam");
  famPick_->setText(QStringLiteral(".."));
  famPick_->setToolTip(QStringLiteral("Choose a member of this contact's family."));
  famPick_->setFocusPolicy(Qt::NoFocus);
  connect(famPick_, &QToolButton::clicked, this, [this] {
    if (const qint64 contact = ContactId(); contact > 0)
      PickValue(fam_, QStringLiteral("view_contacts_all where con_id=") + QString::number(contact), QStringLiteral("fam_name"));
  });
  persons_ = new QLineEdit(whom);
  Named(persons_, "ag_persons");
  parish_ = new QComboBox(whom);
  Named(parish_, "ag_place_type_id");
  FillListChoice(parish_, QStringLiteral("PlaceTypes"));
  place_ = new QLineEdit(whom);
  Named(place_, "ag_place");

  auto* wg = new QGridLayout(whom);
  wg->setHorizontalSpacing(8);
  wg->setVerticalSpacing(8);
  wg->addWidget(label(QStringLiteral("Na&me contact"), contact_), 0, 0);
  wg->addWidget(contact_, 0, 1, 1, 2);
  wg->addWidget(label(QStringLiteral("Fami&ly member"), fam_), 1, 0);
  wg->addWidget(fam_, 1, 1);
  wg->addWidget(famPick_, 1, 2);
  wg->addWidget(label(QStringLiteral("Other &persons"), persons_), 2, 0);
  wg->addWidget(persons_, 2, 1);
  wg->addWidget(pickButton("pick_ag_persons", persons_, QStringLiteral("ag_persons")), 2, 2);
  wg->addWidget(label(QStringLiteral("Pari&sh"), parish_), 3, 0);
  wg->addWidget(parish_, 3, 1, 1, 2);
  wg->addWidget(label(QStringLiteral("Locat&ion"), place_), 4, 0);
  wg->addWidget(place_, 4, 1);
  wg->addWidget(pickButton("pick_ag_place", place_, QStringLiteral("ag_place")), 4, 2);
  wg->setColumnStretch(1, 1);

  // "Notes".
  auto* notesBox = new QGroupBox(QStringLiteral("Notes"), area);
  subject_ = new QLineEdit(notesBox);
  Named(subject_, "ag_subject");
  spec1_ = new QLineEdit(notesBox);
  Named(spec1_, "ag_spec1");
  spec2_ = new QLineEdit(notesBox);
  Named(spec2_, "ag_spec2");
  auto freeLabel = [](int index, const char* fallback) {
    const QString text = Settings().FreeFieldLabel(index).trimmed();
    return text.isEmpty() ? QString::fromLatin1(fallback) : Literal(text);
  };
  spec1Label_ = label(freeLabel(7, "Field 1"), spec1_);
  spec2Label_ = label(freeLabel(8, "Field 2"), spec2_);
  notes_ = new QPlainTextEdit(notesBox);
  Named(notes_, "ag_notes");
  notes_->setTabChangesFocus(true);
  auto* enlarge = new QToolButton(notesBox);
  Named(enlarge, "notes_view");
  enlarge->setText(QStringLiteral("..."));
  enlarge->setToolTip(QStringLiteral("Enlarge the notes field."));
  enlarge->setFocusPolicy(Qt::NoFocus);
  connect(enlarge, &QToolButton::clicked, this, [this] { ViewNotes(notes_, QStringLiteral("Notes")); });

  auto* ng = new QGridLayout(notesBox);
  ng->setHorizontalSpacing(8);
  ng->setVerticalSpacing(8);
  ng->addWidget(label(QStringLiteral("Sub&ject"), subject_), 0, 0);
  ng->addWidget(subject_, 0, 1);
  ng->addWidget(pickButton("pick_ag_subject", subject_, QStringLiteral("ag_subject")), 0, 2);
  ng->addWidget(spec1Label_, 1, 0);
  ng->addWidget(spec1_, 1, 1);
  ng->addWidget(pickButton("pick_ag_spec1", spec1_, QStringLiteral("ag_spec1")), 1, 2);
  ng->addWidget(spec2Label_, 2, 0);
  ng->addWidget(spec2_, 2, 1);
  ng->addWidget(pickButton("pick_ag_spec2", spec2_, QStringLiteral("ag_spec2")), 2, 2);
  ng->addWidget(label(QStringLiteral("Notes"), notes_), 3, 0, Qt::AlignTop);
  ng->addWidget(notes_, 3, 1);
  ng->addWidget(enlarge, 3, 2, Qt::AlignTop);
  ng->setColumnStretch(1, 1);
  ng->setRowStretch(3, 1);

  // The repeat marker is kept in a hidden field, so that a changed series counts as a change.
  marker_ = new QLineEdit(area);
  Named(marker_, "ag_repeat");
  marker_->hide();

  // The label columns of the two left frames line up.
  int labelWidth = 0;
  for (QGridLayout* grid : {ag, wg})
    for (int r = 0; r < grid->rowCount(); ++r)
      if (auto* item = grid->itemAtPosition(r, 0); item && item->widget())
        labelWidth = std::max(labelWidth, item->widget()->sizeHint().width());
  for (QGridLayout* grid : {ag, wg}) grid->setColumnMinimumWidth(0, labelWidth);

  auto* left = new QVBoxLayout();
  left->setSpacing(10);
  left->addWidget(appointment);
  left->addWidget(whom);
  left->addStretch(1);
  auto* columns = new QHBoxLayout(area);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(12);
  columns->addLayout(left, 0);
  columns->addWidget(notesBox, 1);

  // The shortcuts beside Back.
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    Named(b, name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
    return b;
  };
  copy_ = button(QStringLiteral("&Repeat"), "copyit", QStringLiteral("Repeat this appointment on another date."));
  comm_ = button(QStringLiteral("&Communicate"), "goto_comm", QStringLiteral("Enter the communication with this contact."));
  tax_ = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  note_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this appointment."));
  connect(copy_, &QPushButton::clicked, this, &AgendaEdit::CopyToAnotherDate);
  connect(comm_, &QPushButton::clicked, this, &AgendaEdit::GoToCommunication);
  connect(tax_, &QPushButton::clicked, this, &AgendaEdit::GoToTransactions);
  connect(note_, &QPushButton::clicked, this, &AgendaEdit::GoToNote);
  connect(this, &RecordScreen::RecordStored, this, &AgendaEdit::AfterStored);

  // Bound in this order: the contact before the family member, so showing another record
  // never clears the new record's family member.
  Bind(date_, QStringLiteral("ag_date"));
  Bind(start_, QStringLiteral("ag_start"));
  Bind(end_, QStringLiteral("ag_end"));
  Bind(kind_, QStringLiteral("ag_type_id"));
  Bind(free_, QStringLiteral("ag_free"));
  Bind(contact_, QStringLiteral("ag_con_id"));
  Bind(fam_, QStringLiteral("ag_fam"));
  Bind(persons_, QStringLiteral("ag_persons"));
  Bind(parish_, QStringLiteral("ag_place_type_id"));
  Bind(place_, QStringLiteral("ag_place"));
  Bind(subject_, QStringLiteral("ag_subject"));
  Bind(spec1_, QStringLiteral("ag_spec1"));
  Bind(spec2_, QStringLiteral("ag_spec2"));
  Bind(notes_, QStringLiteral("ag_notes"));
  Bind(marker_, QStringLiteral("ag_repeat"));

  setMinimumSize(760, 420);
  resize(860, 450);
}

qint64 AgendaEdit::ContactId() const {
  const QVariant data = contact_->currentData();
  return data.isValid() ? data.toLongLong() : 0;
}

QString AgendaEdit::LinkTag() const {
  return QStringLiteral("A;%1;Appointment on %2 (%3)").arg(QString::number(RecordId()), date_->Text(), subject_->text());
}

void AgendaEdit::AfterLoad() {
  presetContact_ = OpeningPart(1).trimmed().toLongLong();
  kindLetter_ = OpeningPart(3).trimmed().toUpper();
  shownMarker_ = Record().Value(QStringLiteral("ag_repeat")).toString();
  shownDate_ = ParseDate(Record().Value(QStringLiteral("ag_date")).toString());
  deleteSeries_ = false;
  added_.reset();

  if (Mode() == QLatin1Char('I')) Fields().SetValueOf(contact_, presetContact_ > 0 ? presetContact_ : 0);
  // Opened for one contact, or from a list that is not about contacts (-1): the contact stays.
  contact_->setEnabled(presetContact_ == 0);
  ApplyContactRule();

  const RepeatMarker marker = ParseRepeatMarker(shownMarker_, shownDate_);
  recurring_->setChecked(marker.IsHead());
  interval_->setCurrentIndex(marker.IsHead() && marker.interval ? IntervalDigit(*marker.interval) : -1);
  lastDate_->SetDate(marker.IsHead() ? marker.lastDate : QDate());
  repeatFrame_->setVisible(marker.IsHead());
  UpdateButtons();
  QTimer::singleShot(0, this, &AgendaEdit::ShowNoteIfAny);
}

void AgendaEdit::ApplyDefaults() {
  Fields().SetValueOf(kind_, 1);
  Fields().SetValueOf(parish_, 1);
  date_->setFocus();
}

void AgendaEdit::ContactChanged() {
  if (!IsActive()) return;  // showing a record applies the rule itself, once
  const qint64 contact = ContactId();
  if (contact == 0) fam_->clear();
  ApplyContactRule();
  if (contact > 0) {
    const QString address = ContactLocation(CurrentDatabase(), contact);
    if (!address.isEmpty() &&
        ShowMessage(kConfirm, QStringLiteral("Do you want to add this person's address to this appointment?")))
      place_->setText(address);
  }
}

void AgendaEdit::ApplyContactRule() {
  const bool chosen = ContactId() > 0;
  comm_->setEnabled(chosen && Mode() != QLatin1Char('D'));
  famPick_->setEnabled(chosen);
  const bool dutyShown = !IsVisit() && !chosen;
  if (!dutyShown && free_->isChecked()) free_->setChecked(false);
  free_->setVisible(dutyShown);
}

void AgendaEdit::NoDutyClicked() {
  if (!free_->isChecked()) return;
  Fields().SetValueOf(kind_, 1);
  // A day off has no subject of its own; a blank one lets it be stored.
  if (subject_->text().isEmpty()) subject_->setText(QStringLiteral(" "));
}

std::optional<SeriesSettings> AgendaEdit::WantedSeries() const {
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
  if (IsActive()) marker_->setText(AppointmentMarker(shownMarker_, shownDate_, WantedSeries()));
}

void AgendaEdit::UpdateButtons() {
  const bool editing = Mode() != QLatin1Char('D');
  copy_->setEnabled(editing && RecordId() > 0 && !recurring_->isChecked());
  tax_->setEnabled(editing);
  note_->setEnabled(editing);
}

bool AgendaEdit::CheckBeforeSave() {
  fam_->setText(fam_->text().trimmed());
  const qint64 contact = ContactId();
  const QVariant kind = kind_->currentData();
  if (IsVisit() && kind.isValid() && kind.toLongLong() != 1 && contact == 0) {
    ShowMessage(kNote, QStringLiteral("For visits you must select a contact!"));
    return false;
  }
  if (recurring_->isChecked() && (interval_->currentIndex() < 0 || !lastDate_->Date().isValid())) {
    ShowMessage(kNote, QStringLiteral("For recurring appointments you must select both fields!"));
    return false;
  }
  // A time that cannot be read keeps the screen open; a start time after the end time is refused.
  if (!NormalizeTimePair(start_, end_)) return false;
  if (start_->currentText() > end_->currentText()) {
    ShowMessage(kNote, QStringLiteral("The times entered are not correct!"));
    return false;
  }
  if (subject_->text().isEmpty() && (contact > 0 || !persons_->text().trimmed().isEmpty()))
    subject_->setText(QStringLiteral(" "));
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
  if (IsActive() && Mode() == QLatin1Char('D') && shownMarker_.startsWith(QLatin1Char('R')))
    deleteSeries_ = ShowMessage(kConfirmDestructive, QStringLiteral("This is a recurring appointment. Do you want "
                                                                    "delete all subsequent appointments?"));
  RecordScreen::Back();
}

void AgendaEdit::AlsoWrite(qint64 id) {
  added_.reset();
  Database& db = CurrentDatabase();
  if (Mode() == QLatin1Char('D')) {
    if (deleteSeries_) DeleteRepetitions(db, id);
    DeleteClipboardNotes(db, QStringLiteral("A"), id);
    return;
  }
  added_ = UpdateSeries(db, id, shownMarker_);
}

void AgendaEdit::AfterStored() {
  // The series as stored is the one the next save compares with.
  shownMarker_ = marker_->text();
  shownDate_ = date_->Date();
  UpdateButtons();
  if (added_) {
    const int added = *added_;
    added_.reset();
    ShowMessage(kMessage, QStringLiteral("%f appointments have been added to your agenda."), QString::number(added));
  }
}

void AgendaEdit::ShowNoteIfAny() {
  if (!HasCurrentDatabase()) return;
  const qint64 id = RecordId();
  const bool hasNote = id > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("A"), id);
  QFont font = note_->font();
  font.setBold(hasNote);
  note_->setFont(font);
  note_->setToolTip(hasNote ? QStringLiteral("This appointment has a note.")
                            : QStringLiteral("Add a note to this appointment."));
  // The note opens beside the appointment by itself, once the note window is there.
  if (hasNote && isVisible() && IsScreenRegistered(QStringLiteral("postit_edit"))) {
    OpenScreen(QStringLiteral("postit_edit"), LinkTag());
    activateWindow();
  }
}

void AgendaEdit::CopyToAnotherDate() {
  if (!StoreInPlace()) return;
  if (!ShowMessage(kConfirm, QStringLiteral("Do you want to make a copy of this appointment?"))) return;
  qint64 copy = 0;
  try {
    copy = CopyAppointment(CurrentDatabase(), RecordId());
  } catch (const DbError& e) {
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  if (copy <= 0) return;
  ShowMessage(kMessage, QStringLiteral("Now enter the information for this recurring appointment."));
  Reopen(QStringLiteral("U;0;") + QString::number(copy));
}

void AgendaEdit::GoToCommunication() {
  const qint64 contact = ContactId();
  if (contact <= 0 || !StoreInPlace()) return;
  OpenScreen(QStringLiteral("comm_edit"), QStringLiteral("I;%1;0").arg(contact));
}

void AgendaEdit::GoToTransactions() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(QStringLiteral("tax_list"), LinkTag());
}

void AgendaEdit::GoToNote() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(QStringLiteral("postit_edit"), LinkTag());
}

}  // namespace vilmara
