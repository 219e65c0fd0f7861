/*
 * Tests the main menu window: screens opened by name either open or report that they are not
 * available, each row of MainCommands does its job from its tile and from its menu entry, the
 * today panel counts and lists records for a pinned day and refreshes itself, shortcuts act only
 * in the main window, and theme pictures are drawn and cached. RecordEveryScreen replaces the
 * named screens with RecordingScreen, which opens nothing and appends each opening to the shared
 * static list returned by Openings. A test clears that list before the action it checks and
 * compares it afterwards. CloseWindowsBut then closes whatever the action opened, so each step
 * starts from the menu alone.
 */
#include "gui/mainwindow/main_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/db/schema.h"
#include "core/base/version.h"
#include "core/base/dialogs.h"
#include "core/contacts/special_days.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"
#include "core/mainwindow/main_menu_commands.h"
#include "gui/mainwindow/app_control.h"
#include "gui/mainwindow/exit_after_start.h"
#include "gui/framework/help_window.h"
#include "gui/framework/icons.h"
#include "gui/mainwindow/program.h"
#include "gui/framework/screen.h"
#include "gui/framework/screen_registry.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::CloseWindowsBut;
using vilmara::testing::PinnedClock;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

namespace {

// One recorded opening: the screen's name, its opening text, and whether it was application-modal.
// The defaulted == lets whole lists of openings be compared with EXPECT_EQ.
struct Opening {
  QString screen;
  QString text;
  bool modal = false;
  bool operator==(const Opening&) const = default;
};

// Found by gtest through argument-dependent lookup, so a failed comparison prints each opening as
// name, quoted text and an optional "modal", instead of raw bytes.
void PrintTo(const Opening& o, std::ostream* out) {
  *out << o.screen.toStdString() << " \"" << o.text.toStdString() << "\"" << (o.modal ? " modal" : "");
}

// A function-local static, so the list outlives each screen and each test. Every check must clear
// it first, or openings from earlier steps are counted too.
QList<Opening>& Openings() {
  static QList<Opening> openings;
  return openings;
}

// Stands in for a screen that is not built yet: notes how it was opened.
class RecordingScreen : public Screen {
 public:
  explicit RecordingScreen(const QString& name) : Screen(name, QStringLiteral("Introduction")) {}
  // Records instead of building anything and reports success. The modal flag is true only when the
  // window's modality is Qt::ApplicationModal at the moment Open runs.
  bool Open() override {
    Openings().append({ScreenName(), OpeningText(), windowModality() == Qt::ApplicationModal});
    return true;
  }
};

// The factory captures the name by value, so every call of the registered factory yields a new
// RecordingScreen under that name.
void RecordScreen(const QString& name) {
  RegisterScreen(name, [name] { return new RecordingScreen(name); });
}

// Every screen the main window names, recorded instead of built.
void RecordEveryScreen() {
  // Covers each Screen-kind row of the command table, plus the names that the today panel's links
  // and lists open in the tests below.
  for (const MainCommand& c : MainCommands())
    if (c.kind == CommandKind::Screen) RecordScreen(QLatin1String(c.screen));
  for (const char* name : {"specialdays_list", "agenda", "roster_list", "agenda_edit", "roster_edit", "action_list"})
    RecordScreen(QLatin1String(name));
}

// Builds a label from the row's tile number, tile caption, menu and entry. It is appended to
// failed assertions so the failure names the row; a row with a null menu prints an empty menu
// name.
QString Describe(const MainCommand& c) {
  return QStringLiteral("tile %1 %2 / %3 %4")
      .arg(c.tile)
      .arg(QLatin1String(c.tileCaption), QLatin1String(c.menu ? c.menu : ""), QLatin1String(c.entry));
}

}  // namespace

// Screens that are not built yet answer with the registry's message; built ones open.
TEST(MainMenuWindow, ScreensNotBuiltYetSaySo) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RegisterAllScreens();
  MainMenu menu;
  menu.show();
  // An unknown name yields no screen and leaves the registry's message as the last dialog text.
  EXPECT_EQ(OpenScreen(QStringLiteral("no_such_screen")), nullptr);
  EXPECT_EQ(dialogs.LastText(), "This part of Vilmara is not available yet.");
  menu.Tile(7)->click();  // Actions: a screen that exists
  ASSERT_NE(LoadedScreen("action_list"), nullptr);
  EXPECT_TRUE(LoadedScreen("action_list")->isVisible());
  CloseWindowsBut(&menu);
  delete LoadedScreen("action_list");  // the next test records its opening instead
}

