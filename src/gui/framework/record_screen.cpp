/*
 * Shows one record of table_ in a mode taken from the opening text: "I" starts a new row, "D"
 * shows a row to delete, and any other mode loads the row for editing. Open parses the opening
 * text, runs the atOpen_ work, binds a fresh RecordBinding and loads the row into fields_ through
 * ShowRecord. Back runs RunSaveStep, which checks the fields, writes them to the record and saves
 * it, then Finish acts on the outcome. StoreInPlace saves without closing. active_ marks a record
 * that is shown; each way of closing clears it first, so closeEvent asks only when edits would be
 * lost.
 */
#include "gui/framework/record_screen.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/database.h"
#include "core/records/error_report.h"
#include "gui/framework/date_field.h"

namespace vilmara {

RecordScreen::RecordScreen(const QString& name, const QString& helpSubject, const QString& table,
                           const QString& idColumn, QWidget* parent)
    : Screen(name, helpSubject, parent), table_(table), idColumn_(idColumn) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(10);
  form_ = new QWidget(this);
  layout->addWidget(form_, 1);

  confirmation_ = new QLabel(this);
  confirmation_->setObjectName(QStringLiteral("confirmation"));
  layout->addWidget(confirmation_);

  // The bottom row holds the subclass's buttons at the left, then a stretch, then Help, No and
  // Back.
  auto* bottom = bottom_ = new QHBoxLayout();
  buttons_ = new QHBoxLayout();
  bottom->addLayout(buttons_);
  bottom->addStretch(1);
  auto* help = help_ = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("help"));
  help->setToolTip(QStringLiteral("Show the help for this screen."));
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  bottom->addWidget(help);
  cancel_ = new QPushButton(QStringLiteral("&No"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  cancel_->setAutoDefault(false);
  // No serves only in mode "D"; SetMode hides it in the other modes.
  connect(cancel_, &QPushButton::clicked, this, &RecordScreen::Cancel);
  bottom->addWidget(cancel_);
  back_ = new QPushButton(QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("back"));
  back_->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, this, &RecordScreen::Back);
  bottom->addWidget(back_);
  layout->addLayout(bottom);
}

// Inserting at Help's index places the widget just left of Help.
void RecordScreen::AddBesideHelp(QWidget* widget) { bottom_->insertWidget(bottom_->indexOf(help_), widget); }

void RecordScreen::AddAboveForm(QWidget* widget) {
  // This cast holds because the constructor made a QVBoxLayout the layout of this widget.
  auto* main = static_cast<QVBoxLayout*>(layout());
  main->insertWidget(main->indexOf(form_), widget);
}

void RecordScreen::AddAboveButtons(QLayout* row) {
  auto* main = static_cast<QVBoxLayout*>(layout());
  main->insertLayout(main->indexOf(bottom_), row);
}

void RecordScreen::Bind(QWidget* widget, const QString& column) { fields_.Bind(widget, table_, column); }

void RecordScreen::BindField(QWidget* widget, const QString& column, const FieldBinder::Options& options) {
  fields_.Bind(widget, table_, column, options);
}

bool RecordScreen::Open() {
  // Reopen, Finish, Cancel and closeEvent clear active_, so only those let a later Open load the
  // record again.
  if (active_) return true;  // a later activation leaves the prepared record alone
  const auto opening = RecordOpening::Parse(OpeningText());
  // Opening text that cannot be parsed is reported with an empty mode, and the screen does not
  // open.
  if (!opening) {
    ReportError(QString());
    return false;
  }
  opening_ = *opening;
  const QChar mode = opening_.mode;
  // The atOpen_ work runs first, then a fresh binding to the current database, then the load. A
  // DbError from any of these steps is reported with the mode, and the open fails.
  try {
    RunAtOpen();
    PrepareRecord();
    if (!ShowRecord(mode, opening_.id)) {
      // Deleted meanwhile, in another window: there is nothing to show.
      ReportError(QString(mode), QStringLiteral("This information no longer exists."));
      return false;
    }
    return true;
  } catch (const DbError& e) {
    ReportError(QString(mode), e.Message());
    return false;
  }
}

void RecordScreen::RunAtOpen() {
  for (const auto& work : atOpen_) work();
}

void RecordScreen::PrepareRecord() {
  record_ = std::make_unique<RecordBinding>(CurrentDatabase(), table_, idColumn_);
}

bool RecordScreen::ShowRecord(QChar mode, qint64 id) {
  // The binding is made here if needed, so ShowRecord also works when Open was not called.
  if (!record_) PrepareRecord();
  if (mode == QLatin1Char('I')) {
    record_->StartNew();
  } else if (!record_->Load(id)) {
    return false;
  }
  // Defaults are applied after the fields are read and AfterLoad has run. MarkClean comes last, so
  // neither the loaded values nor the defaults count as changes and closing an untouched record
  // asks nothing.
  fields_.ReadFrom(*record_);
  SetMode(mode);
  AfterLoad();
  if (mode == QLatin1Char('I')) ApplyDefaults();
  fields_.MarkClean();
  active_ = true;
  return true;
}

