#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vilmara {

class Database;

// One line of a Today list: the record it opens and the text it shows.
struct TodayLine {
  qint64 id = 0;
  QString text;
  bool operator==(const TodayLine&) const = default;
};

// What the Today panel shows after an activation. A count of -1 could not be read; the
// engine's text is then in `errors`, and a list that could not be read is empty.
struct TodayPanel {
  int openActions = -1;           // open actions that have started
  int readyActions = -1;          // open actions whose ready date has come
  QList<TodayLine> appointments;  // today's, by start time
  int appointmentCount = -1;
  QList<TodayLine> services;  // the next services that have a parish, at most kNextServices
  int serviceCount = -1;
  QStringList errors;
};

constexpr int kNextServices = 3;

// Open actions (status below "Finished") without a start date or with one today or earlier.
int CountOpenActions(Database& db, const QDate& today);
// Open actions whose ready date is today or earlier.
int CountReadyActions(Database& db, const QDate& today);
// The special days of the last rebuild.
int CountSpecialDays(Database& db);
// Today's appointments by start time: "from-time kind contact subject".
QList<TodayLine> TodaysAppointments(Database& db, const QDate& today);
// The first services from today on that have a parish, by date and time: "dd-mm time parish".
QList<TodayLine> NextServices(Database& db, const QDate& today, int limit = kNextServices);

// Everything an activation refreshes, in that order. A query that fails leaves its count at -1
// and the others are still read.
TodayPanel ReadTodayPanel(Database& db, const QDate& today);

// The opening text of a list opened on a date: "*" and the ISO date, read back by
// ParseOpeningDate whatever the system's date format.
QString DateOpeningText(const QDate& date);

// Where the Today panel's links and lists lead.
struct ScreenTarget {
  QString screen;
  QString openingText;
  bool operator==(const ScreenTarget&) const = default;
};
enum class TodayLink { Actions, Ready, SpecialDays, Appointments, Services };
ScreenTarget TodayLinkTarget(TodayLink link, const QDate& today);
ScreenTarget AppointmentTarget(qint64 agendaId);
ScreenTarget ServiceTarget(qint64 rosterId);

}  // namespace vilmara
