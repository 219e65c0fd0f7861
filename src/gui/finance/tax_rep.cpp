/*
 * Computes one financial report and shows it in a read-only table that keeps the report's own line
 * order. Open takes the report kind and the caption from the opening text. Build refills the
 * parishes, computes the report for the period and parish, and hands it to ShowReport, which fills
 * the model. Build runs again on window activation and on each change of a date or the parish, and
 * building_ keeps it from re-entering itself. ExportData turns the same report lines into the rows
 * that printing and exporting receive.
 */
#include "gui/finance/tax_rep.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/finance/finance_screens.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

// Columns 2 and 3 hold the first and the second amount. Column 3 is hidden when the report has
// only one amount.
constexpr int kColumns = 4;  // group, detail, two amounts

// Detail, subtotal and total lines carry numbers. Separator lines get the separator text
// elsewhere, and any other kind leaves its amount cells blank.
bool ShowsAmounts(ReportLine::Kind kind) {
  return kind == ReportLine::Kind::Detail || kind == ReportLine::Kind::Subtotal || kind == ReportLine::Kind::Total;
}

}  // namespace

TaxRep::TaxRep(QWidget* parent) : Screen(QString::fromLatin1(screen::kTaxRep), QStringLiteral("Reports"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* choices = new QHBoxLayout();
  layout->addLayout(choices);

  auto* period = new QGroupBox(QStringLiteral("Period"), this);
  auto* periodRow = new QHBoxLayout(period);
  from_ = new DateField(period);
  from_->setObjectName(QStringLiteral("lstdate0"));
  until_ = new DateField(period);
  until_->setObjectName(QStringLiteral("lstdate1"));
  auto* fromLabel = new QLabel(QStringLiteral("&From"), period);
  fromLabel->setBuddy(from_);
  auto* untilLabel = new QLabel(QStringLiteral("&Until"), period);
  untilLabel->setBuddy(until_);
  periodRow->addWidget(fromLabel);
  periodRow->addWidget(from_);
  periodRow->addSpacing(12);
  periodRow->addWidget(untilLabel);
  periodRow->addWidget(until_);
  choices->addWidget(period);

  auto* selections = new QGroupBox(QStringLiteral("Selections"), this);
  auto* selectionRow = new QHBoxLayout(selections);
  parish_ = new QComboBox(selections);
  parish_->setObjectName(QStringLiteral("place_type"));
  parish_->setMinimumContentsLength(18);
  parish_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* parishLabel = new QLabel(QStringLiteral("Pari&sh"), selections);
  parishLabel->setBuddy(parish_);
  selectionRow->addWidget(parishLabel);
  selectionRow->addWidget(parish_, 1);
  choices->addWidget(selections, 1);

  model_ = new QStandardItemModel(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setModel(model_);
  // The subtotals belong under their groups: the report keeps its own order.
  grid_->setSortingEnabled(false);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setShowGrid(false);
  grid_->verticalHeader()->hide();
  // The row height is the font height plus 6 pixels, because the row header that would size the
  // rows is hidden.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionsClickable(false);
  layout->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto button = [this, buttons](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  auto* exportIt = button(QStringLiteral("E&xport"), "exportit", QStringLiteral("Export this list to a file."));
  auto* printIt = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this list."));
  auto* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  auto* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);
  // Print and export both go through ExportRows with the same data, and differ only in the extra
  // arguments passed.
  connect(exportIt, &QPushButton::clicked, this, Guarded([this] { ExportRows(this, ExportData()); }));
  connect(printIt, &QPushButton::clicked, this,
          Guarded([this] { ExportRows(this, ExportData(), QString(), QStringLiteral("prt")); }));
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);

  // The dates run from today to 365 days ahead. They are set before the date signals are connected
  // below.
  building_ = true;
  from_->SetDate(Today());
  until_->SetDate(Today().addDays(365));
  building_ = false;
  const auto rebuild = Guarded([this] { Build(); });
  connect(from_, &DateField::DateChanged, this, rebuild);
  connect(until_, &DateField::DateChanged, this, rebuild);
  connect(parish_, &QComboBox::currentIndexChanged, this, rebuild);
  resize(900, 620);
}

bool TaxRep::Open() {
  // A missing or non-numeric number reads as 0, and clamp limits the kind to 0..5, so 9 becomes 5.
  // The caption fallback still uses the unclamped number.
  const int number = OpeningPart(0).trimmed().toInt();
  kind_ = static_cast<ReportKind>(std::clamp(number, 0, 5));
  const QString caption = OpeningPart(1).trimmed();
  setWindowTitle(caption.isEmpty() ? ReportCaptions().value(number) : caption);
  Build();
  return true;
}

bool TaxRep::event(QEvent* event) {
  // Rebuilding on activation picks up transactions changed in other windows. RunGuarded reports a
  // failure instead of letting it escape the event handler.
  if (event->type() == QEvent::WindowActivate && isVisible()) RunGuarded([this] { Build(); });
  return Screen::event(event);
}

ReportChoice TaxRep::Choice() const {
  ReportChoice c;
  c.kind = kind_;
  c.from = from_->Date();
  c.until = until_->Date();
  c.parish = parish_->currentText();
  return c;
}

void TaxRep::FillParishes() {
  const QSignalBlocker blocker(parish_);
  const QString kept = parish_->currentText();
  parish_->clear();
  parish_->addItem(QString());
  const RowSet rows =
      OpenRecords(QStringLiteral("select type_val from PlaceTypes where type_id<>1 order by type_srt,type_val"));
  for (int r = 0; r < rows.Count(); ++r) parish_->addItem(rows.At(r, 0).toString());
  parish_->setCurrentIndex(std::max(0, parish_->findText(kept)));
}

void TaxRep::Build() {
  // A date or activation event that arrives during a build would otherwise start a second build
  // over the half-made one.
  if (building_) return;
  building_ = true;
  // The destructor clears building_ on every way out of Build, the rethrow included, so one
  // failure does not block later builds.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{building_};
  // The parishes are refilled on every build and keep the current parish if it still exists. Their
  // signals are blocked, so this causes no second build.
  FillParishes();
  // The report is reset first, so a failure, or an unreadable date, leaves an empty report rather
  // than the old one.
  report_ = FinanceReport();
  try {
    const ReportChoice choice = Choice();
    if (choice.from.isValid() && choice.until.isValid()) report_ = BuildFinanceReport(CurrentDatabase(), choice);
  } catch (...) {
    // The exception is then rethrown, so the guard around the caller reports it.
    ShowReport();  // an empty grid, and the error reported
    throw;
  }
  ShowReport();
}

void TaxRep::ShowReport() {
  // clear also removes the column count and the headers, so both are set again.
  model_->clear();
  model_->setColumnCount(kColumns);
  QStringList headers = report_.headers;
  while (headers.size() < kColumns) headers << QString();
  model_->setHorizontalHeaderLabels(headers);
  model_->setRowCount(static_cast<int>(report_.lines.size()));
  QFont bold = grid_->font();
  bold.setBold(true);
  const QString separator = ReportSeparator();
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  for (int r = 0; r < report_.lines.size(); ++r) {
    const ReportLine& line = report_.lines.at(r);
    auto* group = new QStandardItem(line.group);
    group->setFont(bold);
    model_->setItem(r, 0, group);
    auto* detail = new QStandardItem(line.detail);
    // Subtotal and total lines are bold across their detail and amount cells. The group cell above
    // is bold on every line.
    const bool strong = line.kind == ReportLine::Kind::Subtotal || line.kind == ReportLine::Kind::Total;
    if (strong) detail->setFont(bold);
    model_->setItem(r, 1, detail);
    // c = 0 fills column 2 with the first amount, and c = 1 fills column 3 with the second.
    for (int c = 0; c < 2; ++c) {
      QString text;
      if (line.kind == ReportLine::Kind::Separator) text = separator;
      else if (ShowsAmounts(line.kind)) text = FormatAmount(c == 0 ? line.first : line.second);
      auto* amount = new QStandardItem(text);
      amount->setTextAlignment(right);
      if (strong) amount->setFont(bold);
      model_->setItem(r, 2 + c, amount);
    }
  }
  grid_->setColumnHidden(3, !report_.twoAmounts);
  grid_->resizeColumnsToContents();
  // The columns are first sized to their content, and then the detail column alone takes the
  // remaining width.
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

ListExportData TaxRep::ExportData() const {
  ListExportData data;
  data.title = ListExportTitle(Settings().Slot(1), windowTitle());
  // Three columns are exported when the second amount is hidden, so export matches what is
  // visible. The headers are cut to the same count.
  const int columns = report_.twoAmounts ? 4 : 3;
  data.headers = report_.headers.mid(0, columns);
  // Widths come from the grid, with at least 60 pixels each, so a narrow or hidden column still
  // prints readably.
  for (int c = 0; c < columns; ++c) data.widthsPx << std::max(60, grid_->columnWidth(c));
  data.rowCount = static_cast<int>(report_.lines.size());
  // The lambda captures this copy of the lines by value, so the cell callback does not depend on
  // report_ after a later rebuild.
  const QList<ReportLine> lines = report_.lines;
  const QString separator = ReportSeparator();
  data.cell = [lines, separator](int row, int column) -> QString {
    const ReportLine& line = lines.at(row);
    if (column == 0) return line.group;
    if (column == 1) return line.detail;
    if (line.kind == ReportLine::Kind::Separator) return separator;
    if (!ShowsAmounts(line.kind)) return {};
    // The amount is written with two decimals through ToString, not through FormatAmount as the
    // grid uses.
    return (column == 2 ? line.first : line.second).ToString(2);
  };
  return data;
}

}  // namespace vilmara