TEST(MainMenuWindow, EveryTileAndMenuEntryRunsItsRow) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RecordEveryScreen();
  MainMenu menu;
  menu.show();
  // Preset to "3" so the PrinterSetup row can be seen resetting it to "0".
  UserSetting(UserSettingOp::Store, "export.prt_state", "3");

  int tiles = 0;
  int entries = 0;
  for (const MainCommand& c : MainCommands()) {
    std::vector<std::function<void()>> ways;
    // A negative tile number means the row has no tile, and a null menu means it has no entry.
    // Each route that exists is collected and run on its own, so a row with both is checked twice.
    if (c.tile >= 0) {
      QToolButton* tile = menu.Tile(c.tile);
      ASSERT_NE(tile, nullptr) << Describe(c).toStdString();
      EXPECT_EQ(tile->text(), c.tileCaption);
      EXPECT_FALSE(tile->icon().isNull()) << Describe(c).toStdString();
      ways.push_back([tile] { tile->click(); });
      ++tiles;
    }
    if (c.menu) {
      QAction* entry = menu.MenuEntry(c.menu, c.entry);
      ASSERT_NE(entry, nullptr) << Describe(c).toStdString();
      EXPECT_EQ(entry->shortcut(), QKeySequence(c.shortcut));
      ways.push_back([entry] { entry->trigger(); });
      ++entries;
    }
    for (const auto& run : ways) {
      // Cleared before every run, so the expectations below see only what this run did.
      Openings().clear();
      dialogs.Clear();
      // The exit row asks first; answering No keeps the menu up, so the loop can go on with the
      // next row.
      if (c.kind == CommandKind::Exit) dialogs.AnswerNext(Dialogs::Answer::No);
      run();
      switch (c.kind) {
        case CommandKind::Screen:
          // A Screen row must open exactly one screen, with the row's name, opening text and
          // modality.
          EXPECT_EQ(Openings(), (QList<Opening>{{c.screen, c.openingText, c.modal}})) << Describe(c).toStdString();
          break;
        case CommandKind::Website:
          EXPECT_EQ(ShownHelpPage(), ":/help/vilmara_website.html");
          break;
        case CommandKind::Help:
          EXPECT_EQ(ShownHelpPage(), ":/help/main_menu.html");
          break;
        case CommandKind::PrinterSetup:
          EXPECT_EQ(dialogs.LastTitle(), "export");
          EXPECT_EQ(dialogs.LastText(), "prt");
          EXPECT_EQ(UserSetting(UserSettingOp::Read, "export.prt_state"), "0");
          break;
        case CommandKind::Exit:
          EXPECT_TRUE(dialogs.LastText().startsWith("Are you sure you want to exit Vilmara?"));
          EXPECT_TRUE(menu.isVisible());  // answered No
          break;
      }
      // Closes the help window or the recorded screens this run left open, so the next row starts
      // from the menu alone.
      CloseWindowsBut(&menu);
    }
  }
  // The counts show that no row was skipped: 21 rows have a tile and 30 have a menu entry.
  EXPECT_EQ(tiles, 21);
  EXPECT_EQ(entries, 30);

  // The logo, the web label and the two buttons below the panel.
  menu.findChild<QToolButton*>("logo")->click();
  EXPECT_EQ(ShownHelpPage(), ":/help/vilmara_website.html");
  CloseWindowsBut(&menu);
  // Emits the label's signal directly, just as clicking its link would.
  emit menu.findChild<QLabel*>("weblabel")->linkActivated("website");
  EXPECT_EQ(ShownHelpPage(), ":/help/vilmara_website.html");
  menu.findChild<QPushButton*>("help")->click();
  EXPECT_EQ(ShownHelpPage(), ":/help/main_menu.html");
  Openings().clear();
  menu.findChild<QPushButton*>("tips")->click();
  // The tips button opens "tips" with an empty text and no modality.
  EXPECT_EQ(Openings(), (QList<Opening>{{"tips", "", false}}));
  CloseWindowsBut(&menu);
}

