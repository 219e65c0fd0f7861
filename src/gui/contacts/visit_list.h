#pragma once
#include <QDate>

#include "core/contacts/visits.h"
#include "gui/framework/list_screen.h"

class QComboBox;

namespace vilmara {

class AgendaCalendar;

// The visits schedule: the appointments with contacts from the calendar date over the
// planning horizon, chosen by part of day, type of contact, type of visit and section. Opened
// with "*" and a date (or a date alone), which sets the calendar; "*" alone keeps it.
class VisitList : public ListScreen {
  Q_OBJECT
  Q_PROPERTY(QDate calendarDate READ CalendarDate)
 public:
  explicit VisitList(QWidget* parent = nullptr);

  bool Open() override;
  QDate CalendarDate() const;
  VisitSelection Selection() const;

 public slots:
  // Applies the selections again (the year calendar calls it after setting the date).
  void SetFilter();
  // The year calendar hands its date back here.
  void SetCalendarDate(const QDate& date);

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenAppointment(QChar mode);
  void FillChoices();

  AgendaCalendar* calendar_;
  QComboBox* part_;
  QComboBox* contactType_;
  QComboBox* visitType_;
  QComboBox* area_;
  bool filling_ = false;
};

}  // namespace vilmara
