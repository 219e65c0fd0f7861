#pragma once
#include <QCalendarWidget>
#include <QDate>
#include <QList>
#include <QWidget>

namespace vilmara {

// A month calendar as the agenda screens show it: Qt's calendar with Sunday-start weeks, the
// week numbers drawn beside it by the program's own rule (Qt's own column counts ISO weeks),
// and the days that hold something in bold.
class AgendaCalendar : public QWidget {
  Q_OBJECT
 public:
  explicit AgendaCalendar(QWidget* parent = nullptr);

  QCalendarWidget* Calendar() const { return calendar_; }
  QDate SelectedDate() const { return calendar_->selectedDate(); }
  void SetSelectedDate(const QDate& date);
  // Shows only one month, without the navigation bar (the year calendar's months).
  void FixMonth(int year, int month);
  void SetShowWeekNumbers(bool show);
  bool ShowsWeekNumbers() const;
  // The days to show in bold; every other day plain.
  void SetBusyDays(const QList<QDate>& days);
  bool IsBusy(const QDate& date) const;

  // The first day of each of the six rows the calendar shows for its month (a Sunday), and the
  // week number drawn beside it.
  QList<QDate> RowStarts() const;
  QList<int> WeekNumbers() const;

 signals:
  void PageChanged(int year, int month);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class WeekColumn;
  QCalendarWidget* calendar_;
  QWidget* weeks_;
  QList<QDate> busy_;
};

}  // namespace vilmara
