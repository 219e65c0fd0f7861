#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace vilmara {

// The recovery copy of a note while it is being written: the editor's text, saved every few
// seconds into a file of the app folder's "Recovery" folder, never into the database. What is
// stored stays what the user stored, "discard" still discards, and after a crash the next
// opening of the note offers the text that was on the screen.

// The file for a note (id 0: a new note not stored yet).
QString NoteRecoveryFile(const QString& appFolder, qint64 noteId);

// Writes the copy whole or not at all (a temporary file renamed into place). False when it
// could not be written; the note itself is untouched by that.
bool WriteNoteRecovery(const QString& appFolder, qint64 noteId, const QByteArray& rtf);

// The copy left for the note, when there is one that differs from what is stored.
std::optional<QByteArray> ReadNoteRecovery(const QString& appFolder, qint64 noteId, const QByteArray& stored);

// Forgets the copy: the note was stored, discarded, or the user declined the recovered text.
void RemoveNoteRecovery(const QString& appFolder, qint64 noteId);

}  // namespace vilmara
