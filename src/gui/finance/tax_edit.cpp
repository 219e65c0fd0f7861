/*
 * Edits one financial transaction: a date, a paid or received direction, a class, cash or bank,
 * parish, amount with a unit count, descriptions and notes, and an optional repeat series. The
 * direction narrows the class list, and focusing the amount after choosing a class with a rate
 * offers to compute the amount from a number of units. The stored repeat marker and date are kept
 * as shownMarker_ and shownDate_; the wanted series is written to a hidden bound field so that
 * changing it counts as an edit, and AlsoWrite compares against the stored marker to add or delete
 * repetitions. loading_ marks programmatic changes so that the direction and focus handlers ignore
 * them.
 */
#include "gui/finance/tax_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/finance/finance_report.h"
#include "core/notes/clipboard_notes.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "gui/finance/tax_list.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"

namespace vilmara {
namespace {

// A label text that the user wrote (free-field labels): an "&" in it is shown, not an accelerator.
QString FreeFieldLabel(int index, const char* fallback) {
  QString text = Settings().FreeFieldLabel(index).trimmed();
  if (text.isEmpty()) return QString::fromLatin1(fallback);
  // Doubling each ampersand makes the label show it literally, e.g. a label "R&D" becomes "R&&D"
  // and is shown as "R&D".
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A focus the user gave (typing Tab, a click, an accelerator), not one that comes with
// showing or activating the window.
bool UserFocus(QEvent* event) {
  // Focus from activating the window, a popup or the menu bar does not count, so the rate prompt
  // and count reset do not fire when the window or a popup merely returns focus.
  if (event->type() != QEvent::FocusIn) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

}  // namespace

// Builds the form in three groups, relates-to, transaction and data, then binds a hidden repeat
// marker and adds the repeat, detail and note buttons.
TaxEdit::TaxEdit(QWidget* parent)
    : RecordScreen(screen::kTaxEdit, QStringLiteral("Financial"), QStringLiteral("Tax"), QStringLiteral("tax_id"),
                   parent) {
  FormBuilder form(this);
  const QString tax = QStringLiteral("tax");

  // The record it relates to over the data, where a long description has room.
  FormBuilder link = form.Group(QStringLiteral("Relates to"), 1);
  relatesTo_ = new QLineEdit(link.Area());
  relatesTo_->setObjectName(QStringLiteral("tax_ref"));
  relatesTo_->setReadOnly(true);
  // The linked record's description is filled by code only, so the field can neither be typed into
  // nor take the focus.
  relatesTo_->setFocusPolicy(Qt::NoFocus);
  relatesTo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  link.AddRow(relatesTo_);
  BindField(relatesTo_, QStringLiteral("tax_ref"), {});

  FormBuilder when = form.Group(QStringLiteral("Transaction"));
  date_ = when.Date(QStringLiteral("tax_date"), QStringLiteral("&Date"));
  auto* directions = new QWidget(when.Area());
  auto* directionRow = new QHBoxLayout(directions);
  directionRow->setContentsMargins(0, 0, 0, 0);
  paid_ = new QRadioButton(QStringLiteral("&Paid"), directions);
  paid_->setObjectName(QStringLiteral("paid"));
  received_ = new QRadioButton(QStringLiteral("R&eceived"), directions);
  received_->setObjectName(QStringLiteral("received"));
  // The button group makes the two directions exclusive, so the toggled signal of paid_ alone
  // reports every change of direction.
  auto* group = new QButtonGroup(this);
  group->addButton(paid_);
  group->addButton(received_);
  paid_->setChecked(true);
  directionRow->addWidget(paid_);
  directionRow->addWidget(received_);
  directionRow->addStretch(1);
  when.AddRow(QString(), directions);
  connect(paid_, &QRadioButton::toggled, this, Guarded([this] { DirectionChanged(); }));

  class_ = new QComboBox(when.Area());
  class_->setObjectName(QStringLiteral("tax_type_id"));
  class_->setMinimumContentsLength(20);
  class_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The filter lets eventFilter see when the user moves the focus to the class box.
  class_->installEventFilter(this);
  when.AddRow(QStringLiteral("&Class"), class_);
  BindField(class_, QStringLiteral("tax_type_id"), {QStringLiteral("Class"), false});
  // Every class first, so that a stored class always shows; the direction narrows it later.
  AtOpen([this] {
    // Filling the box fires index changes; loading_ keeps the direction and focus handlers from
    // reacting to them.
    loading_ = true;
    class_->clear();
    const RowSet rows = OpenRecords(QStringLiteral("select type_id, type_val from TaxTypes order by type_srt, type_val"));
    for (int r = 0; r < rows.Count(); ++r) class_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
    loading_ = false;
  });

  recurring_ = new QCheckBox(QStringLiteral("Rec&urring transaction"), when.Area());
  recurring_->setObjectName(QStringLiteral("tax_recurring"));
  recurring_->setToolTip(QStringLiteral("Repeat this transaction every day, week, month or year up to a date."));
  when.AddRow(QString(), recurring_);
  repeatFrame_ = new QWidget(when.Area());
  repeatFrame_->setObjectName(QStringLiteral("repeat_frame"));
  interval_ = new QComboBox(repeatFrame_);
  interval_->setObjectName(QStringLiteral("repeat_interval"));
  FillChoices(interval_, QStringLiteral("Day;Week;Month;Year"), -1);
  interval_->setMinimumContentsLength(7);
  lastDate_ = new DateField(repeatFrame_);
  lastDate_->setObjectName(QStringLiteral("repeat_date"));
  lastDate_->setToolTip(QStringLiteral("The last date of the series."));
  auto* repeatRow = new QHBoxLayout(repeatFrame_);
  // The indent equals the checkbox indicator plus its label spacing, so the repeat row lines up
  // under the checkbox text.
  const int indent = recurring_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, recurring_) +
                     recurring_->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, recurring_);
  repeatRow->setContentsMargins(indent, 0, 0, 0);
  repeatRow->setSpacing(6);
  auto* every = new QLabel(QStringLiteral("E&very"), repeatFrame_);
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
  connect(recurring_, &QCheckBox::toggled, this, &TaxEdit::RepeatChanged);
  connect(interval_, &QComboBox::currentIndexChanged, this, &TaxEdit::RepeatChanged);
  connect(lastDate_, &DateField::DateChanged, this, &TaxEdit::RepeatChanged);

