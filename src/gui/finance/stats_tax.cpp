/*
 * Builds the finance statistics screen: period, parish, income and expense class filters and
 * display options feed one TaxStatsChoice, which is turned into a query for the grid, a summary
 * line and a bar chart of income against expenses. Every filter change, and every activation of
 * the visible window, calls Build, which refills the name lists, reads the choice, fills the grid
 * and then draws the summary and chart from the grid's rows. The building_ flag makes Build skip
 * calls made while it is already running or while the constructor sets defaults, so the signals
 * those changes fire cause no nested rebuild.
 */
#include "gui/finance/stats_tax.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QValueAxis>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/finance/finance_report.h"
#include "gui/finance/finance_screens.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

// A minimum contents length of 14 characters keeps each filter box at a steady width however long
// or short the loaded names are.
QComboBox* MakeChoice(QWidget* owner, const char* name) {
  auto* box = new QComboBox(owner);
  box->setObjectName(QLatin1String(name));
  box->setMinimumContentsLength(14);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

// The names of a list (or one of its views), the empty choice first; conditions compare names.
void FillNames(QComboBox* box, const QString& sql) {
  // Signals are blocked while the list is refilled, so clearing and re-adding items fires no
  // currentIndexChanged and so starts no rebuild.
  const QSignalBlocker blocker(box);
  // The shown name is kept by text, not index, because a refill may insert or remove names before
  // it.
  const QString kept = box->currentText();
  box->clear();
  box->addItem(QString());
  const RowSet rows = OpenRecords(sql);
  for (int r = 0; r < rows.Count(); ++r) box->addItem(rows.At(r, 0).toString());
  // A name that no longer exists gives findText -1, and max turns that into 0, the empty choice
  // that filters nothing.
  box->setCurrentIndex(std::max(0, box->findText(kept)));
}

// The summed column with two decimals in the user's marks.
class AmountDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Shows a number as a money amount; a value that does not convert to a double is shown as its
  // plain text.
  QString displayText(const QVariant& value, const QLocale& /*viewLocale*/) const override {
    bool ok = false;
    const double amount = value.toDouble(&ok);
    // The program's own locale, as the reports use it, rather than the view's.
    return ok ? FormatAmount(Money::FromDouble(amount)) : value.toString();
  }
};

}  // namespace

