/*
 * Tests the Today panel of the main menu, the main menu caption and the command table. Each Today
 * test builds its own TestDatabase and fills it with FillParish, so it reads the same fixture. The
 * count and list functions are checked alone and through ReadTodayPanel, whose counts must match
 * them. The link targets, caption and command tests need no database.
 */
#include "core/mainwindow/today.h"

#include <gtest/gtest.h>

#include <QSet>

#include "core/base/dates.h"
#include "core/mainwindow/main_menu_commands.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

// Every fixture date is chosen around this day, so a date one day either side tests an edge of
// each query.
const QDate kToday(2026, 5, 13);  // a Wednesday

// Drops the ids, so a list can be compared by its text alone.
QStringList Texts(const QList<TodayLine>& lines) {
  QStringList texts;
  for (const TodayLine& line : lines) texts << line.text;
  return texts;
}

// A parish on 13 May 2026 with the cases at the edges of each count and list.
void FillParish(Database& db) {
  // One script with several statements. Rows with a time part ('2026-05-13 00:00:00', '...
  // 16:00:00') must still count for their day, so the date alone is compared. Roster row 2 has
  // place type 1, the empty choice. The SpecialDays row of type 99 has no contact or dates and
  // must not be counted.
  db.RunScript(QStringLiteral(
      // Open: no start, ready yesterday, starts today, stored with a time, no ready date (5).
      // Ready: ready yesterday, starts today, stored with a time (3).
      "insert into Actions (act_notes, act_status_id, act_start, act_date) values "
      "('no start date', 2, null, '2026-05-20'),"
      "('ready yesterday', 2, null, '2026-05-12'),"
      "('finished', 5, null, '2026-05-12'),"
      "('cancelled', 6, '2026-05-01', '2026-05-12'),"
      "('starts tomorrow', 3, '2026-05-14', '2026-05-14'),"
      "('starts today', 4, '2026-05-13', '2026-05-13'),"
      "('stored with a time', 2, '2026-05-13 16:00:00', '2026-05-13 18:00:00'),"
      "('no ready date', 2, null, null);"

      "insert into CommTypes (type_id, type_val, type_srt) values (2, 'Visit', 0), (3, 'Meeting', 1);"
      "insert into Contacts (con_id, con_fullname, con_initials, con_firstname) values (7, 'Jansen', 'J.', 'Piet');"
      "insert into Agenda (ag_id, ag_type_id, ag_date, ag_start, ag_con_id, ag_persons, ag_subject) values "
      "(1, 2, '2026-05-13', '14:00', 7, null, 'Hospital'),"
      "(2, 3, '2026-05-13', '09:30', 0, 'Church council', 'Budget'),"
      "(3, 2, '2026-05-13 00:00:00', '11:00', 7, null, null),"
      "(4, 2, '2026-05-12', '10:00', 7, null, 'yesterday'),"
      "(5, 2, '2026-05-14', '08:00', 7, null, 'tomorrow');"

      "insert into PlaceTypes (type_id, type_val, type_srt) values (2, 'St. Mary', 0), (3, 'Chapel', 1);"
      "insert into Roster (rost_id, rost_date, rost_time, rost_place_type_id) values "
      "(1, '2026-05-12', '10:00', 2),"
      "(2, '2026-05-13', '08:00', 1),"  // no parish: a planned day, not a service
      "(3, '2026-05-13', '19:00', 3),"
      "(4, '2026-05-14', '10:00', 2),"
      "(5, '2026-05-14', '09:00', 3),"
      "(6, '2026-05-15', '10:00', 2),"
      "(7, '2026-05-20', '10:00', 2);"

      "insert into SpecialDays (type_id, con_id, con_now, con_date, con_name) values "
      "(2, 7, '2026-05-14', '1960-05-14', 'Jansen J., Piet'),"
      "(4, 7, '2026-05-18', '1985-05-18', 'Jansen J., Piet'),"
      "(99, 0, null, null, null);"));  // the end marker of a rebuild is no special day
}

}  // namespace

