#pragma once
#include <QString>

namespace vilmara {

class Database;

// The clipboard notes pinned to a record, named by its record type letter ("A", "C", ...)
// and its id.

// True when the record carries at least one note.
bool HasClipboardNote(Database& db, const QString& letter, qint64 id);

// Deletes the record's notes (a record that goes takes its notes along). Answers how many
// were deleted. Runs inside the caller's transaction when there is one.
int DeleteClipboardNotes(Database& db, const QString& letter, qint64 id);

}  // namespace vilmara
