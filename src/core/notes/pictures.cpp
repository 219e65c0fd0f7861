#include "core/notes/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/db/database.h"

namespace vilmara {

QString PictureFile(const QString& picturesFolder, qint64 picId) {
  return QDir(picturesFolder).filePath(QString::number(picId));
}

QStringList DeletePictureRows(Database& db, const QString& letter, qint64 id, const QString& picturesFolder) {
  if (id <= 0) return {};
  Transaction transaction(db);
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select pic_id from Pics where pic_type = ? and pic_ref_id = ? order by pic_id"), {letter, id});
  QStringList files;
  // Without a pictures folder there are no files to name (and never a relative path).
  if (!picturesFolder.isEmpty())
    for (int r = 0; r < rows.Count(); ++r) files << PictureFile(picturesFolder, rows.At(r, 0).toLongLong());
  db.RunSql(QStringLiteral("delete from Pics where pic_type = ? and pic_ref_id = ?"), {letter, id});
  transaction.Commit();
  return files;
}

int RemovePictureFiles(const QStringList& files) {
  int removed = 0;
  for (const QString& file : files)
    if (QFile::exists(file) && QFile::remove(file)) ++removed;
  return removed;
}

int DeletePictures(Database& db, const QString& letter, qint64 id, const QString& picturesFolder) {
  const QStringList files = DeletePictureRows(db, letter, id, picturesFolder);
  RemovePictureFiles(files);
  return static_cast<int>(files.size());
}

namespace {

const QString kSavingSuffix = QStringLiteral(".saving");

void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

QString SavingPictureFile(const QString& picturesFolder, qint64 picId) {
  return PictureFile(picturesFolder, picId) + kSavingSuffix;
}

PendingPicture AddPictureRow(Database& db, const QString& letter, qint64 id, const QString& description,
                             const QString& originalName, const QByteArray& bytes, const QString& picturesFolder) {
  Transaction transaction(db);
  db.RunSql(QStringLiteral("insert into Pics (pic_type, pic_ref_id, pic_desc, pic_file) values (?, ?, ?, ?)"),
            {letter, id, description, originalName});
  PendingPicture picture;
  picture.picId = db.LastInsertId();
  picture.file = PictureFile(picturesFolder, picture.picId);
  picture.temporaryFile = SavingPictureFile(picturesFolder, picture.picId);
  QDir().mkpath(picturesFolder);
  QFile out(picture.temporaryFile);
  const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() &&
                       out.flush() && ::fsync(out.handle()) == 0;
  const QString problem = out.errorString();
  out.close();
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
    const qint64 picId = name.chopped(kSavingSuffix.size()).toLongLong(&isNumber);
    if (!isNumber || picId <= 0) continue;  // not one of ours
    PendingPicture picture{picId, folder.filePath(name), PictureFile(picturesFolder, picId)};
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
