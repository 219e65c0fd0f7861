#pragma once
#include <QDate>
#include <QList>

#include "gui/framework/screen.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vilmara {

class AgendaCalendar;

// The calendar: a whole year of months to pick a date from. A double click hands the date
// to the screen named by the opening text ("A" the agenda, "R" the services schedule, "V" the
// visits list) and closes; with any other opening text it opens the agenda on that date.
class AgendaYear : public Screen {
  Q_OBJECT
 public:
  explicit AgendaYear(QWidget* parent = nullptr);
  bool Open() override;

  int Year() const { return year_; }
  void ShowYear(int year);
  QList<AgendaCalendar*> Months() const { return months_; }

 public slots:
  // What a double click on a date does.
  void Pick(const QDate& date);

 private:
  void ShowBusyDays();
  // Only the month that holds the chosen date shows a chosen day: a month's calendar always
  // has one, the first or last day when the date lies outside it.
  void MarkMonth(AgendaCalendar* chosen);

  QList<AgendaCalendar*> months_;
  QLabel* yearLabel_;
  QCheckBox* weekNumbers_;
  QPushButton* back_;
  int year_ = 0;
};

}  // namespace vilmara