TEST(MainMenuWindow, TodayPanelShowsTodayAndOpensWhatItShows) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  // Today is pinned to Wednesday 13 May 2026 at 08:00; the counts, the lists and the title below
  // all follow from that day.
  PinnedClock clock(QDateTime(QDate(2026, 5, 13), QTime(8, 0)));
  RecordEveryScreen();
  // Slot 1 holds the name that appears in the window title.
  Settings().SetSlot(1, "Ds. A. de Vries");
  t->RunScript(
      "insert into Actions (act_notes, act_status_id, act_start, act_date) values "
      "('open', 2, null, '2026-05-20'), ('late', 2, null, '2026-05-01'), ('done', 5, null, '2026-05-01');"
      "insert into CommTypes (type_id, type_val, type_srt) values (2, 'Visit', 0);"
      "insert into Agenda (ag_id, ag_type_id, ag_date, ag_start, ag_persons, ag_subject) values "
      "(31, 2, '2026-05-13', '10:00', 'Mrs. Bakker', 'Hospital');"
      "insert into PlaceTypes (type_id, type_val, type_srt) values (2, 'St. Mary', 0);"
      "insert into Roster (rost_id, rost_date, rost_time, rost_place_type_id) values "
      "(41, '2026-05-17', '10:00', 2), (42, '2026-05-24', '10:00', 2);"
      "insert into SpecialDays (type_id, con_id, con_now, con_date, con_name) values "
      "(2, 1, '2026-05-14', '1960-05-14', 'Bakker');");
  MainMenu menu;
  menu.show();

  EXPECT_EQ(menu.windowTitle(), "Vilmara Main Menu for Ds. A. de Vries on Wednesday 13-May-2026, week 20");
  // Traced from the rows above: the two status-2 actions give 2. Only 'late' (due 1 May, before
  // today) counts as ready, so ready is 1; 'open' is due 20 May. The 'done' action has status 5
  // and counts in neither.
  EXPECT_EQ(menu.findChild<QLabel*>("count_actions")->text(), "2");
  EXPECT_EQ(menu.findChild<QLabel*>("count_ready")->text(), "1");
  EXPECT_EQ(menu.findChild<QLabel*>("count_specialdays")->text(), "1");
  EXPECT_EQ(menu.findChild<QLabel*>("count_appointments")->text(), "1");
  // Both roster rows, 17 and 24 May, lie ahead of 13 May and are counted.
  EXPECT_EQ(menu.findChild<QLabel*>("count_services")->text(), "2");
  auto* appointments = menu.findChild<QListWidget*>("appointments");
  auto* services = menu.findChild<QListWidget*>("services");
  ASSERT_EQ(appointments->count(), 1);
  // An appointment line reads time, type value, persons, subject.
  EXPECT_EQ(appointments->item(0)->text(), "10:00 Visit Mrs. Bakker Hospital");
  ASSERT_EQ(services->count(), 2);
  // A service line reads day-month, time, place type.
  EXPECT_EQ(services->item(0)->text(), "17-05 10:00 St. Mary");

  // Each panel link and the opening it must cause. The date-bound lists get "*" followed by
  // today's ISO date.
  const struct {
    const char* link;
    Opening opens;
  } links[] = {
      {"goto_actions", {"action_list", "", false}},
      {"goto_ready", {"action_list", "", false}},
      {"goto_specialdays", {"specialdays_list", "*2026-05-13", false}},
      {"goto_appointments", {"agenda", "*2026-05-13", false}},
      {"goto_services", {"roster_list", "*2026-05-13", false}},
  };
  for (const auto& l : links) {
    Openings().clear();
    QTest::mouseClick(menu.findChild<QToolButton*>(l.link), Qt::LeftButton);
    EXPECT_EQ(Openings(), QList<Opening>{l.opens}) << l.link;
    CloseWindowsBut(&menu);
  }

  Openings().clear();
  // A double click as the view receives it: the press of the first click, then the second.
  const QPoint line = appointments->visualItemRect(appointments->item(0)).center();
  QTest::mouseClick(appointments->viewport(), Qt::LeftButton, {}, line);
  QTest::mouseDClick(appointments->viewport(), Qt::LeftButton, {}, line);
  // Emitted directly, for the second service line, which is roster row 42.
  emit services->itemDoubleClicked(services->item(1));
  // The appointment opens agenda_edit for ag_id 31, and the service opens roster_edit for rost_id
  // 42.
  EXPECT_EQ(Openings(), (QList<Opening>{{"agenda_edit", "U;-1;31", false}, {"roster_edit", "U;0;42", false}}));
  CloseWindowsBut(&menu);

  // Coming back to the window shows what changed meanwhile, and the day that has begun.
  t->RunSql("update Actions set act_status_id = 5 where act_notes = 'late'");
  // The clock moves to Sunday 17 May 2026 at 07:00.
  SetClockForTesting(QDateTime(QDate(2026, 5, 17), QTime(7, 0)));
  QWidget other;
  other.show();
  // Activating another window and then the menu makes the menu active again, which triggers its
  // refresh; processEvents delivers the activation events.
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&menu);
  QApplication::processEvents();
  // 'late' now has status 5, so one action is left. 'open' is due 20 May, after 17 May, so none is
  // ready. The 13 May appointment is no longer today's, and 17 May's service still leads the list.
  EXPECT_EQ(menu.findChild<QLabel*>("count_actions")->text(), "1");
  EXPECT_EQ(menu.findChild<QLabel*>("count_ready")->text(), "0");
  EXPECT_EQ(menu.findChild<QLabel*>("count_appointments")->text(), "0");
  EXPECT_EQ(appointments->count(), 0);
  EXPECT_EQ(services->item(0)->text(), "17-05 10:00 St. Mary");
  EXPECT_TRUE(menu.windowTitle().endsWith("on Sunday 17-May-2026, week 21"));
}

