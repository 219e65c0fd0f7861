#pragma once
#include <QString>
#include <QStringList>
#include <optional>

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

// Adding a picture. A save killed half-way must leave neither a file without its row nor a
// row without its file. The copy is written and synced under a temporary name that carries
// the new pic_id ("<pic_id>.saving"), the row is committed, and only then does the file take
// its name. A temporary file left by a kill is settled by RecoverPictureFiles at the next
// start: its row tells whether the save got as far as the commit.
struct PendingPicture {
  qint64 picId = 0;
  QString temporaryFile;
  QString file;
};

// Writes the row inside the caller's transaction and the copy under its temporary name;
// FinishPictureFile names the file after the commit. Throws DbError when the row is refused
// or the copy cannot be written (the temporary file is then removed).
PendingPicture AddPictureRow(Database& db, const QString& letter, qint64 id, const QString& description,
                             const QString& originalName, const QByteArray& bytes, const QString& picturesFolder);
void FinishPictureFile(const PendingPicture& picture);

// Both steps for a caller without a transaction of its own. Answers the new pic_id.
qint64 AddPicture(Database& db, const QString& letter, qint64 id, const QString& description,
                  const QString& originalName, const QByteArray& bytes, const QString& picturesFolder);

// The temporary name of a picture's file while it is being saved.
QString SavingPictureFile(const QString& picturesFolder, qint64 picId);

// Settles the temporary files of saves that were killed: a file whose row exists is renamed
// into place, one whose row does not exist is deleted. Other files are left alone.
struct PictureRecovery {
  int renamed = 0;
  int removed = 0;
};
PictureRecovery RecoverPictureFiles(Database& db, const QString& picturesFolder);

// The description of a picture row as the picture list stores it, cut to 50 characters: the
// row is updated, or added when `picId` is 0. Answers the row's pic_id.
qint64 StorePictureDescription(Database& db, qint64 picId, const QString& letter, qint64 refId,
                               const QString& description);

// Gives a picture the content of another image file. The copy is written and synced under
// the temporary name and then renamed over the old file, so a crash leaves either the old
// picture or the new one, never half of one (a temporary file left behind is settled by
// RecoverPictureFiles: its row exists, so it takes its name). Choosing the picture's own
// file, or a file with the same content, changes nothing. Throws DbError when the file
// cannot be read or written; the old picture then stays.
enum class PictureReplaced { Replaced, Unchanged };
PictureReplaced ReplacePictureFile(Database& db, qint64 picId, const QString& sourceFile,
                                   const QString& picturesFolder);
// The first half of the above, for a test that stops where a crash would: the copy under
// its temporary name, the row updated; FinishPictureFile completes it.
std::optional<PendingPicture> WritePictureReplacement(Database& db, qint64 picId, const QString& sourceFile,
                                                      const QString& picturesFolder);

// Deletes one picture: its row, then (after the commit) its file.
void DeletePicture(Database& db, qint64 picId, const QString& picturesFolder);

// Raises the counter of Pics above the highest picture file in the folder, so that a new
// picture never takes the name of a file that is still there (a file left by a row that was
// deleted while the file could not be). Answers the counter's value afterwards. Called at
// start-up.
qint64 RaisePictureCounter(Database& db, const QString& picturesFolder);

}  // namespace vilmara
