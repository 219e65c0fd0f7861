#pragma once
#include <QString>
#include <optional>

namespace vilmara {

class Database;

// The clipboard notes pinned to a record, named by its record type letter ("A", "C", ...)
// and its id.

// True when the record carries at least one note.
bool HasClipboardNote(Database& db, const QString& letter, qint64 id);

// Deletes the record's notes (a record that goes takes its notes along). Answers how many
// were deleted. Runs inside the caller's transaction when there is one.
int DeleteClipboardNotes(Database& db, const QString& letter, qint64 id);

// What the note window is opened with: "letter;id;caption of the record's screen". The
// description is the caption up to its first ";", at most 100 characters.
struct ClipboardNoteOpening {
  QString letter;
  qint64 id = 0;
  QString description;

  static std::optional<ClipboardNoteOpening> Parse(const QString& text);
  bool operator==(const ClipboardNoteOpening&) const = default;
};

// One record's note as the note window shows it. A record keeps one note: the first found.
struct ClipboardNote {
  qint64 postId = 0;  // 0: the record has no note yet
  QString text;
  bool onClipboard = true;
  QString description;
};
ClipboardNote ReadClipboardNote(Database& db, const QString& letter, qint64 id);

// Stores what the note window holds when it is left. A note without text does not exist: a
// blank text deletes the row (or adds none). A new note is added only here, once it has a
// text, so opening the window and leaving it empty leaves no row behind. A non-empty
// description replaces the stored one, so the clipboard shows the record's current caption.
// Answers the note's post_id, 0 when there is none.
qint64 StoreClipboardNote(Database& db, const QString& letter, qint64 id, const ClipboardNote& note);

// True when the record a note is pinned to exists (a letter this program does not know
// counts as existing).
bool ClipboardRecordExists(Database& db, const QString& letter, qint64 id);

// Deletes one note by its post_id (the clipboard's Delete).
void DeleteClipboardNote(Database& db, qint64 postId);

// The clipboard's kinds of record, in the order of its choice list ("-" a separator), and the
// record type letter of each; notes and pictures have their own.
QString ClipboardKinds(bool pictures);
QString ClipboardKindLetter(bool pictures, int index);

// Where "Detail" on the clipboard leads for a record: the screen and its opening text. An
// empty screen for a letter that leads nowhere.
struct ClipboardTarget {
  QString screen;
  QString openingText;
};
ClipboardTarget ClipboardDetailTarget(const QString& letter, qint64 id);

}  // namespace vilmara
