/*
 * Edits one row of the Roster table through the RecordScreen framework. The constructor builds the
 * form with FormBuilder from column names and registers AtOpen hooks that refresh the parish hint,
 * the time lists and the free-field captions. The framework's overrides set defaults for a new
 * row, normalize the times and copy the fields into the record before saving, report missing
 * fields, and delete a service's dependents along with its row. Back is taken over in delete mode
 * to split deletion into two steps. The extra buttons first store the record in place, then open
 * other screens with its id or link tag. UpdateButtons keeps those buttons in step with the mode
 * and the stored id after each load and store.
 */
#include "gui/planning/roster_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/planning/services.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "core/records/lists_of_values.h"
#include "core/records/settings.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/time_fields.h"

namespace vilmara {
namespace {

// Reads the caption the user set for a free field in Settings, trimmed, and falls back to the
// given text when that caption is blank. For example, a setting "Bread & wine" becomes "Bread &&
// wine", which the label shows as "Bread & wine" with no mnemonic.
QString RosterFieldLabel(int index, const char* fallback) {
  QString text = Settings().FreeFieldLabel(index).trimmed();
  // The user's own words: an "&" in them is shown, not an accelerator.
  return text.isEmpty() ? QString::fromLatin1(fallback) : text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The path is checked for emptiness first, so QFileInfo is only asked about a real name. Both a
// configured path and an existing file are needed before the Liturgical schedule button shows.
bool HasReadingSchedules() {
  const QString path = Paths().readingSchedulePath;
  return !path.isEmpty() && QFileInfo::exists(path);
}

}  // namespace

// Builds the screen once. Content that depends on the database or on Settings is filled in AtOpen
// hooks instead, so each opening sees current data: the parish hint, the time lists and the
// free-field captions.
RosterEdit::RosterEdit(QWidget* parent)
    : RecordScreen(screen::kRosterEdit, QStringLiteral("Schedule"), QStringLiteral("Roster"), QStringLiteral("rost_id"),
                   parent) {
  auto* intro = new QLabel(
      QStringLiteral("Vilmara shows all Sundays and common holidays. You can add days at any time, and leave them "
                     "empty at first. As soon as you fill in the parish, Vilmara considers that day as 'planned'."),
      this);
  intro->setWordWrap(true);
  AddAboveForm(intro);

  // Parishes and churches are names only the user knows: a new database has none, and a service
  // is not planned before it has a parish. Say where they are added, and offer to go there.
  parishHint_ = new QWidget(this);
  parishHint_->setObjectName(QStringLiteral("no_parishes"));
  auto* hintRow = new QHBoxLayout(parishHint_);
  hintRow->setContentsMargins(0, 0, 0, 0);
  auto* hintText = new QLabel(
      QStringLiteral("There are no parishes yet. You add your parishes and churches in Settings, under Lists of "
                     "values (\"Parishes\" and \"Churches\")."),
      parishHint_);
  hintText->setWordWrap(true);
  hintRow->addWidget(hintText, 1);
  auto* addParishes = new QPushButton(QStringLiteral("&Add parishes..."), parishHint_);
  addParishes->setObjectName(QStringLiteral("add_parishes"));
  addParishes->setToolTip(QStringLiteral("Open the lists of values at the parishes."));
  addParishes->setAutoDefault(false);
  hintRow->addWidget(addParishes);
  // Starts hidden; only ShowParishHint makes it visible.
  parishHint_->hide();
  AddAboveForm(parishHint_);
  // Opens the setup screen at the PlaceTypes list, as the tooltip says. The handler runs through
  // Guarded, like the other button handlers here.
  connect(addParishes, &QPushButton::clicked, this,
          Guarded([] { OpenScreen(screen::kSetup, SetupOpening{1, QStringLiteral("PlaceTypes")}.Text()); }));
  AtOpen([this] { ShowParishHint(); });
  // When a parish is added in Settings while this screen is active, any change to PlaceTypes
  // re-checks the hint, so it hides without reopening the screen. The check is skipped while the
  // screen is inactive.
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table, qint64) {
    if (table == QLatin1String("PlaceTypes") && IsActive()) RunGuarded([this] { ShowParishHint(); });
  });

