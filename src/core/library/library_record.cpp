/*
 * Reads what hangs on a library record, copies a record with a chosen set of its related rows, and
 * deletes a record with all of them. Copying and deleting each run in one transaction, with the
 * picture files handled around it. A copy's pictures stay pending files: they are finished only
 * after the commit, or removed when anything throws. On delete, the file names are collected
 * inside the transaction and the files are removed only after it commits.
 */
#include "core/library/library_record.h"

#include <QFile>
#include <QFileInfo>

#include "core/db/database.h"
#include "core/library/bible_refs.h"
#include "core/notes/clipboard_notes.h"
#include "core/notes/pictures.h"

namespace vilmara {
namespace {

// The statements select 1 with limit 1, so a value comes back exactly when a matching row exists.
bool Exists(Database& db, const QString& sql, qint64 id) { return db.QueryValue(sql, {id}).has_value(); }

}  // namespace

LibraryLinks ReadLibraryLinks(Database& db, qint64 libId) {
  LibraryLinks links;
  // An id of 0 or below is answered with the default-built links, without querying.
  if (libId <= 0) return links;
  links.bibleRefs = Exists(db, QStringLiteral("select 1 from BibleRefs where bible_lib_id = ? limit 1"), libId);
  links.lending = Exists(db, QStringLiteral("select 1 from Lending where lend_lib_id = ? limit 1"), libId);
  links.text = Exists(db, QStringLiteral("select 1 from LibraryDocs where libdoc_lib_id = ? limit 1"), libId);
  links.uses = Exists(db, QStringLiteral("select 1 from LibraryUses where libuse_lib_id = ? limit 1"), libId);
  // A link counts from either end.
  links.links = Exists(
      db, QStringLiteral("select 1 from LibraryRefs where libref_lib_id = ?1 or libref_ref_id = ?1 limit 1"), libId);
  return links;
}

QString ReadBibleRefSummary(Database& db, qint64 libId) {
  if (libId <= 0) return QString();
  // coalesce keeps a missing book or reference from nulling the line. The rows come in bible_srt
  // order before BibleRefSummary joins them.
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select coalesce(bible, '') || ' ' || coalesce(bible_ref, '') from view_biblerefs"
                     " where bible_lib_id = ? order by bible_srt"),
      {libId});
  QStringList parts;
  for (int r = 0; r < rows.Count(); ++r) parts << rows.At(r, 0).toString();
  return BibleRefSummary(parts);
}

// Type ids of 1 and below count as no type chosen, so "Type" is reported missing.
QString LibraryMissingFields(qint64 typeId) { return typeId > 1 ? QString() : QStringLiteral("Type"); }

QString LibraryCaption(qint64 libId, const QString& title) {
  if (libId <= 0) return QStringLiteral("My libary: New entry");
  return QStringLiteral("My library: [") + title + QLatin1Char(']');
}

int CountLibraryUses(Database& db, qint64 libId) {
  // When no value comes back, the count is 0.
  return db.QueryValue(QStringLiteral("select count(*) from LibraryUses where libuse_lib_id = ?"), {libId})
      .value_or(0)
      .toInt();
}

