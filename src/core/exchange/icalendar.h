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

// How far a calendar file may go before it is refused: more dates than a parish ever keeps for
// one appointment or in one file, far fewer than a hostile file asks for (a rule with a count of
// a billion). The help page of the import names them.
constexpr int kMostDatesPerAppointment = 5000;
constexpr int kMostDatesPerCalendarFile = 100000;
// A repeat rule without an end is written out up to this many years after today.
constexpr int kOpenRuleYears = 2;

struct CalendarEvent {
  QDate date;
  QString start;  // "hh:mm"; empty for a whole day
  QString end;
  QString subject;
  QString location;
  QString notes;
  // The file's own name for the appointment (UID); a new one is made when writing without it.
  QString uid;
  // A series that this program can keep: one unit, every time, up to a last date.
  CalendarRepeat repeat = CalendarRepeat::None;
  QDate lastDate;
  // Writing: dates of the series on which it does not take place as the rule says (EXDATE).
  QList<QDate> exceptions;
  // Reading: every date of an appointment that repeats in a way no series here holds (several
  // weekdays, the first Sunday, every other week, dates left out, no end), or of a whole-day
  // appointment over several days; `date` is the first. Empty for one date or a series.
  QList<QDate> dates;
  // Reading: why the dates were written out, for the import's notes; and the line where the
  // appointment begins in the file.
  QString datesNote;
  int line = 0;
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
  // What was left out: an entry without a date.
  QStringList problems;
  // What refuses the whole file, each with its line: an impossible date, more dates than the
  // limits above.
  QStringList errors;
};

// Reads a calendar file's appointments (VEVENT) and tasks (VTODO). A repeat rule with one
// unit, every time and an end (UNTIL or COUNT) becomes a series; any other rule (with its
// RDATE and EXDATE, and without the occurrences the file changes one by one) is written out
// into `dates`, a rule without an end up to `kOpenRuleYears` after `today` (by default the
// clock's).
CalendarFile ParseICalendar(const QByteArray& text, const QDate& today = {});

// A calendar file with these appointments and tasks.
QByteArray WriteICalendar(const QList<CalendarEvent>& events, const QList<CalendarTask>& tasks);

// Task states both ways: NEEDS-ACTION 1, IN-PROCESS 2, COMPLETED 5, CANCELLED 6; the states 3
// and 4, which calendar files do not have, are written as NEEDS-ACTION.
int TaskStatusFromICalendar(const QString& status);
QString TaskStatusToICalendar(int status);

}  // namespace vilmara
