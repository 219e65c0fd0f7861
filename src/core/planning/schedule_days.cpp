/*
 * Fills the services schedule with a Roster row for each Sunday and church holiday, from the day
 * after the last filled date (or from today) up to today plus the planning horizon.
 * FillScheduleDays gathers the dates in a date-sorted map and reads the dates Roster already holds
 * in that range. It then inserts only the missing dates inside one transaction, taking the cycle
 * year from CycleYearIds. The new last filled date is saved to the settings slot in the same
 * transaction, and open lists are told of the change.
 */
#include "core/planning/schedule_days.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/planning/church_year.h"
#include "core/planning/services.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

// The liturgical year entry for each cycle letter: a value that is the letter itself or ends
// in a blank and the letter ("Year A", "Jaar A"), the first in the list's order.
QHash<QChar, qint64> CycleYearIds(Database& db) {
  QHash<QChar, qint64> ids;
  // Row 1 is left out. Rows come in sort order, so for each letter the first matching entry in
  // that order wins.
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select type_id, type_val from YearTypes where type_id<>1 order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) {
    // Trimmed and upper-cased, so "year a" matches as well as "A".
    const QString value = rows.ValueAt(r, 1).toString().trimmed().toUpper();
    for (const QChar letter : {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C')}) {
      if (ids.contains(letter)) continue;
      if (value == letter || value.endsWith(QLatin1Char(' ') + letter)) ids.insert(letter, rows.ValueAt(r, 0).toLongLong());
    }
  }
  return ids;
}

}  // namespace

int FillScheduleDays(Database& db, SettingsArray& settings, const QDate& today) {
  // Answers 0 without touching the database when it is read-only, writes are refused, or today is
  // not a valid date.
  if (db.IsReadOnly() || !db.WritesRefused().isEmpty() || !today.isValid()) return 0;
  const QDate until = today.addMonths(PlanningMonths(settings));
  const QDate filled = ParseDate(settings.Slot(kScheduleFilledSlot).trimmed());
  // Example: filled 2026-03-10 and today 2026-03-01 give from 2026-03-11. A filled date before
  // today, or none, gives from = today.
  const QDate from = filled.isValid() && filled >= today ? filled.addDays(1) : today;
  if (from > until) return 0;

  // The days to add, each once: the Sundays, then the holidays of each year in between.
  QMap<QDate, QString> days;
  // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so (7 - day) % 7 is the distance to the next
  // Sunday. A Wednesday (3) gives 4 days, and a Sunday gives 0.
  for (QDate d = from.addDays((7 - from.dayOfWeek()) % 7); d <= until; d = d.addDays(7))
    days.insert(d, QString());
  // Holidays are asked for each calendar year the range touches, then clipped to the range. A
  // holiday on a Sunday replaces that Sunday's empty name, since the map holds one entry per date.
  for (int year = from.year(); year <= until.year(); ++year)
    for (const ChurchHoliday& h : ChurchHolidays(year))
      if (h.date >= from && h.date <= until) days.insert(h.date, h.name);

  Transaction transaction(db);
  QSet<QDate> taken;
  // A stored time is cut off by the first ten characters. The upper bound is the day after until,
  // so a row on until that carries a time still counts as taken.
  const RowSet existing = db.OpenRecords(
      QStringLiteral("select distinct substr(rost_date,1,10) from Roster where rost_date>=? and rost_date<?"),
      {IsoDate(from), IsoDate(until.addDays(1))});
  for (int r = 0; r < existing.Count(); ++r) taken.insert(ParseDate(existing.ValueAt(r, 0).toString()));
  const QHash<QChar, qint64> cycle = CycleYearIds(db);

  PreparedStatement insert(db, QStringLiteral(
                                   "insert into Roster (rost_date, rost_time, rost_end, rost_sermon_type_id, "
                                   "rost_year_type_id, rost_place_type_id, rost_church_type_id, rost_subject, "
                                   "rost_spec1, rost_spec2, rost_notes, rost_free) "
                                   "values (?, '', '', 1, ?, 1, 1, ?, '', '', '', 0)"));
  int added = 0;
  for (auto it = days.cbegin(); it != days.cend(); ++it) {
    if (taken.contains(it.key())) continue;
    // Without a matching liturgical year entry, the row gets year id 1.
    insert.Run({IsoDate(it.key()), cycle.value(CycleYear(it.key()), 1), it.value()});
    ++added;
  }
  // The slot advances even when no row was added. If saving or committing throws, the old value is
  // put back in memory before rethrowing, so the settings match the database.
  const QString before = settings.Slot(kScheduleFilledSlot);
  settings.SetSlot(kScheduleFilledSlot, IsoDate(until));
  try {
    SaveSettings(db, kScheduleFilledSlot, kScheduleFilledSlot, settings);
    transaction.Commit();
  } catch (...) {
    settings.SetSlot(kScheduleFilledSlot, before);
    throw;
  }
  // Announced only when rows were added. An id of 0 stands for several rows.
  if (added > 0) DataEvents::Instance().Announce(QStringLiteral("Roster"), 0);
  return added;
}

}  // namespace vilmara