qint64 CopyLibraryRecord(Database& db, qint64 libId, const LibraryCopyOptions& options,
                         const QString& picturesFolder) {
  QList<PendingPicture> pictures;
  try {
    Transaction transaction(db);
    const RowSet row = db.OpenRecords(QStringLiteral("select * from Library where lib_id = ?"), {libId});
    if (row.Count() == 0) throw DbError(1, QStringLiteral("This information no longer exists."));
    QStringList columns;
    SqlParams values;
    // Columns are copied by name from "select *", so the copy follows whatever columns Library
    // has. Only lib_id is skipped, which lets the insert assign a new one.
    for (int c = 0; c < row.ColumnCount(); ++c) {
      const QString column = row.Columns().at(c);
      if (column == QLatin1String("lib_id")) continue;
      QVariant value = row.At(0, c);
      if (column == QLatin1String("lib_title")) {
        const QString suffix = QStringLiteral(" (copy)");
        // The suffix keeps the title within 100 characters: a 98-character title keeps its first
        // 93 and gains " (copy)", 100 in all.
        value = value.toString().left(100 - suffix.size()) + suffix;
      } else if (column == QLatin1String("lib_files") && !options.fileNames) {
        value = QVariant();
      } else if (column == QLatin1String("lib_notes") && options.referToOriginal) {
        // The note goes before the existing notes, on a line of its own.
        value = QStringLiteral("This is a copy of record %1\r\n").arg(libId) + value.toString();
      }
      columns << column;
      values << value;
    }
    // There is one "?" per copied column, so columns and values line up by position.
    db.RunSql(QStringLiteral("insert into Library (%1) values (%2)")
                  .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
              values);
    const qint64 copy = db.LastInsertId();
    // ?1 is the copy and ?2 the original, so each related row is duplicated under the copy's id in
    // its original order.
    if (options.bibleRefs)
      db.RunSql(QStringLiteral("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_ref, bible_to, "
                               "bible_notes) select ?1, bible_type_id, bible_from, bible_ref, bible_to, bible_notes "
                               "from BibleRefs where bible_lib_id = ?2 order by bible_id"),
                {copy, libId});
    if (options.uses)
      db.RunSql(QStringLiteral("insert into LibraryUses (libuse_lib_id, libuse_rost_id) select ?1, libuse_rost_id "
                               "from LibraryUses where libuse_lib_id = ?2 order by libuse_id"),
                {copy, libId});
    if (options.fullText)
      db.RunSql(QStringLiteral("insert into LibraryDocs (libdoc_lib_id, libdoc_rtext, libdoc_plain) select ?1, "
                               "libdoc_rtext, libdoc_plain from LibraryDocs where libdoc_lib_id = ?2 order by libdoc_id"),
                {copy, libId});
    if (options.links) {
      // Links in either direction become links from the copy.
      db.RunSql(QStringLiteral("insert into LibraryRefs (libref_lib_id, libref_ref_id) select ?1, libref_ref_id "
                               "from LibraryRefs where libref_lib_id = ?2 order by libref_id"),
                {copy, libId});
      // Links made on another record that point to the original become links from the copy to that
      // record.
      db.RunSql(QStringLiteral("insert into LibraryRefs (libref_lib_id, libref_ref_id) select ?1, libref_lib_id "
                               "from LibraryRefs where libref_ref_id = ?2 order by libref_id"),
                {copy, libId});
    }
    if (options.pictures) {
      // Each copied picture gets a file of its own, so deleting one record never takes the
      // other's picture along.
      const RowSet pics = db.OpenRecords(
          QStringLiteral("select pic_id, pic_desc, pic_file from Pics where pic_type = 'L' and pic_ref_id = ? "
                         "order by pic_id"),
          {libId});
      for (int r = 0; r < pics.Count(); ++r) {
        // The original's file is found by its pic_id. An unreadable file throws, so Commit is
        // never reached.
        QFile original(PictureFile(picturesFolder, pics.At(r, 0).toLongLong()));
        if (!original.open(QIODevice::ReadOnly))
          throw DbError(1, QStringLiteral("The picture %1 cannot be read.").arg(original.fileName()));
        // Each pending picture is kept so that its temporaryFile can be finished after the commit
        // or removed in the catch.
        pictures << AddPictureRow(db, QStringLiteral("L"), copy, pics.At(r, 1).toString(), pics.At(r, 2).toString(),
                                  original.readAll(), picturesFolder);
      }
    }
    transaction.Commit();
    // Files are finished only after the rows are committed, so a failed copy leaves no finished
    // picture file behind.
    for (const PendingPicture& picture : pictures) FinishPictureFile(picture);
    return copy;
  } catch (...) {
    // Any failure, including one from the commit or from finishing a file, removes the temporary
    // files and passes the error on.
    for (const PendingPicture& picture : pictures) QFile::remove(picture.temporaryFile);
    throw;
  }
}

void DeleteLibraryRecord(Database& db, qint64 libId, const QString& picturesFolder) {
  QStringList files;
  {
    // The inner block ends the transaction before any file is touched.
    Transaction transaction(db);
    DeleteClipboardNotes(db, QStringLiteral("L"), libId);
    // Only the file names are collected here; the files themselves are removed after the commit.
    files = DeletePictureRows(db, QStringLiteral("L"), libId, picturesFolder);
    db.RunSql(QStringLiteral("delete from BibleRefs where bible_lib_id = ?"), {libId});
    db.RunSql(QStringLiteral("delete from LibraryDocs where libdoc_lib_id = ?"), {libId});
    // Links are removed from both ends, as they are shown from both.
    db.RunSql(QStringLiteral("delete from LibraryRefs where libref_lib_id = ?1 or libref_ref_id = ?1"), {libId});
    db.RunSql(QStringLiteral("delete from LibraryUses where libuse_lib_id = ?"), {libId});
    // The record goes last, after every row that refers to it.
    db.RunSql(QStringLiteral("delete from Library where lib_id = ?"), {libId});
    transaction.Commit();
  }
  // This is reached only when nothing above threw, so a failed delete keeps the pictures' files.
  RemovePictureFiles(files);
}

}  // namespace vilmara