// The panel counts the special days of start-up's rebuild, which runs after the window is made,
// and a new or changed date of birth brings them up to date at once.
TEST(MainMenuWindow, TodayPanelFollowsTheSpecialDays) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  PinnedClock clock(QDateTime(QDate(2026, 5, 13), QTime(8, 0)));
  Settings().SetSlot(3, "0");
  Settings().SetSlot(6, "14");
  MainMenu menu;
  menu.show();
  auto* count = menu.findChild<QLabel*>("count_specialdays");
  // No contacts exist yet, so nothing is counted.
  EXPECT_EQ(count->text(), "0");

  // As start-up does: the days are built, then the window is refreshed.
  t->RunSql("insert into Contacts (con_fullname, con_reminder, con_birthday) values ('Bakker', -1, '1960-05-14')");
  // Rebuilt from 13 May: Bakker's birthday on 14 May gives one special day, and the panel shows it
  // only after Refresh.
  RebuildSpecialDays(t.db(), QDate(2026, 5, 13), 14);
  menu.Refresh();
  EXPECT_EQ(count->text(), "1");

  // A contact stored with a birthday next week: no restart needed.
  t->RunSql("insert into Contacts (con_fullname, con_reminder, con_birthday) values ('Jansen', -1, '1980-05-20')");
  // The menu reacts to the Contacts announcement by updating the special days. processEvents lets
  // the queued handling run before the count is read.
  DataEvents::Instance().Announce("Contacts", t->LastInsertId());  // as the save step does
  QApplication::processEvents();
  EXPECT_EQ(count->text(), "2");
  // The rebuild also stored Jansen's row in SpecialDays, not just the count.
  EXPECT_EQ(t->QueryValue("select count(*) from SpecialDays where con_name like 'Jansen%'")->toInt(), 1);

  // A birthday moved out of the window.
  t->RunSql("update Contacts set con_birthday = '1980-09-20' where con_fullname = 'Jansen'");
  // An id of 0 still triggers the update. Moving the birthday to September removes Jansen, leaving
  // only Bakker.
  DataEvents::Instance().Announce("Contacts", 0);
  QApplication::processEvents();
  EXPECT_EQ(count->text(), "1");
}