// Lays out four filter groups above a grid and chart split side by side, with export, print, help
// and back buttons below, then wires every filter to Build and loads the default period.
StatsTax::StatsTax(QWidget* parent) : Screen(QString::fromLatin1(screen::kStatsTax), QStringLiteral("Statistics"), parent) {
  setWindowTitle(QStringLiteral("Statistics on my finances"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* title = new QLabel(QStringLiteral("This window shows statistics on your finances."), this);
  layout->addWidget(title);

  auto* choices = new QHBoxLayout();
  layout->addLayout(choices);
  auto* period = new QGroupBox(QStringLiteral("Period"), this);
  auto* periodForm = new QFormLayout(period);
  from_ = new DateField(period);
  from_->setObjectName(QStringLiteral("lstdate0"));
  until_ = new DateField(period);
  until_->setObjectName(QStringLiteral("lstdate1"));
  // Index order in unit_ is read back in Choice as a StatsUnit and set from defaults.unit, so
  // StatsUnitItems must list the units in the enum's order.
  unit_ = MakeChoice(period, "stat_view");
  unit_->addItems(StatsUnitItems());
  parish_ = MakeChoice(period, "place_type");
  periodForm->addRow(QStringLiteral("From"), from_);
  periodForm->addRow(QStringLiteral("Until"), until_);
  periodForm->addRow(QStringLiteral("Time of day"), unit_);
  periodForm->addRow(QStringLiteral("Parish"), parish_);
  choices->addWidget(period);

  auto* income = new QGroupBox(QStringLiteral("Select which income records"), this);
  auto* incomeForm = new QFormLayout(income);
  showIncome_ = new QCheckBox(QStringLiteral("Income"), income);
  showIncome_->setObjectName(QStringLiteral("show_inc"));
  // Both directions start checked, so a first build shows income and expenses together.
  showIncome_->setChecked(true);
  incomeClass_ = MakeChoice(income, "tax_type_inc");
  incomeForm->addRow(showIncome_);
  incomeForm->addRow(QStringLiteral("Class"), incomeClass_);
  choices->addWidget(income);

  auto* expenses = new QGroupBox(QStringLiteral("Select which expense records"), this);
  auto* expensesForm = new QFormLayout(expenses);
  showExpenses_ = new QCheckBox(QStringLiteral("Expenses"), expenses);
  showExpenses_->setObjectName(QStringLiteral("show_exp"));
  showExpenses_->setChecked(true);
  expenseClass_ = MakeChoice(expenses, "tax_type_exp");
  expensesForm->addRow(showExpenses_);
  expensesForm->addRow(QStringLiteral("Class"), expenseClass_);
  choices->addWidget(expenses);

  auto* show = new QGroupBox(QStringLiteral("Information to show"), this);
  auto* showLayout = new QVBoxLayout(show);
  // Each display option is named opt0 to opt3 in the order it is added here.
  auto option = [show, showLayout](const QString& text, int number) {
    auto* box = new QCheckBox(text, show);
    box->setObjectName(QStringLiteral("opt%1").arg(number));
    showLayout->addWidget(box);
    return box;
  };
  perType_ = option(QStringLiteral("Per transaction type"), 0);
  perType_->setChecked(true);
  perParish_ = option(QStringLiteral("Per parish"), 1);
  perBank_ = option(QStringLiteral("Per cash/bank"), 2);
  taxable_ = option(QStringLiteral("Only taxable amounts"), 3);
  showLayout->addStretch(1);
  choices->addWidget(show);

  auto* report = new QGroupBox(QStringLiteral("Financial report"), this);
  auto* reportLayout = new QVBoxLayout(report);
  auto* split = new QSplitter(Qt::Horizontal, report);
  grid_ = new GridList(split);
  chartView_ = new QChartView(split);
  chartView_->setObjectName(QStringLiteral("chart"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumWidth(360);
  split->addWidget(grid_);
  split->addWidget(chartView_);
  // The grid takes two parts of the width and the chart three.
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  reportLayout->addWidget(split, 1);
  summary_ = new QLabel(report);
  summary_->setObjectName(QStringLiteral("msg"));
  reportLayout->addWidget(summary_);
  layout->addWidget(report, 1);

  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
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
  // Empty arguments export to a file; "prt" sends the same list to the printer.
  connect(exportIt, &QPushButton::clicked, this, Guarded([this] { grid_->ExportList(QString(), QString()); }));
  connect(printIt, &QPushButton::clicked, this,
          Guarded([this] { grid_->ExportList(QString(), QStringLiteral("prt")); }));
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);

  // One guarded rebuild handler is shared by all filters, so an error while building is handled by
  // Guarded instead of escaping the signal.
  const auto rebuild = Guarded([this] { Build(); });
  connect(from_, &DateField::DateChanged, this, rebuild);
  connect(until_, &DateField::DateChanged, this, rebuild);
  for (QComboBox* box : {unit_, parish_, incomeClass_, expenseClass_})
    connect(box, &QComboBox::currentIndexChanged, this, rebuild);
  for (QCheckBox* box : {showIncome_, showExpenses_, perType_, perParish_, perBank_, taxable_})
    connect(box, &QCheckBox::toggled, this, rebuild);
  // A class box only makes sense while its direction is shown, so it follows its checkbox; Choice
  // also drops the class text when the box is unchecked.
  connect(showIncome_, &QCheckBox::toggled, incomeClass_, &QWidget::setEnabled);
  connect(showExpenses_, &QCheckBox::toggled, expenseClass_, &QWidget::setEnabled);

  const TaxStatsChoice defaults = DefaultTaxStatsChoice(Today());
  // Each default below fires a change signal; with building_ set, Build returns at once, so
  // nothing is queried before the screen is opened.
  building_ = true;
  from_->SetDate(defaults.from);
  until_->SetDate(defaults.until);
  unit_->setCurrentIndex(static_cast<int>(defaults.unit));
  building_ = false;
  resize(1240, 760);
}

bool StatsTax::Open() {
  // The first real build happens here, after construction.
  Build();
  return true;
}

bool StatsTax::event(QEvent* event) {
  // Rebuilding on activation picks up transactions changed on other screens; a hidden window is
  // skipped because nothing would see the result.
  if (event->type() == QEvent::WindowActivate && isVisible()) RunGuarded([this] { Build(); });
  return Screen::event(event);
}

TaxStatsChoice StatsTax::Choice() const {
  TaxStatsChoice c;
  c.from = from_->Date();
  c.until = until_->Date();
  // An empty unit box has index -1, which max maps to 0, the first unit.
  c.unit = static_cast<StatsUnit>(std::max(0, unit_->currentIndex()));
  c.parish = parish_->currentText();
  c.income = showIncome_->isChecked();
  // An unchecked direction gives an empty class, so that class box filters nothing.
  c.incomeClass = c.income ? incomeClass_->currentText() : QString();
  c.expenses = showExpenses_->isChecked();
  c.expenseClass = c.expenses ? expenseClass_->currentText() : QString();
  c.perType = perType_->isChecked();
  c.perParish = perParish_->isChecked();
  c.perBank = perBank_->isChecked();
  c.taxableOnly = taxable_->isChecked();
  return c;
}

void StatsTax::FillLists() {
  // type_id 1 is left out of every list; FillNames puts its own empty choice first instead.
  FillNames(parish_, QStringLiteral("select type_val from PlaceTypes where type_id<>1 order by type_srt,type_val"));
  // type_group 0 holds the income classes and any other group the expense classes, so the two
  // boxes never share a class.
  FillNames(incomeClass_, QStringLiteral("select type_val from TaxTypes where type_id<>1 and type_group=0 "
                                         "order by type_srt,type_val"));
  FillNames(expenseClass_, QStringLiteral("select type_val from TaxTypes where type_id<>1 and type_group<>0 "
                                          "order by type_srt,type_val"));
}

void StatsTax::Build() {
  // Re-entrant calls, such as from a signal fired by FillLists or the grid, return here instead of
  // rebuilding twice.
  if (building_) return;
  building_ = true;
  // The guard's destructor clears building_ on every way out, including the early return for
  // invalid dates and an exception caught by Guarded.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{building_};
  FillLists();
  const TaxStatsChoice choice = Choice();
  // A date field being typed or left empty gives an invalid date; the grid, summary and chart then
  // keep what they showed before.
  if (!choice.from.isValid() || !choice.until.isValid()) return;
  const TaxStatsQuery q = BuildTaxStatsQuery(choice);
  grid_->FillList(q.sql, q.columns, q.params);
  // The summed amount sits just after the count that follows the group columns, e.g. with two
  // group columns the delegate goes on column 3; the grid owns each delegate set here.
  grid_->setItemDelegateForColumn(q.groupColumns + 1, new AmountDelegate(grid_));
  const RowSet& rows = grid_->Model()->Rows();
  // Totals, summary and chart are all read from the rows the grid has just loaded, so they always
  // agree with the grid.
  summary_->setText(TaxStatsSummary(choice, TaxTotalsFromRows(rows, q.groupColumns), rows.Count() > 0));
  DrawChart(ChartFromRows(rows, q.groupColumns));
}

QString StatsTax::Summary() const { return summary_->text(); }

QChart* StatsTax::Chart() const { return chartView_->chart(); }

// A new chart is built each time and swapped in, rather than the old one being changed in place.
void StatsTax::DrawChart(const TaxChartData& data) {
  auto* chart = new QChart();
  chart->setTitle(taxable_->isChecked() ? QStringLiteral("Taxable income and expenses")
                                        : QStringLiteral("Income and expenses"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* series = new QBarSeries(chart);
  auto* income = new QBarSet(QStringLiteral("Income"));
  auto* expenses = new QBarSet(QStringLiteral("Expenses"));
  income->setColor(QColor(0x3a, 0x8f, 0x4f));
  expenses->setColor(QColor(0xc0, 0x4a, 0x3a));
  double top = 0;
  // The income and expense lists are read at the same indices as periods, so they must have at
  // least as many entries as there are periods.
  for (int i = 0; i < data.periods.size(); ++i) {
    *income << data.income.at(i).ToDouble();
    *expenses << data.expenses.at(i).ToDouble();
    // top is the tallest bar of either kind, which sets the value axis range below.
    top = std::max({top, data.income.at(i).ToDouble(), data.expenses.at(i).ToDouble()});
  }
  series->append(income);
  series->append(expenses);
  chart->addSeries(series);
  auto* categories = new QBarCategoryAxis(chart);
  categories->append(data.periods);
  // More than twelve period labels are turned upright so that they do not overlap.
  if (data.periods.size() > 12) categories->setLabelsAngle(-90);
  chart->addAxis(categories, Qt::AlignBottom);
  series->attachAxis(categories);
  auto* values = new QValueAxis(chart);
  // Ten percent headroom above the tallest bar, e.g. 500 gives a range of 0 to 550 before
  // applyNiceNumbers rounds it; with no positive bar the range is 0 to 1, so the axis never has an
  // empty range.
  values->setRange(0, top > 0 ? top * 1.1 : 1);
  values->setLabelFormat(QStringLiteral("%.0f"));
  values->applyNiceNumbers();
  chart->addAxis(values, Qt::AlignLeft);
  series->attachAxis(values);
  QChart* old = chartView_->chart();
  chartView_->setChart(chart);
  // setChart hands ownership of the previous chart back to the caller, so it is deleted here once
  // the view no longer shows it.
  delete old;
}

}  // namespace vilmara
