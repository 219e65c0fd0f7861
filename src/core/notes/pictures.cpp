#include "core/notes/pictures.h"

#include <QDir>
#include <QFile>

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

}  // namespace vilmara
