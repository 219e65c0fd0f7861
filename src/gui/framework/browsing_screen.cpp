/*
 * A record screen that walks a list of record ids with first, previous, next and last buttons and
 * a position label. The opening text chooses the source. An empty text means every id of the
 * table, highest first. "&" means the rows of a calling grid. Any other text is one id, and a
 * leading "*" forces a reload. ids_, pos_, newRow_ and shown_ describe what is on screen, and
 * every move, new row, back or reopening first passes through StoreShown, stopping when it
 * refuses.
 */
#include "gui/framework/browsing_screen.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {

BrowsingScreen::BrowsingScreen(const QString& name, const QString& helpSubject, const QString& table,
                               const QString& idColumn, const QString& noun, QWidget* parent)
    : RecordScreen(name, helpSubject, table, idColumn, parent) {
  nav_ = new QWidget(this);
  nav_->setObjectName(QStringLiteral("conn"));
  nav_->setToolTip(QStringLiteral("Click here to navigate through the records."));
  auto* row = new QHBoxLayout(nav_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto button = [this, row](const char* objectName, QStyle::StandardPixmap icon, const QString& tip, Move move) {
    auto* b = new QToolButton(nav_);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    connect(b, &QToolButton::clicked, this, Guarded([this, move] { Step(move); }));
    return b;
  };
  navFirst_ = button("conn_first", QStyle::SP_MediaSkipBackward, QStringLiteral("First ") + noun, Move::First);
  navPrevious_ =
      button("conn_previous", QStyle::SP_MediaSeekBackward, QStringLiteral("Previous ") + noun, Move::Previous);
  navPosition_ = new QLabel(nav_);
  navPosition_->setObjectName(QStringLiteral("conn_position"));
  navPosition_->setAlignment(Qt::AlignCenter);
  // The label is wide enough for "00000 from 00000" plus 12 pixels, so its width does not jump
  // while moving.
  navPosition_->setMinimumWidth(navPosition_->fontMetrics().horizontalAdvance(QStringLiteral("00000 from 00000")) + 12);
  row->addWidget(navPosition_);
  navNext_ = button("conn_next", QStyle::SP_MediaSeekForward, QStringLiteral("Next ") + noun, Move::Next);
  navLast_ = button("conn_last", QStyle::SP_MediaSkipForward, QStringLiteral("Last ") + noun, Move::Last);
  UpdateNavigation();
}

QString BrowsingScreen::WalkQuery() const {
  // For id column "id" this reads "select id from <table> order by id desc", so the newest ids
  // come first.
  return QStringLiteral("select %1 from %2 order by %1 desc").arg(IdColumn(), Table());
}

// ---- opening -------------------------------------------------------------------------------

bool BrowsingScreen::Open() {
  QString text = OpeningText();
  // Without "*", an opening of an open screen only refreshes the row it shows. It does not reload.
  const bool force = text.startsWith(QLatin1Char('*'));
  if (force) text.remove(0, 1);
  if (!force && open_) {
    ShownAgain();
    return true;
  }
  // Opened again while the user was editing: what was typed is stored first, or given up.
  if (open_ && !StoreShown(false, SaveRefusal::AskToLeave)) return true;
  Reload(text.trimmed());
  return true;
}

void BrowsingScreen::Reload(const QString& rest) {
  RunAtOpen();
  PrepareRecord();
  ids_.clear();
  pos_ = 0;
  newRow_ = false;
  caller_ = {};
  if (rest.isEmpty()) {
    source_ = Source::All;
    const RowSet rows = OpenRecords(WalkQuery());
    ids_.reserve(rows.Count());
    for (int r = 0; r < rows.Count(); ++r) ids_ << rows.At(r, 0).toLongLong();
  } else if (rest == QLatin1String("&")) {
    source_ = Source::Caller;
    caller_ = NavigationCallerOf(objectName());
  } else {
    source_ = Source::One;
    bool ok = false;
    const qint64 id = rest.toLongLong(&ok);
    // The id must parse and be above 0. Otherwise ids_ stays empty, and the screen shows nothing.
    if (ok && id > 0) ids_ << id;
  }
  open_ = true;
  // Only the all-records source starts a new row when it has no ids. The other sources show an
  // empty, inactive form.
  if (source_ == Source::Caller)
    ShowCallerRow();
  else if (!ids_.isEmpty())
    ShowRow(0);
  else if (source_ == Source::All)
    StartNewRow();  // an empty table starts a new row at once
  else
    ShowNothing();
}

// ---- showing a row ---------------------------------------------------------------------------

void BrowsingScreen::ShowRow(int index) {
  while (!ids_.isEmpty()) {
    // Ids whose record no longer loads are dropped, and index is clamped again. For ids [9, 7, 4]
    // at index 2 with record 4 gone, 4 is removed and the clamp gives index 1, showing 7.
    index = std::clamp(index, 0, static_cast<int>(ids_.size()) - 1);
    if (ShowRecord(QLatin1Char('U'), ids_[index])) break;
    ids_.removeAt(index);  // deleted meanwhile, elsewhere
  }
  if (ids_.isEmpty()) {
    if (source_ == Source::All)
      StartNewRow();
    else
      ShowNothing();
    return;
  }
  pos_ = index;
  newRow_ = false;
  shown_ = true;
  Shown();
}

void BrowsingScreen::ShowCallerRow() {
  GridList* grid = caller_.grid.data();
  if (!grid || grid->RowCount() == 0) {
    ShowNothing();
    return;
  }
  // Row 0 means no current row, so the first grid row is selected. Grid rows count from 1.
  if (grid->CurrentRow() == 0) grid->SetCurrentRow(1);
  ids_ = {grid->Value(grid->CurrentRow(), caller_.idColumn).toLongLong()};
  if (!ShowRecord(QLatin1Char('U'), ids_.first())) {
    ShowNothing();
    return;
  }
  pos_ = 0;
  newRow_ = false;
  shown_ = true;
  Shown();
}

void BrowsingScreen::StartNewRow() {
  ShowRecord(QLatin1Char('I'), 0);
  newRow_ = true;
  shown_ = true;
  Shown();
}

void BrowsingScreen::ShowNothing() {
  ShowRecord(QLatin1Char('I'), 0);
  SetActive(false);
  // A caller source keeps its one id, so the caller grid can still be stepped.
  if (source_ != Source::Caller) ids_.clear();
  newRow_ = false;
  shown_ = false;
  Shown();
}

void BrowsingScreen::Shown() {
  FormArea()->setEnabled(shown_);
  UpdateNavigation();
  AfterShow();
  // Marking clean after AfterShow stops the loaded values from counting as edits.
  Fields().MarkClean();
}

// Returns 0 for a new row or an empty form.
qint64 BrowsingScreen::ShownId() const { return shown_ && !newRow_ ? RecordId() : 0; }

QString BrowsingScreen::PositionText() const {
  if (source_ == Source::Caller) {
    const GridList* grid = caller_.grid.data();
    if (!grid || grid->RowCount() == 0) return QStringLiteral("0 from 0");
    return QStringLiteral("%1 from %2").arg(std::max(grid->CurrentRow(), 1)).arg(grid->RowCount());
  }
  // A new row after three ids reads "4 from 4".
  if (newRow_) return QStringLiteral("%1 from %1").arg(ids_.size() + 1);
  if (!shown_) return QStringLiteral("0 from 0");
  return QStringLiteral("%1 from %2").arg(pos_ + 1).arg(ids_.size());
}

void BrowsingScreen::UpdateNavigation() {
  navPosition_->setText(PositionText());
  // The arrows work while open for the all-records and caller sources. A single id has nothing to
  // walk.
  const bool walking = source_ != Source::One && open_;
  for (QToolButton* b : {navFirst_, navPrevious_, navNext_, navLast_}) b->setEnabled(walking);
}

// ---- storing and moving ------------------------------------------------------------------------

bool BrowsingScreen::StoreShown(bool evenUntouched, SaveRefusal refusal) {
  if (!shown_) return true;
  if (!evenUntouched && !Fields().IsChanged()) {
    // A date that cannot be read is not a change the binder sees: it is said, not dropped.
    for (DateField* date : findChildren<DateField*>())
      if (!date->Validate()) return false;
    return true;
  }
  const auto outcome = RunSaveStep(refusal);
  if (!outcome) return false;  // the screen's own checks refused and said why
  switch (outcome->result) {
    case SaveResult::Stay: return false;
    case SaveResult::Reload:
      // The stored version replaces the edits, as the user chose; the row stays on screen.
      if (source_ == Source::Caller) ShowCallerRow();
      else ShowRow(pos_);
      return false;
    case SaveResult::Discarded:
      // What was typed is given up: the stored row is shown again (or nothing, for a new one).
      if (newRow_) ShowNothing();
      else if (source_ == Source::Caller) ShowCallerRow();
      else ShowRow(pos_);
      return true;
    case SaveResult::Stored: break;
  }
  // A stored new row joins the end of the walk. With three ids it gets pos_ 3.
  if (newRow_) {
    // The new row takes its place at the end of what the screen walks.
    newRow_ = false;
    ids_ << outcome->id;
    pos_ = static_cast<int>(ids_.size()) - 1;
  }
  Fields().MarkClean();
  UpdateNavigation();
  AfterShow();
  return true;
}

void BrowsingScreen::Step(Move move) {
  if (!open_) return;
  if (source_ == Source::Caller) {
    StepCaller(move);
    return;
  }
  if (source_ != Source::All) return;
  const int count = static_cast<int>(ids_.size());
  // On a new row, here is one past the last id. With count 3, Previous gives target 2 and shows
  // the last stored row.
  const int here = newRow_ ? count : pos_;
  int target = here;
  switch (move) {
    case Move::First: target = 0; break;
    case Move::Previous: target = std::max(0, here - 1); break;
    case Move::Next: target = std::min(count - 1, here + 1); break;
    case Move::Last: target = count - 1; break;
  }
  // target is -1 when ids_ is empty, so First and Last do nothing there.
  if (target < 0 || target == here || (newRow_ && target >= count)) return;  // at the end: nothing moves
  if (!StoreShown()) return;
  ShowRow(target);
}

void BrowsingScreen::StepCaller(Move move) {
  GridList* grid = caller_.grid.data();
  if (!grid || grid->RowCount() == 0) return;
  const int count = grid->RowCount();
  // A grid with no current row counts as row 1.
  const int here = std::max(grid->CurrentRow(), 1);
  int target = here;
  switch (move) {
    case Move::First: target = 1; break;
    case Move::Previous: target = std::max(1, here - 1); break;
    case Move::Next: target = std::min(count, here + 1); break;
    case Move::Last: target = count; break;
  }
  // When the grid's current row is 0, here is 1 but the second test fails. First then still
  // selects row 1 and shows it.
  if (target == here && grid->CurrentRow() == here) return;  // at the end: no reload
  if (!StoreShown()) return;
  grid->SetCurrentRow(target);
  ShowCallerRow();
}

void BrowsingScreen::NewOrSave() {
  if (newRow_) {
    // Storing even an untouched new row puts the empty row through the save checks. A refusal
    // leaves it on screen.
    StoreShown(true);  // an incomplete row stays on screen, reported
    return;
  }
  // Only the all-records source can start a new row.
  if (source_ != Source::All || !open_) return;
  if (!StoreShown()) return;
  StartNewRow();
}

void BrowsingScreen::ForgetShown(qint64 id) {
  ids_.removeAll(id);
  // With a single id, a caller source, or no ids left, the screen closes. Otherwise it shows the
  // previous position, or the first when pos_ was 0.
  if (source_ != Source::All || ids_.isEmpty()) {
    open_ = false;
    ShowNothing();
    hide();
    return;
  }
  ShowRow(pos_ > 0 ? pos_ - 1 : 0);
}

void BrowsingScreen::ShowAddedRow(qint64 id) {
  if (!StoreShown()) return;
  // The added id is appended to an open walk over all records. Otherwise the screen reloads to
  // that one id.
  if (source_ == Source::All && open_) {
    ids_ << id;
    ShowRow(static_cast<int>(ids_.size()) - 1);
    return;
  }
  Reload(QString::number(id));
}

void BrowsingScreen::Back() {
  if (open_ && !StoreShown(false, SaveRefusal::AskToLeave)) return;
  open_ = false;
  UpdateNavigation();
  AfterShow();
  hide();
}

void BrowsingScreen::closeEvent(QCloseEvent* event) {
  // The close is questioned only when the shown row has unsaved changes.
  if (open_ && shown_ && Fields().IsChanged() && !ConfirmClose(windowTitle())) {
    event->ignore();
    return;
  }
  open_ = false;
  SetActive(false);
  UpdateNavigation();
  AfterShow();
  event->accept();
}

bool BrowsingScreen::event(QEvent* event) {
  // Back from a linked screen: what hangs on the row may have changed.
  if (event->type() == QEvent::WindowActivate && open_ && isVisible()) RunGuarded([this] { ShownAgain(); });
  return RecordScreen::event(event);
}

}  // namespace vilmara
