/*
 * Checks DeleteFoundRecords, which removes a list of found records of one search kind together
 * with the rows and picture files tied to them, or refuses the whole list and removes nothing.
 * Each test fills a fresh TestDatabase that has a Pictures folder beside it, then compares table
 * counts and files on disk. The last test deletes exactly the ids a built search finds, after
 * exporting that same found list.
 */
#include "core/search/bulk_delete.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/db/database.h"
#include "core/library/library_texts.h"
#include "core/notes/pictures.h"
#include "core/search/found_export.h"
#include "core/search/search_statement.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class BulkDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder sits inside the test database's folder; AddPicture writes into it and every
    // DeleteFoundRecords call is given it, so removed picture files can be checked on disk.
    pictures_ = QDir(t.Folder()).filePath("Pictures");
    QDir().mkpath(pictures_);
  }
  qint64 Count(const QString& sql) { return t->QueryValue(sql)->toLongLong(); }
  // A picture row and its file.
  QString AddPicture(const char* letter, qint64 id) {
    // The letter and id tie the picture to a record: these tests use "L" with library ids and "C"
    // with contact ids.
    t->RunSql("insert into Pics (pic_type, pic_ref_id, pic_desc) values (?, ?, 'p')", {letter, id});
    // The file name comes from the new row's id through PictureFile, which is how the deletion
    // must find the file again.
    const QString file = PictureFile(pictures_, t->LastInsertId());
    QFile f(file);
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("image");
    return file;
  }
  qint64 AddContact(const char* name) {
    t->RunSql("insert into Contacts (con_fullname) values (?)", {name});
    return t->LastInsertId();
  }
  TestDatabase t;
  QString pictures_;
};

TEST_F(BulkDelete, LibraryRecordsGoWithEverythingTheirOwnDeleteTakes) {
  EnsureLibraryTextIndex(t.db());
  t->RunSql("insert into Library (lib_type_id, lib_title) values (1, 'Gone A'), (1, 'Gone B'), (1, 'Stays')");
  t->RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to) values (1,1,3016,3016), (3,1,1001,1001)");
  StoreLibraryText(t.db(), 1, "{\\rtf1 unmistakable words\\par}");
  StoreLibraryText(t.db(), 3, "{\\rtf1 other words\\par}");
  t->RunSql("insert into LibraryRefs (libref_lib_id, libref_ref_id) values (1, 3), (3, 2)");
  t->RunSql("insert into Roster (rost_date) values ('2025-01-05')");
  t->RunSql("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (2, 1), (3, 1)");
  t->RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('L', 1, 'n'), ('L', 3, 'n')");
  const QString goneFile = AddPicture("L", 2);
  const QString keptFile = AddPicture("L", 3);

  // Traced for records 1 and 2: BibleRefs keeps only record 3's row, LibraryDocs keeps record 3's
  // text, both LibraryRefs rows go because each names 1 or 2 on one side, LibraryUses keeps (3,
  // 1), and Postit keeps record 3's note.
  const BulkDeleteResult result = DeleteFoundRecords(t.db(), SearchKind::kLibrary, {1, 2}, pictures_);
  EXPECT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
  EXPECT_EQ(result.deleted, 2);
  EXPECT_EQ(t->QueryList("select lib_title from Library"), "Stays");
  EXPECT_EQ(Count("select count(*) from BibleRefs"), 1);
  EXPECT_EQ(Count("select count(*) from LibraryDocs"), 1);
  EXPECT_EQ(Count("select count(*) from LibraryRefs"), 0);
  EXPECT_EQ(Count("select count(*) from LibraryUses"), 1);
  EXPECT_EQ(Count("select count(*) from Postit"), 1);
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "unmistakable").isEmpty());  // the index entry went too
  EXPECT_FALSE(QFile::exists(goneFile));
  EXPECT_TRUE(QFile::exists(keptFile));
}

