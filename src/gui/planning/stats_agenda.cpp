/*
 * Shows statistics on activities. Dates, time unit, parish and the appointment and service choices
 * make a StatsChoice, BuildStatsQuery turns it into SQL for the grid, and the rows the grid then
 * holds feed both the summary line and the bar chart. Build runs on Open, on each activation of
 * the visible window, and on every change of a date, combo box or check box. The building_ flag
 * turns away calls while a build or the constructor's setting of defaults is under way. Every
 * Build refills the value lists from their tables, keeping the chosen text where it still exists.
 * DrawChart makes a new chart on each call and deletes the one it replaces.
 */
#include "gui/planning/stats_agenda.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QStackedBarSeries>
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
#include <QValueAxis>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

// Shared setup for every combo box on this screen: object name, and a width of at least 14
// characters.
QComboBox* MakeChoice(QWidget* owner, const char* name) {
  auto* box = new QComboBox(owner);
  box->setObjectName(QLatin1String(name));
  box->setMinimumContentsLength(14);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

// The list's names, the empty choice first; the conditions compare names.
void FillChoice(QComboBox* box, const char* table) {
  // Without blocking, clear and each addItem would emit currentIndexChanged and reach the rebuild
  // slot once per item.
  box->blockSignals(true);
  const QString kept = box->currentText();
  box->clear();
  box->addItem(QString());
  RowSet rows = OpenRecords(QStringLiteral("select type_val from %1 where type_id<>1 order by type_srt,type_val")
                                .arg(QLatin1String(table)));
  for (int r = 0; r < rows.Count(); ++r) box->addItem(rows.At(r, 0).toString());
  // When the kept text is gone, findText gives -1 and the box falls back to index 0, the empty
  // choice. An empty kept text matches that same first item.
  box->setCurrentIndex(std::max(0, box->findText(kept)));
  box->blockSignals(false);
}

}  // namespace

