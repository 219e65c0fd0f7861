/*
 * Deletes a set of found records of one kind in a single transaction, and refuses the whole batch
 * when the delete of any one record would be refused. DeleteFoundRecords first asks Refusal about
 * every id, and only when none is refused does it run DeleteRows for each one. DeleteRows removes
 * the record's rows and what depends on them, and it collects the paths of their picture files.
 * Those files are removed with RemovePictureFiles only after Commit, so a batch that is not
 * committed never loses its files. Special days and ad-hoc statements are refused before any
 * transaction opens.
 */
#include "core/search/bulk_delete.h"

#include "core/contacts/contact_record.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/notes/pictures.h"
#include "core/planning/services.h"

namespace vilmara {
namespace {

// The statement must be one "select exists(...)" with a single placeholder. A missing value counts
// as false, and so does 0.
bool Exists(Database& db, const QString& sql, qint64 id) {
  const auto found = db.QueryValue(sql, {id});
  return found && found->toLongLong() != 0;
}

// Why the record may not go, as its own delete would say; "" when it may.
QString Refusal(Database& db, SearchKind kind, qint64 id) {
  // Contacts use the same check as their own delete screen. Only contacts, roster days and
  // communications can be refused here; every other kind answers "".
  switch (kind) {
    case SearchKind::kContacts:
      return ContactDeleteRefusal(db, id);
    case SearchKind::kRoster:
      // A transaction points at a roster day through tax_type 'R' and tax_ref_id. A communication
      // uses 'M' in the same way.
      if (Exists(db, QStringLiteral("select exists(select 1 from Tax where tax_type='R' and tax_ref_id=?)"), id))
        return QStringLiteral("Financial transactions are linked to this day.");
      return {};
    case SearchKind::kCommunication:
      // A transaction would lose what it relates to without a word.
      if (Exists(db, QStringLiteral("select exists(select 1 from Tax where tax_type='M' and tax_ref_id=?)"), id))
        return QStringLiteral("Financial transactions are linked to this communication.");
      return {};
    default:
      return {};
  }
}

// The rows of one record and what goes with it; answers the picture files to remove.
QStringList DeleteRows(Database& db, SearchKind kind, qint64 id, const QString& folder) {
  QStringList files;
  // The one letter tags both the clipboard notes and the picture rows of the record's kind, so
  // both leave together, e.g. "L" for library records and "N" for notes.
  auto notesAndPictures = [&](const char* letter) {
    DeleteClipboardNotes(db, QLatin1String(letter), id);
    files << DeletePictureRows(db, QLatin1String(letter), id, folder);
  };
  switch (kind) {
    case SearchKind::kLibrary:
      notesAndPictures("L");
      db.RunSql(QStringLiteral("delete from BibleRefs where bible_lib_id = ?"), {id});
      db.RunSql(QStringLiteral("delete from LibraryDocs where libdoc_lib_id = ?"), {id});
      // The numbered placeholder ?1 binds the one id to both sides, so references pointing from
      // the record and to it are both removed.
      db.RunSql(QStringLiteral("delete from LibraryRefs where libref_lib_id = ?1 or libref_ref_id = ?1"), {id});
      db.RunSql(QStringLiteral("delete from LibraryUses where libuse_lib_id = ?"), {id});
      db.RunSql(QStringLiteral("delete from Library where lib_id = ?"), {id});
      break;
    case SearchKind::kContacts: {
      // Contacts leave their whole cascade to DeleteContactRows, which answers its own picture
      // files.
      const ContactDeleteResult result = DeleteContactRows(db, id, folder);
      files << result.pictureFiles;
      break;
    }
    case SearchKind::kNotes:
      notesAndPictures("N");
      db.RunSql(QStringLiteral("delete from Notes where note_id = ?"), {id});
      break;
    case SearchKind::kAgenda:
      notesAndPictures("A");
      db.RunSql(QStringLiteral("delete from Agenda where ag_id = ?"), {id});
      break;
    case SearchKind::kCommunication:
      notesAndPictures("M");
      db.RunSql(QStringLiteral("delete from Communication where comm_id = ?"), {id});
      break;
    case SearchKind::kRoster:
      // Roster days drop only picture rows here, with no clipboard notes. Their dependents go
      // through DeleteServiceDependents after the day's row.
      files << DeletePictureRows(db, QStringLiteral("R"), id, folder);
      db.RunSql(QStringLiteral("delete from Roster where rost_id = ?"), {id});
      DeleteServiceDependents(db, id);
      break;
    case SearchKind::kActions:
      db.RunSql(QStringLiteral("delete from Actions where act_id = ?"), {id});
      break;
    case SearchKind::kLending:
      notesAndPictures("G");
      db.RunSql(QStringLiteral("delete from Lending where lend_id = ?"), {id});
      break;
    case SearchKind::kTax:
      notesAndPictures("T");
      db.RunSql(QStringLiteral("delete from Tax where tax_id = ?"), {id});
      break;
    // DeleteFoundRecords returns before reaching here for these two kinds. The cases only complete
    // the switch.
    case SearchKind::kSpecialDays:
    case SearchKind::kAdHoc:
      break;
  }
  return files;
}

}  // namespace

BulkDeleteResult DeleteFoundRecords(Database& db, SearchKind kind, const QList<qint64>& ids,
                                    const QString& picturesFolder) {
  BulkDeleteResult result;
  // Refused before the transaction opens, so nothing is read or written.
  if (kind == SearchKind::kSpecialDays || kind == SearchKind::kAdHoc) {
    result.refusal = kind == SearchKind::kSpecialDays
                         ? QStringLiteral("Special days are made from the contacts; delete the contacts instead.")
                         : QStringLiteral("The records of a typed statement cannot be deleted here.");
    return result;
  }
  QStringList files;
  {
    // The refusal return below leaves this scope without calling Commit, so nothing of the batch
    // is committed.
    Transaction transaction(db);
    int refused = 0;
    QString first;
    // Every id is checked before any row goes, so one refused record stops them all. Only the
    // first reason is kept, next to the count. Example: ids 4, 7 and 9 with 7 and 9 refused give
    // "2 of the selected records cannot be deleted, so nothing was deleted." and then "Record 7:
    // …".
    for (qint64 id : ids) {
      const QString why = Refusal(db, kind, id);
      if (why.isEmpty()) continue;
      if (first.isEmpty()) first = QStringLiteral("Record %1: %2").arg(id).arg(why);
      ++refused;
    }
    if (refused > 0) {
      result.refusal = QStringLiteral("%1 of the selected records cannot be deleted, so nothing was deleted.\r\n%2")
                           .arg(refused)
                           .arg(first);
      return result;
    }
    // deleted counts one for each id passed, not the rows removed with it.
    for (qint64 id : ids) {
      files << DeleteRows(db, kind, id, picturesFolder);
      ++result.deleted;
    }
    transaction.Commit();
  }
  // The rows are gone for good: only now may the files go.
  RemovePictureFiles(files);
  return result;
}

}  // namespace vilmara
