/*
 * Counts the contacts that pass six selection lists and shows the result in six tables, a family
 * size box, a total on each of two tabs and an age profile chart. Each change of a selection runs
 * Recalculate, which reads a fresh ContactStats into stats_ and redraws every table, label and the
 * chart from it. stats_ is the one source they all share. Open refills five lists from the
 * database with signals blocked and then calculates once; the family list is fixed in the
 * constructor. Tables can be found by object name through Grid, and the chart view through
 * Profile.
 */
#include "gui/contacts/stats_contacts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "gui/exchange/printing.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"

namespace vilmara {

StatsContacts::StatsContacts(QWidget* parent)
    : Screen(screen::kStatsContacts, QStringLiteral("Statistics"), parent) {
  setWindowTitle(QStringLiteral("Statistics on my contacts"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  auto* intro = new QLabel(
      QStringLiteral("This window shows various statistics on your contacts. You can view and filter these in "
                     "different ways."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* selections = new QGroupBox(QStringLiteral("Selections"), this);
  auto* grid = new QGridLayout(selections);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(2);
  int column = 0;
  // Each list gets a caption above it in the next column and recalculates on every index change.
  // column counts up, so the lists sit left to right in the order they are created.
  auto choice = [&](const char* name, const QString& caption) {
    auto* list = new QComboBox(selections);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumContentsLength(10);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* label = new QLabel(caption, selections);
    label->setBuddy(list);
    grid->addWidget(label, 0, column);
    grid->addWidget(list, 1, column++);
    connect(list, &QComboBox::currentIndexChanged, this, Guarded([this] { Recalculate(); }));
    return list;
  };
  type_ = choice("contact_type", QStringLiteral("Type of contact"));
  sex_ = choice("sex_type", QStringLiteral("Gender"));
  marital_ = choice("marital_type", QStringLiteral("Marital state"));
  family_ = choice("family_type", QStringLiteral("Place in family"));
  member_ = choice("member_type", QStringLiteral("Membership"));
  area_ = choice("area_type", QStringLiteral("Section"));
  {
    // Signals stay blocked because the tables and labels that Recalculate writes to do not exist
    // yet at this point.
    const QSignalBlocker quiet(family_);
    FillChoices(family_, QStringLiteral(";Head of family;Partner;Family"), 0);
  }
  // The column after the last list takes the spare width.
  grid->setColumnStretch(column, 1);
  layout->addWidget(selections);

  // Builds a read-only table with three columns: description, count and percent. The description
  // column stretches and the two number columns fit their contents.
  auto table = [this](const char* name) {
    auto* t = new QTableWidget(0, 3, this);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Count"), QStringLiteral("Percent%")});
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    t->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    return t;
  };
  auto framed = [](const QString& title, QWidget* inside) {
    auto* box = new QGroupBox(title);
    auto* l = new QVBoxLayout(box);
    l->addWidget(inside);
    return box;
  };
  // Each tab gets its own total label. All of them are kept in totals_, so Recalculate can give
  // them the same text.
  auto totalLine = [this] {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("total"));
    totals_ << label;
    return label;
  };

  auto* tabs = new QTabWidget(this);
  auto* first = new QWidget(tabs);
  auto* firstLayout = new QGridLayout(first);
  profile_ = new QChartView(first);
  profile_->setObjectName(QStringLiteral("age_profile"));
  profile_->setRenderHint(QPainter::Antialiasing);
  profile_->setMinimumSize(420, 300);
  // The chart spans rows 0 and 1 of column 0, beside the age table above and the gender and family
  // box below.
  firstLayout->addWidget(framed(QStringLiteral("Age profile"), profile_), 0, 0, 2, 1);
  ages_ = table("per_age");
  sexes_ = table("per_gender");
  firstLayout->addWidget(framed(QStringLiteral("Per age range"), ages_), 0, 1);
  auto* side = new QWidget(first);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->addWidget(framed(QStringLiteral("Per gender"), sexes_));
  auto* size = new QGroupBox(QStringLiteral("Family size"), side);
  auto* sizeLayout = new QGridLayout(size);
  families_ = new QLabel(size);
  families_->setObjectName(QStringLiteral("families"));
  average_ = new QLabel(size);
  average_->setObjectName(QStringLiteral("average"));
  sizeLayout->addWidget(new QLabel(QStringLiteral("Families:"), size), 0, 0);
  sizeLayout->addWidget(families_, 0, 1);
  sizeLayout->addWidget(new QLabel(QStringLiteral("Average size:"), size), 1, 0);
  sizeLayout->addWidget(average_, 1, 1);
  sizeLayout->setColumnStretch(1, 1);
  sideLayout->addWidget(size);
  firstLayout->addWidget(side, 1, 1);
  firstLayout->addWidget(totalLine(), 2, 0, 1, 2);
  firstLayout->setColumnStretch(0, 3);
  firstLayout->setColumnStretch(1, 2);
  tabs->addTab(first, QStringLiteral("Age and gender"));

  auto* second = new QWidget(tabs);
  auto* secondLayout = new QGridLayout(second);
  types_ = table("per_type");
  maritals_ = table("per_marital");
  members_ = table("per_member");
  areas_ = table("per_area");
  secondLayout->addWidget(framed(QStringLiteral("Per type of contact"), types_), 0, 0);
  secondLayout->addWidget(framed(QStringLiteral("Per marital state"), maritals_), 0, 1);
  secondLayout->addWidget(framed(QStringLiteral("Per membership"), members_), 1, 0);
  secondLayout->addWidget(framed(QStringLiteral("Per area"), areas_), 1, 1);
  secondLayout->addWidget(totalLine(), 2, 0, 1, 2);
  tabs->addTab(second, QStringLiteral("Type, membership and section"));
  layout->addWidget(tabs, 1);

  auto* note = new QLabel(QStringLiteral("Contacts of which you did not enter age or gender are not shown in the above "
                                         "graph. They are being counted in the various lists."),
                          this);
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(note);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto button = [this, buttons](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this list."));
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  resize(1060, 700);
}

bool StatsContacts::Open() {
  const std::pair<QComboBox*, const char*> lists[] = {{type_, "ContactTypes"},
                                                      {sex_, "SexTypes"},
                                                      {marital_, "MaritalTypes"},
                                                      {member_, "MemberTypes"},
                                                      {area_, "AreaTypes"}};
  for (const auto& [list, table] : lists) {
    // The choice is kept by its text because a refill can change positions. If that text is gone,
    // findText returns -1 and the list is left with no current item and an empty text.
    const QString keep = list->currentText();
    // Blocking signals stops each refill from recalculating; a single Recalculate follows the
    // loop.
    const QSignalBlocker quiet(list);
    FillListChoice(list, QString::fromLatin1(table));
    list->setCurrentIndex(list->findText(keep));
  }
  // family_ is not refilled here and keeps its fixed choices.
  Recalculate();
  return true;
}

// Finds a table by the object name given in the constructor, such as "per_age", and returns null
// for an unknown name.
QTableWidget* StatsContacts::Grid(const char* name) const { return findChild<QTableWidget*>(QString::fromLatin1(name)); }

void StatsContacts::Recalculate() {
  // The selection is taken from the texts shown, so a list with no current item passes an empty
  // string.
  const ContactStatsSelection selection{type_->currentText(),   sex_->currentText(),    marital_->currentText(),
                                        family_->currentText(), member_->currentText(), area_->currentText()};
  stats_ = ReadContactStats(CurrentDatabase(), selection);
  Fill(ages_, stats_.ages);
  Fill(sexes_, stats_.sexes);
  Fill(types_, stats_.types);
  Fill(maritals_, stats_.maritals);
  Fill(members_, stats_.members);
  Fill(areas_, stats_.areas);
  families_->setText(QString::number(stats_.families));
  // Shows two decimals; for example, an average of 2.5 shows as "2.50".
  average_->setText(QString::number(stats_.averageSize, 'f', 2));
  for (QLabel* total : totals_) total->setText(QStringLiteral("Total: %1 persons").arg(stats_.total));
  DrawProfile();
}

void StatsContacts::Fill(QTableWidget* grid, const QList<StatsCount>& counts) {
  // Setting the row count first drops rows left over from a longer earlier result; setItem then
  // replaces the items in the rows that remain.
  grid->setRowCount(static_cast<int>(counts.size()));
  for (int r = 0; r < counts.size(); ++r) {
    const StatsCount& c = counts.at(r);
    auto* count = new QTableWidgetItem(QString::number(c.count));
    // The percent is shown in QString::number's default format, without a fixed number of
    // decimals.
    auto* percent = new QTableWidgetItem(QString::number(c.percent));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(r, 0, new QTableWidgetItem(c.description));
    grid->setItem(r, 1, count);
    grid->setItem(r, 2, percent);
  }
}

void StatsContacts::DrawProfile() {
  auto* chart = new QChart();
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* series = new QHorizontalStackedBarSeries(chart);
  // Men to the left of the middle line, women to the right: one range per row, youngest
  // at the bottom.
  auto* men = new QBarSet(QStringLiteral("Male"));
  auto* women = new QBarSet(QStringLiteral("Female"));
  men->setColor(QColor(0x3b, 0x6e, 0xa8));
  women->setColor(QColor(0xc8, 0x5a, 0x7a));
  QStringList ranges;
  // Starting at 1 keeps the value axis from collapsing to zero width when every range is empty:
  // all zeros give a range of -1.1 to 1.1.
  qint64 largest = 1;
  // Eleven age ranges, 0 to 10, are read from stats_.male and stats_.female and labelled by
  // AgeRangeLabel.
  for (int range = 0; range < 11; ++range) {
    const qint64 m = stats_.male[static_cast<size_t>(range)];
    const qint64 f = stats_.female[static_cast<size_t>(range)];
    *men << -static_cast<double>(m);
    *women << static_cast<double>(f);
    largest = std::max({largest, m, f});
    ranges << AgeRangeLabel(range);
  }
  series->append(men);
  series->append(women);
  chart->addSeries(series);
  auto* axis = new QBarCategoryAxis(chart);
  axis->append(ranges);
  chart->addAxis(axis, Qt::AlignLeft);
  series->attachAxis(axis);
  auto* counts = new QValueAxis(chart);
  // The axis is symmetric, with 10% headroom on the larger side, so both sides share one scale: a
  // largest count of 40 gives -44 to 44.
  counts->setRange(-static_cast<double>(largest) * 1.1, static_cast<double>(largest) * 1.1);
  counts->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(counts, Qt::AlignBottom);
  series->attachAxis(counts);
  // setChart does not delete the chart it replaces, so the old chart is deleted here once the new
  // one is in place.
  QChart* old = profile_->chart();
  profile_->setChart(chart);
  delete old;
}

}  // namespace vilmara
