/*
 * Widens the linked transaction list to all transactions in a period that ends on a base date,
 * filtered by class, cash/bank and parish. Open refills the three name boxes from their tables
 * before the base opening runs. Choice gathers every selection into a TaxListChoice, and FillGrid
 * passes it to GeneralTaxListQuery. Any change of a box or of the base date triggers a guarded
 * Refresh. Because RelatedId is "0" and RelatedLetter is empty, transactions created here belong
 * to no record.
 */
#include "gui/finance/tax_list_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/clock.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

// The box's width is fixed by 14 characters of content, so a long name does not widen the
// selection frame.
QComboBox* MakeViewChoice(QWidget* owner, const char* name) {
  auto* box = new QComboBox(owner);
  box->setObjectName(QLatin1String(name));
  box->setMinimumContentsLength(14);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

// The list's names, the empty choice first; the conditions compare names.
void FillNames(QComboBox* box, const char* table) {
  // The blocker keeps clear and addItem from emitting currentIndexChanged. Without it each refill
  // on Open would fire one Refresh per step.
  const QSignalBlocker blocker(box);
  // The previous choice is restored by its text. If the name has gone, findText returns -1, and
  // max turns it into 0, the empty choice, which means no filter.
  const QString kept = box->currentText();
  box->clear();
  box->addItem(QString());
  // The row whose type_id is 1 is left out, and the rest follow the sort column, then the name.
  // The table name is spliced into the SQL, and it comes only from the fixed names in FillLists.
  const RowSet rows = OpenRecords(
      QStringLiteral("select type_val from %1 where type_id<>1 order by type_srt,type_val").arg(QLatin1String(table)));
  for (int r = 0; r < rows.Count(); ++r) box->addItem(rows.At(r, 0).toString());
  box->setCurrentIndex(std::max(0, box->findText(kept)));
}

}  // namespace

TaxListView::TaxListView(QWidget* parent) : TaxList(QString::fromLatin1(screen::kTaxListView), parent) {
  auto* frame = new QGroupBox(QStringLiteral("Selections"), this);
  auto* grid = new QGridLayout(frame);
  class_ = MakeViewChoice(frame, "tax_type");
  bank_ = MakeViewChoice(frame, "bank_type");
  parish_ = MakeViewChoice(frame, "place_type");
  baseDate_ = new DateField(frame);
  baseDate_->setObjectName(QStringLiteral("base_date"));
  period_ = MakeViewChoice(frame, "period");
  // The position in this list is what Choice hands on as the period number.
  period_->addItems(TaxPeriodItems());
  // Logical column 0 takes grid columns 0 and 1, and logical column 1 takes columns 2 and 3: a
  // label followed by its field. The stretch on columns 1 and 3 lets only the fields grow.
  auto add = [frame, grid](int row, int column, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, frame);
    label->setBuddy(field);
    grid->addWidget(label, row, column * 2);
    grid->addWidget(field, row, column * 2 + 1);
  };
  add(0, 0, QStringLiteral("&Class"), class_);
  add(1, 0, QStringLiteral("Cash/&bank"), bank_);
  add(2, 0, QStringLiteral("Pari&sh"), parish_);
  add(0, 1, QStringLiteral("Base d&ate"), baseDate_);
  add(1, 1, QStringLiteral("&Period until base date"), period_);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  TopArea()->addWidget(frame);

  // The date is set before the signal is connected, so building the screen does not start a
  // Refresh.
  baseDate_->SetDate(Today());
  const auto refresh = Guarded([this] { Refresh(); });
  // All four boxes share the single guarded refresh. The refills in FillNames stay silent because
  // of its blocker.
  for (QComboBox* box : {class_, bank_, parish_, period_}) connect(box, &QComboBox::currentIndexChanged, this, refresh);
  connect(baseDate_, &DateField::DateChanged, this, refresh);
  setWindowTitle(CaptionBase());
}

bool TaxListView::Open() {
  // The names are reloaded before the list fills, so names added elsewhere can be chosen on the
  // next opening.
  FillLists();
  return ListScreen::Open();
}

void TaxListView::FillLists() {
  FillNames(class_, "TaxTypes");
  FillNames(bank_, "BankTypes");
  FillNames(parish_, "PlaceTypes");
}

TaxListChoice TaxListView::Choice() const {
  TaxListChoice c;
  c.baseDate = baseDate_->Date();
  // An empty period box has index -1, and it is read as period 0.
  c.period = std::max(0, period_->currentIndex());
  c.klass = class_->currentText();
  c.bank = bank_->currentText();
  c.parish = parish_->currentText();
  return c;
}

void TaxListView::FillGrid() {
  const TaxListChoice choice = Choice();
  // An unreadable base date leaves the grid as it stands instead of running a query without a
  // date.
  if (!choice.baseDate.isValid()) return;
  const TaxListQuery q = GeneralTaxListQuery(choice);
  Grid()->FillList(q.sql, Columns(), q.params);
}

}  // namespace vilmara