TEST_F(BulkDelete, OneRefusedRecordKeepsThemAll) {
  const qint64 free = AddContact("Free");
  const qint64 busy = AddContact("Busy");
  // The appointment makes Busy undeletable, so Free's contact row, picture row and file must
  // survive as well.
  t->RunSql("insert into Agenda (ag_con_id, ag_date, ag_subject) values (?, '2025-01-01', 'visit')", {busy});
  const QString file = AddPicture("C", free);
  const BulkDeleteResult refused = DeleteFoundRecords(t.db(), SearchKind::kContacts, {free, busy}, pictures_);
  EXPECT_EQ(refused.deleted, 0);
  EXPECT_TRUE(refused.refusal.contains("appointments")) << refused.refusal.toStdString();
  EXPECT_EQ(Count("select count(*) from Contacts"), 2);
  EXPECT_EQ(Count("select count(*) from Pics"), 1);
  EXPECT_TRUE(QFile::exists(file));

  // Without the busy one, the free contact goes with its family rows and picture.
  t->RunSql("insert into Family (fam_con_id, fam_fullname) values (?, 'Child')", {free});
  // The family row is added only now, so this call shows family rows go with their contact rather
  // than block it.
  const BulkDeleteResult done = DeleteFoundRecords(t.db(), SearchKind::kContacts, {free}, pictures_);
  EXPECT_EQ(done.deleted, 1);
  EXPECT_EQ(t->QueryList("select con_fullname from Contacts"), "Busy");
  EXPECT_EQ(Count("select count(*) from Family"), 0);
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(BulkDelete, ServicesWithTransactionsAreRefused) {
  t->RunSql("insert into Roster (rost_date) values ('2025-01-05'), ('2025-01-12')");
  // The transaction names service 2 through tax_ref_id; service 1 has the same date yet is deleted
  // below, so the id decides the refusal, not the date.
  t->RunSql("insert into Tax (tax_date, tax_type, tax_ref_id, tax_amount, tax_desc) values ('2025-01-05', 'R', 2, 10000, 'Collection')");
  EXPECT_FALSE(DeleteFoundRecords(t.db(), SearchKind::kRoster, {1, 2}, pictures_).refusal.isEmpty());
  EXPECT_EQ(Count("select count(*) from Roster"), 2);
  EXPECT_EQ(DeleteFoundRecords(t.db(), SearchKind::kRoster, {1}, pictures_).deleted, 1);
  EXPECT_EQ(Count("select count(*) from Roster"), 1);
}

TEST_F(BulkDelete, FoundRecordsOfASearchGoAndTheirListIsExported) {
  t->RunSql("insert into Actions (act_ranking, act_notes) values (1, 'call'), (2, 'write'), (1, 'visit')");
  // act_ranking 1 matches "call" and "visit", so both the export and the deletion count 2.
  const SearchKindInfo kind = SearchKindFor(QStringLiteral("actions"), {});
  SearchRequest request;
  SearchCriterion c;
  c.field = 1;  // Priority
  c.from = "1";
  request.criteria = {c};
  SearchBuild build = BuildSearch(&t.db(), kind, request);
  build.found.filePath = QDir(t.Folder()).filePath("found.csv");
  build.found.listFormat = ListFormat::kCsv;
  EXPECT_EQ(ExportFoundList(t.db(), build.found, "Pastor"), 2);
  QFile csv(build.found.filePath);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains("Number")) << text.toStdString();
  EXPECT_TRUE(text.contains("call"));
  EXPECT_TRUE(text.contains("visit"));
  EXPECT_FALSE(text.contains("write"));

  // FoundIds reads the ids of the same found list that was exported.
  EXPECT_EQ(DeleteFoundRecords(t.db(), kind.kind, FoundIds(t.db(), build.found), pictures_).deleted, 2);
  EXPECT_EQ(t->QueryList("select act_notes from Actions"), "write");
}

}  // namespace
