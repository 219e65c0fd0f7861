/*
 * Shows a year as twelve month calendars, marks the days that have entries and hands a
 * double-clicked date back to the screen that asked for it. The opening text "A", "R" or "V" names
 * a loaded screen: the agenda, the services schedule or the visit list. Open starts at that
 * screen's calendarDate, and Pick sends the chosen date to it by calling its SetCalendarDate slot
 * by name. With any other opening text, Open starts at today and Pick opens the agenda at that
 * date. ShowYear refreshes all twelve months and their busy days whenever the year changes.
 */
#include "gui/planning/agenda_year.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/planning/agenda_period.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda_calendar.h"

namespace vilmara {
namespace {

// The loaded screen whose calendar the opening text names; null for "open the agenda".
Screen* Target(const QString& opening) {
  // The tag is trimmed and upper-cased first, so "r" and " R " both mean the services schedule.
  const QString tag = opening.trimmed().toUpper();
  if (tag == QLatin1String("A")) return LoadedScreen(screen::kAgenda);
  if (tag == QLatin1String("R")) return LoadedScreen(screen::kRosterList);
  if (tag == QLatin1String("V")) return LoadedScreen(screen::kVisitList);
  return nullptr;
}

}  // namespace

AgendaYear::AgendaYear(QWidget* parent) : Screen(QStringLiteral("agenda_year"), QStringLiteral("Agenda"), parent) {
  setWindowTitle(QStringLiteral("Calendar"));
  setToolTip(QStringLiteral("Double-click to select a date."));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  layout->addLayout(top);
  auto* previous = new QPushButton(QStringLiteral("<"), this);
  previous->setObjectName(QStringLiteral("previous_year"));
  previous->setToolTip(QStringLiteral("The year before."));
  auto* next = new QPushButton(QStringLiteral(">"), this);
  next->setObjectName(QStringLiteral("next_year"));
  next->setToolTip(QStringLiteral("The year after."));
  yearLabel_ = new QLabel(this);
  yearLabel_->setObjectName(QStringLiteral("year"));
  QFont big = yearLabel_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  yearLabel_->setFont(big);
  top->addWidget(previous);
  top->addWidget(yearLabel_);
  top->addWidget(next);
  top->addStretch(1);
  auto* hint = new QLabel(QStringLiteral("Double-click to select a date."), this);
  top->addWidget(hint);

  auto* grid = new QGridLayout();
  layout->addLayout(grid, 1);
  // Months are laid out four per row: m / 4 is the row and m % 4 the column, so July (m = 6) lands
  // in row 1, column 2. months_ keeps January to December in order, and Open and ShowYear index it
  // by month - 1.
  for (int m = 0; m < 12; ++m) {
    auto* month = new AgendaCalendar(this);
    month->setObjectName(QStringLiteral("month%1").arg(m + 1));
    month->Calendar()->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    auto* box = new QVBoxLayout();
    auto* name = new QLabel(EnglishMonthLong(m + 1), this);
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    box->addWidget(name);
    box->addWidget(month, 1);
    grid->addLayout(box, m / 4, m % 4);
    months_ << month;
    // activated (a double-click or Enter) picks the date; a single click only highlights that
    // month.
    connect(month->Calendar(), &QCalendarWidget::activated, this, &AgendaYear::Pick);
    connect(month->Calendar(), &QCalendarWidget::clicked, this, [this, month] {
      MarkMonth(month);
      back_->setFocus();
    });
  }

  auto* bottom = new QHBoxLayout();
  layout->addLayout(bottom);
  weekNumbers_ = new QCheckBox(QStringLiteral("Show week numbers"), this);
  weekNumbers_->setObjectName(QStringLiteral("show_weeks"));
  weekNumbers_->setToolTip(QStringLiteral("Select whether or not to show week numbers."));
  weekNumbers_->setChecked(true);
  bottom->addWidget(weekNumbers_);
  bottom->addStretch(1);
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("help"));
  help->setAutoDefault(false);
  bottom->addWidget(help);
  back_ = new QPushButton(QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("back"));
  back_->setAutoDefault(false);
  bottom->addWidget(back_);

  connect(previous, &QPushButton::clicked, this, [this] { ShowYear(year_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { ShowYear(year_ + 1); });
  connect(weekNumbers_, &QCheckBox::toggled, this, [this](bool on) {
    for (AgendaCalendar* m : months_) m->SetShowWeekNumbers(on);
    // Week numbers change each calendar's width, so the window is resized to fit.
    adjustSize();
  });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back_, &QPushButton::clicked, this, &Screen::Back);
  resize(1100, 720);
}

bool AgendaYear::Open() {
  // The date of the screen that asks, today for the others.
  QDate date = Today();
  if (Screen* target = Target(OpeningText())) {
    const QDate shown = target->property("calendarDate").toDate();
    if (shown.isValid()) date = shown;
  }
  ShowYear(date.year());
  // date.month() runs from 1 to 12, so the index runs from 0 to 11.
  AgendaCalendar* month = months_.at(date.month() - 1);
  month->SetSelectedDate(date);
  MarkMonth(month);
  return true;
}

void AgendaYear::ShowYear(int year) {
  year_ = year;
  yearLabel_->setText(QString::number(year));
  // FixMonth pins each calendar to its month of this year. MarkMonth(nullptr) then hides every
  // selection until Open or a click marks a month again.
  for (int m = 0; m < 12; ++m) months_[m]->FixMonth(year, m + 1);
  MarkMonth(nullptr);
  RunGuarded([this] { ShowBusyDays(); });
}

// Only the chosen month keeps the normal highlight. In every other month, Highlight and
// HighlightedText take the base and text colours, so its selected date looks unselected. With
// null, no month shows a selection.
void AgendaYear::MarkMonth(AgendaCalendar* chosen) {
  for (AgendaCalendar* m : months_) {
    QPalette p = palette();
    if (m != chosen) {
      p.setColor(QPalette::Highlight, p.color(QPalette::Base));
      p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    }
    m->Calendar()->setPalette(p);
  }
}

void AgendaYear::ShowBusyDays() {
  // One query covers 1 January to 31 December of the shown year, and every month receives the full
  // list.
  const QList<QDate> busy = BusyDays(CurrentDatabase(), QDate(year_, 1, 1), QDate(year_, 12, 31), false);
  for (AgendaCalendar* m : months_) m->SetBusyDays(busy);
}

void AgendaYear::Pick(const QDate& date) {
  if (!date.isValid()) return;
  if (Screen* target = Target(OpeningText())) {
    // The screen sets its calendar and applies its view (its SetFilter).
    QMetaObject::invokeMethod(target, "SetCalendarDate", Q_ARG(QDate, date));
    target->raise();
    target->activateWindow();
  } else {
    // Without a target, the agenda opens with "*" followed by the IsoDate text of the chosen day.
    OpenScreen(screen::kAgenda, QLatin1Char('*') + IsoDate(date));
  }
  // The calendar closes after every valid pick, whichever way the date was passed on.
  close();
}

}  // namespace vilmara
