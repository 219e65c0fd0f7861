#include "core/exchange/card_export.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/exchange/icalendar.h"
#include "core/exchange/vcard.h"
#include "core/planning/recurrence.h"

namespace vilmara {
namespace {

// The rows of `ids` by id, read a few hundred at a time so that no statement grows past
// what the engine binds.
QHash<qint64, QVariantList> RowsById(Database& db, const QString& columns, const QString& table, const QString& key,
                                     const QList<qint64>& ids) {
  QHash<qint64, QVariantList> rows;
  constexpr qsizetype kChunk = 500;
  for (qsizetype from = 0; from < ids.size(); from += kChunk) {
    const QList<qint64> part = ids.mid(from, kChunk);
    SqlParams params;
    QStringList marks;
    for (const qint64 id : part) {
      params << id;
      marks << QStringLiteral("?");
    }
    const RowSet set = db.OpenRecords(
        QStringLiteral("select %1, %2 from %3 where %1 in (%4)").arg(key, columns, table, marks.join(QLatin1Char(','))),
        params);
    for (int r = 0; r < set.Count(); ++r) {
      QVariantList row;
      for (int c = 1; c < set.ColumnCount(); ++c) row << set.ValueAt(r, c);
      rows.insert(set.ValueAt(r, 0).toLongLong(), row);
    }
  }
  return rows;
}

// Each id once, in the order the user had them.
QList<qint64> Distinct(const QList<qint64>& ids) {
  QList<qint64> out;
  QSet<qint64> seen;
  for (const qint64 id : ids)
    if (!seen.contains(id)) {
      seen.insert(id);
      out << id;
    }
  return out;
}

QString Text(const QVariant& value) { return value.isNull() ? QString() : value.toString().trimmed(); }
QDate Date(const QVariant& value) { return value.isNull() ? QDate() : ParseDate(value.toString()); }

QByteArray Contacts(Database& db, const QList<qint64>& ids, CardExportResult* result) {
  const auto rows = RowsById(db,
                             QStringLiteral("con_fullname, con_firstname, con_adres1, con_adres2, con_postcode, "
                                            "con_city, con_telhome, con_telwork, con_telgsm, con_fax, con_email, "
                                            "con_birthday, con_notes"),
                             QStringLiteral("Contacts"), QStringLiteral("con_id"), ids);
  QString out;
  for (const qint64 id : ids) {
    const auto found = rows.constFind(id);
    if (found == rows.cend()) continue;
    const QVariantList& v = *found;
    VCardPerson p;
    p.familyName = Text(v[0]);
    p.givenName = Text(v[1]);
    if (p.familyName.isEmpty() && p.givenName.isEmpty()) {
      ++result->skipped;  // a card must have a name
      continue;
    }
    p.street = Text(v[2]);
    p.extendedAddress = Text(v[3]);
    p.postalCode = Text(v[4]);
    p.locality = Text(v[5]);
    p.telHome = Text(v[6]);
    p.telWork = Text(v[7]);
    p.telCell = Text(v[8]);
    p.fax = Text(v[9]);
    p.email = Text(v[10]);
    p.birthday = Date(v[11]);
    p.note = Text(v[12]);
    out += WriteVCard(p);
    ++result->written;
  }
  return out.toUtf8();
}

CalendarRepeat RepeatFor(RepeatInterval interval) {
  switch (interval) {
    case RepeatInterval::Day: return CalendarRepeat::Daily;
    case RepeatInterval::Week: return CalendarRepeat::Weekly;
    case RepeatInterval::Month: return CalendarRepeat::Monthly;
    default: return CalendarRepeat::Yearly;
  }
}

namespace column {
enum { Date, Start, End, Subject, Place, Notes, Repeat };
}

// A series goes as one event with its rule, so that a phone shows one series and a file read
// back gives the series again. Its repetitions that are as the head made them are in the rule;
// one changed on its own (another time, subject, place or notes, another date) goes as an event
// of its own, and its date is left out of the rule, as is a date whose repetition was deleted.
// A series that a rule cannot say (monthly from the 29th to 31st, yearly from 29 February, where
// this program takes the month's last day and a calendar skips the month) goes row by row.
QByteArray Appointments(Database& db, const QList<qint64>& ids, CardExportResult* result) {
  const auto rows = RowsById(db, QStringLiteral("ag_date, ag_start, ag_end, ag_subject, ag_place, ag_notes, ag_repeat"),
                             QStringLiteral("Agenda"), QStringLiteral("ag_id"), ids);
  // The series among the rows, with the date of each repetition that is as the head made it.
  struct Series {
    CalendarRepeat repeat;
    QDate last;
    QList<QDate> dates;  // the rule's dates after the head's
    QSet<QDate> plain;   // those with an unchanged repetition
  };
  QHash<qint64, Series> series;
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    const QVariantList& v = *it;
    const QDate date = Date(v[column::Date]);
    const RepeatMarker marker = ParseRepeatMarker(Text(v[column::Repeat]), date);
    if (!date.isValid() || !marker.IsHead() || !marker.interval || marker.lastDate <= date) continue;
    const bool monthEnd = (*marker.interval == RepeatInterval::Month && date.day() > 28) ||
                          (*marker.interval == RepeatInterval::Year && date.month() == 2 && date.day() == 29);
    if (monthEnd) continue;
    series.insert(it.key(), {RepeatFor(*marker.interval), marker.lastDate,
                             RepetitionDates(date, *marker.interval, marker.lastDate), {}});
  }
  // The ids of the repetitions that the rule of their exported head stands for.
  QSet<qint64> inRule;
  if (!series.isEmpty()) {
    const RowSet repetitions = db.OpenRecords(QStringLiteral(
        "select ag_id, ag_date, ag_start, ag_end, ag_subject, ag_place, ag_notes, ag_repeat from Agenda "
        "where ag_repeat like 'A%'"));
    for (int r = 0; r < repetitions.Count(); ++r) {
      const QDate date = Date(repetitions.At(r, 1));
      const RepeatMarker marker = ParseRepeatMarker(Text(repetitions.At(r, 7)), date);
      const auto found = series.find(marker.headId);
      if (!marker.IsRepetition() || found == series.end()) continue;
      const QVariantList& head = rows[marker.headId];
      bool same = found->dates.contains(date) && !found->plain.contains(date);
      for (int c = column::Start; same && c <= column::Notes; ++c)
        same = Text(repetitions.At(r, c + 1)) == Text(head[c]);
      if (!same) continue;
      found->plain.insert(date);
      inRule.insert(repetitions.At(r, 0).toLongLong());
    }
  }
  QList<CalendarEvent> events;
  for (const qint64 id : ids) {
    const auto found = rows.constFind(id);
    if (found == rows.cend() || inRule.contains(id)) continue;
    const QVariantList& v = *found;
    CalendarEvent e;
    e.date = Date(v[column::Date]);
    if (!e.date.isValid()) {
      ++result->skipped;  // an event needs its date
      continue;
    }
    e.start = Text(v[column::Start]);
    e.end = Text(v[column::End]);
    e.subject = Text(v[column::Subject]);
    e.location = Text(v[column::Place]);
    e.notes = Text(v[column::Notes]);
    if (const auto head = series.constFind(id); head != series.cend()) {
      e.repeat = head->repeat;
      e.lastDate = head->last;
      for (const QDate& d : head->dates)
        if (!head->plain.contains(d)) e.exceptions << d;
    }
    events << e;
  }
  result->written = static_cast<int>(events.size());
  return WriteICalendar(events, {});
}

QByteArray Tasks(Database& db, const QList<qint64>& ids, CardExportResult* result) {
  const auto rows = RowsById(db, QStringLiteral("act_notes, act_start, act_date, act_text, act_status_id"),
                             QStringLiteral("Actions"), QStringLiteral("act_id"), ids);
  QList<CalendarTask> tasks;
  for (const qint64 id : ids) {
    const auto found = rows.constFind(id);
    if (found == rows.cend()) continue;
    const QVariantList& v = *found;
    CalendarTask t;
    t.description = Text(v[0]);
    t.start = Date(v[1]);
    t.due = Date(v[2]);
    t.notes = Text(v[3]);
    t.status = v[4].toInt();
    tasks << t;
  }
  result->written = static_cast<int>(tasks.size());
  return WriteICalendar({}, tasks);
}

}  // namespace

bool IsCardExportKind(SearchKind kind) {
  return kind == SearchKind::kContacts || kind == SearchKind::kAgenda || kind == SearchKind::kActions;
}

QString CardExportFormat(SearchKind kind) {
  return kind == SearchKind::kContacts ? QStringLiteral("vCard file") : QStringLiteral("iCalendar file");
}

CardExportResult ExportCards(Database& db, SearchKind kind, const QList<qint64>& ids, const QString& path) {
  CardExportResult result;
  if (!IsCardExportKind(kind)) {
    result.error =
        QStringLiteral("Only contacts, appointments and actions can be written to a vCard or iCalendar file.");
    return result;
  }
  QByteArray bytes;
  try {
    const QList<qint64> wanted = Distinct(ids);
    bytes = kind == SearchKind::kContacts ? Contacts(db, wanted, &result)
            : kind == SearchKind::kAgenda ? Appointments(db, wanted, &result)
                                          : Tasks(db, wanted, &result);
  } catch (const DbError& e) {
    result.written = 0;
    result.error = e.Message();
    return result;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    result.written = 0;
    result.error = QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace vilmara
