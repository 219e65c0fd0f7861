/*
 * Follows the settings screen round trip. ReadSettingsForm builds a SettingsForm from a loaded
 * SettingsArray and the per-user tips and toolbar values. SaveSettingsForm writes it back, and a
 * fresh LoadSettings shows what reached the database. Number fields keep only their leading
 * number, free field labels are cleaned into slot 21, and a show flag is the first character of
 * its per-user value. SettingsFormProblem is the check made before anything is stored.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "core/records/settings_form.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

TEST(SettingsForm, SavedThenReadBackByAFreshLoad) {
  TestDatabase t;
  ClearUserSettings();
  // The leading 0 of tips means hidden, and the leading 1 of toolbar means shown. The rest of each
  // value is data that a save must keep.
  UserSetting(UserSettingOp::Store, "tips", "07");
  UserSetting(UserSettingOp::Store, "toolbar", "1;400;660;1600;2650");
  SettingsArray settings;
  LoadSettings(t.db(), settings);

  SettingsForm form = ReadSettingsForm(settings);
  EXPECT_FALSE(form.showTips);
  EXPECT_TRUE(form.showToolbar);
  form.name = "Ann O'Neill";
  form.address = "Church Lane 1\n1234 AB Kirkwall";
  form.birthdaysFrom = "65 years";
  form.deceasedUntil = "two";  // not a number: 0
  // Anniversaries are stored exactly as typed, separators included.
  form.anniversaries = "12.5, 25; 40";
  form.daysAhead = "14";
  form.dayFrom = "8";
  // Words after a number are dropped on save, so 18 o'clock is stored as 18.
  form.dayTo = "18 o'clock";
  form.interval = "15 minutes";
  form.monthsAhead = "3";
  form.showTips = true;
  form.showToolbar = false;
  // ';' separates labels in slot 21, so it is removed from a label. A blank label falls back to
  // its FieldN caption.
  form.freeFields[1] = "Shelf;row";
  form.freeFields[5] = "   ";
  SaveSettingsForm(t.db(), settings, form);

  SettingsArray fresh;
  LoadSettings(t.db(), fresh);
  // Slots 1 to 10 hold name, address and the eight number fields, in form order.
  const QStringList stored = {fresh.Slot(1), fresh.Slot(2), fresh.Slot(3), fresh.Slot(4), fresh.Slot(5),
                             fresh.Slot(6), fresh.Slot(7), fresh.Slot(8), fresh.Slot(9), fresh.Slot(10)};
  EXPECT_EQ(stored, (QStringList{"Ann O'Neill", "Church Lane 1\n1234 AB Kirkwall", "65", "0", "12.5, 25; 40", "14",
                                "8", "18", "15", "3"}));
  EXPECT_EQ(fresh.FreeFieldLabel(1), "Shelfrow");
  EXPECT_EQ(fresh.FreeFieldLabel(5), "Field6");
  EXPECT_EQ(fresh.FreeFieldLabel(12), "Field13");  // this database had no labels at all
  EXPECT_EQ(settings.Slot(9), "15");  // the screen's array was read back too
  // The show flags change; what follows them (last tip, toolbar place) stays.
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "tips"), "17");
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "toolbar"), "0;400;660;1600;2650");
}

TEST(SettingsForm, FreeFieldsAreCleanedIntoSlot21) {
  QStringList fields;
  for (int i = 0; i < 13; ++i) fields << QStringLiteral("F%1").arg(i);
  fields[5] = "";
  fields[8] = ";";
  fields[12] = "a;b;c";
  // The empty index 5 becomes Field6, using the one-based caption. The lone ';' at index 8 leaves
  // nothing and becomes Field9, and a;b;c loses its semicolons.
  EXPECT_EQ(FreeFieldsSlot(fields), "F0;F1;F2;F3;F4;Field6;F6;F7;Field9;F9;F10;F11;abc");
  // Fewer fields than labels: the missing ones get their default caption.
  EXPECT_EQ(FreeFieldsSlot({"ISBN"}), "ISBN;Field2;Field3;Field4;Field5;Field6;Field7;Field8;Field9;Field10;"
                                      "Field11;Field12;Field13");
}

TEST(SettingsForm, ShowFlags) {
  // The flag is the first character. Here 1 and 9 are on, while 0, empty text and a leading letter
  // are off.
  EXPECT_TRUE(ShowFlagOn("1;400"));
  EXPECT_TRUE(ShowFlagOn("9"));
  EXPECT_FALSE(ShowFlagOn("0;400"));
  EXPECT_FALSE(ShowFlagOn(""));
  EXPECT_FALSE(ShowFlagOn("x1"));
  // Sets or replaces only the first character and keeps the rest, so 17 with false gives 07.
  EXPECT_EQ(WithShowFlag("", true), "1");
  EXPECT_EQ(WithShowFlag("17", false), "07");
}

// What the settings screen refuses to store: a number field without a number, or a number the
// program cannot work with. A word after the number is fine, and so is a field left empty.
TEST(SettingsForm, NumbersAreCheckedBeforeTheyAreStored) {
  SettingsForm good;
  good.birthdaysFrom = "0";
  good.deceasedUntil = "1";
  good.daysAhead = "14 days";
  good.dayFrom = "8";
  good.dayTo = "18";
  good.interval = "30";
  good.monthsAhead = "6";
  EXPECT_EQ(SettingsFormProblem(good), "");
  // A default form, with every field empty, passes as well.
  EXPECT_EQ(SettingsFormProblem(SettingsForm{}), "");

  struct Case {
    // A pointer to the member under test, so each case changes one field of an otherwise good
    // form.
    QString SettingsForm::*field;
    const char* typed;
    const char* problem;  // "" for accepted
  } cases[] = {
      {&SettingsForm::daysAhead, "abc", "You have to enter a number from 1 to 366 in the field \"Remind me of special days\"."},
      {&SettingsForm::daysAhead, "0", "You have to enter a number from 1 to 366 in the field \"Remind me of special days\"."},
      {&SettingsForm::birthdaysFrom, "-3", "You have to enter a number from 0 to 150 in the field \"Remind me of birthdays as of\"."},
      {&SettingsForm::interval, "2", "You have to enter a number from 5 to 120 in the field \"interval (min)\"."},
      {&SettingsForm::interval, "15 minutes", ""},
      {&SettingsForm::monthsAhead, "999", "You have to enter a number from 1 to 60 in the field \"I plan my schedule\"."},
      {&SettingsForm::dayTo, "25", "You have to enter a number from 1 to 24 in the field \"to\"."},
      {&SettingsForm::dayTo, "7", "The working day has to end after it begins."},
      {&SettingsForm::deceasedUntil, "two", "You have to enter a number from 0 to 100 in the field \"Remind me of deceased until\"."},
  };
  // Each case starts from good, so only the changed field can be reported. A day end of 7 fails
  // against the day start of 8, not against its range.
  for (const Case& c : cases) {
    SettingsForm form = good;
    form.*c.field = c.typed;
    EXPECT_EQ(SettingsFormProblem(form), c.problem) << c.typed;
  }
}