StatsAgenda::StatsAgenda(QWidget* parent) : Screen(QStringLiteral("stats_agenda"), QStringLiteral("Statistics"), parent) {
  setWindowTitle(QStringLiteral("Statistics on my activities"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* title = new QLabel(
      QStringLiteral("This window shows statistics on your activities (appointments, visits, services),"), this);
  title->setWordWrap(true);
  layout->addWidget(title);

  auto* choices = new QHBoxLayout();
  layout->addLayout(choices);
  auto* period = new QGroupBox(QStringLiteral("Period"), this);
  auto* periodForm = new QFormLayout(period);
  from_ = new DateField(period);
  from_->setObjectName(QStringLiteral("lstdate0"));
  until_ = new DateField(period);
  until_->setObjectName(QStringLiteral("lstdate1"));
  unit_ = MakeChoice(period, "stat_view");
  // Choice casts this box's index straight to StatsUnit, so the order of StatsUnitItems has to
  // follow that enum.
  unit_->addItems(StatsUnitItems());
  parish_ = MakeChoice(period, "place_type");
  periodForm->addRow(QStringLiteral("From"), from_);
  periodForm->addRow(QStringLiteral("Until"), until_);
  periodForm->addRow(QStringLiteral("Time of day"), unit_);
  periodForm->addRow(QStringLiteral("Parish"), parish_);
  choices->addWidget(period);

  auto* appointments = new QGroupBox(QStringLiteral("Select which apointments and visits"), this);
  auto* appointmentsForm = new QFormLayout(appointments);
  showAppointments_ = new QCheckBox(QStringLiteral("Appointments and visits"), appointments);
  showAppointments_->setObjectName(QStringLiteral("show_ag"));
  showAppointments_->setChecked(true);
  kind_ = MakeChoice(appointments, "comm_type");
  section_ = MakeChoice(appointments, "area_type");
  appointmentsForm->addRow(showAppointments_);
  appointmentsForm->addRow(QStringLiteral("Appointment"), kind_);
  appointmentsForm->addRow(QStringLiteral("Section"), section_);
  choices->addWidget(appointments);

  auto* services = new QGroupBox(QStringLiteral("Select which services"), this);
  auto* servicesForm = new QFormLayout(services);
  showServices_ = new QCheckBox(QStringLiteral("Services"), services);
  showServices_->setObjectName(QStringLiteral("show_rost"));
  showServices_->setChecked(true);
  sermon_ = MakeChoice(services, "sermon_type");
  church_ = MakeChoice(services, "church_type");
  servicesForm->addRow(showServices_);
  servicesForm->addRow(QStringLiteral("Type of service"), sermon_);
  servicesForm->addRow(QStringLiteral("Church"), church_);
  choices->addWidget(services);

  auto* show = new QGroupBox(QStringLiteral("Information to show"), this);
  auto* showLayout = new QVBoxLayout(show);
  perActivity_ = new QCheckBox(QStringLiteral("Per activity"), show);
  perActivity_->setObjectName(QStringLiteral("opt0"));
  perActivity_->setChecked(true);
  perParish_ = new QCheckBox(QStringLiteral("Per parish"), show);
  perParish_->setObjectName(QStringLiteral("opt1"));
  chartFigure_ = MakeChoice(show, "chart_figure");
  // DrawChart reads index 1 as hours and any other index as counts.
  chartFigure_->addItems({QStringLiteral("Chart: count"), QStringLiteral("Chart: hours")});
  showLayout->addWidget(perActivity_);
  showLayout->addWidget(perParish_);
  showLayout->addWidget(chartFigure_);
  showLayout->addStretch(1);
  choices->addWidget(show);

  auto* report = new QGroupBox(QStringLiteral("Activity report"), this);
  auto* reportLayout = new QVBoxLayout(report);
  auto* split = new QSplitter(Qt::Horizontal, report);
  grid_ = new GridList(split);
  chartView_ = new QChartView(split);
  chartView_->setObjectName(QStringLiteral("chart"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumWidth(360);
  split->addWidget(grid_);
  split->addWidget(chartView_);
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
  // Export and print both go through the grid's ExportList. Only the second argument, "prt", tells
  // them apart.
  connect(exportIt, &QPushButton::clicked, this, [this] { grid_->ExportList(QString(), QString()); });
  connect(printIt, &QPushButton::clicked, this, [this] { grid_->ExportList(QString(), QStringLiteral("prt")); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);

  // One Guarded callable serves every control below, so each change of a choice leads to a full
  // Build.
  const auto rebuild = Guarded([this] { Build(); });
  connect(from_, &DateField::DateChanged, this, rebuild);
  connect(until_, &DateField::DateChanged, this, rebuild);
  for (QComboBox* box : {unit_, parish_, kind_, section_, sermon_, church_, chartFigure_})
    connect(box, &QComboBox::currentIndexChanged, this, rebuild);
  for (QCheckBox* box : {showAppointments_, showServices_, perActivity_, perParish_})
    connect(box, &QCheckBox::toggled, this, rebuild);
  // The enabled state only tells the user what applies. Choice itself also drops the kind and
  // section texts while the box is unchecked.
  connect(showAppointments_, &QCheckBox::toggled, this, [this](bool on) {
    kind_->setEnabled(on);
    section_->setEnabled(on);
  });
  connect(showServices_, &QCheckBox::toggled, this, [this](bool on) {
    sermon_->setEnabled(on);
    church_->setEnabled(on);
  });

  const StatsChoice defaults = DefaultStatsChoice(Today());
  // building_ is set so that the date and unit changes below leave out Build. The first build
  // happens in Open.
  building_ = true;
  from_->SetDate(defaults.from);
  until_->SetDate(defaults.until);
  unit_->setCurrentIndex(static_cast<int>(defaults.unit));
  building_ = false;
  resize(1240, 760);
}

bool StatsAgenda::Open() {
  Build();
  return true;
}

bool StatsAgenda::event(QEvent* event) {
  // Rebuilds only for a visible window, so coming back from another window shows current figures.
  // RunGuarded wraps the call.
  if (event->type() == QEvent::WindowActivate && isVisible()) RunGuarded([this] { Build(); });
  return Screen::event(event);
}

// When a check box is unchecked, its two lists give empty texts, whatever they show. The parish
// applies to both kinds of activity.
StatsChoice StatsAgenda::Choice() const {
  StatsChoice c;
  c.from = from_->Date();
  c.until = until_->Date();
  c.unit = static_cast<StatsUnit>(std::max(0, unit_->currentIndex()));
  c.parish = parish_->currentText();
  c.appointments = showAppointments_->isChecked();
  c.kind = c.appointments ? kind_->currentText() : QString();
  c.section = c.appointments ? section_->currentText() : QString();
  c.services = showServices_->isChecked();
  c.sermon = c.services ? sermon_->currentText() : QString();
  c.church = c.services ? church_->currentText() : QString();
  c.perActivity = perActivity_->isChecked();
  c.perParish = perParish_->isChecked();
  return c;
}

// Refills all five lists on each call, so new types added elsewhere appear at the next build.
void StatsAgenda::FillLists() {
  FillChoice(parish_, "PlaceTypes");
  FillChoice(kind_, "CommTypes");
  FillChoice(section_, "AreaTypes");
  FillChoice(sermon_, "SermonTypes");
  FillChoice(church_, "ChurchTypes");
  listsFilled_ = true;
}

void StatsAgenda::Build() {
  // Turns away re-entry, for example from a list signal raised during the build.
  if (building_) return;
  building_ = true;
  // The destructor of done resets building_ on every way out of Build: the early return below, or
  // an exception.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{building_};
  FillLists();
  const StatsChoice choice = Choice();
  // With either date invalid, the lists are already refilled, but the grid, summary and chart keep
  // their last contents.
  if (!choice.from.isValid() || !choice.until.isValid()) return;
  const StatsQuery q = BuildStatsQuery(choice);
  grid_->FillList(q.sql, q.columns, q.params);
  // Summary and chart both read the rows the grid has just loaded, so the three always show the
  // same figures.
  summary_->setText(StatsSummary(choice, TotalsFromRows(grid_->Model()->Rows(), q.groupColumns)));
  DrawChart(ChartDataFromRows(grid_->Model()->Rows(), q.groupColumns));
}

QString StatsAgenda::Summary() const { return summary_->text(); }

QChart* StatsAgenda::Chart() const { return chartView_->chart(); }

// Builds a new chart from the grouped data, with one bar set for each series and one bar or stack
// for each category.
void StatsAgenda::DrawChart(const StatsChartData& data) {
  const bool hours = chartFigure_->currentIndex() == 1;
  auto* chart = new QChart();
  chart->setTitle(hours ? QStringLiteral("Hours") : QStringLiteral("Activities"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The legend is shown only when there is more than one series to tell apart.
  chart->legend()->setVisible(data.series.size() > 1);
  // Kinds stacked per period: the height is the period's total, and a dozen kinds side by
  // side would leave bars too thin to read.
  QAbstractBarSeries* series = data.series.size() > 1 ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries(chart))
                                                      : new QBarSeries(chart);
  // Per category, this sums the values of all series, which is the height of a stacked bar. For
  // example, 3 visits and 4 services in one week give 7.
  QVector<double> totals(data.categories.size(), 0.0);
  for (int s = 0; s < data.series.size(); ++s) {
    auto* set = new QBarSet(data.series.at(s));
    const QVector<double>& values = hours ? data.hours.at(s) : data.counts.at(s);
    for (int c = 0; c < values.size(); ++c) {
      *set << values.at(c);
      totals[c] += values.at(c);
    }
    series->append(set);
  }
  double top = 0;
  // top is the highest category total, so the tallest stack fits on the value axis.
  for (double t : totals) top = std::max(top, t);
  chart->addSeries(series);
  auto* categories = new QBarCategoryAxis(chart);
  categories->append(data.categories);
  // More than 12 categories turns their labels upright so they do not overlap.
  if (data.categories.size() > 12) categories->setLabelsAngle(-90);
  chart->addAxis(categories, Qt::AlignBottom);
  series->attachAxis(categories);
  auto* values = new QValueAxis(chart);
  // Adds 10% headroom above the tallest bar, for example 20 becomes 22 before applyNiceNumbers
  // rounds it. With no data, or all zeros, the range is 0 to 1.
  values->setRange(0, top > 0 ? top * 1.1 : 1);
  values->setLabelFormat(hours ? QStringLiteral("%.1f") : QStringLiteral("%d"));
  values->applyNiceNumbers();
  chart->addAxis(values, Qt::AlignLeft);
  series->attachAxis(values);
  // QChartView::setChart releases ownership of the previous chart, so the old one is deleted here
  // after the swap.
  QChart* old = chartView_->chart();
  chartView_->setChart(chart);
  delete old;
}

}  // namespace vilmara
