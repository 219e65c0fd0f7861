/*
 * Keeps an appointment's repeat series in the Agenda table in step with its repeat marker.
 * AppointmentMarker decides which marker is stored. UpdateSeries then compares the head part of
 * that stored marker with the marker shown and, when it changed, deletes the old repetition rows
 * and writes new ones. Repetition rows carry a marker built from the head's id, which is how they
 * are found and deleted again. Copying an appointment and making a location from a contact's
 * address work on the same tables directly.
 */
#include "core/planning/appointments.h"

#include <QStringList>

#include "core/db/database.h"
#include "core/base/dates.h"

namespace vilmara {
namespace {
// The head part of a marker: the marker itself on a series head, else "".
QString HeadPart(const QString& marker) { return marker.startsWith(QLatin1Char('R')) ? marker : QString(); }
}  // namespace

QString AppointmentMarker(const QString& shown, const QDate& shownDate, const std::optional<SeriesSettings>& wanted) {
  const RepeatMarker before = ParseRepeatMarker(shown, shownDate);
  // Without a series, a repetition keeps its marker and anything else is stored without one.
  if (!wanted) return before.IsRepetition() ? shown : QString();
  RepeatMarker now;
  now.kind = RepeatMarker::Kind::Head;
  now.interval = wanted->interval;
  now.lastDate = wanted->lastDate;
  // When the interval and the last date match the shown marker's, the shown text is stored
  // unchanged.
  if (SameSeriesSettings(before, now)) return shown;
  return HeadMarker(wanted->interval, wanted->lastDate);
}

int DeleteRepetitions(Database& db, qint64 headId) {
  // Ids of 0 or below delete nothing and answer 0.
  if (headId <= 0) return 0;
  db.RunSql(QStringLiteral("delete from Agenda where ag_repeat = ?"), {RepetitionMarker(headId)});
  return db.Changes();
}

int WriteRepetitions(Database& db, qint64 headId) {
  const RowSet head = db.OpenRecords(
      QStringLiteral("select ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_subject, ag_place, ag_notes, "
                     "ag_repeat from Agenda where ag_id = ?"),
      {headId});
  if (head.Count() == 0) return 0;
  const QDate date = ParseDate(head.Text(QStringLiteral("ag_date")));
  const RepeatMarker marker = ParseRepeatMarker(head.Text(QStringLiteral("ag_repeat")), date);
  // A row whose marker is no head, or carries no interval, gets no repetitions.
  if (!marker.IsHead() || !marker.interval) return 0;
  const QList<QDate> dates = RepetitionDates(date, *marker.interval, marker.lastDate);
  if (dates.isEmpty()) return 0;

  // Without a kind the row would fall out of every view; the empty list row keeps it in.
  auto orDefault = [&head](const char* column, int fallback) {
    const QVariant value = head.Value(QLatin1String(column));
    return value.isNull() ? QVariant(fallback) : value;
  };
  const QVariant kind = orDefault("ag_type_id", 1);
  const QVariant contact = orDefault("ag_con_id", 0);
  // The date, left empty here, is set for each repetition in the loop; every other value is
  // shared, including the marker that names the head.
  SqlParams row{kind,
                QVariant(),
                head.Value(QStringLiteral("ag_start")),
                head.Value(QStringLiteral("ag_end")),
                contact,
                head.Value(QStringLiteral("ag_subject")),
                head.Value(QStringLiteral("ag_place")),
                head.Value(QStringLiteral("ag_notes")),
                RepetitionMarker(headId)};
  PreparedStatement insert(db, QStringLiteral("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, "
                                              "ag_subject, ag_place, ag_notes, ag_repeat) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  // All inserts run inside one transaction, committed after the loop.
  Transaction transaction(db);
  for (const QDate& d : dates) {
    row[1] = IsoDate(d);
    insert.Run(row);
  }
  transaction.Commit();
  return static_cast<int>(dates.size());
}

std::optional<int> UpdateSeries(Database& db, qint64 id, const QString& shownMarker) {
  const RowSet stored = db.OpenRecords(QStringLiteral("select ag_repeat from Agenda where ag_id = ?"), {id});
  if (stored.Count() == 0) return std::nullopt;
  // Only head parts are compared, and a repetition's marker counts as "": a repetition saved
  // unchanged gives "" on both sides and answers nullopt.
  const QString before = HeadPart(shownMarker);
  const QString now = HeadPart(stored.Text(QStringLiteral("ag_repeat")));
  if (before == now) return std::nullopt;
  Transaction transaction(db);
  // The old series is deleted only when the shown marker was a head.
  if (!before.isEmpty()) DeleteRepetitions(db, id);
  // The +1 counts the head itself: four repetitions written answer 5. A row that no longer recurs
  // answers 0.
  const int added = now.isEmpty() ? 0 : WriteRepetitions(db, id) + 1;
  transaction.Commit();
  return added;
}

qint64 CopyAppointment(Database& db, qint64 id) {
  static const QString columns = QStringLiteral(
      "ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_subject, ag_place_type_id, ag_place, ag_notes, "
      "ag_repeat, ag_spec1, ag_spec2, ag_persons, ag_fam");
  // ag_id is not in the list, so the copy gets a new id; %1 puts the same list on both sides.
  db.RunSql(QStringLiteral("insert into Agenda (%1) select %1 from Agenda where ag_id = ?").arg(columns), {id});
  // A missing source row inserts nothing, so the change count is 0 and so is the answer.
  return db.Changes() > 0 ? db.LastInsertId() : 0;
}

QString ContactLocation(Database& db, qint64 contactId) {
  const RowSet row = db.OpenRecords(
      QStringLiteral("select con_adres1, con_adres2, con_city from Contacts where con_id = ?"), {contactId});
  if (row.Count() == 0) return {};
  // Only the parts that are filled, so a contact without a second line gets no stray blanks.
  QStringList street;
  for (const char* column : {"con_adres1", "con_adres2"}) {
    const QString part = row.Text(QLatin1String(column)).trimmed();
    if (!part.isEmpty()) street << part;
  }
  QStringList parts;
  if (!street.isEmpty()) parts << street.join(QLatin1Char(' '));
  if (const QString city = row.Text(QStringLiteral("con_city")).trimmed(); !city.isEmpty()) parts << city;
  // The parts joined with ", " are cut to 50 characters: "Main St 1, Town".
  return parts.join(QStringLiteral(", ")).left(50);
}

}  // namespace vilmara
