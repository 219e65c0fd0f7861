/*
 * Checks SettingsArray slots loaded by type_id from the Settings table, and SaveSettings writing a
 * range of slots by insert or update. It also covers free field labels split from slot 21 and the
 * per-user store handled through UserSetting.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

TEST(Settings, SlotsLoadAndSave) {
  TestDatabase t;
  SettingsArray s;
  LoadSettings(t.db(), s);
  // A new test database already has slot 14 set to 0.
  EXPECT_EQ(s.Slot(14), "0");
  EXPECT_EQ(s.Slot(7), "");  // no row yet

  s.SetSlot(7, "8");
  SaveSettings(t.db(), 7, 7, s);  // the first save inserts the row
  EXPECT_EQ(QueryValue("select type_val from Settings where type_id = 7")->toString(), "8");
  s.SetSlot(7, "9");
  // A second save of the same slot must not add a second row.
  SaveSettings(t.db(), 7, 7, s);  // later ones update it
  EXPECT_EQ(QueryValue("select count(*) from Settings where type_id = 7")->toInt(), 1);

  s.SetSlot(2, "'t Hoogeland 3\nO'Neill's farm");
  // Saves slots 1 through 10. Quotes and newlines pass through unchanged.
  SaveSettings(t.db(), 1, 10, s);
  RunSql("update Settings set type_val = '-1' where type_id = 1");  // -1 read as empty, as before
  SettingsArray back;
  LoadSettings(t.db(), back);
  EXPECT_EQ(back.Slot(2), "'t Hoogeland 3\nO'Neill's farm");
  EXPECT_EQ(back.Slot(7), "9");
  EXPECT_EQ(back.Slot(1), "");
  // Slots 0 and 26 read as empty text.
  EXPECT_EQ(back.Slot(0), "");
  EXPECT_EQ(back.Slot(26), "");
}

TEST(Settings, FreeFieldLabelsFromSlot21) {
  SettingsArray s;
  s.SetSlot(21, "ISBN;Shelf");
  // Two labels still give 13 entries, and the others are empty, not FieldN.
  ASSERT_EQ(s.FreeFieldLabels().size(), 13);
  EXPECT_EQ(s.FreeFieldLabel(0), "ISBN");
  EXPECT_EQ(s.FreeFieldLabel(1), "Shelf");
  for (int i = 2; i < 13; ++i) EXPECT_EQ(s.FreeFieldLabel(i), "") << i;
  s.SetSlot(21, DefaultFreeFieldLabels());
  EXPECT_EQ(s.FreeFieldLabel(4), "Special remarks");
  EXPECT_EQ(s.FreeFieldLabel(12), "Category");
}

TEST(Settings, PerUserStore) {
  ClearUserSettings();
  // Read returns the given default when the key is missing.
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "switch_bible", "0"), "0");
  UserSetting(UserSettingOp::Store, "toolbar", "1;400;660;1600;2650");
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "toolbar"), "1;400;660;1600;2650");
  UserSetting(UserSettingOp::Delete, "toolbar");
  UserSetting(UserSettingOp::Delete, "never.there");  // deleting a missing key does nothing
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "toolbar", "*"), "*");
  UserSetting(UserSettingOp::Store, "tips", "1;4");
  // Clearing also removes tips, so it reads as empty afterwards.
  ClearUserSettings();
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "tips"), "");
}
