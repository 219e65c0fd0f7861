#pragma once
#include <QDate>
#include <QHash>

#include "core/db/database.h"
#include "gui/framework/screen.h"

class QLabel;
class QPushButton;

namespace vilmara {

class AgendaCalendar;

// The reading schedules of one day: the day's names, its picture and the readings of the five
// lectionaries. Opened with "*" and an ISO date; stays loaded after Back.
class RosterInfo : public Screen {
  Q_OBJECT
 public:
  explicit RosterInfo(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;
  QDate CalendarDate() const;

 public slots:
  void ShowDate(const QDate& date);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CopyText();
  void CopyPicture();

  AgendaCalendar* calendar_;
  QHash<QString, QLabel*> values_;  // by column of table Vilmara
  QLabel* picture_;
  QPushButton* copy_;
  RowSet day_;
};

}  // namespace vilmara
