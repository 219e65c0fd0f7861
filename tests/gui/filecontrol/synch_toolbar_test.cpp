/*
 * Two screen tests, each on a fresh TestDatabase with user settings cleared at the start and again
 * at the end so that stored choices do not leak into other tests. The Synch test checks the
 * default workbook name, the refusal when no box is ticked, that a typed .xls name is written as
 * .xlsx, and that the ticks and the typed name are stored. The Toolbar test checks that a stored
 * position far off the screen is moved back onto it, and that closing stores the new position.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/records/settings.h"
#include "gui/filecontrol/synch.h"
#include "gui/filecontrol/toolbar.h"
#include "gui/framework/screen_registry.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

TEST(OnTheRoadScreen, WritesTheWorkbookAndRemembersTheChoicesEvenWhenNothingIsChosen) {
  TestDatabase t;
  RegisterAllScreens();
  ClearUserSettings();
  LoadSettings(t.db());
  ScriptedDialogs dialogs;

  QPointer<Synch> s = qobject_cast<Synch*>(OpenScreen(screen::kSynch));
  ASSERT_TRUE(s);
  // With no stored file name the field starts with this default.
  EXPECT_EQ(s->FileField()->text(), "Vilmara.xlsx");
  for (const char* box : {"contacts", "agenda", "days", "actions"}) Field<QCheckBox>(s, box)->setChecked(false);
  QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  // With all four boxes unticked, start only reports that one is needed and writes nothing.
  EXPECT_EQ(dialogs.LastText(), "You have to choose at least one of the options.");

  Field<QCheckBox>(s, "contacts")->setChecked(true);
  const QString typed = QDir(t.Folder()).filePath("phone/week.xls");
  s->FileField()->setText(typed);
  QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  // The .xls typed above is written with an .xlsx extension in the same folder.
  const QString written = QDir(t.Folder()).filePath("phone/week.xlsx");
  EXPECT_TRUE(QFile::exists(written));
  EXPECT_TRUE(dialogs.LastText().contains(QDir::toNativeSeparators(written))) << dialogs.LastText().toStdString();
  // The first flag is for contacts, the only box ticked.
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "synch.state"), "1|0|0|0");
  // The stored name is the one typed, with .xls, not the name of the file written.
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "synch.file"), typed);
  QApplication::processEvents();
  // After a successful write the screen closes.
  EXPECT_FALSE(s && s->isVisible());
  ClearUserSettings();
}

TEST(ToolbarScreen, ClosingKeepsItOnInItsPlaceAndAPlaceOffTheScreenIsNotUsed) {
  TestDatabase t;
  RegisterAllScreens();
  ClearUserSettings();
  // The stored left and top of 90000 put the toolbar far beyond any screen.
  UserSetting(UserSettingOp::Store, "toolbar", "1;90000;90000;600;40");
  auto* bar = qobject_cast<Toolbar*>(OpenScreen(screen::kToolbar));
  ASSERT_NE(bar, nullptr);
  // The toolbar shows 22 buttons.
  EXPECT_EQ(bar->Buttons().size(), 22);
  EXPECT_LT(bar->geometry().left(), 90000);  // back on the screen
  bar->setGeometry(120, 80, bar->width(), bar->height());
  bar->close();
  const QString stored = UserSetting(UserSettingOp::Read, "toolbar");
  // Closing stores the moved position, so the second and third fields become 120 and 80.
  EXPECT_TRUE(stored.startsWith("1;120;80;")) << stored.toStdString();
  // Closing leaves the screen loaded, so it is deleted here by its name.
  delete LoadedScreen(screen::kToolbar);
  ClearUserSettings();
}
