/*
 * Reads and writes the Postit rows that pin a note to a record, named by a type letter and an id,
 * and maps those letters to tables, choice-list positions and detail screens. The note window is
 * opened with text decoded by Parse, filled by ReadClipboardNote and written back by
 * StoreClipboardNote in one transaction. When the row has vanished meanwhile, StoreClipboardNote
 * asks ClipboardRecordExists whether the record is still there before adding the row again.
 */
#include "core/notes/clipboard_notes.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include "core/base/screen_names.h"
#include "core/db/database.h"

namespace vilmara {

// An id of zero or below answers false without a query.
bool HasClipboardNote(Database& db, const QString& letter, qint64 id) {
  if (id <= 0) return false;
  return db.QueryValue(QStringLiteral("select count(*) from Postit where post_type = ? and post_ref_id = ?"),
                       {letter, id})
             ->toLongLong() > 0;
}

// The count is the engine's change count taken right after the delete.
int DeleteClipboardNotes(Database& db, const QString& letter, qint64 id) {
  if (id <= 0) return 0;
  db.RunSql(QStringLiteral("delete from Postit where post_type = ? and post_ref_id = ?"), {letter, id});
  return db.Changes();
}

std::optional<ClipboardNoteOpening> ClipboardNoteOpening::Parse(const QString& text) {
  // Appending ";;" guarantees at least three parts, so at(1) and at(2) never run past the end:
  // "c;12" becomes "c;12;;", giving letter "C", id 12 and an empty description. Empty text fails,
  // because its letter is empty.
  const QStringList parts = (text + QStringLiteral(";;")).split(QLatin1Char(';'));
  ClipboardNoteOpening opening;
  opening.letter = parts.at(0).trimmed().toUpper();
  bool isNumber = false;
  opening.id = parts.at(1).trimmed().toLongLong(&isNumber);
  if (opening.letter.size() != 1 || !isNumber || opening.id <= 0) return std::nullopt;
  // Only the third part is kept, so a caption containing ";" is cut at its first one.
  opening.description = parts.at(2).left(100);
  return opening;
}

ClipboardNote ReadClipboardNote(Database& db, const QString& letter, qint64 id) {
  ClipboardNote note;
  // Ordered by post_id with limit 1, the lowest post_id wins when a record has several rows. No
  // row answers the default note: postId 0, on the clipboard.
  const RowSet rows = db.OpenRecords(QStringLiteral("select post_id, post_note, post_clip, post_ref from Postit "
                                                    "where post_type = ? and post_ref_id = ? order by post_id limit 1"),
                                     {letter, id});
  if (rows.Count() == 0) return note;
  note.postId = rows.At(0, 0).toLongLong();
  note.text = rows.At(0, 1).toString();
  // Any nonzero stored value counts as on the clipboard; StoreClipboardNote writes -1.
  note.onClipboard = rows.At(0, 2).toInt() != 0;
  note.description = rows.At(0, 3).toString();
  return note;
}

bool ClipboardRecordExists(Database& db, const QString& letter, qint64 id) {
  static const QHash<QString, QPair<QString, QString>> tables = {
      {QStringLiteral("A"), {QStringLiteral("Agenda"), QStringLiteral("ag_id")}},
      {QStringLiteral("C"), {QStringLiteral("Contacts"), QStringLiteral("con_id")}},
      {QStringLiteral("F"), {QStringLiteral("Family"), QStringLiteral("fam_id")}},
      {QStringLiteral("G"), {QStringLiteral("Lending"), QStringLiteral("lend_id")}},
      {QStringLiteral("L"), {QStringLiteral("Library"), QStringLiteral("lib_id")}},
      {QStringLiteral("M"), {QStringLiteral("Communication"), QStringLiteral("comm_id")}},
      {QStringLiteral("N"), {QStringLiteral("Notes"), QStringLiteral("note_id")}},
      {QStringLiteral("R"), {QStringLiteral("Roster"), QStringLiteral("rost_id")}},
      {QStringLiteral("T"), {QStringLiteral("Tax"), QStringLiteral("tax_id")}},
  };
  const auto it = tables.constFind(letter);
  // Answering true here means a note of an unknown kind is never dropped for a missing record.
  if (it == tables.constEnd()) return true;  // a kind of record this program does not know: kept
  // Table and column come from the fixed list above, never from the caller.
  return db.QueryValue(QStringLiteral("select count(*) from %1 where %2 = ?").arg(it->first, it->second), {id})
             ->toLongLong() > 0;
}

qint64 StoreClipboardNote(Database& db, const QString& letter, qint64 id, const ClipboardNote& note) {
  // Every path commits the same transaction, so the delete, update and insert steps land together.
  Transaction transaction(db);
  qint64 postId = note.postId;
  // A blank text deletes the existing row, if any, and answers 0.
  if (note.text.trimmed().isEmpty()) {
    if (postId > 0) db.RunSql(QStringLiteral("delete from Postit where post_id = ?"), {postId});
    transaction.Commit();
    return 0;
  }
  const QString description = note.description.left(100);
  const int clip = note.onClipboard ? -1 : 0;
  if (postId > 0) {
    db.RunSql(QStringLiteral("update Postit set post_note = ?, post_clip = ? where post_id = ?"),
              {note.text, clip, postId});
    // Deleted meanwhile from the clipboard: what the user wrote is added again, unless the
    // record went too (a note pinned to nothing is not kept).
    if (db.Changes() == 0) {
      // The update touched no row, so the row is gone; clearing postId makes the insert below add
      // it again.
      postId = 0;
      if (!ClipboardRecordExists(db, letter, id)) {
        transaction.Commit();
        return 0;
      }
    }
  }
  if (postId <= 0) {
    db.RunSql(QStringLiteral("insert into Postit (post_type, post_ref_id, post_ref, post_note, post_clip) "
                             "values (?, ?, ?, ?, ?)"),
              {letter, id, description, note.text, clip});
    postId = db.LastInsertId();
  } else if (!description.isEmpty()) {
    db.RunSql(QStringLiteral("update Postit set post_ref = ? where post_id = ?"), {description, postId});
  }
  transaction.Commit();
  return postId;
}

void DeleteClipboardNote(Database& db, qint64 postId) {
  db.RunSql(QStringLiteral("delete from Postit where post_id = ?"), {postId});
}

// Positions match those of ClipboardKindLetter one for one, the leading empty entry included.
QString ClipboardKinds(bool pictures) {
  return pictures ? QStringLiteral(";Library;Contacts;Notepad")
                  : QStringLiteral(";Library;-;Contacts;Relationships;Communication;Appointments/visits;-;Notepad;"
                                   "Services;-;Lending register;Transactions");
}

QString ClipboardKindLetter(bool pictures, int index) {
  // Separators map to empty letters: with pictures false, index 2 answers "" (a "-") and index 3
  // answers "C" (Contacts). An index past the end also answers the empty text.
  const QString letters = pictures ? QStringLiteral(";L;C;N") : QStringLiteral(";L;;C;F;M;A;;N;R;;G;T");
  return letters.split(QLatin1Char(';')).value(index);
}

// List screens open on "*id", edit screens on "U;0;id;": id 42 gives "*42" or "U;0;42;". An
// unknown letter gives an empty target.
ClipboardTarget ClipboardDetailTarget(const QString& letter, qint64 id) {
  const QString star = QStringLiteral("*%1").arg(id);
  const QString edit = QStringLiteral("U;0;%1;").arg(id);
  if (letter == QLatin1String("C")) return {QString::fromLatin1(screen::kContacts), star};
  if (letter == QLatin1String("L")) return {QString::fromLatin1(screen::kLibrary), star};
  if (letter == QLatin1String("N")) return {QString::fromLatin1(screen::kNotes), star};
  if (letter == QLatin1String("F")) return {QString::fromLatin1(screen::kFamilyEdit), edit};
  if (letter == QLatin1String("M")) return {QString::fromLatin1(screen::kCommEdit), edit};
  if (letter == QLatin1String("A")) return {QString::fromLatin1(screen::kAgendaEdit), edit};
  if (letter == QLatin1String("R")) return {QStringLiteral("roster_edit"), edit};
  if (letter == QLatin1String("G")) return {QString::fromLatin1(screen::kLendEdit), edit};
  if (letter == QLatin1String("T")) return {QString::fromLatin1(screen::kTaxEdit), edit};
  return {};
}

}  // namespace vilmara