TEST(Today, CountsAndListsOnTheEdges) {
  TestDatabase t;
  FillParish(t.db());

  // Open leaves out status 5, status 6 and the action that starts tomorrow: 8 - 3 = 5. Ready keeps
  // only the three with a ready date on or before today.
  EXPECT_EQ(CountOpenActions(t.db(), kToday), 5);
  EXPECT_EQ(CountReadyActions(t.db(), kToday), 3);
  EXPECT_EQ(CountSpecialDays(t.db()), 2);

  const QList<TodayLine> appointments = TodaysAppointments(t.db(), kToday);
  // The rows are sorted by start time. Row 2 has contact 0, so its persons text is shown in place
  // of a name. Row 3 has no subject, so nothing trails after the name.
  EXPECT_EQ(Texts(appointments), (QStringList{"09:30 Meeting Church council Budget", "11:00 Visit Jansen J., Piet",
                                              "14:00 Visit Jansen J., Piet Hospital"}));
  // The id is ag_id: the first line, at 09:30, is row 2.
  EXPECT_EQ(appointments[0].id, 2);

  // Five services with a parish from today on: the first three by date and time.
  const QList<TodayLine> services = NextServices(t.db(), kToday);
  // The rows on or after today with a parish are 3, 5, 4, 6 and 7. Only the first three are kept.
  // Row 1 is yesterday's.
  EXPECT_EQ(Texts(services), (QStringList{"13-05 19:00 Chapel", "14-05 09:00 Chapel", "14-05 10:00 St. Mary"}));
  // The id is rost_id: the 09:00 service on 14-05 is row 5.
  EXPECT_EQ(services[1].id, 5);

  const TodayPanel panel = ReadTodayPanel(t.db(), kToday);
  EXPECT_EQ(panel.openActions, 5);
  EXPECT_EQ(panel.readyActions, 3);
  EXPECT_EQ(panel.appointmentCount, 3);
  // The count is the size of the list, 3, although five services lie ahead.
  EXPECT_EQ(panel.serviceCount, 3);
  // No part failed, so no error text is collected.
  EXPECT_TRUE(panel.errors.isEmpty());

  // A day later the counts follow: two actions start, yesterday's appointments are gone.
  const TodayPanel tomorrow = ReadTodayPanel(t.db(), kToday.addDays(1));
  // The 'starts tomorrow' action now counts in both totals: 5 + 1 and 3 + 1.
  EXPECT_EQ(tomorrow.openActions, 6);
  EXPECT_EQ(tomorrow.readyActions, 4);
  // Only row 5 is dated 14 May. Rows 1 to 3 drop out with the day.
  EXPECT_EQ(Texts(tomorrow.appointments), QStringList{"08:00 Visit Jansen J., Piet tomorrow"});
}

// The list reads the tables rather than the agenda view, for speed; it must show what the view
// shows: names with family and other persons, no contact, a free day, a contact that is gone.
TEST(Today, AppointmentsAsTheAgendaViewShowsThem) {
  TestDatabase t;
  FillParish(t.db());
  t->RunScript(
      "insert into Contacts (con_id, con_fullname, con_initials, con_firstname) values (8, 'Visser', null, 'Anna');"
      "insert into Agenda (ag_id, ag_type_id, ag_date, ag_start, ag_con_id, ag_fam, ag_persons, ag_subject, ag_free) "
      "values (10, 3, '2026-05-13', '15:00', 8, 'Tom', 'and the children', 'Baptism talk', 0),"
      "(11, 1, '2026-05-13', null, 0, null, null, 'Day off', -1),"
      "(12, 2, '2026-05-13', '16:00', 99, null, null, 'contact deleted', 0),"
      "(13, 1, '2026-05-13', '17:00', 7, '', 'Kees', null, 0);");
  // The expected lines are built from the view itself, so the view decides which rows appear and
  // how they read.
  const RowSet view = t->OpenRecords(
      "select ag_id, ag_start, type, con_name, ag_subject from view_agenda "
      "where ag_date>='2026-05-13' and ag_date<'2026-05-14' order by ag_start, ag_id");
  QList<TodayLine> expected;
  // The four parts are joined by spaces, then simplified, so a null or empty part leaves no double
  // or trailing space.
  for (int r = 0; r < view.Count(); ++r)
    expected.append({view.At(r, 0).toLongLong(), QStringList{view.At(r, 1).toString(), view.At(r, 2).toString(),
                                                             view.At(r, 3).toString(), view.At(r, 4).toString()}
                                                     .join(' ')
                                                     .simplified()});
  EXPECT_EQ(expected.size(), 6);
  EXPECT_EQ(TodaysAppointments(t.db(), kToday), expected);
  // The free day has no start time and comes first, shown as "No duty".
  EXPECT_EQ(Texts(TodaysAppointments(t.db(), kToday)).mid(0, 2),
            (QStringList{"No duty Day off", "09:30 Meeting Church council Budget"}));
}

TEST(Today, EmptyDayAndAFailingQuery) {
  TestDatabase t;
  FillParish(t.db());
  // Nothing is on 1 June, and every roster date lies before it, so both lists are empty.
  const TodayPanel quiet = ReadTodayPanel(t.db(), QDate(2026, 6, 1));
  EXPECT_EQ(quiet.appointmentCount, 0);
  EXPECT_TRUE(quiet.appointments.isEmpty());
  EXPECT_EQ(quiet.serviceCount, 0);

  // One part that cannot be read leaves the others in place.
  t->RunSql("drop view view_roster");
  const TodayPanel panel = ReadTodayPanel(t.db(), kToday);
  // -1 marks a part that could not be read, which is different from an empty list.
  EXPECT_EQ(panel.serviceCount, -1);
  EXPECT_TRUE(panel.services.isEmpty());
  ASSERT_EQ(panel.errors.size(), 1);
  // The error text names the view, so the user can see which part failed.
  EXPECT_TRUE(panel.errors[0].contains("view_roster"));
  EXPECT_EQ(panel.appointmentCount, 3);
  EXPECT_EQ(panel.readyActions, 3);
}