  // Each widget is created from its Roster column name. The pointers are kept for the logic below,
  // and Fields() reads and writes the widgets as a set.
  FormBuilder form(this);
  const QString roster = QStringLiteral("roster");
  FormBuilder day = form.Group(QStringLiteral("Sundays/holidays"));
  date_ = day.Date(QStringLiteral("rost_date"), QStringLiteral("&Date"));
  free_ = day.Beside().Check(QStringLiteral("rost_free"), QStringLiteral("No dut&y"));
  free_->setToolTip(QStringLiteral("Mark this day as a day off."));
  // QCheckBox::clicked fires only on user clicks, not when a loaded record sets the box, so
  // loading a day off leaves its stored choices alone.
  connect(free_, &QCheckBox::clicked, this, &RosterEdit::NoDutyClicked);
  sermon_ = day.Choice(QStringLiteral("rost_sermon_type_id"), QStringLiteral("Type of ser&vice"),
                       QStringLiteral("SermonTypes"));
  year_ = day.Choice(QStringLiteral("rost_year_type_id"), QStringLiteral("Liturgical &year"), QStringLiteral("YearTypes"));

  FormBuilder where = form.Group(QStringLiteral("Time/where"));
  start_ = where.TypedChoice(QStringLiteral("rost_time"), QStringLiteral("&From"));
  end_ = where.Beside().TypedChoice(QStringLiteral("rost_end"), QStringLiteral("to"));
  // Both times are editable lists. Typed text is checked when editing finishes, and a picked item
  // is checked when it is activated. Each call passes the field that changed, so the pair is
  // validated against it.
  for (QComboBox* time : {start_, end_}) {
    time->setMinimumContentsLength(5);
    time->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    time->setMaxVisibleItems(16);
    connect(time->lineEdit(), &QLineEdit::editingFinished, this, [this, time] { FollowServiceTimes(time); });
    connect(time, &QComboBox::activated, this, [this, time] { FollowServiceTimes(time); });
  }
  // Each open refills both time lists and blanks their edit text, so a value typed into a field
  // last time does not carry over.
  AtOpen([this] {
    for (QComboBox* time : {start_, end_}) {
      FillTimeList(time);
      time->setEditText(QString());
    }
  });
  place_ = where.Choice(QStringLiteral("rost_place_type_id"), QStringLiteral("Pari&sh"), QStringLiteral("PlaceTypes"));
  church_ = where.Choice(QStringLiteral("rost_church_type_id"), QStringLiteral("&Church"), QStringLiteral("ChurchTypes"));
  // Parish and church names run longer than the lists' usual width.
  for (QComboBox* list : {sermon_, year_, place_, church_}) {
    list->setMinimumContentsLength(22);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }

  FormBuilder notes = form.Group(QStringLiteral("Notes"), 1, true);
  subject_ = notes.Text(QStringLiteral("rost_subject"), QStringLiteral("Sub&ject"));
  notes.PickButton(subject_, roster, QStringLiteral("rost_subject"));
  spec1_ = notes.Text(QStringLiteral("rost_spec1"), QStringLiteral("Field 1"));
  notes.PickButton(spec1_, roster, QStringLiteral("rost_spec1"));
  spec2_ = notes.Text(QStringLiteral("rost_spec2"), QStringLiteral("Field 2"));
  notes.PickButton(spec2_, roster, QStringLiteral("rost_spec2"));
  spec1Label_ = notes.LabelOf(spec1_);
  spec2Label_ = notes.LabelOf(spec2_);
  // The two free-field captions are read from Settings on every open, so a caption renamed in
  // Settings shows the next time the screen opens.
  AtOpen([this] {
    spec1Label_->setText(RosterFieldLabel(9, "Field 1"));
    spec2Label_->setText(RosterFieldLabel(10, "Field 2"));
  });
  notes_ = notes.Notes(QStringLiteral("rost_notes"), QStringLiteral("&Notes"), QStringLiteral("Notes"));

  auto* twoSteps = new QLabel(
      QStringLiteral("Deletion is done in 2 steps: if you delete a scheduled service, that service will be deleted but "
                     "the day itself remains in the schedule. If you delete an empty day, the day itself will be "
                     "deleted."),
      this);
  twoSteps->setWordWrap(true);
  auto* row = new QHBoxLayout();
  row->addWidget(twoSteps);
  AddAboveButtons(row);

