#pragma once
#include <QDate>

#include "core/planning/services.h"
#include "gui/framework/list_screen.h"

class QComboBox;
class QPushButton;

namespace vilmara {

class AgendaCalendar;

// The services schedule: the days from the calendar date over the planning horizon, chosen by
// part of day, type of service, liturgical year and parish. Opened with "*" and an ISO date
// (or a date alone), which sets the calendar; "*" alone keeps it.
class RosterList : public ListScreen {
  Q_OBJECT
  Q_PROPERTY(QDate calendarDate READ CalendarDate)
 public:
  explicit RosterList(QWidget* parent = nullptr);

  bool Open() override;
  QDate CalendarDate() const;
  RosterSelection Selection() const;

 public slots:
  // Applies the selections again (the year calendar calls it after setting the date).
  void SetFilter();
  // The year calendar hands its date back here.
  void SetCalendarDate(const QDate& date);

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenService(const QString& mode);
  void FillChoices();
  static QString ChosenText(const QComboBox* list);

  AgendaCalendar* calendar_;
  QComboBox* part_;
  QComboBox* sermon_;
  QComboBox* year_;
  QComboBox* place_;
  QPushButton* readings_;
  bool filling_ = false;
};

}  // namespace vilmara