TEST(Today, LinksOpenTheirScreensOnTodayInIsoForm) {
  const struct {
    TodayLink link;
    const char* screen;
    const char* opening;
  } cases[] = {
      {TodayLink::Actions, "action_list", ""},
      {TodayLink::Ready, "action_list", ""},
      {TodayLink::SpecialDays, "specialdays_list", "*2026-05-13"},
      {TodayLink::Appointments, "agenda", "*2026-05-13"},
      {TodayLink::Services, "roster_list", "*2026-05-13"},
  };
  for (const auto& c : cases) {
    // The action links open their list without a date. The other links pass '*' and today's ISO
    // date.
    const ScreenTarget target = TodayLinkTarget(c.link, kToday);
    EXPECT_EQ(target.screen, c.screen);
    EXPECT_EQ(target.openingText, c.opening);
    // This checks for a non-empty C string. Only a dated opening is parsed back to be sure it
    // round-trips to kToday.
    if (*c.opening) {
      EXPECT_EQ(ParseOpeningDate(target.openingText), kToday);
    }
  }
  // An edit target is "U;", a number, then the record id. Appointments take -1 and services take
  // 0.
  EXPECT_EQ(AppointmentTarget(42), (ScreenTarget{"agenda_edit", "U;-1;42"}));
  EXPECT_EQ(ServiceTarget(9), (ScreenTarget{"roster_edit", "U;0;9"}));
}

// Weeks are counted from 1 January, and each Sunday starts a new week. 2000 begins on a Saturday
// and has 366 days. Its 53 Sundays run from 2 January to 31 December, so the last day falls in
// week 1 + 53 = 54.
TEST(MainMenuCaption, EnglishWeekdayDateAndSundayWeek) {
  const struct {
    QDate date;
    const char* shown;
  } cases[] = {
      // 1 January on each weekday is always week 1, unlike the ISO week.
      {QDate(2023, 1, 1), "Sunday 01-Jan-2023, week 1"},
      {QDate(2024, 1, 1), "Monday 01-Jan-2024, week 1"},
      {QDate(2019, 1, 1), "Tuesday 01-Jan-2019, week 1"},
      {QDate(2020, 1, 1), "Wednesday 01-Jan-2020, week 1"},
      {QDate(2015, 1, 1), "Thursday 01-Jan-2015, week 1"},
      {QDate(2021, 1, 1), "Friday 01-Jan-2021, week 1"},
      {QDate(2022, 1, 1), "Saturday 01-Jan-2022, week 1"},
      {QDate(2022, 1, 2), "Sunday 02-Jan-2022, week 2"},  // the first Sunday opens week 2
      {QDate(2022, 12, 31), "Saturday 31-Dec-2022, week 53"},
      {QDate(2025, 12, 31), "Wednesday 31-Dec-2025, week 53"},
      {QDate(2026, 12, 26), "Saturday 26-Dec-2026, week 52"},
      // Leap years: 29 February, and a leap year that starts on Saturday has a week 54.
      {QDate(2024, 2, 29), "Thursday 29-Feb-2024, week 9"},
      {QDate(2024, 12, 31), "Tuesday 31-Dec-2024, week 53"},
      {QDate(2000, 12, 31), "Sunday 31-Dec-2000, week 54"},
  };
  // The ISO date is added to the failure message, so a failing case shows which date it was.
  for (const auto& c : cases)
    EXPECT_EQ(MainMenuCaption("Ds. A. de Vries", c.date),
              QString("Vilmara Main Menu for Ds. A. de Vries on ") + c.shown)
        << c.date.toString(Qt::ISODate).toStdString();
}

TEST(MainMenuCommands, EveryTileOnceInItsFrameAndNoShortcutTwice) {
  QList<int> tiles;
  QMap<QString, int> perFrame;
  QSet<QString> shortcuts;
  // Every menu a command names must be one of these.
  const auto menus = MainMenus();
  for (const MainCommand& c : MainCommands()) {
    // A negative tile means the command has no tile.
    if (c.tile >= 0) {
      tiles << c.tile;
      perFrame[c.frame]++;
    }
    // A null menu means the command is in no menu.
    if (c.menu) {
      EXPECT_NE(std::find_if(menus.begin(), menus.end(), [&](const char* m) { return QString(m) == c.menu; }),
                menus.end())
          << c.entry;
    }
    // An empty shortcut is allowed on any number of commands. Only set shortcuts must be unique.
    if (*c.shortcut) {
      EXPECT_FALSE(shortcuts.contains(c.shortcut)) << c.shortcut;
      shortcuts << c.shortcut;
    }
    // A screen command must name the screen it opens.
    if (c.kind == CommandKind::Screen) {
      EXPECT_STRNE(c.screen, "") << c.entry << c.tileCaption;
    }
  }
  std::sort(tiles.begin(), tiles.end());
  QList<int> expected;
  for (int i = 0; i <= 20; ++i) expected << i;
  // Sorting first and then comparing to 0..20 catches both a repeated tile and a missing one.
  EXPECT_EQ(tiles, expected);
  // value() gives 0 for a frame that has no tiles, so an empty frame fails too.
  for (const char* frame : TileFrames()) EXPECT_EQ(perFrame.value(frame), 4) << frame;
  EXPECT_EQ(perFrame.value(""), 1);  // Exit stands apart
}
