/*
 * Keeps one recovery file per note in the app folder's Recovery subfolder: written whole through
 * QSaveFile, read back only when it holds something other than the stored text, and removed when
 * no longer needed. An empty app folder turns all three into no-ops.
 */
#include "core/notes/note_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vilmara {

QString NoteRecoveryFile(const QString& appFolder, qint64 noteId) {
  // Every id of zero or below uses the one file note-new.rtf.
  const QString name = noteId > 0 ? QStringLiteral("note-%1.rtf").arg(noteId) : QStringLiteral("note-new.rtf");
  return QDir(appFolder).filePath(QStringLiteral("Recovery/") + name);
}

bool WriteNoteRecovery(const QString& appFolder, qint64 noteId, const QByteArray& rtf) {
  if (appFolder.isEmpty()) return false;
  const QString file = NoteRecoveryFile(appFolder, noteId);
  // The Recovery folder is created on the first write.
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  QSaveFile out(file);
  return out.open(QIODevice::WriteOnly) && out.write(rtf) == rtf.size() && out.commit();
}

std::optional<QByteArray> ReadNoteRecovery(const QString& appFolder, qint64 noteId, const QByteArray& stored) {
  if (appFolder.isEmpty()) return std::nullopt;
  QFile in(NoteRecoveryFile(appFolder, noteId));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray copy = in.readAll();
  // An empty copy, or one equal to the stored text, offers nothing to recover.
  if (copy.isEmpty() || copy == stored) return std::nullopt;
  return copy;
}

void RemoveNoteRecovery(const QString& appFolder, qint64 noteId) {
  if (appFolder.isEmpty()) return;
  QFile::remove(NoteRecoveryFile(appFolder, noteId));
}

}  // namespace vilmara
