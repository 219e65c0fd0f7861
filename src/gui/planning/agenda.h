#pragma once
#include <QDate>

#include "core/planning/agenda_period.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vilmara {

class AgendaCalendar;
class GridList;

// The agenda, hub of Planning: a month calendar, the actions ready to be worked on, the
// special days around the chosen date, and the appointments (with the services, when asked)
// of one day, a week, a month, three months or everything from the date on. It stays loaded
// after Back and reads its lists again each time it becomes active. Opened with "*" (today)
// or "*" and an ISO date.
class Agenda : public Screen {
  Q_OBJECT
  Q_PROPERTY(QDate calendarDate READ CalendarDate)
 public:
  explicit Agenda(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  QDate CalendarDate() const;
  AgendaView View() const;
  bool ShowsServices() const;
  GridList* Appointments() const { return grid_; }
  GridList* ActionsGrid() const { return actions_; }
  GridList* SpecialDaysGrid() const { return specialDays_; }
  AgendaCalendar* Calendar() const { return calendar_; }

 public slots:
  // Applies the chosen view to the calendar date: asks the database for that period only.
  void SetFilter();
  // The year calendar hands its date back here.
  void SetCalendarDate(const QDate& date);
  // Reads the actions and the appointments again.
  void Reload();
  // Rebuilds the special days around the calendar date.
  void Calculate();
  void Back() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void OpenAppointment(const QString& mode);
  void Detail();
  void ShowBusyDays();

  AgendaCalendar* calendar_;
  QComboBox* view_;
  QCheckBox* services_;
  GridList* grid_;
  GridList* actions_;
  GridList* specialDays_;
  QLabel* gridTitle_;
  QLabel* actionsTitle_;
  QLabel* specialTitle_;
  QList<QPushButton*> needRow_;
  QPushButton* specialDetail_;
  bool loaded_ = false;
  bool filling_ = false;
};

}  // namespace vilmara
