#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "core/planning/recurrence.h"

namespace vilmara {

class Database;

// What the user asks for in the repeat frame of an appointment.
struct SeriesSettings {
  RepeatInterval interval;
  QDate lastDate;
};

// The marker an appointment is stored with. `shown` is its marker as the screen showed it
// (and `shownDate` its date then); `wanted` the series the user asks for, nullopt when it
// does not recur. A head whose settings did not change keeps its marker as written, so an
// older file's marker is not taken for a new series; a repetition that is not made a series
// of its own keeps its place in its series.
QString AppointmentMarker(const QString& shown, const QDate& shownDate, const std::optional<SeriesSettings>& wanted);

// Deletes the repetitions of the head; answers how many.
int DeleteRepetitions(Database& db, qint64 headId);

// Writes one row per repetition of the stored head, from its date up to the last date of its
// marker, each a copy of its kind, times, contact, subject, location and notes. Answers the
// number of rows written (0 when the head is no series head).
int WriteRepetitions(Database& db, qint64 headId);

// After the appointment was stored, inside the same transaction: when its series settings
// differ from the marker it was shown with, the old repetitions go and the new ones are
// written. Answers nullopt when the series is as it was, else the number the user is told:
// the repetitions plus the appointment itself, or 0 when it no longer recurs.
std::optional<int> UpdateSeries(Database& db, qint64 id, const QString& shownMarker);

// A copy of the appointment with a new id: every column but "No duty", the repeat marker
// included. Answers the new id, 0 when the appointment is gone.
qint64 CopyAppointment(Database& db, qint64 id);

// The contact's address as an appointment's location: address lines and city, at most 50
// characters; "" when the contact has no address.
QString ContactLocation(Database& db, qint64 contactId);

}  // namespace vilmara
