/*
 * Checks that WriteStarterSet and the upgrade fill only lists with no user rows and settings that
 * are missing or blank. What a user already has stays, and a second run adds nothing. Rows counts
 * list rows other than type_id 1, and Slot reads one Settings value by type_id.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "core/records/starter_set.h"
#include "core/records/upgrade.h"
#include "core/base/version.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

namespace {
// type_id 1 is left out of the count, so a list holding only that row counts as empty.
int Rows(const QString& list) { return QueryValue("select count(*) from " + list + " where type_id <> 1")->toInt(); }
QString Slot(int slot) { return QueryValue("select type_val from Settings where type_id = ?", {slot})->toString(); }
}  // namespace

TEST(StarterSet, FillsTheEmptyListsAndBlankSettingsOnly) {
  TestDatabase t;
  // What a user already has stays as it is.
  RunSql("insert into MemberTypes (type_val, type_srt) values ('Communicant', 0)");
  // Slot 7 holds a value and must stay. Slot 6 holds only spaces and is filled.
  RunSql("insert into Settings (type_id, type_val) values (7, '9'), (6, '  ')");
  // Snapshots of two lists, compared after the write to show they are untouched.
  const QString actions = QueryList("select type_val from ActionTypes order by type_id");
  const QString classes = QueryList("select type_val from TaxTypes order by type_id");

  WriteStarterSet(t.db());
  for (const char* list : {"ContactTypes", "CommTypes", "LibraryTypes", "AreaTypes", "FamilyTypes", "MaritalTypes"})
    EXPECT_GE(Rows(list), 4) << list;
  // In type_srt order, the first starter contact type is Member household.
  EXPECT_EQ(QueryList("select type_val from ContactTypes where type_id <> 1 order by type_srt").section(';', 0, 0),
            "Member household");
  EXPECT_EQ(QueryList("select type_val from MemberTypes where type_id <> 1"), "Communicant");
  EXPECT_EQ(QueryList("select type_val from ActionTypes order by type_id"), actions);
  EXPECT_EQ(QueryList("select type_val from TaxTypes order by type_id"), classes);
  EXPECT_EQ(Slot(7), "9");
  EXPECT_EQ(Slot(6), "14");  // blank is as good as missing
  EXPECT_EQ(Slot(8), "18");
  EXPECT_EQ(Slot(9), "30");
  EXPECT_EQ(Slot(14), "0");  // the version stamp is the upgrade's

  // Twice is once.
  const int contactTypes = Rows("ContactTypes");
  WriteStarterSet(t.db());
  EXPECT_EQ(Rows("ContactTypes"), contactTypes);
}

// The lists a first Bible reference, service and note choose from; parishes and churches are the user's own names.
TEST(StarterSet, OffersWhatAFirstReferenceServiceAndNoteChooseFrom) {
  TestDatabase t;
  WriteStarterSet(t.db());
  const QStringList books =
      QueryList("select type_val from BibleTypes where type_id <> 1 order by type_srt, type_val").split(';');
  // 66 books: Genesis to Malachi at indexes 0 to 38, then the New Testament from 39.
  ASSERT_EQ(books.size(), 66);
  EXPECT_EQ(books.first(), "Genesis");
  EXPECT_EQ(books.at(38), "Malachi");
  EXPECT_EQ(books.at(39), "Matthew");
  EXPECT_EQ(books.last(), "Revelation");
  EXPECT_EQ(QueryList("select type_val from YearTypes where type_id <> 1 order by type_srt"), "Year A;Year B;Year C");
  EXPECT_EQ(QueryList("select type_val from NoteTypes where type_id <> 1 order by type_srt").section(';', 0, 0),
            "General");
  EXPECT_GE(Rows("SermonTypes"), 4);
  EXPECT_EQ(Rows("PlaceTypes"), 0);
  EXPECT_EQ(Rows("ChurchTypes"), 0);
}

TEST(StarterSet, TheUpgradeFillsAnEmptyDatabaseOfAnEarlierVersion) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RunSql("insert into ContactTypes (type_val, type_srt) values ('Parishioner', 0)");
  // Loads the settings first, as at start-up, before the upgrade runs.
  LoadSettings(t.db());
  ASSERT_TRUE(UpgradeSchema(t.db()));
  // The user's own contact type keeps ContactTypes from getting starter rows, while the empty
  // CommTypes list is filled.
  EXPECT_EQ(QueryList("select type_val from ContactTypes where type_id <> 1"), "Parishioner");
  EXPECT_GE(Rows("CommTypes"), 4);
  EXPECT_EQ(Slot(8), "18");
  // The upgrade stamps slot 14 with the program's version and shows no message.
  EXPECT_EQ(Slot(14), VersionCaption());
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}