  FormBuilder data = form.Group(QStringLiteral("Data"), 1, true);
  amount_ = data.Amount(QStringLiteral("tax_amount"), QStringLiteral("&Amount"));
  amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The filter lets eventFilter offer the rate prompt when the user moves into the amount.
  amount_->installEventFilter(this);
  count_ = new QLineEdit(data.Area());
  count_->setObjectName(QStringLiteral("tax_qty"));
  count_->setReadOnly(true);
  count_->setFocusPolicy(Qt::NoFocus);
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for seven digits plus padding.
  count_->setMaximumWidth(count_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
  data.Beside();
  data.AddRow(QStringLiteral("Count"), count_);
  data.Choice(QStringLiteral("tax_bank_type_id"), QStringLiteral("Cash/&bank"), QStringLiteral("BankTypes"));
  data.Choice(QStringLiteral("tax_place_type_id"), QStringLiteral("Pari&sh"), QStringLiteral("PlaceTypes"));
  desc_ = data.Text(QStringLiteral("tax_desc"), QStringLiteral("Desc&ription"));
  data.PickButton(desc_, tax, QStringLiteral("tax_desc"));
  QLineEdit* spec1 = data.Text(QStringLiteral("tax_spec1"), QStringLiteral("Field 1"));
  data.PickButton(spec1, tax, QStringLiteral("tax_spec1"));
  QLineEdit* spec2 = data.Text(QStringLiteral("tax_spec2"), QStringLiteral("Field 2"));
  data.PickButton(spec2, tax, QStringLiteral("tax_spec2"));
  spec1Label_ = data.LabelOf(spec1);
  spec2Label_ = data.LabelOf(spec2);
  AtOpen([this] {
    // The labels are read from the settings on every open, so renamed free fields show without
    // rebuilding the screen.
    spec1Label_->setText(FreeFieldLabel(11, "Field 1"));
    spec2Label_->setText(FreeFieldLabel(12, "Field 2"));
  });
  data.Notes(QStringLiteral("tax_notes"), QStringLiteral("&Notes"), QStringLiteral("Notes"));

  // The repeat marker in a hidden field, so that a changed series counts as a change.
  marker_ = new QLineEdit(FormArea());
  marker_->setObjectName(QStringLiteral("tax_repeat"));
  marker_->hide();
  BindField(marker_, QStringLiteral("tax_repeat"), {});

  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    ButtonRow()->addWidget(b);
    return b;
  };
  copy_ = button(QStringLiteral("&Repeat"), "copyit", QStringLiteral("Repeat this transaction on another date."));
  detail_ = button(QStringLiteral("De&tail"), "goto_detail",
                   QStringLiteral("View the detail record to which this transaction relates."));
  note_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this transaction."));
  connect(copy_, &QPushButton::clicked, this, Guarded([this] { CopyToAnotherDate(); }));
  connect(detail_, &QPushButton::clicked, this, Guarded([this] { GoToDetail(); }));
  connect(note_, &QPushButton::clicked, this, Guarded([this] { GoToNote(); }));
  connect(this, &RecordScreen::RecordStored, this, Guarded([this] { AfterStored(); }));

