#pragma once
#include <QString>
#include <QStringList>

namespace vilmara {

class Database;

// The pictures of a record, named by its record type letter ("C", "L", "N") and its id: a row
// of Pics each, and a copy of the image in the pictures folder named by the row's pic_id.

// The file of one picture: the folder followed by the decimal pic_id, no extension.
QString PictureFile(const QString& picturesFolder, qint64 picId);

// Deletes the record's picture rows, inside the caller's transaction when there is one, and
// answers the files that belonged to them (none without a pictures folder). The files stay until RemovePictureFiles is
// called after the commit: a rollback must find every picture still whole.
QStringList DeletePictureRows(Database& db, const QString& letter, qint64 id, const QString& picturesFolder);

// Removes the files that exist; a missing file is no fault. Answers how many were removed.
int RemovePictureFiles(const QStringList& files);

// Both steps for a caller without a transaction of its own: rows in one transaction, then
// the files. Answers how many rows went.
int DeletePictures(Database& db, const QString& letter, qint64 id, const QString& picturesFolder);

}  // namespace vilmara
