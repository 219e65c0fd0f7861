#include "gui/planning/agenda_calendar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>

#include "core/base/dates.h"

namespace vilmara {

// The program's week numbers, level with the calendar's rows.
class WeekColumn : public QWidget {
 public:
  explicit WeekColumn(AgendaCalendar* owner) : QWidget(owner), owner_(owner) {
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Wk")) + 10);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    auto* view = owner_->calendar_->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QList<int> numbers = owner_->WeekNumbers();
    const int headerRows = owner_->calendar_->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    QWidget* viewport = view->viewport();
    auto rowRect = [&](int row) {
      const QPoint top = mapFrom(owner_, viewport->mapTo(owner_, QPoint(0, view->rowViewportPosition(row))));
      return QRect(0, top.y(), width(), view->rowHeight(row));
    };
    if (headerRows) {
      QFont bold = font();
      bold.setBold(true);
      p.setFont(bold);
      p.drawText(rowRect(0), Qt::AlignCenter, QStringLiteral("Wk"));
      p.setFont(font());
    }
    for (int r = 0; r < numbers.size(); ++r) p.drawText(rowRect(r + headerRows), Qt::AlignCenter, QString::number(numbers.at(r)));
  }

 private:
  AgendaCalendar* owner_;
};

AgendaCalendar::AgendaCalendar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("cal"));
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setGridVisible(false);
  weeks_ = new WeekColumn(this);
  weeks_->setObjectName(QStringLiteral("week_numbers"));
  layout->addWidget(weeks_);
  layout->addWidget(calendar_, 1);
  if (auto* view = calendar_->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
    view->viewport()->installEventFilter(this);
  connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
    weeks_->update();
    emit PageChanged(year, month);
  });
}

bool AgendaCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint || event->type() == QEvent::Resize) weeks_->update();
  return QWidget::eventFilter(watched, event);
}

void AgendaCalendar::SetSelectedDate(const QDate& date) {
  if (!date.isValid()) return;
  calendar_->setSelectedDate(date);
  calendar_->setCurrentPage(date.year(), date.month());
}

void AgendaCalendar::FixMonth(int year, int month) {
  const QDate first(year, month, 1);
  calendar_->setNavigationBarVisible(false);
  calendar_->setDateRange(first, first.addDays(first.daysInMonth() - 1));
  calendar_->setCurrentPage(year, month);
  weeks_->update();
}

void AgendaCalendar::SetShowWeekNumbers(bool show) { weeks_->setVisible(show); }

bool AgendaCalendar::ShowsWeekNumbers() const { return !weeks_->isHidden(); }

void AgendaCalendar::SetBusyDays(const QList<QDate>& days) {
  calendar_->setDateTextFormat(QDate(), QTextCharFormat());  // every day plain again
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (const QDate& d : days) calendar_->setDateTextFormat(d, bold);
  busy_ = days;
}

bool AgendaCalendar::IsBusy(const QDate& date) const {
  return calendar_->dateTextFormat(date).fontWeight() == QFont::Bold;
}

QList<QDate> AgendaCalendar::RowStarts() const {
  // As Qt lays out a month: the week of the first day in the first row, unless the first day
  // opens the row, when the week before it comes first.
  const QDate first(calendar_->yearShown(), calendar_->monthShown(), 1);
  const int offset = (first.dayOfWeek() - static_cast<int>(calendar_->firstDayOfWeek()) + 7) % 7;
  QDate start = first.addDays(-offset);
  if (offset < 1) start = start.addDays(-7);
  QList<QDate> starts;
  for (int r = 0; r < 6; ++r) starts << start.addDays(7 * r);
  return starts;
}

QList<int> AgendaCalendar::WeekNumbers() const {
  // The week holding 1 January is week 1 ('ww'), so a row that crosses the year end has two
  // numbers: it takes the number of its first day in the month shown (53 under December, 1
  // under January), the one the statistics give those days.
  const int month = calendar_->monthShown();
  QList<int> numbers;
  for (const QDate& start : RowStarts()) {
    QDate day = start;
    for (int d = 0; d < 7; ++d)
      if (start.addDays(d).month() == month) {
        day = start.addDays(d);
        break;
      }
    numbers << SundayWeekNumber(day);
  }
  return numbers;
}

}  // namespace vilmara
