#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db/database.h"

// The services schedule: one row of Roster per day, planned as soon as its parish is filled
// in. The list's selections, the service screen's rules for times, deleting in two steps and
// copying a service with its library uses.
namespace vilmara {

// The part-of-day list of the schedule, in its order; position 3 is a separator line.
enum class PartOfDay {
  AllDays = 0,
  UnplannedDays = 1,
  NoDutyDays = 2,
  Separator = 3,
  AllServices = 4,
  Morning = 5,
  Afternoon = 6,
  Evening = 7,
};
QString PartOfDayItems();  // "All days;Unplanned days;No duty days;-;All services;..."
// The type-of-service and parish lists mean something only for the choices of services.
bool PartOfDayUsesServiceLists(PartOfDay part);

// The list's selections: the first day, the planning horizon in months, and the texts chosen
// in the three lists ("" when nothing is chosen). The service type and parish are left out
// when their lists are not in use for the part of day.
struct RosterSelection {
  QDate from;
  int months = 6;
  PartOfDay part = PartOfDay::AllServices;
  QString sermon;
  QString year;
  QString place;
  QDate Until() const { return from.addMonths(months); }
};
struct RosterQuery {
  QString sql;
  SqlParams params;
};
// The rows of view_roster the selections ask for, both end dates included, in date and time
// order. Every chosen text is bound.
RosterQuery RosterListQuery(const RosterSelection& selection);
QString RosterColumns();
// "My services schedule for 13-Dec-2026 until 13-Jun-2027 (27)".
QString RosterCaption(const RosterSelection& selection, int rows);

// The planning horizon in months (settings slot 10); 6 when the slot holds no number.
class SettingsArray;
int PlanningMonths(const SettingsArray& settings);

// The times of a service as they are stored: a start time that is not a time is cleared, and
// with it the end time; an end time that is empty, at or before the start becomes the start plus
// one hour (23:30 gives 00:30: a service that runs past midnight).
struct ServiceTimes {
  QString start;
  QString end;
};
ServiceTimes NormalizeServiceTimes(const QString& start, const QString& end);

// The first step of deleting a planned service: the day stays, without its times, types,
// parish, church and notes. Subject, free fields and "No duty" stay as they are.
void EmptyService(Database& db, qint64 id);
// The rows that go with a day deleted from the schedule: its clipboard notes and library uses.
// Refused (DbError, a constraint) while transactions are linked to it. Runs in the caller's
// transaction, after the row itself was deleted.
void DeleteServiceDependents(Database& db, qint64 id);
bool HasLibraryUses(Database& db, qint64 id);
// One copy of a stored service, "No duty" not copied; answers the new id, 0 when the service
// is not there. With `withLibraryUses` the copy is linked to the same library records. One
// transaction.
qint64 CopyService(Database& db, qint64 id, bool withLibraryUses);

// "R;<id>;Service on 13-Dec-2026 (Morning service)": how the transactions and the clipboard
// note know the service.
QString ServiceLinkTag(qint64 id, const QDate& date, const QString& sermonText);

}  // namespace vilmara