  // Each extra button gets an object name, a tooltip and a place in the framework's button row.
  // Auto-default is off, so Enter in the form does not press it.
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
    return b;
  };
  copy_ = button(QStringLiteral("&Repeat"), "copyit",
                 QStringLiteral("Repeat this service on another date or for another parish."));
  library_ = button(QStringLiteral("&Library"), "goto_library",
                    QStringLiteral("Link library records to this service, and show library records with the same type "
                                   "of service and liturgical year."));
  readings_ = button(QStringLiteral("Liturgical sc&hedule"), "goto_roster_info",
                     QStringLiteral("Show information on the liturgical schedules for this day."));
  tax_ = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  note_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this service."));
  connect(copy_, &QPushButton::clicked, this, Guarded([this] { Repeat(); }));
  connect(library_, &QPushButton::clicked, this, Guarded([this] { GoToLibrary(); }));
  connect(readings_, &QPushButton::clicked, this, Guarded([this] { GoToReadings(); }));
  connect(tax_, &QPushButton::clicked, this, Guarded([this] { GoToTransactions(); }));
  connect(note_, &QPushButton::clicked, this, Guarded([this] { GoToNote(); }));
  // A store can give a new row its id, which enables Repeat and lets the library and note fonts be
  // checked.
  connect(this, &RecordScreen::RecordStored, this, [this] { UpdateButtons(); });

  setMinimumSize(760, 440);
  resize(880, 500);
}

void RosterEdit::AfterLoad() { UpdateButtons(); }

// Does nothing while the pair is invalid or the start is empty. Otherwise it rewrites only the
// end, and only when normalizing changes it. For example, a start of 10:00 with an empty end gets
// an end of 11:00.
void RosterEdit::FollowServiceTimes(QComboBox* changed) {
  if (!ValidateTimePair(start_, end_, changed) || start_->currentText().isEmpty()) return;
  // The time lists let the end follow the start; a service without an end of its own lasts an hour.
  const ServiceTimes times = NormalizeServiceTimes(start_->currentText(), end_->currentText());
  if (times.end != end_->currentText()) end_->setEditText(times.end);
}

// Without an open database the hint stays hidden and no query runs. With one, the hint shows when
// no PlaceTypes row has an id above 1, the value MissingFields treats as no parish.
void RosterEdit::ShowParishHint() {
  parishHint_->setVisible(HasCurrentDatabase() &&
                          QueryValue(QStringLiteral("select count(*) from PlaceTypes where type_id > 1"))->toInt() == 0);
}

// A new row starts with all four lists at value 1, the same empty choice that No duty sets. Focus
// goes to the date, the one field MissingFields always requires.
void RosterEdit::ApplyDefaults() {
  for (QComboBox* list : {sermon_, year_, place_, church_}) Fields().SetValueOf(list, 1);
  date_->setFocus();
}

// In delete mode Repeat, Transactions and Note are disabled and Library is hidden; Repeat also
// needs a stored id. The Liturgical schedule button's visibility depends only on the schedule
// file.
void RosterEdit::UpdateButtons() {
  const bool deleting = Mode() == QLatin1Char('D');
  const qint64 id = RecordId();
  copy_->setEnabled(!deleting && id > 0);
  tax_->setEnabled(!deleting);
  note_->setEnabled(!deleting);
  library_->setVisible(!deleting);
  readings_->setVisible(HasReadingSchedules());
  // The font checks need the database, so without one the fonts keep whatever they showed last.
  if (!HasCurrentDatabase()) return;
  // Underlined when the service has library uses; bold when a note is pinned to it.
  QFont font = library_->font();
  font.setUnderline(id > 0 && HasLibraryUses(CurrentDatabase(), id));
  library_->setFont(font);
  font = note_->font();
  font.setBold(id > 0 && HasClipboardNote(CurrentDatabase(), QStringLiteral("R"), id));
  note_->setFont(font);
}

// Unchecking restores nothing; the lists stay at value 1 until the user picks again. The times are
// not touched.
void RosterEdit::NoDutyClicked() {
  // A day off has no service: its type, year, parish and church go back to the empty choice.
  if (!free_->isChecked()) return;
  for (QComboBox* list : {sermon_, year_, place_, church_}) Fields().SetValueOf(list, 1);
}

// The normalized times are written back into the fields before all fields are copied into the
// record, so the stored times match what the fields show. This check never refuses a save.
bool RosterEdit::CheckBeforeSave() {
  const ServiceTimes times = NormalizeServiceTimes(start_->currentText(), end_->currentText());
  start_->setEditText(times.start);
  end_->setEditText(times.end);
  Fields().WriteTo(Record());
  return true;
}

// Returns the missing captions joined by commas, or an empty string when nothing is missing. For
// example, an empty date plus a start time with the parish at 1 and No duty unchecked gives "Date,
// Parish".
QString RosterEdit::MissingFields() const {
  QStringList missing;
  if (date_->IsEmpty()) missing << QStringLiteral("Date");
  // A service with a time is a planned service, and the schedule and the library's links find a
  // planned service by its parish: without one it would be on no list. A day off keeps its times.
  if (!free_->isChecked() && !start_->currentText().trimmed().isEmpty() && Fields().ValueOf(place_).toLongLong() <= 1)
    missing << QStringLiteral("Parish");
  return missing.join(QStringLiteral(", "));
}

