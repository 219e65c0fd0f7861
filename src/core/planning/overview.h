#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/database.h"

// The weekly and monthly overview of the agenda: a table with one column per weekday, Sunday
// first, in which appointments, services and special days stand as coloured cells, per time
// slot (weekly) or one row per appointment (monthly). This module builds the table; the
// screen only paints it.
namespace vilmara {

class SettingsArray;

// The working day of the overview: the hours and the slot length from the settings (slots
// 7, 8 and 9). A blank or impossible value takes the default: 08:00, 18:00, 30 minutes. An
// interval below one minute would never leave the hour, so it counts as blank.
struct WorkingDay {
  int firstHour = 8;
  int lastHour = 18;
  int interval = 30;
};
inline constexpr int kDefaultOverviewInterval = 30;
WorkingDay OverviewWorkingDay(const SettingsArray& settings);
WorkingDay MakeWorkingDay(int firstHour, int lastHour, int interval);

// The time of every slot: each hour from the first up to the last minus one, each minute
// from 0 in steps of the interval ("08:00", "08:30", ... "17:30"). As many as the day holds.
QStringList TimeSlots(const WorkingDay& day);

// Which screen the overview was opened from: the agenda (appointments, with the services when
// the agenda shows them, and the special days when asked) or the services schedule (services only).
enum class OverviewSource { Agenda, Services };

struct OverviewOptions {
  QDate baseDate;
  bool monthly = false;
  OverviewSource source = OverviewSource::Agenda;
  bool withServices = true;      // from the agenda: its "Show my services"
  bool showSpecialDays = true;   // from the agenda only
  bool showAllDays = true;       // monthly only
};

// Weekly: the seven days from the Sunday on or before the base date. Monthly: 31 days from it.
struct OverviewPeriod {
  QDate first;
  QDate last;
};
OverviewPeriod OverviewPeriodFor(const QDate& baseDate, bool monthly);

// One thing to draw: an appointment ('A'), a service ('R') or a special day ('C').
struct OverviewItem {
  QChar kind;
  qint64 id = 0;
  QDate date;
  QString start;
  QString end;
  QString text;  // kind, name and subject; for a special day its kind and the name
  QString Key() const { return kind + QString::number(id); }
};

// The rows to draw, in date and time order, read with the period's dates bound. Special days
// stand at the first hour of the working day.
QList<OverviewItem> ReadOverviewItems(Database& db, const OverviewOptions& options, const WorkingDay& day);

enum class CellColour { None, Appointment, SpecialDay };

struct OverviewCell {
  QString text;
  QString key;  // "A12", "R3", "C40"; empty for an empty cell
  CellColour colour = CellColour::None;
  int span = 1;  // rows below this one that belong to the same appointment and show nothing
};

// The whole table: column 0 holds the time (weekly) or the date (monthly); columns 1 to 7 the
// days from Sunday to Saturday.
struct OverviewTable {
  QStringList headers;                     // 8 texts
  std::vector<std::vector<OverviewCell>> rows;
  int RowCount() const { return static_cast<int>(rows.size()); }
  const OverviewCell& At(int row, int column) const { return rows.at(row).at(column); }
};

// Weekly: one row per time slot. An appointment's text and key stand in the row whose time is
// its start time; it colours that row and every later row up to its end time. A start time
// that is no slot (09:15 with half hours, or none) is not drawn. A later appointment in the
// same cell takes over its text and key.
OverviewTable BuildWeeklyOverview(const OverviewPeriod& period, const QStringList& slotTimes,
                                  const QList<OverviewItem>& items);
// Monthly: one row per appointment, its date in column 0 and "from-to text" in its weekday's
// column; with `allDays` an empty row for each day without one.
OverviewTable BuildMonthlyOverview(const OverviewPeriod& period, const QList<OverviewItem>& items, bool allDays);

// "Weekly/monthly overview as of Sunday 13-Dec-2026".
QString OverviewCaption(const OverviewPeriod& period);

// The column of a date's weekday: 1 for Sunday to 7 for Saturday.
int WeekdayColumn(const QDate& date);

}  // namespace vilmara
