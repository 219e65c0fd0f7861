/*
 * Builds the services schedule list's query and texts, and carries out the changes to single
 * Roster rows. RosterListQuery turns a RosterSelection into SQL over view_roster, adding bound
 * conditions for the chosen lists and the part of day. Times are normalized so that a service
 * always has an end after its start. The horizon is read from settings slot 10. Emptying, deleting
 * dependents and copying work on one rost_id each, and the changes to Roster rows are announced
 * through DataEvents.
 */
#include "core/planning/services.h"

#include <sqlite3.h>

#include "core/base/dates.h"
#include "core/notes/clipboard_notes.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"
#include "core/records/time_list.h"

namespace vilmara {

QString PartOfDayItems() {
  return QStringLiteral(
      "All days;Unplanned days;No duty days;-;All services;Morning services;Afternoon services;Evening services");
}

// Only the entries after the separator, AllServices through Evening, count.
bool PartOfDayUsesServiceLists(PartOfDay part) { return static_cast<int>(part) > static_cast<int>(PartOfDay::Separator); }

RosterQuery RosterListQuery(const RosterSelection& s) {
  RosterQuery q;
  // A date may carry a time of day: the end is "before the day after".
  q.sql = QStringLiteral("select * from view_roster where rost_date>=? and rost_date<?");
  // Example: from 2026-12-13 with 6 months binds 2026-12-13 and 2027-06-14, so rows on the last
  // day with a time are included.
  q.params << IsoDate(s.from) << IsoDate(s.Until().addDays(1));
  const bool services = PartOfDayUsesServiceLists(s.part);
  // A list that is switched off for this part of day has no say, whatever it still shows.
  if (services && !s.sermon.isEmpty()) {
    q.sql += QStringLiteral(" and sermon=?");
    q.params << s.sermon;
  }
  if (!s.year.isEmpty()) {
    q.sql += QStringLiteral(" and year=?");
    q.params << s.year;
  }
  switch (s.part) {
    case PartOfDay::UnplannedDays:
      // A day counts as unplanned when it has no parish and is not marked No duty.
      q.sql += QStringLiteral(" and sermon<>'No duty' and place=''");
      break;
    case PartOfDay::NoDutyDays:
      q.sql += QStringLiteral(" and sermon='No duty' and place=''");
      break;
    case PartOfDay::AllDays:
    case PartOfDay::Separator:
      break;
    case PartOfDay::AllServices:
    case PartOfDay::Morning:
    case PartOfDay::Afternoon:
    case PartOfDay::Evening:
      if (!s.place.isEmpty()) {
        q.sql += QStringLiteral(" and place=?");
        q.params << s.place;
      } else {
        // With no parish chosen, any row that has a parish counts as a service.
        q.sql += QStringLiteral(" and place<>''");
      }
      // Times compare as text, which orders zero-padded values correctly: "09:30" is below
      // "12:00".
      if (s.part == PartOfDay::Morning) q.sql += QStringLiteral(" and rost_time<'12:00'");
      if (s.part == PartOfDay::Afternoon) q.sql += QStringLiteral(" and rost_time>='12:00' and rost_time<'18:00'");
      if (s.part == PartOfDay::Evening) q.sql += QStringLiteral(" and rost_time>='18:00'");
      break;
  }
  q.sql += QStringLiteral(" order by rost_date,rost_time");
  return q;
}

QString RosterColumns() {
  return QStringLiteral(";Month;Date;Day;From;Until;Type of service;Liturgical year;&Parish;Church;&Subject;&Notes");
}

QString RosterCaption(const RosterSelection& s, int rows) {
  return QStringLiteral("My services schedule for %1 until %2 (%3)")
      .arg(DisplayDate(s.from), DisplayDate(s.Until()), QString::number(rows));
}

int PlanningMonths(const SettingsArray& settings) {
  bool ok = false;
  const int months = settings.Slot(10).trimmed().toInt(&ok);
  // Negative numbers also fall back to 6; 0 is kept as a valid horizon.
  return ok && months >= 0 ? months : 6;
}

ServiceTimes NormalizeServiceTimes(const QString& start, const QString& end) {
  ServiceTimes t;
  const auto from = NormalizeTime(start.trimmed());
  // When the start is not a time or is empty, both fields of t stay empty.
  if (!from || from->isEmpty()) return t;  // no start, no end
  t.start = *from;
  const auto until = NormalizeTime(end.trimmed());
  t.end = until ? *until : QString();
  // Compared as text: an empty end counts as earlier; an end at the start is no end either.
  if (t.start >= t.end) {
    // Example: start 23:30 with end 23:00 gives hour (23 + 1) % 24 = 0, so the end becomes
    // "00:30". The minutes are taken from the start.
    const int hour = (t.start.left(2).toInt() + 1) % 24;
    t.end = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(t.start.right(2));
  }
  return t;
}

void EmptyService(Database& db, qint64 id) {
  // Every reference id goes back to 1. rost_date, rost_subject, rost_spec1, rost_spec2 and
  // rost_free are not touched.
  db.RunSql(QStringLiteral("update Roster set rost_time='', rost_end='', rost_sermon_type_id=1, rost_year_type_id=1, "
                           "rost_place_type_id=1, rost_church_type_id=1, rost_notes='' where rost_id=?"),
            {id});
  DataEvents::Instance().Announce(QStringLiteral("Roster"), id);
}

void DeleteServiceDependents(Database& db, qint64 id) {
  // Any transaction of type 'R' pointing at this day throws a foreign-key DbError before anything
  // is deleted.
  const auto linked = db.QueryValue(
      QStringLiteral("select count(*) from Tax where tax_type='R' and tax_ref_id=?"), {id});
  if (linked && linked->toInt() > 0)
    throw DbError(SQLITE_CONSTRAINT_FOREIGNKEY, QStringLiteral("Financial transactions are linked to this day."));
  DeleteClipboardNotes(db, QStringLiteral("R"), id);
  db.RunSql(QStringLiteral("delete from LibraryUses where libuse_rost_id=?"), {id});
}

bool HasLibraryUses(Database& db, qint64 id) {
  const auto found = db.QueryValue(QStringLiteral("select libuse_id from LibraryUses where libuse_rost_id=? limit 1"), {id});
  // An empty result and an id of 0 both answer false.
  return found && found->toLongLong() > 0;
}

qint64 CopyService(Database& db, qint64 id, bool withLibraryUses) {
  static const QString columns = QStringLiteral(
      "rost_date, rost_time, rost_end, rost_sermon_type_id, rost_year_type_id, rost_place_type_id, "
      "rost_church_type_id, rost_subject, rost_spec1, rost_spec2, rost_notes");
  Transaction transaction(db);
  // rost_free is left out of the column list, so the copy gets that column's default.
  db.RunSql(QStringLiteral("insert into Roster (%1) select %1 from Roster where rost_id=?").arg(columns), {id});
  // When no source row exists, the method answers 0 before Commit.
  if (db.Changes() == 0) return 0;
  const qint64 copy = db.LastInsertId();
  if (withLibraryUses)
    db.RunSql(QStringLiteral("insert into LibraryUses (libuse_lib_id, libuse_rost_id) "
                             "select libuse_lib_id, ? from LibraryUses where libuse_rost_id=? order by libuse_id"),
              {copy, id});
  transaction.Commit();
  // Announced only after the commit, with the new row's id.
  DataEvents::Instance().Announce(QStringLiteral("Roster"), copy);
  return copy;
}

QString ServiceLinkTag(qint64 id, const QDate& date, const QString& sermonText) {
  return QStringLiteral("R;%1;Service on %2 (%3)").arg(QString::number(id), DisplayDate(date), sermonText);
}

}  // namespace vilmara