// Outside delete mode, or when the screen is not active, this is the ordinary Back. In delete
// mode, the parish stored in the record chooses the step.
void RosterEdit::Back() {
  if (!IsActive() || Mode() != QLatin1Char('D')) {
    RecordScreen::Back();
    return;
  }
  // The parish is read from Record() rather than from the parish list on screen.
  const qint64 place = Record().Value(QStringLiteral("rost_place_type_id")).toLongLong();
  if (place > 1) {
    // The first step: the service goes, the day stays in the schedule.
    try {
      Database& db = CurrentDatabase();
      // A refusal of writes is raised as a DbError, so it is reported like any other write failure
      // and the screen stays open.
      if (!db.WritesRefused().isEmpty()) throw DbError(0, db.WritesRefused());
      EmptyService(db, RecordId());
    } catch (const DbError& e) {
      ReportError(QStringLiteral("U"), e.Message());
      return;
    }
    // The screen is closed here without RecordScreen::Back, which is the call the empty-day branch
    // below uses to delete the day.
    SetActive(false);
    close();
    return;
  }
  // An empty day is deleted only after an explicit confirmation. Declining leaves the screen open
  // in delete mode.
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("No service was planned for this day.\r\nAre you sure you want "
                                                       "to delete this day from the schedule?")))
    return;
  RecordScreen::Back();
}

// Only a delete writes anything extra: the service's dependents are removed together with the
// row's id.
void RosterEdit::AlsoWrite(qint64 id) {
  if (Mode() == QLatin1Char('D')) DeleteServiceDependents(CurrentDatabase(), id);
}

// The tag combines the stored id, the date and the shown type of service. The Transactions and
// Note screens receive it as their opening text.
QString RosterEdit::LinkTag() const { return ServiceLinkTag(RecordId(), date_->Date(), sermon_->currentText()); }

// Shows a confirmation before copying. A second question comes only when library uses exist, and
// the uses are carried over only if the user confirms it.
void RosterEdit::Repeat() {
  // A store that was refused ends it here: no copy of a row that is not there.
  if (!StoreInPlace() || RecordId() <= 0) return;
  if (!ShowMessage(kConfirm, QStringLiteral("Do you want to make a copy of this service?"))) return;
  Database& db = CurrentDatabase();
  const qint64 id = RecordId();
  const bool withUses =
      HasLibraryUses(db, id) &&
      ShowMessage(kConfirm, QStringLiteral("This service has been linked to library information.\r\nDo you want to use "
                                           "the library information for the new service?"));
  qint64 copy = 0;
  try {
    copy = CopyService(db, id, withUses);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  // A copy id of zero or less means no copy was made, and no message follows.
  if (copy <= 0) return;
  ShowMessage(kMessage, QStringLiteral("Please enter the information for this recurring service."));
  // Reopens this same screen on the new row, so the user goes on editing the copy rather than the
  // original.
  Reopen(RecordOpening::Edit(copy, QStringLiteral("0")).Text());
}

// The opening text has four parts joined by semicolons: the id, the date text and the parish name,
// the type of service, and the liturgical year.
void RosterEdit::GoToLibrary() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  // The stored row's own id, also for a service that was just added.
  const QString opening = QStringList{QString::number(RecordId()), date_->Text() + QLatin1Char(' ') + place_->currentText(),
                                      sermon_->currentText(), year_->currentText()}
                              .join(QLatin1Char(';'));
  OpenScreen(screen::kServiceLibrary, opening);
}

// No store is needed here. RosterInfo gets "*" plus the ISO form of the field's date, or of today
// when the field holds no valid date.
void RosterEdit::GoToReadings() {
  const QDate date = date_->Date();
  OpenScreen(screen::kRosterInfo, QLatin1Char('*') + IsoDate(date.isValid() ? date : Today()));
}

// Transactions need a stored row, because they are linked through its tag.
void RosterEdit::GoToTransactions() {
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kTaxList, LinkTag());
}

// In delete mode no store is attempted. Either way, a note needs a row with an id.
void RosterEdit::GoToNote() {
  // A refused store does not keep the note from a service that is stored already.
  if (Mode() != QLatin1Char('D')) StoreInPlace();
  if (RecordId() <= 0) return;
  OpenScreen(screen::kPostitEdit, LinkTag());
}

}  // namespace vilmara
