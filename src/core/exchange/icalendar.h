#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vilmara {

// Appointments and tasks as calendar files (iCalendar) hold them, in the fields this program
// keeps. Times are local: a time given in UTC or in a named time zone is turned into the
// computer's own.
enum class CalendarRepeat { None, Daily, Weekly, Monthly, Yearly };

struct CalendarEvent {
  QDate date;
  QString start;  // "hh:mm"; empty for a whole day
  QString end;
  QString subject;
  QString location;
  QString notes;
  // A series that this program can keep: one unit, every time, up to a last date.
  CalendarRepeat repeat = CalendarRepeat::None;
  QDate lastDate;
  // Why a repeat rule was read as the first date alone (also in the file's `problems`).
  QString repeatProblem;
};

struct CalendarTask {
  QString description;
  QDate start;
  QDate due;
  int status = 1;  // 1 to be done, 2 in progress, 5 done, 6 cancelled
  QString notes;
};

struct CalendarFile {
  QList<CalendarEvent> events;
  QList<CalendarTask> tasks;
  // What was read only in part: a repeat rule that has no series here, an entry without a date.
  QStringList problems;
};

// Reads a calendar file's appointments (VEVENT) and tasks (VTODO). A repeat rule with one
// unit, every time and an end (UNTIL or COUNT) becomes a series; any other rule keeps the
// first occurrence alone, and the entry is named in `problems`.
CalendarFile ParseICalendar(const QByteArray& text);

// A calendar file with these appointments and tasks.
QByteArray WriteICalendar(const QList<CalendarEvent>& events, const QList<CalendarTask>& tasks);

// Task states both ways: NEEDS-ACTION 1, IN-PROCESS 2, COMPLETED 5, CANCELLED 6; the states 3
// and 4, which calendar files do not have, are written as NEEDS-ACTION.
int TaskStatusFromICalendar(const QString& status);
QString TaskStatusToICalendar(int status);

}  // namespace vilmara