void RecordScreen::SetMode(QChar mode) {
  mode_ = mode;
  // This tooltip is set in every mode, though No is visible only in mode "D".
  cancel_->setToolTip(QStringLiteral("Back to the previous screen. This record will not be deleted."));
  if (mode == QLatin1Char('D')) {
    setWindowTitle(QStringLiteral("Delete information"));
    confirmation_->setText(QStringLiteral("Do you want to delete this information ?"));
    confirmation_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    confirmation_->show();
    back_->setText(QStringLiteral("&Yes"));
    back_->setToolTip(QStringLiteral("Back to the previous screen. This record will be deleted."));
    cancel_->show();
    form_->setEnabled(false);  // a row about to be deleted is shown, not edited
    // No is the default answer: Enter on it keeps the row, as Escape does.
    cancel_->setAutoDefault(true);
    cancel_->setFocus();
  } else {
    setWindowTitle(mode == QLatin1Char('I') ? QStringLiteral("Add information") : QStringLiteral("Edit information"));
    confirmation_->clear();
    confirmation_->setStyleSheet(QString());
    confirmation_->hide();
    back_->setText(QStringLiteral("&Back"));
    back_->setToolTip(mode == QLatin1Char('I')
                          ? QStringLiteral("Back to the previous screen. Your new entry is automatically saved.")
                          : QStringLiteral("Back to the previous screen. Your changes are automatically saved."));
    cancel_->hide();
    form_->setEnabled(true);
  }
  // The question of mode "D" takes a line of its own: the window grows rather than squash
  // the fields that show what is about to go.
  if (QLayout* main = layout(); main && mode == QLatin1Char('D')) {
    main->activate();
    // A layout with height-for-width, such as one with wrapped labels, needs the height for the
    // current width; otherwise its minimum height is used.
    const int needed = main->hasHeightForWidth() ? main->totalHeightForWidth(width()) : main->minimumSize().height();
    // The window only grows here and never shrinks.
    if (height() < needed) resize(width(), needed);
  }
}

void RecordScreen::Back() {
  // When no record is shown, because the open failed or the screen has already finished, Back only
  // closes.
  if (!active_) {
    close();
    return;
  }
  // No outcome means a check stopped the save. The screen stays open with the edits as they are.
  if (const auto outcome = RunSaveStep()) Finish(*outcome);
}

std::optional<SaveOutcome> RecordScreen::RunSaveStep(SaveRefusal refusal) {
  // In mode "D" the form is disabled and its values are not written or checked, and SaveRecord
  // gets an empty list of missing fields.
  if (mode_ != QLatin1Char('D')) {
    // A date that cannot be read keeps the focus; nothing is stored.
    for (DateField* date : findChildren<DateField*>())
      if (!date->Validate()) return std::nullopt;
    if (!fields_.CheckValues()) return std::nullopt;
    fields_.WriteTo(*record_);
    // CheckBeforeSave runs after WriteTo, so record_ already holds the form's values when it is
    // called.
    if (!CheckBeforeSave()) return std::nullopt;
  }
  return SaveRecord(*record_, mode_, mode_ == QLatin1Char('D') ? QString() : MissingFields(),
                    [this](qint64 id) { AlsoWrite(id); }, refusal);
}

bool RecordScreen::StoreInPlace() {
  // A deleting or inactive screen has nothing to store in place.
  if (!active_ || mode_ == QLatin1Char('D')) return false;
  const auto outcome = RunSaveStep();
  if (!outcome) return false;
  // On Reload the stored version replaces the edits: the screen opens again in the same mode with
  // the current id. The call answers false because the edits were not kept.
  if (outcome->result == SaveResult::Reload) {
    Reopen(RecordOpening{mode_, opening_.parent, RecordId(), opening_.extra}.Text());
    return false;
  }
  // Any other result goes through Finish, as it would after Back.
  if (outcome->result != SaveResult::Stored) {
    Finish(*outcome);
    return false;
  }
  lastOutcome_ = *outcome;
  emit RecordStored(outcome->id);
  // The row exists now: a later save updates it.
  if (mode_ == QLatin1Char('I')) SetMode(QLatin1Char('U'));
  // Marked clean so that a later close does not ask about values already stored.
  fields_.MarkClean();
  return true;
}

void RecordScreen::Reopen(const QString& openingText) {
  // Cleared so that Open does not return at once and loads the record again.
  active_ = false;
  SetOpeningText(openingText);
  // Open has already reported the failure, so the screen just closes.
  if (!Open()) close();
}

void RecordScreen::Finish(SaveOutcome outcome) {
  lastOutcome_ = outcome;
  // On Stay the screen remains open and active, with the edits as they are.
  if (outcome.result == SaveResult::Stay) return;
  if (outcome.result == SaveResult::Reload) {
    // The stored version replaces the edits, as the user chose.
    Reopen(RecordOpening{mode_, opening_.parent, RecordId(), opening_.extra}.Text());
    return;
  }
  // Both flags are set before close, so closeEvent does not ask about changes.
  active_ = false;
  if (outcome.result == SaveResult::Stored) {
    // Signals go out only for Stored; the other results close without one.
    if (mode_ == QLatin1Char('D')) emit RecordDeleted(outcome.id);
    else emit RecordStored(outcome.id);
  }
  closingAfterSave_ = true;
  close();
}

void RecordScreen::EscapePressed() {
  // In mode "D" Escape answers No. In the other modes Escape saves, as Back does.
  if (mode_ == QLatin1Char('D')) Cancel();
  else Back();
}

void RecordScreen::Cancel() {
  active_ = false;
  // The outcome records Discarded with the current id.
  lastOutcome_ = {SaveResult::Discarded, RecordId()};
  close();
}

void RecordScreen::closeEvent(QCloseEvent* event) {
  // Closing without Back: ask before changes are lost. Nothing to lose, nothing to ask.
  if (active_ && !closingAfterSave_ && mode_ != QLatin1Char('D') && fields_.IsChanged()) {
    // If the user declines, the close event is ignored and the window stays open with its edits.
    if (!ConfirmClose(windowTitle())) {
      event->ignore();
      return;
    }
  }
  // Once the close is accepted the screen is inactive, so a later Back only closes.
  active_ = false;
  event->accept();
}

}  // namespace vilmara
