/*
 * Keeps each picture as a Pics row plus a file in the pictures folder named by its pic_id, and
 * orders the two so that a killed process never leaves one without the other. Adding and replacing
 * write the bytes to "<pic_id>.saving" and sync them. The row change goes into the database, and
 * only then does FinishPictureFile rename the file into place; RecoverPictureFiles settles
 * leftover .saving files by whether their row exists. Deleting runs the other way: rows first,
 * files after the commit. RaisePictureCounter lifts the Pics autoincrement counter above every
 * name in the folder, so a new pic_id never lands on an old file.
 */
#include "core/notes/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/db/database.h"
#include "core/db/file_moves.h"

namespace vilmara {

// For a folder "/data/pics" and picId 41 the answer is "/data/pics/41"; an empty folder gives a
// path relative to the working directory.
QString PictureFile(const QString& picturesFolder, qint64 picId) {
  return QDir(picturesFolder).filePath(QString::number(picId));
}

QStringList DeletePictureRows(Database& db, const QString& letter, qint64 id, const QString& picturesFolder) {
  // An id of zero or less owns no pictures: nothing is read or deleted and no transaction is
  // opened.
  if (id <= 0) return {};
  Transaction transaction(db);
  // The pic_ids are read before the delete because the rows are the only record of which files
  // belong to the record.
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select pic_id from Pics where pic_type = ? and pic_ref_id = ? order by pic_id"), {letter, id});
  QStringList files;
  // Without a pictures folder there are no files to name (and never a relative path).
  if (!picturesFolder.isEmpty())
    for (int r = 0; r < rows.Count(); ++r) files << PictureFile(picturesFolder, rows.At(r, 0).toLongLong());
  // Deleted inside the same transaction as the read, so the answered list names exactly the rows
  // that went.
  db.RunSql(QStringLiteral("delete from Pics where pic_type = ? and pic_ref_id = ?"), {letter, id});
  transaction.Commit();
  return files;
}

// Counts only files that existed and were actually removed; a file already gone or one the system
// refuses to remove is skipped without a count.
int RemovePictureFiles(const QStringList& files) {
  int removed = 0;
  for (const QString& file : files)
    if (QFile::exists(file) && QFile::remove(file)) ++removed;
  return removed;
}

int DeletePictures(Database& db, const QString& letter, qint64 id, const QString& picturesFolder) {
  const QStringList files = DeletePictureRows(db, letter, id, picturesFolder);
  // The file count is not used here; the files go after DeletePictureRows has committed its
  // transaction.
  RemovePictureFiles(files);
  return static_cast<int>(files.size());
}

namespace {

// This suffix marks a copy not yet backed by a committed row; RecoverPictureFiles and
// RaisePictureCounter both recognise it by this exact text.
const QString kSavingSuffix = QStringLiteral(".saving");

}  // namespace

QString SavingPictureFile(const QString& picturesFolder, qint64 picId) {
  return PictureFile(picturesFolder, picId) + kSavingSuffix;
}

PendingPicture AddPictureRow(Database& db, const QString& letter, qint64 id, const QString& description,
                             const QString& originalName, const QByteArray& bytes, const QString& picturesFolder) {
  Transaction transaction(db);
  // pic_file keeps the name the picture came from, while the file on disk is named by the new
  // pic_id.
  db.RunSql(QStringLiteral("insert into Pics (pic_type, pic_ref_id, pic_desc, pic_file) values (?, ?, ?, ?)"),
            {letter, id, description, originalName});
  PendingPicture picture;
  // Read right after the insert, so the file names carry the id the row just received: 42 gives
  // "42.saving", later "42".
  picture.picId = db.LastInsertId();
  picture.file = PictureFile(picturesFolder, picture.picId);
  picture.temporaryFile = SavingPictureFile(picturesFolder, picture.picId);
  // The mkpath result is not checked; a folder that cannot be made shows up as the open below
  // failing.
  QDir().mkpath(picturesFolder);
  QFile out(picture.temporaryFile);
  // Each step must succeed in order: open, write every byte, flush Qt's buffer, then fsync, so the
  // bytes are on disk before the commit makes the row visible. A short write counts as a failure.
  const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() &&
                       out.flush() && ::fsync(out.handle()) == 0;
  const QString problem = out.errorString();
  out.close();
  // The throw skips Commit, so the insert is not committed; the temporary file is removed first so
  // no .saving file outlives a row that never existed.
  if (!written) {
    QFile::remove(picture.temporaryFile);
    throw DbError(SQLITE_IOERR, QStringLiteral("The picture %1 cannot be written: %2").arg(picture.file, problem));
  }
  transaction.Commit();
  return picture;
}

void FinishPictureFile(const PendingPicture& picture) {
  // The row is committed: from here the file belongs to it, also when this rename is where a
  // kill strikes (the next start renames it).
  if (::rename(QFile::encodeName(picture.temporaryFile).constData(), QFile::encodeName(picture.file).constData()) == 0)
    SyncFolder(QFileInfo(picture.file).absolutePath());
}

qint64 AddPicture(Database& db, const QString& letter, qint64 id, const QString& description,
                  const QString& originalName, const QByteArray& bytes, const QString& picturesFolder) {
  PendingPicture picture;
  {
    Transaction transaction(db);
    picture = AddPictureRow(db, letter, id, description, originalName, bytes, picturesFolder);
    // If the outer commit throws, the row is not kept, so the temporary copy is removed before the
    // error goes on; the rename waits until this block has closed.
    try {
      transaction.Commit();
    } catch (...) {
      QFile::remove(picture.temporaryFile);
      throw;
    }
  }
  FinishPictureFile(picture);
  return picture.picId;
}

PictureRecovery RecoverPictureFiles(Database& db, const QString& picturesFolder) {
  PictureRecovery result;
  if (picturesFolder.isEmpty()) return result;
  const QDir folder(picturesFolder);
  const QStringList leftovers = folder.entryList({QStringLiteral("*") + kSavingSuffix}, QDir::Files);
  for (const QString& name : leftovers) {
    bool isNumber = false;
    // "41.saving" gives 41; "x.saving" or "-3.saving" fails the check below and is skipped.
    const qint64 picId = name.chopped(kSavingSuffix.size()).toLongLong(&isNumber);
    if (!isNumber || picId <= 0) continue;  // not one of ours
    PendingPicture picture{picId, folder.filePath(name), PictureFile(picturesFolder, picId)};
    // A row means the save reached its commit, so the copy is renamed into place.
    if (db.QueryValue(QStringLiteral("select count(*) from Pics where pic_id = ?"), {picId})->toInt() > 0) {
      FinishPictureFile(picture);
      ++result.renamed;
    } else if (QFile::remove(picture.temporaryFile)) {
      ++result.removed;
    }
  }
  return result;
}

}  // namespace vilmara