  setMinimumSize(780, 420);
  resize(880, 460);
}

// 0 when the box is empty or nothing is chosen; callers treat 0 and 1 as having no class with a
// rate.
qint64 TaxEdit::ClassId() const {
  const QVariant data = class_->currentData();
  return data.isValid() ? data.toLongLong() : 0;
}

Direction TaxEdit::ChosenDirection() const { return paid_->isChecked() ? Direction::Paid : Direction::Received; }

QString TaxEdit::LinkTag() const {
  // Three separate string arguments are used so that a "%" in the date or description is not taken
  // as a placeholder.
  return QStringLiteral("T;%1;Transaction on %2 (%3)").arg(QString::number(RecordId()), date_->Text(), desc_->text());
}

void TaxEdit::ApplyDefaults() {
  // Class 1 is the empty choice that FillClasses keeps in both directions.
  Fields().SetValueOf(class_, 1);
  date_->SetDate(Today());
  count_->setText(QStringLiteral("0"));
  Record().SetValue(QStringLiteral("tax_qty"), 0);
  // A new transaction opened from the transactions of one record belongs to that record.
  const qint64 relatedId = Opening().parent.trimmed().toLongLong();
  const QString letter = Opening().extra.trimmed().toUpper().left(1);
  if (relatedId > 0 && !letter.isEmpty()) {
    QString description;
    // The description is taken from the loaded transaction list only when that list shows the same
    // record; otherwise the field stays empty.
    if (auto* list = qobject_cast<TaxList*>(LoadedScreen(screen::kTaxList));
        list && list->Link().id == relatedId && list->Link().letter == letter)
      description = list->Link().description;
    Record().SetValue(QStringLiteral("tax_type"), letter);
    Record().SetValue(QStringLiteral("tax_ref_id"), relatedId);
    relatesTo_->setText(description.left(100));
  } else {
    // A ref id of 0 leaves the Detail button disabled.
    Record().SetValue(QStringLiteral("tax_ref_id"), 0);
  }
  UpdateButtons();
  date_->setFocus();
}

void TaxEdit::AfterLoad() {
  // The stored marker and date become the baseline that TransactionMarker and UpdateTaxSeries
  // compare the edited series against.
  shownMarker_ = Record().Value(QStringLiteral("tax_repeat")).toString();
  shownDate_ = ParseDate(Record().Value(QStringLiteral("tax_date")).toString());
  deleteSeries_ = false;
  added_.reset();
  count_->setText(QString::number(Record().Value(QStringLiteral("tax_qty")).toLongLong()));
  // The class the row was loaded with counts as already asked for, so opening a transaction and
  // entering its amount does not prompt for units.
  rateAskedFor_ = Record().Value(QStringLiteral("tax_type_id")).toLongLong();

  // A stored transaction shows the direction of its class; only one without a class goes by
  // the sign of its amount. A new one starts as a payment.
  Direction direction = Direction::Paid;
  if (Mode() != QLatin1Char('I')) {
    const auto byClass = ClassDirection(CurrentDatabase(), ClassId());
    const qint64 amount = Record().Value(QStringLiteral("tax_amount")).toLongLong();
    // With a class that has no direction, the sign decides, e.g. -2500 is a payment while 0 and
    // any positive amount count as received.
    direction = byClass ? *byClass : (amount >= 0 ? Direction::Received : Direction::Paid);
  }
  // loading_ keeps DirectionChanged from refilling the class list here; FillClasses is called just
  // below instead, once the loaded class is set.
  loading_ = true;
  (direction == Direction::Paid ? paid_ : received_)->setChecked(true);
  loading_ = false;
  FillClasses();

  const RepeatMarker marker = ParseRepeatMarker(shownMarker_, shownDate_);
  recurring_->setChecked(marker.IsHead());
  // Only the head of a series shows the repeat settings; any other transaction loads with the
  // checkbox off, no interval and no last date.
  interval_->setCurrentIndex(marker.IsHead() && marker.interval ? IntervalDigit(*marker.interval) : -1);
  lastDate_->SetDate(marker.IsHead() ? marker.lastDate : QDate());
  repeatFrame_->setVisible(marker.IsHead());
  UpdateButtons();
  // The settings made above are not user edits, so the form starts clean.
  Fields().MarkClean();
}

void TaxEdit::FillClasses() {
  // The classes of the chosen direction, and the empty choice; a class of the other direction
  // does not stay chosen.
  const qint64 kept = ClassId();
  // Received money uses the income classes, type_group 0; a payment uses every other group.
  const bool income = ChosenDirection() == Direction::Received;
  loading_ = true;
  class_->clear();
  // type_id 1 is always included, so the empty choice stays available in both directions.
  const RowSet rows = OpenRecords(QStringLiteral("select type_id, type_val from TaxTypes where type_id=1 or type_group") +
                                  (income ? QStringLiteral("=0") : QStringLiteral("<>0")) +
                                  QStringLiteral(" order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) class_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  const int index = class_->findData(kept);
  // A class missing from the new list falls back to id 1, e.g. an income class switched to Paid
  // becomes the empty choice.
  class_->setCurrentIndex(index >= 0 ? index : class_->findData(1));
  loading_ = false;
}

void TaxEdit::DirectionChanged() {
  // Changes made while loading, or before the screen is active, are not the user switching
  // direction.
  if (loading_ || !IsActive()) return;
  FillClasses();
}

std::optional<RepeatInterval> TaxEdit::WantedInterval() const {
  if (!recurring_->isChecked()) return std::nullopt;
  return IntervalFromDigit(interval_->currentIndex());
}

void TaxEdit::RepeatChanged() {
  // Turning the repeat off drops a half-typed last date that does not parse, so it cannot block
  // the save.
  if (!recurring_->isChecked() && !lastDate_->IsEmpty() && !lastDate_->Date().isValid()) lastDate_->SetDate(QDate());
  repeatFrame_->setVisible(recurring_->isChecked());
  UpdateButtons();
  // Writing the marker into the bound hidden field is what makes a changed series count as a
  // change; it is skipped while inactive so loading does not mark the form dirty.
  if (IsActive()) marker_->setText(TransactionMarker(shownMarker_, shownDate_, WantedInterval(), lastDate_->Date()));
}

void TaxEdit::UpdateButtons() {
  // Mode 'D' is deleting; copying and adding a note need a transaction that stays.
  const bool editing = Mode() != QLatin1Char('D');
  // A recurring transaction cannot be copied by hand, as its repeats come from the series.
  copy_->setEnabled(editing && !recurring_->isChecked());
  note_->setEnabled(editing);
  // A transaction of its own has no record to show.
  detail_->setEnabled(Record().Value(QStringLiteral("tax_ref_id")).toLongLong() > 0);
}

bool TaxEdit::eventFilter(QObject* watched, QEvent* event) {
  // Only a focus the user gives counts, and only on an active screen outside loading.
  if (IsActive() && !loading_ && UserFocus(event)) {
    if (watched == class_) {
      // A new class resets the unit count, since the old count belonged to the old class's rate.
      SetCount(0);
    } else if (watched == amount_ && ClassId() > 1 && ClassId() != rateAskedFor_) {
      RunGuarded([this] { AskUnits(); });
    }
  }
  // Events are never consumed, so the base class and the widget still see every focus.
  return RecordScreen::eventFilter(watched, event);
}

void TaxEdit::SetCount(qint64 count) {
  count_->setText(QString::number(count));
  Record().SetValue(QStringLiteral("tax_qty"), count);
}

void TaxEdit::AskUnits() {
  const Money rate = ClassRate(CurrentDatabase(), ClassId());
  // A class without a rate gives a zero rate, and then no question is asked.
  if (rate == Money()) return;
  QString answer;
  const QString text = QStringLiteral("This transaction has a rate of %1 per unit.\r\n\r\nPlease enter the number of "
                                      "units and Vilmara will calculate the total amount for you. You can still "
                                      "change the total amount.")
                           .arg(FormatAmount(rate));
  // The class is marked as asked before the dialog, so cancelling does not bring the question back
  // on the next focus.
  rateAskedFor_ = ClassId();
  const bool ok = CurrentDialogs().InputText(QStringLiteral("Rate per unit"), text, &answer);
  // Cancelled, empty or no number: the amount and the count stay as they were.
  const std::optional<Money> typed = ok ? ParseUnits(answer) : std::nullopt;
  if (!typed) return;
  const Money units = *typed;
  // The count column holds whole units; the amount is worked out from what was typed.
  SetCount(units.Rounded(0).Units() / Money::kScale);
  amount_->SetUnits(UnitsTimesRate(units, rate).Units());
}

bool TaxEdit::CheckBeforeSave() {
  // A series needs both an interval and a valid last date; the save stops with a note otherwise.
  if (recurring_->isChecked() && (interval_->currentIndex() < 0 || !lastDate_->Date().isValid())) {
    ShowMessage(kNote, QStringLiteral("For recurring transactions you must select both fields!"));
    return false;
  }
  // A payment is stored negative, however it was typed.
  if (const auto units = amount_->Units()) {
    const Money signed_ = SignedAmount(Money::FromUnits(*units), ChosenDirection());
    // The field is only rewritten when the sign changed, e.g. 1250 typed for a payment becomes
    // -1250 while -1250 stays as typed.
    if (signed_.Units() != *units) amount_->SetUnits(signed_.Units());
  }
  // The marker is rebuilt from the current settings here as well, so a save always stores the
  // series as shown, even if no repeat signal updated it.
  marker_->setText(TransactionMarker(shownMarker_, shownDate_, WantedInterval(), lastDate_->Date()));
  // A missing count is stored as 0 rather than left empty.
  if (Record().Value(QStringLiteral("tax_qty")).isNull()) Record().SetValue(QStringLiteral("tax_qty"), 0);
  Fields().WriteTo(Record());
  return true;
}

QString TaxEdit::MissingFields() const {
  // An empty amount is checked as zero.
  return MissingTransactionFields(date_->Date(), ClassId(), Money::FromUnits(amount_->Units().value_or(0)),
                                  desc_->text());
}

void TaxEdit::Back() {
  // The answer is reset first so that a choice from an earlier delete does not carry over.
  deleteSeries_ = false;
  // The question comes only when deleting a transaction whose stored marker starts with 'R'; the
  // answer must be set before the base Back, which leads to AlsoWrite.
  if (IsActive() && Mode() == QLatin1Char('D') && shownMarker_.startsWith(QLatin1Char('R')))
    deleteSeries_ = ShowMessage(kConfirmDestructive, QStringLiteral("This is a recurring transaction. Do you want "
                                                                    "delete all subsequent transactions?"));
  RecordScreen::Back();
}

// Runs during the store with the stored marker still in shownMarker_, before AfterStored replaces
// it, so UpdateTaxSeries can compare the old series with the new one.
void TaxEdit::AlsoWrite(qint64 id) {
  added_.reset();
  Database& db = CurrentDatabase();
  if (Mode() == QLatin1Char('D')) {
    if (deleteSeries_) DeleteTaxRepetitions(db, id);
    // A deleted transaction also loses the clipboard notes linked to it under the "T" tag.
    DeleteClipboardNotes(db, QStringLiteral("T"), id);
    return;
  }
  added_ = UpdateTaxSeries(db, id, shownMarker_);
}

// Runs after each store: the saved marker and date become the new baseline, and the count of added
// repeats is shown once and then cleared.
void TaxEdit::AfterStored() {
  shownMarker_ = marker_->text();
  shownDate_ = date_->Date();
  UpdateButtons();
  if (added_) {
    const int added = *added_;
    added_.reset();
    ShowMessage(kMessage, QStringLiteral("%f transactions have been added."), QString::number(added));
  }
}

void TaxEdit::CopyToAnotherDate() {
  // The transaction is stored first, so the copy is made from what is on screen.
  if (!StoreInPlace()) return;
  if (!ShowMessage(kConfirm, QStringLiteral("Do you want to make a copy of this transaction?"))) return;
  qint64 copy = 0;
  try {
    copy = CopyTransaction(CurrentDatabase(), RecordId());
  } catch (const DbError& e) {
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  // A zero or negative id means no copy was made.
  if (copy <= 0) return;
  ShowMessage(kMessage, QStringLiteral("Please enter the information for this recurring transaction."));
  // The copy opens in place of this transaction so that its own repeat can be filled in.
  Reopen(RecordOpening::Edit(copy, QStringLiteral("0")).Text());
}

void TaxEdit::GoToDetail() {
  const qint64 id = Record().Value(QStringLiteral("tax_ref_id")).toLongLong();
  // A transaction with no related record has nothing to open.
  if (id <= 0) return;
  const auto target = DetailFor(Record().Value(QStringLiteral("tax_type")).toString(), id);
  if (!target) {
    ShowMessage(kNote, QStringLiteral("This transaction does not relate to a detail record."));
    return;
  }
  OpenScreen(target->screen, target->opening);
}

void TaxEdit::GoToNote() {
  // A note needs a stored record, since LinkTag names it by its id.
  if (!StoreInPlace() || RecordId() <= 0) return;
  OpenScreen(screen::kPostitEdit, LinkTag());
}

}  // namespace vilmara
