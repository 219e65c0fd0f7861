#include "core/library/library_texts.h"

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

QByteArray Rtf(const char* words) { return QByteArray("{\\rtf1\\ansi {\\b Sermon:} ") + words + "\\par}"; }

class LibraryTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLibraryTextIndex(t.db());
    for (int i = 1; i <= 4; ++i) RunSql("insert into Library (lib_type_id, lib_title) values (1, ?)", {i});
    StoreLibraryText(t.db(), 1, Rtf("Amazing Grace, how sweet the sound"));
    StoreLibraryText(t.db(), 2, Rtf("The race that is set before us; run it with patience"));
    StoreLibraryText(t.db(), 3, Rtf("Grace and peace to you from God our Father \\u235? is"));
  }
  TestDatabase t;
};

TEST_F(LibraryTexts, SearchWordsFindTheirRecords) {
  struct Case {
    const char* typed;
    QSet<qint64> found;
  };
  const Case cases[] = {
      {"race", {1, 2, 3}},            // a part of "grace" too
      {"GRACE", {1, 3}},              // without regard to case
      {"grace -peace", {1}},          // "-" keeps a record out
      {"grace - peace", {1}},         // "- word" belongs together
      {"+grace +sweet", {1}},         // "+" must be there
      {"+grace patience", {1, 3}},    // a plain word adds nothing when a "+" word is missing
      {"patience", {2}},
      {"\"how sweet\"", {1}},         // a phrase, quotes dropped
      {"\"sweet how\"", {}},
      {"-\"how sweet\" grace", {3}},  // a "-" before a quoted part belongs to it
      {"is", {2, 3}},                 // shorter than three letters: read through
      {"Ë", {3}},                     // a letter outside ASCII (\\u235 in the RTF), either case
      {"-grace", {}},                 // nothing to include
      {"", {}},
      {"sermon", {1, 2, 3}},          // the words of the formatting groups count
      {"\\b", {}},                    // control words of the RTF do not
  };
  for (const Case& c : cases) EXPECT_EQ(FindInLibraryTexts(t.db(), c.typed), c.found) << c.typed;
  EXPECT_EQ(FindInLibraryTexts(t.db(), "grace", {3, 4}), QSet<qint64>{3});
}

TEST_F(LibraryTexts, TheIndexFollowsEveryWriter) {
  // Stored again through the program: old words go, new words come.
  StoreLibraryText(t.db(), 2, Rtf("Run with endurance"));
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "patience").isEmpty());
  EXPECT_EQ(FindInLibraryTexts(t.db(), "endurance"), QSet<qint64>{2});
  // Formatting alone changed: the words stay found.
  StoreLibraryText(t.db(), 2, "{\\rtf1\\ansi {\\i Sermon:} Run with endurance\\par}");
  EXPECT_EQ(FindInLibraryTexts(t.db(), "endurance"), QSet<qint64>{2});
  // An empty text removes the row and its entry.
  StoreLibraryText(t.db(), 2, "{\\rtf1 }");
  EXPECT_EQ(QueryValue("select count(*) from LibraryDocs where libdoc_lib_id = 2")->toInt(), 0);
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "endurance").isEmpty());
  EXPECT_FALSE(LibraryTextIndexNeedsRepair(t.db()));

  // Another program changes the RTF only, or adds a text without words: the words are
  // emptied rather than left stale, and the next start fills them in.
  RunSql("update LibraryDocs set libdoc_rtext = ? where libdoc_lib_id = 1", {Rtf("Blessed assurance")});
  RunSql("insert into LibraryDocs (libdoc_lib_id, libdoc_rtext) values (4, ?)", {Rtf("Abide with me")});
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "amazing").isEmpty());
  EXPECT_TRUE(LibraryTextIndexNeedsRepair(t.db()));
  const TextIndexRepair repair = EnsureLibraryTextIndex(t.db());
  EXPECT_EQ(repair.textsFilled, 2);
  EXPECT_EQ(FindInLibraryTexts(t.db(), "assurance"), QSet<qint64>{1});
  EXPECT_EQ(FindInLibraryTexts(t.db(), "abide"), QSet<qint64>{4});
  EXPECT_FALSE(LibraryTextIndexNeedsRepair(t.db()));

  // Deleting through SQL takes the entry along.
  RunSql("delete from LibraryDocs where libdoc_lib_id = 4");
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "abide").isEmpty());
  EXPECT_FALSE(LibraryTextIndexNeedsRepair(t.db()));
  // The engine's own check of the index against the texts finds nothing wrong.
  RunSql("insert into LibraryDocsIndex (LibraryDocsIndex, rank) values ('integrity-check', 1)");
}

TEST_F(LibraryTexts, AMissingIndexIsMadeAgainFromTheTexts) {
  // As in a file of an earlier version: texts without their words, no index, no triggers.
  for (const char* trigger : {"LibraryDocs_index_insert", "LibraryDocs_index_delete", "LibraryDocs_index_update",
                              "LibraryDocs_words_stale"})
    RunSql(QString("drop trigger %1").arg(trigger));
  RunSql("drop table LibraryDocsIndex");
  RunSql("update LibraryDocs set libdoc_plain = null");
  EXPECT_TRUE(LibraryTextIndexNeedsRepair(t.db()));
  int calls = 0;
  const TextIndexRepair repair = EnsureLibraryTextIndex(t.db(), [&](int, int) { ++calls; });
  EXPECT_TRUE(repair.rebuilt);
  EXPECT_EQ(repair.textsFilled, 3);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(FindInLibraryTexts(t.db(), "grace"), (QSet<qint64>{1, 3}));
  EXPECT_EQ(QueryValue("pragma integrity_check")->toString(), "ok");
  RunSql("insert into LibraryDocsIndex (LibraryDocsIndex, rank) values ('integrity-check', 1)");
  EXPECT_FALSE(LibraryTextIndexNeedsRepair(t.db()));
  // The index keeps no copy of the words: it reads them from LibraryDocs.
  EXPECT_FALSE(QueryValue("select 1 from sqlite_master where name = 'LibraryDocsIndex_content'").has_value());
}

}  // namespace
