/*
 * Tests copying, deleting and reading the state of one library record, together with the rows and
 * files that hang on it. SetUp builds the text index and a record, original, with file names,
 * notes, two Bible references, a stored rich text, links each way to a second record, a use of
 * service 7, a lending row, a clipboard note and a picture. The picture's file goes into the
 * test's Pictures folder, and the second record, other, has only a type and a title. Copy and
 * delete are then checked through row counts, stored texts, the text index and the picture folder.
 */
#include "core/library/library_record.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/db/database.h"
#include "core/library/library_texts.h"
#include "core/notes/pictures.h"
#include "fault_injection.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class LibraryRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures = t.Folder() + "/Pictures/";
    QDir().mkpath(pictures);
    EnsureLibraryTextIndex(t.db());
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1)");
    RunSql("insert into BibleTypes (type_id, type_val, type_srt) values (2, 'John', 43), (3, 'Romans', 45)");
    RunSql("insert into Library (lib_type_id, lib_title, lib_author, lib_notes, lib_files) "
           "values (2, 'Born again', 'J. de Vries', 'Preached twice', 'a.doc; b.mp3')");
    original = LastInsertId();
    RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Other')");
    other = LastInsertId();
    RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref) "
           "values (?1, 3, 8000, 8999, '8'), (?1, 2, 3016, 3016, '3:16')",
           {original});
    StoreLibraryText(t.db(), original, "{\\rtf1 For God so loved the \\b world\\b0 .}");
    RunSql("insert into LibraryRefs (libref_lib_id, libref_ref_id) values (?1, ?2), (?2, ?1)", {original, other});
    RunSql("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (?, 7)", {original});
    RunSql("insert into Lending (lend_type, lend_lib_id, lend_con_id, lend_date, lend_lib_desc, lend_con_desc) values (0, ?, 1, '2026-01-05', 'Born again', 'Anna')", {original});
    RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('L', ?, 'ask about the hymn')", {original});
    // The picture row refers to original with type L, and its file is written into the pictures
    // folder.
    picture = AddPicture(t.db(), "L", original, "Pulpit", "pulpit.jpg", "JPEGBYTES", pictures);
  }
  int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

  TestDatabase t;
  QString pictures;
  qint64 original = 0;
  qint64 other = 0;
  qint64 picture = 0;
};

TEST_F(LibraryRecord, IndicatorsSummaryAndCaption) {
  const LibraryLinks links = ReadLibraryLinks(t.db(), original);
  // ReadLibraryLinks reports which kinds of related rows exist for a record; SetUp inserted every
  // kind for original.
  EXPECT_TRUE(links.bibleRefs && links.lending && links.text && links.uses && links.links);
  const LibraryLinks none = ReadLibraryLinks(t.db(), other);
  EXPECT_TRUE(none.links);  // linked from the other side
  EXPECT_FALSE(none.bibleRefs || none.lending || none.text || none.uses);
  EXPECT_EQ(ReadBibleRefSummary(t.db(), original), "John 3:16; Romans 8");  // in book order
  EXPECT_EQ(LibraryCaption(original, "Born again"), "My library: [Born again]");
  EXPECT_EQ(LibraryCaption(0, "Born again"), "My libary: New entry");
  // Type id 1 counts as no type chosen and is reported as the missing field; id 2 reports nothing.
  EXPECT_EQ(LibraryMissingFields(1), "Type");
  EXPECT_EQ(LibraryMissingFields(2), "");
}