namespace vilmara {

qint64 StorePictureDescription(Database& db, qint64 picId, const QString& letter, qint64 refId,
                               const QString& description) {
  // left(50) counts UTF-16 units.
  const QString cut = description.left(50);
  if (picId > 0) {
    db.RunSql(QStringLiteral("update Pics set pic_desc = ? where pic_id = ?"), {cut, picId});
    // An update that touches no row (a picId whose row is gone) falls through to an insert, so the
    // answered id can differ from picId.
    if (db.Changes() > 0) return picId;
  }
  db.RunSql(QStringLiteral("insert into Pics (pic_type, pic_ref_id, pic_desc) values (?, ?, ?)"), {letter, refId, cut});
  return db.LastInsertId();
}

namespace {

bool SameFile(const QString& a, const QString& b) {
  // canonicalFilePath is empty for a file that does not exist, so a missing source never counts as
  // the same; links and "." or ".." parts resolve to one path.
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

std::optional<PendingPicture> WritePictureReplacement(Database& db, qint64 picId, const QString& sourceFile,
                                                      const QString& picturesFolder) {
  const QString target = PictureFile(picturesFolder, picId);
  // The picture's own file chosen again: copying it onto itself would only risk it.
  if (SameFile(sourceFile, target)) return std::nullopt;
  QFile in(sourceFile);
  if (!in.open(QIODevice::ReadOnly))
    throw DbError(SQLITE_IOERR, QStringLiteral("The file %1 cannot be read: %2").arg(sourceFile, in.errorString()));
  const QByteArray bytes = in.readAll();
  in.close();
  QFile old(target);
  // Same bytes as the current file: nothing is written and the row is left alone. A target that
  // cannot be opened (no file yet) goes on to the write.
  if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes) return std::nullopt;
  old.close();

  // The same .saving name as when adding, so a copy left by a crash is renamed into place at
  // recovery, because this row already exists.
  PendingPicture picture{picId, SavingPictureFile(picturesFolder, picId), target};
  QDir().mkpath(picturesFolder);
  QFile out(picture.temporaryFile);
  const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() &&
                       out.flush() && ::fsync(out.handle()) == 0;
  const QString problem = out.errorString();
  out.close();
  if (!written) {
    QFile::remove(picture.temporaryFile);
    throw DbError(SQLITE_IOERR, QStringLiteral("The picture %1 cannot be written: %2").arg(target, problem));
  }
  try {
    // pic_file becomes the source's bare file name cut to 250 characters. If the update throws,
    // the copy is removed and the old file stays as it was.
    db.RunSql(QStringLiteral("update Pics set pic_file = ? where pic_id = ?"),
              {QFileInfo(sourceFile).fileName().left(250), picId});
  } catch (...) {
    QFile::remove(picture.temporaryFile);
    throw;
  }
  return picture;
}

PictureReplaced ReplacePictureFile(Database& db, qint64 picId, const QString& sourceFile,
                                   const QString& picturesFolder) {
  const auto picture = WritePictureReplacement(db, picId, sourceFile, picturesFolder);
  if (!picture) return PictureReplaced::Unchanged;
  FinishPictureFile(*picture);
  return PictureReplaced::Replaced;
}

void DeletePicture(Database& db, qint64 picId, const QString& picturesFolder) {
  if (picId <= 0) return;
  db.RunSql(QStringLiteral("delete from Pics where pic_id = ?"), {picId});
  // Without a pictures folder only the row is deleted.
  if (!picturesFolder.isEmpty()) RemovePictureFiles({PictureFile(picturesFolder, picId)});
}

qint64 RaisePictureCounter(Database& db, const QString& picturesFolder) {
  qint64 highest = 0;
  if (!picturesFolder.isEmpty()) {
    // The highest numeric name in the folder counts, ".saving" files by their id. For files 41 and
    // 57.saving and max(pic_id) 50, highest ends at 57.
    for (const QString& name : QDir(picturesFolder).entryList(QDir::Files)) {
      // "41" and a left-over "41.saving" both hold the name 41.
      const QString stem = name.endsWith(kSavingSuffix) ? name.chopped(kSavingSuffix.size()) : name;
      bool isNumber = false;
      const qint64 id = stem.toLongLong(&isNumber);
      if (isNumber && id > highest) highest = id;
    }
  }
  const qint64 rows = db.QueryValue(QStringLiteral("select coalesce(max(pic_id), 0) from Pics"))->toLongLong();
  highest = std::max(highest, rows);
  Transaction transaction(db);
  // sqlite_sequence holds the last autoincrement value of each table, and a new row takes one
  // more: a counter of 57 makes the next picture 58.
  const auto counter = db.QueryValue(QStringLiteral("select seq from sqlite_sequence where name = 'Pics'"));
  if (!counter) {
    // With no entry yet, one is inserted only when there is something to stay above.
    if (highest > 0)
      db.RunSql(QStringLiteral("insert into sqlite_sequence (name, seq) values ('Pics', ?)"), {highest});
  } else if (counter->toLongLong() < highest) {
    db.RunSql(QStringLiteral("update sqlite_sequence set seq = ? where name = 'Pics'"), {highest});
  } else {
    // A counter already high enough is kept and answered as it stands.
    highest = counter->toLongLong();
  }
  transaction.Commit();
  return highest;
}

}  // namespace vilmara
