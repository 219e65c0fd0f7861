#include "core/mainwindow/today.h"

#include "core/db/database.h"
#include "core/base/dates.h"

namespace vilmara {
namespace {

// Dates are stored as ISO text, sometimes with a time of day, so "on or before today" is
// "before tomorrow" and the comparison runs on the stored text: an index on the column
// serves it, where a date function applied to every row would read the whole table.
QString Tomorrow(const QDate& today) { return IsoDate(today.addDays(1)); }

int Count(Database& db, const QString& sql, const SqlParams& params = {}) { return db.QueryValue(sql, params)->toInt(); }

// Runs one read of the panel; a failure leaves its count at -1 and is noted, so that one
// damaged table does not blank the whole panel.
template <typename Read>
void Guarded(TodayPanel& panel, Read read) {
  try {
    read();
  } catch (const DbError& e) {
    panel.errors << e.Message();
  }
}

}  // namespace

int CountOpenActions(Database& db, const QDate& today) {
  return Count(db,
               QStringLiteral("select count(*) from Actions where act_status_id<5 "
                              "and (act_start is null or act_start<?)"),
               {Tomorrow(today)});
}

int CountReadyActions(Database& db, const QDate& today) {
  return Count(db, QStringLiteral("select count(*) from Actions where act_status_id<5 and act_date<?"),
               {Tomorrow(today)});
}

int CountSpecialDays(Database& db) { return Count(db, QStringLiteral("select count(*) from view_specialdays")); }

QList<TodayLine> TodaysAppointments(Database& db, const QDate& today) {
  // The columns of view_agenda, read from the tables: joined with the whole view, the contact
  // names of every household would be built for the few appointments of one day. Contact 0
  // is "no contact"; an appointment whose contact is gone is left out, as the view does.
  RowSet rows = db.OpenRecords(
      QStringLiteral(
          "select Agenda.ag_id, Agenda.ag_start, iif(Agenda.ag_free<>0,'No duty',CommTypes.type_val), "
          "iif(Agenda.ag_con_id=0,'',ifnull(Contacts.con_fullname,'')||' '||ifnull(Contacts.con_initials,'')"
          "||', '||ifnull(Contacts.con_firstname,'')), Agenda.ag_fam, Agenda.ag_persons, Agenda.ag_subject "
          "from Agenda join CommTypes on CommTypes.type_id=Agenda.ag_type_id "
          "left join Contacts on Contacts.con_id=Agenda.ag_con_id "
          "where Agenda.ag_date>=? and Agenda.ag_date<? and (Agenda.ag_con_id=0 or Contacts.con_id is not null) "
          "order by Agenda.ag_start, Agenda.ag_id"),
      {IsoDate(today), Tomorrow(today)});
  QList<TodayLine> lines;
  lines.reserve(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) {
    QStringList parts;
    for (int c = 1; c <= 6; ++c) parts << rows.At(r, c).toString();
    // Empty parts (no contact, no subject) would leave runs of spaces.
    lines.append({rows.At(r, 0).toLongLong(), parts.join(QLatin1Char(' ')).simplified()});
  }
  return lines;
}

QList<TodayLine> NextServices(Database& db, const QDate& today, int limit) {
  RowSet rows = db.OpenRecords(QStringLiteral("select rost_id, rost_date, rost_time, place from view_roster "
                                              "where place<>'' and rost_date>=? "
                                              "order by rost_date, rost_time, rost_id limit ?"),
                               {IsoDate(today), limit});
  QList<TodayLine> lines;
  lines.reserve(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) {
    const QString date = rows.At(r, 1).toString();  // yyyy-mm-dd...
    const QString dayMonth = date.mid(8, 2) + QLatin1Char('-') + date.mid(5, 2);
    const QString text =
        dayMonth + QLatin1Char(' ') + rows.At(r, 2).toString() + QLatin1Char(' ') + rows.At(r, 3).toString();
    lines.append({rows.At(r, 0).toLongLong(), text.simplified()});
  }
  return lines;
}

TodayPanel ReadTodayPanel(Database& db, const QDate& today) {
  TodayPanel panel;
  Guarded(panel, [&] { panel.openActions = CountOpenActions(db, today); });
  Guarded(panel, [&] { panel.readyActions = CountReadyActions(db, today); });
  Guarded(panel, [&] {
    panel.appointments = TodaysAppointments(db, today);
    panel.appointmentCount = static_cast<int>(panel.appointments.size());
  });
  Guarded(panel, [&] {
    panel.services = NextServices(db, today);
    panel.serviceCount = static_cast<int>(panel.services.size());
  });
  return panel;
}

QString DateOpeningText(const QDate& date) { return QLatin1Char('*') + IsoDate(date); }

ScreenTarget TodayLinkTarget(TodayLink link, const QDate& today) {
  switch (link) {
    case TodayLink::Actions:
    case TodayLink::Ready:
      return {QStringLiteral("action_list"), QString()};
    case TodayLink::SpecialDays:
      return {QStringLiteral("specialdays_list"), DateOpeningText(today)};
    case TodayLink::Appointments:
      return {QStringLiteral("agenda"), DateOpeningText(today)};
    case TodayLink::Services:
      return {QStringLiteral("roster_list"), DateOpeningText(today)};
  }
  return {};
}

ScreenTarget AppointmentTarget(qint64 agendaId) {
  return {QStringLiteral("agenda_edit"), QStringLiteral("U;-1;") + QString::number(agendaId)};
}

ScreenTarget ServiceTarget(qint64 rosterId) {
  return {QStringLiteral("roster_edit"), QStringLiteral("U;0;") + QString::number(rosterId)};
}

}  // namespace vilmara