// CopyLibraryRecord returns the new record's id. The options choose which related rows, texts,
// file names and pictures come along.
TEST_F(LibraryRecord, CopyTakesAlongWhatWasChosen) {
  // Nothing chosen: the columns, with " (copy)" and no file names.
  const qint64 bare = CopyLibraryRecord(t.db(), original, {}, pictures);
  EXPECT_EQ(QueryValue("select lib_title from Library where lib_id = ?", {bare})->toString(), "Born again (copy)");
  EXPECT_EQ(QueryValue("select lib_author from Library where lib_id = ?", {bare})->toString(), "J. de Vries");
  EXPECT_EQ(QueryValue("select lib_files from Library where lib_id = ?", {bare})->toString(), "");
  EXPECT_EQ(QueryValue("select lib_notes from Library where lib_id = ?", {bare})->toString(), "Preached twice");
  for (const char* table : {"BibleRefs where bible_lib_id", "LibraryDocs where libdoc_lib_id",
                            "LibraryUses where libuse_lib_id", "LibraryRefs where libref_lib_id",
                            "Pics where pic_ref_id"})
    EXPECT_EQ(Count(QString("select count(*) from %1 = ?").arg(table), {bare}), 0) << table;

  // Everything chosen.
  LibraryCopyOptions all;
  // referToOriginal puts "This is a copy of record N" and a line break before the copied notes.
  all.bibleRefs = all.uses = all.fullText = all.fileNames = all.links = all.pictures = all.referToOriginal = true;
  const qint64 copy = CopyLibraryRecord(t.db(), original, all, pictures);
  EXPECT_EQ(QueryValue("select lib_files from Library where lib_id = ?", {copy})->toString(), "a.doc; b.mp3");
  EXPECT_EQ(QueryValue("select lib_notes from Library where lib_id = ?", {copy})->toString(),
            QString("This is a copy of record %1\r\nPreached twice").arg(original));
  EXPECT_EQ(Count("select count(*) from BibleRefs where bible_lib_id = ?", {copy}), 2);
  EXPECT_EQ(Count("select count(*) from LibraryUses where libuse_lib_id = ? and libuse_rost_id = 7", {copy}), 1);
  // Links in both directions became links from the copy to the other record.
  EXPECT_EQ(Count("select count(*) from LibraryRefs where libref_lib_id = ? and libref_ref_id = ?", {copy, other}), 2);
  // The full text is copied and also indexed, so the search for "world" now finds both records.
  EXPECT_EQ(ReadLibraryText(t.db(), copy), ReadLibraryText(t.db(), original));
  EXPECT_EQ(FindInLibraryTexts(t.db(), "world"), (QSet<qint64>{original, copy}));
  // The picture has a file of its own.
  const qint64 copiedPicture = QueryValue("select pic_id from Pics where pic_type = 'L' and pic_ref_id = ?", {copy})->toLongLong();
  EXPECT_NE(copiedPicture, picture);
  EXPECT_EQ(ReadFile(PictureFile(pictures, copiedPicture)), "JPEGBYTES");
  EXPECT_EQ(QueryValue("select pic_desc from Pics where pic_id = ?", {copiedPicture})->toString(), "Pulpit");
  // Lending, clipboard notes and transactions stay with the original.
  EXPECT_EQ(Count("select count(*) from Lending where lend_lib_id = ?", {copy}), 0);

  // A long title is cut so that " (copy)" fits in its hundred characters; an empty one gets it alone.
  RunSql("update Library set lib_title = ? where lib_id = ?", {QString(100, 'x'), other});
  const qint64 longCopy = CopyLibraryRecord(t.db(), other, {}, pictures);
  // 100 characters leave room for 93 of the title plus the seven of " (copy)".
  EXPECT_EQ(QueryValue("select lib_title from Library where lib_id = ?", {longCopy})->toString(),
            QString(93, 'x') + " (copy)");
  RunSql("update Library set lib_title = null where lib_id = ?", {other});
  const qint64 untitled = CopyLibraryRecord(t.db(), other, {}, pictures);
  EXPECT_EQ(QueryValue("select lib_title from Library where lib_id = ?", {untitled})->toString(), " (copy)");
}

// FailInsertsWhen makes inserts into LibraryRefs fail, so the copy throws partway through. Every
// count and the picture folder must equal what they were before, which shows that the copy's rows
// and its picture file are undone together.
TEST_F(LibraryRecord, AFailedCopyLeavesNoRowAndNoFile) {
  const int records = Count("select count(*) from Library");
  const QStringList filesBefore = QDir(pictures).entryList(QDir::Files);
  // The links are written after the picture: a refusal there undoes the picture too.
  FailInsertsWhen(t.db(), "LibraryRefs", "1");
  LibraryCopyOptions all;
  all.bibleRefs = all.pictures = all.links = true;
  EXPECT_THROW(CopyLibraryRecord(t.db(), original, all, pictures), DbError);
  // Called before the checks so that later statements run without the injected fault.
  RemoveInjectedFaults(t.db());
  EXPECT_EQ(Count("select count(*) from Library"), records);
  EXPECT_EQ(Count("select count(*) from Pics"), 1);
  EXPECT_EQ(Count("select count(*) from BibleRefs"), 2);
  EXPECT_EQ(QDir(pictures).entryList(QDir::Files), filesBefore);
}

// DeleteLibraryRecord removes the record with its Bible references, texts, links from either side,
// uses, clipboard notes and pictures, picture file included. The lending row and the other record
// stay, and the text index needs no repair afterwards.
TEST_F(LibraryRecord, DeleteTakesWhatHangsOnTheRecordAndKeepsLendingAndTheOthers) {
  DeleteLibraryRecord(t.db(), original, pictures);
  EXPECT_EQ(Count("select count(*) from Library where lib_id = ?", {original}), 0);
  EXPECT_EQ(Count("select count(*) from Library"), 1);
  EXPECT_EQ(Count("select count(*) from BibleRefs"), 0);
  EXPECT_EQ(Count("select count(*) from LibraryDocs"), 0);
  EXPECT_EQ(Count("select count(*) from LibraryRefs"), 0);  // both directions
  EXPECT_EQ(Count("select count(*) from LibraryUses"), 0);
  EXPECT_EQ(Count("select count(*) from Postit"), 0);
  EXPECT_EQ(Count("select count(*) from Pics"), 0);
  EXPECT_FALSE(QFile::exists(PictureFile(pictures, picture)));
  EXPECT_EQ(Count("select count(*) from Lending"), 1);
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "world").isEmpty());
  EXPECT_FALSE(LibraryTextIndexNeedsRepair(t.db()));
}

TEST_F(LibraryRecord, ARefusedDeleteKeepsEveryRowAndFile) {
  // The trigger aborts the delete of the Library row itself. The child rows, the picture file and
  // the indexed text are all still there afterwards.
  RunSql("create trigger refuse_delete before delete on Library begin select raise(abort, 'refused'); end");
  EXPECT_THROW(DeleteLibraryRecord(t.db(), original, pictures), DbError);
  EXPECT_EQ(Count("select count(*) from BibleRefs"), 2);
  EXPECT_EQ(Count("select count(*) from Pics"), 1);
  EXPECT_EQ(Count("select count(*) from Postit"), 1);
  EXPECT_TRUE(QFile::exists(PictureFile(pictures, picture)));
  EXPECT_EQ(FindInLibraryTexts(t.db(), "world"), QSet<qint64>{original});
}

}  // namespace
