#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/notes/pictures.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

// A picture's file takes its name only after its row is committed; a refused row leaves no
// file at all.
TEST(Pictures, TheFileTakesItsNameAfterTheRow) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Pictures/";
  const QByteArray png = "\x89PNG picture bytes";
  const qint64 picId = AddPicture(t.db(), "C", 7, "Wedding", "wedding.png", png, folder);
  EXPECT_EQ(ReadFile(PictureFile(folder, picId)), png);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::number(picId)});
  EXPECT_EQ(t->QueryValue("select pic_desc from Pics where pic_id = ?", {picId})->toString(), "Wedding");

  // Refused inside the caller's transaction: the row goes, and so does the copy.
  try {
    Transaction transaction(t.db());
    AddPictureRow(t.db(), "C", 7, "Baptism", "b.png", png, folder);
    t->RunSql("insert into Pics (pic_type) values (null)");  // refused: a required column
    transaction.Commit();
  } catch (const DbError&) {
  }
  // The copy of the refused save is still there under its temporary name until start-up
  // settles it: its row never existed.
  const PictureRecovery settled = RecoverPictureFiles(t.db(), folder);
  EXPECT_EQ(settled.renamed, 0);
  EXPECT_EQ(settled.removed, 1);
  EXPECT_EQ(t->QueryValue("select count(*) from Pics")->toInt(), 1);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::number(picId)});
}

// What a killed save leaves, settled at the next start: a temporary file whose row was
// committed takes its name, one whose row never was is deleted, anything else stays.
TEST(Pictures, StartUpSettlesTheFilesOfKilledSaves) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Pictures/";
  ASSERT_TRUE(QDir().mkpath(folder));
  t->RunSql("insert into Pics (pic_id, pic_type, pic_ref_id) values (41, 'C', 1)");
  WriteFile(SavingPictureFile(folder, 41), "committed");
  WriteFile(SavingPictureFile(folder, 42), "never committed");
  WriteFile(folder + "notes.saving", "not a picture of ours");
  WriteFile(PictureFile(folder, 40), "an older picture");

  const PictureRecovery settled = RecoverPictureFiles(t.db(), folder);
  EXPECT_EQ(settled.renamed, 1);
  EXPECT_EQ(settled.removed, 1);
  EXPECT_EQ(ReadFile(PictureFile(folder, 41)), "committed");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"40", "41", "notes.saving"}));
}