TEST(MainMenuWindow, ShortcutsActOnlyInTheMainWindow) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RecordEveryScreen();
  MainMenu menu;
  menu.show();
  // The menu must be the active window for its shortcuts to fire, so the test waits for activation
  // before typing.
  QApplication::setActiveWindow(&menu);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
  Openings().clear();
  QTest::keyClick(&menu, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&menu, Qt::Key_F4);
  // Ctrl+A opens the agenda with "*", and F4 opens the contacts list, in that order.
  EXPECT_EQ(Openings(), (QList<Opening>{{"agenda", "*", false}, {"contacts_list", "", false}}));
  CloseWindowsBut(&menu);

  // In another window Ctrl+A selects and Ctrl+X cuts, as everywhere.
  QLineEdit editor;
  editor.setText("Psalm 23");
  editor.show();
  QApplication::setActiveWindow(&editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  Openings().clear();
  dialogs.Clear();
  QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor.selectedText(), "Psalm 23");
  QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(editor.text(), "");
  // Neither key reached the menu: nothing opened and nothing was asked.
  EXPECT_TRUE(Openings().isEmpty());
  EXPECT_TRUE(dialogs.Messages().isEmpty());  // no exit question
  EXPECT_TRUE(menu.isVisible());

  // A list copies its current line with Ctrl+C; F2 there opens nothing.
  QTableWidget list(1, 1);
  list.setItem(0, 0, new QTableWidgetItem("Ruth 1:16"));
  list.setCurrentCell(0, 0);
  list.show();
  QApplication::setActiveWindow(&list);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&list, Qt::Key_F2);
  EXPECT_EQ(QApplication::clipboard()->text(), "Ruth 1:16");
  EXPECT_TRUE(Openings().isEmpty());
}

TEST(MainMenuWindow, PicturesAreNeverBlank) {
  // The theme has no such name, so a picture is drawn instead; the icon is still not null.
  const QIcon drawn = ThemeIcon("no-such-picture-anywhere", "Library", QColor(Qt::darkBlue));
  ASSERT_FALSE(drawn.isNull());
  const QImage image = drawn.pixmap(48, 48).toImage();
  EXPECT_EQ(image.pixelColor(24, 6), QColor(Qt::darkBlue));  // the tile's colour behind the initial
  EXPECT_FALSE(ProgramIcon().pixmap(48, 48).isNull());
}

TEST(MainMenuWindow, ThemePicturesAreDrawnOnceAndKept) {
  // The cache file is removed first, so ThemeIcon has to draw and write it again.
  const QString file = PictureCacheFile("office-address-book", 48);
  QFile::remove(file);
  const QIcon drawn = ThemeIcon("office-address-book", "Contacts", QColor(Qt::darkBlue));
  // An empty path or an unwritten file means no theme picture was found, and the test is skipped.
  if (file.isEmpty() || !QFile::exists(file)) GTEST_SKIP() << "no icon theme on this machine";
  const QImage picture = drawn.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
  // Both images are converted to ARGB32, so only the pixels are compared and not the stored
  // format.
  EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), picture);

  // A damaged copy is drawn anew.
  {
    // The cached file is overwritten with bytes that are no picture; the next call must notice,
    // draw again and rewrite the file.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
  }
  const QIcon again = ThemeIcon("office-address-book", "Contacts", QColor(Qt::darkBlue));
  EXPECT_EQ(again.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32), picture);
  EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), picture);
}

TEST(MainMenuWindow, ExitAfterStartEndsOnceTheWindowHasPainted) {
  QTemporaryDir dir;
  // A database in use already: no welcome screen waits for a name first.
  CreateNewDatabase(dir.path() + "/vilmara.dat", [](Database& db) {
    // Slot 14 is set to this program's version caption, slot 1 to a user name, and slot 20 to
    // today. Slot 20 is the date that the backup reminder in program_test reads, so no reminder
    // appears either.
    db.RunSql("update Settings set type_val = ? where type_id = 14", {VersionCaption()});
    db.RunSql("insert into Settings (type_id, type_val) values (1, 'Ds. Jansen'), (20, ?)", {IsoDate(Today())});
  });
  ScriptedDialogs dialogs;
  // The run ends by itself once the window named "mainmenu" has painted, so RunProgram returns
  // without any window being closed by the test.
  ExitAfterFirstPaint("mainmenu");
  EXPECT_EQ(RunProgram(*qApp, dir.path()), 0);
  EXPECT_TRUE(dialogs.Messages().isEmpty());  // no exit question
  // The closing flag is global; it is reset so that later tests start from 0.
  SetClosingFlag(0);
}
