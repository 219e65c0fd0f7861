/*
 * Checks the SQL views of ViewDefinitions against fixed expectations. kViews lists each view's
 * name and exact columns in creation order. The first tests run every view on an empty database
 * and on the demo parish, and drop and recreate them all. The rest insert a few rows and trace
 * computed columns: ages and decades under a PinnedClock, names joined from parts that may be
 * null, English day names, months and Sunday-based weeks over some 24 years, hours from time
 * texts, statistics counts, tax amounts kept in ten-thousandths, and the rows each join keeps.
 * Sql, Rows and Value run on CurrentDatabase(), and Show turns results into text so a failed
 * comparison prints both sides.
 */
#include "core/db/views.h"

#include <gtest/gtest.h>

#include <QDate>

#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/sample/sample_parish.h"
#include "test_database.h"

namespace vilmara {
namespace {

using testing::PinnedClock;
using testing::TestDatabase;

// The columns every screen, export and user query relies on, view by view in creation order.
struct ViewColumns {
  // Name as ViewDefinitions gives it.
  const char* view;
  // Column names separated by single spaces, exactly as select * returns them once joined with one
  // space.
  const char* columns;
};

// Shared column runs. CONTACT_COLUMNS and SEARCH_LIBRARY_COLUMNS end in a space so the literal
// after them joins cleanly. LIBRARY_COLUMNS has no trailing space, so it only stands last or after
// a literal that ends in a space.
#define LIBRARY_COLUMNS                                                                                          \
  "lib_id type lib_author lib_title lib_subtitle lib_source lib_publisher lib_edition lib_page lib_remark "      \
  "lib_subject sermon year lib_keywords lib_notes lib_files"
#define CONTACT_COLUMNS                                                                                          \
  "con_id type con_fullname con_initials con_firstname con_sex con_member con_birthday con_age con_deathday "    \
  "con_baptday con_profday con_part_fullname con_part_initials con_part_firstname part_sex part_member "         \
  "con_part_birthday con_part_age con_part_deathday con_part_baptday con_part_profday con_adres1 con_adres2 "     \
  "con_postcode con_city area marital con_part_start con_part_end con_children con_telhome con_telwork "         \
  "con_telgsm con_email con_fax con_member_ref con_member_notes con_keywords con_spec1 con_spec2 con_spec3 "      \
  "con_notes "
#define SEARCH_LIBRARY_COLUMNS                                                                                   \
  "lib_id type lib_author lib_title lib_subtitle lib_source lib_publisher lib_edition lib_page lib_remark "      \
  "lib_subject bible bible_ref bible_notes sermon year lib_keywords lib_spec1 lib_spec2 lib_spec3 lib_spec4 "    \
  "lib_notes lib_files "

// Entry i must name the view at index i of ViewDefinitions, since the first test compares them
// position by position.
const ViewColumns kViews[] = {
    {"view_contacts_names", "con_id con_name con_srt"},
    {"view_agenda", "ag_id ag_con_id ag_date day ag_start ag_end type con_name ag_subject ag_place"},
    {"view_agenda_rost", "ag_id ag_con_id ag_date day ag_start ag_end type con_name ag_subject ag_place"},
    {"search_agenda",
     "ag_id ag_date ag_start ag_end type con_name ag_fam ag_persons ag_subject place ag_place ag_spec1 ag_spec2 "
     "ag_notes type_srt place_srt"},
    {"view_family",
     "fam_id fam_con_id con_name type fam_fullname fam_initials fam_firstname sex member fam_birthday fam_age "
     "fam_deathday fam_baptday fam_profday fam_notes family_srt fam_rel_con_id"},
    {"view_contacts_list",
     "con_id con_name con_part_name con_adres con_place area con_telhome con_telwork con_telgsm con_fax con_email "
     "type"},
    {"view_contacts_all", "fam_name type con_id"},
    {"search_contacts", CONTACT_COLUMNS
     "type_srt con_sex_srt con_member_srt part_sex_srt part_member_srt area_srt marital_srt expl"},
    {"search_contacts_extra", CONTACT_COLUMNS
     "family fam_fullname fam_initials fam_firstname fam_sex fam_member fam_birthday fam_age fam_deathday "
     "fam_baptday fam_profday fam_notes type_srt sex_srt member_srt part_sex_srt area_srt part_member_srt "
     "marital_srt family_srt fam_sex_srt fam_member_srt con_sex_srt con_member_srt"},
    {"search_contacts_short",
     "con_id type con_fullname con_part_fullname con_adres con_place con_member area con_telhome con_telwork "
     "con_telgsm con_email con_fax con_keywords con_spec1 con_spec2 con_spec3 con_firstname type_srt member_srt "
     "area_srt expl"},
    {"search_contacts_age",
     "con_id type fam_type con_fullname con_initials con_firstname sex member con_birthday age con_adres1 "
     "con_adres2 con_postcode con_city area con_telhome con_telwork con_telgsm con_email con_fax type_srt sex_srt "
     "member_srt area_srt"},
    {"view_comm", "comm_id comm_con_id comm_date type comm_fam comm_text comm_action"},
    {"search_comm", "comm_id comm_date type con_name comm_fam comm_text comm_action type_srt"},
    {"view_library", LIBRARY_COLUMNS},
    {"view_libuse", "libuse_id libuse_lib_id libuse_rost_id rost_date rost_time place church rost_notes"},
    {"view_librefs", "libref_id libref_lib_id libref_ref_id " LIBRARY_COLUMNS},
    {"view_biblerefs", "bible_id bible_lib_id bible bible_ref bible_notes bible_srt"},
    {"search_library", SEARCH_LIBRARY_COLUMNS "type_srt sermon_srt year_srt bible_srt bible_from bible_to expl"},
    {"search_library_extra", SEARCH_LIBRARY_COLUMNS
     "rost_date rost_time place church rost_notes type_srt sermon_srt year_srt bible_srt bible_from bible_to "
     "place_srt church_srt"},
    {"search_library_short",
     "lib_id type lib_author lib_title lib_subtitle lib_source lib_publisher lib_subject sermon year lib_keywords "
     "lib_spec1 lib_spec2 lib_spec3 lib_spec4 type_srt sermon_srt year_srt expl"},
    {"search_notes", "note_id type note_date note_keywords note_subject type_srt"},
    {"view_roster",
     "rost_id month rost_date day rost_time rost_end sermon year place church rost_subject rost_notes"},
    {"search_roster",
     "rost_id rost_date rost_time rost_end sermon year place church rost_subject rost_spec1 rost_spec2 rost_notes "
     "sermon_srt year_srt place_srt church_srt"},
    {"view_visits",
     "ag_id ag_con_id ag_date day ag_start ag_end type con_name ag_subject ag_place ag_notes contact member area"},
    {"view_specialdays", "con_id type con_now con_date con_name"},
    {"view_specialdays_list",
     "con_id type con_now con_date con_name contact con_adres con_place area con_telhome con_telwork con_telgsm "
     "con_fax con_email"},
    {"search_specialdays",
     "con_id daytype con_now con_date type con_fullname con_initials con_firstname con_birthday con_deathday "
     "con_part_fullname con_part_initials con_part_firstname con_part_birthday con_part_deathday con_adres1 "
     "con_adres2 con_postcode con_city con_part_start con_part_end con_telhome con_telwork con_telgsm con_email "
     "con_fax con_member_ref con_member_notes con_spec1 con_spec2 con_spec3 con_keywords con_notes type_srt"},
    {"view_stats", "type name total"},
    {"view_stats_contacts", "type sex marital Family member area age"},
    {"view_stats_agenda", "ag_date PerY PerM PerW type contact place area Sermon rost Hours"},
    {"view_stats_tax", "tax_date PerY PerM PerW type_group tax_qty tax_amount tax_base type_name bank place"},
    {"view_actions", "act_id act_status_id act_ranking status act_notes act_start act_date"},
    {"search_actions", "act_id act_ranking status act_notes act_start act_date act_text act_status_id status_srt"},
    {"view_postit", "post_id post_ref_id post_type post_ref post_note post_clip expl"},
    {"view_pics", "pic_id pic_ref_id pic_type pic_desc expl"},
    {"view_lending",
     "lend_id lend_lib_id lend_con_id lend_date status lend_lib_desc lend_con_desc lend_desc lend_date_exp "
     "lend_date_act lend_lost lend_notes"},
    {"search_lending",
     "lend_id lend_date status lend_lib_desc lend_con_desc lend_desc lend_date_exp lend_date_act lost lend_notes"},
    {"TaxTypesInc", "type_id type_val type_srt type_group type_tax type_rate"},
    {"TaxTypesExp", "type_id type_val type_srt type_group type_tax type_rate"},
    {"view_tax",
     "tax_id tax_ref_id tax_type tax_date type_group tax_amount type_name bank tax_desc tax_ref place tax_spec1 "
     "tax_spec2 type_tax"},
    {"search_tax",
     "tax_id tax_date type_group tax_qty tax_amount tax_base type_name bank tax_desc tax_ref place tax_spec1 "
     "tax_spec2 type_tax tax_notes type_group_srt type_name_srt bank_srt place_srt"},
};

// Both go through CurrentDatabase(), so they act on whichever database is current when called, not
// on a handle passed in.
void Sql(const QString& sql, const SqlParams& params = {}) { CurrentDatabase().RunSql(sql, params); }
RowSet Rows(const QString& sql, const SqlParams& params = {}) { return CurrentDatabase().OpenRecords(sql, params); }

// Values as readable text, so that a failure shows what differs; null reads "null".
std::string Show(const QVariant& value) {
  return value.isNull() ? std::string("null") : value.toString().toStdString();
}
// Lets a QString result be compared with a char literal through EXPECT_EQ.
std::string Show(const QString& text) { return text.toStdString(); }

QVariant Value(const QString& sql, const SqlParams& params = {}) {
  RowSet rows = Rows(sql, params);
  // An empty result gives the text "<no row>", which fails any comparison visibly instead of
  // reading as null or zero.
  return rows.Count() > 0 ? rows.At(0, 0) : QVariant(QStringLiteral("<no row>"));
}

TEST(ViewsTest, EveryViewIsMadeInOrderWithItsColumnsAndRunsOnAnEmptyDatabase) {
  TestDatabase db;
  const auto& views = ViewDefinitions();
  // ASSERT stops here on a count mismatch, so the loop below never indexes past kViews.
  ASSERT_EQ(views.size(), std::size(kViews));
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(kViews[i].view);
    EXPECT_EQ(Show(views[i].name), kViews[i].view);
    // Even with no rows, the result carries its column names, so every view's columns are checked
    // on the empty database.
    const RowSet rows = Rows(QStringLiteral("select * from ") + QLatin1String(kViews[i].view));
    EXPECT_EQ(Show(rows.Columns().join(QLatin1Char(' '))), kViews[i].columns);
  }
}

TEST(ViewsTest, EveryViewReadsTheDemoParish) {
  TestDatabase db;
  FillSampleParish(db.db(), {SampleSize::Demo, QDate(2026, 12, 12), 20240229, QString()});
  for (const auto& view : kViews) {
    SCOPED_TRACE(view.view);
    const RowSet rows = Rows(QStringLiteral("select * from ") + QLatin1String(view.view));
    EXPECT_EQ(Show(rows.Columns().join(QLatin1Char(' '))), view.columns);
    // Every view that lists records has some on a parish with every kind of data.
    const QString name = QLatin1String(view.view);
    // Only views named view_ or search_ must return rows; TaxTypesInc and TaxTypesExp are checked
    // for their columns alone.
    if (name.startsWith(QLatin1String("view_")) || name.startsWith(QLatin1String("search_"))) {
      EXPECT_GT(rows.Count(), 0);
    }
  }
}

TEST(ViewsTest, TheUpgradeCanDropAndMakeThemAgain) {
  TestDatabase db;
  const QString count = QStringLiteral("select count(*) from sqlite_master where type='view'");
  // Dropping must leave no view in sqlite_master, and creating again must restore one per
  // definition.
  DropViews(db.db());
  EXPECT_EQ(Value(count).toInt(), 0);
  CreateViews(db.db());
  EXPECT_EQ(Value(count).toInt(), static_cast<int>(ViewDefinitions().size()));
}

// Ages are days / 365.25 rounded down; the statistics take the decade of that.
TEST(ViewsTest, AgesAreWholeYearsOfDays) {
  struct Case {
    const char* birthday;
    QDate today;
    QVariant age;
    QVariant decade;
  };
  // From 1970-03-01 to 2005-03-01 is 12784 days; 12784 / 365.25 = 35.0007, which gives 35. A day
  // earlier, 12783 days give 34.997, so 34. The leap-day birthday reaches 10 only on 1 March 2006,
  // at 3653 days. A birthday one day ahead gives -1 / 365.25, rounded down to -1, and its decade
  // is -1 too, not 0. No birthday gives null throughout.
  const Case cases[] = {
      {"1970-03-01", QDate(2005, 2, 28), 34, 3},
      {"1970-03-01", QDate(2005, 3, 1), 35, 3},
      {"1996-02-29", QDate(2006, 2, 28), 9, 0},
      {"1996-02-29", QDate(2006, 3, 1), 10, 1},
      {"2030-01-01", QDate(2029, 12, 31), -1, -1},
      {nullptr, QDate(2005, 2, 28), QVariant(), QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.birthday ? c.birthday : "no birthday") + " on " +
                 c.today.toString(Qt::ISODate).toStdString());
    // Each case gets a new database and a clock pinned late on its day, so the views compute ages
    // from that day.
    TestDatabase db;
    PinnedClock clock(QDateTime(c.today, QTime(23, 59)));
    const QVariant birthday = c.birthday ? QVariant(QString::fromLatin1(c.birthday)) : QVariant();
    // The same birthday goes to the contact, the partner and, below, a family member, so every age
    // column must agree.
    Sql(QStringLiteral("insert into Contacts (con_fullname, con_birthday, con_part_fullname, con_part_birthday) "
                       "values ('Bäcker', ?, 'Bäcker', ?)"),
        {birthday, birthday});
    Sql(QStringLiteral("insert into Family (fam_con_id, fam_fullname, fam_birthday) values (1, 'Bäcker', ?)"),
        {birthday});
    const RowSet contact = Rows(QStringLiteral("select con_age, con_part_age from search_contacts"));
    EXPECT_EQ(Show(contact.At(0, 0)), Show(c.age));
    EXPECT_EQ(Show(contact.At(0, 1)), Show(c.age));
    EXPECT_EQ(Show(Value(QStringLiteral("select fam_age from view_family"))), Show(c.age));
    const RowSet everyone = Rows(QStringLiteral("select age from search_contacts_age"));
    // Three people: the contact, the partner and the family member.
    ASSERT_EQ(everyone.Count(), 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Show(everyone.At(row, 0)), Show(c.age));
    const RowSet decades = Rows(QStringLiteral("select age from view_stats_contacts"));
    ASSERT_EQ(decades.Count(), 3);
    // Decades of the ages above: 34 and 35 give 3, 9 gives 0, 10 gives 1.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Show(decades.At(row, 0)), Show(c.decade));
  }
}

TEST(ViewsTest, JoinedTextsTreatAMissingPartAsEmptyButPlusKeepsNull) {
  TestDatabase db;
  // Initials and postcode are null, so the cases below show how each view joins a missing part.
  Sql(QStringLiteral("insert into Contacts (con_fullname, con_initials, con_firstname, con_postcode, con_city, "
                     "con_birthday) values ('O''Neill', null, 'Ann', null, 'Leeds', '1970-03-01')"));
  Sql(QStringLiteral("insert into Agenda (ag_date, ag_con_id, ag_fam, ag_persons) values ('2024-05-06', 1, null, "
                     "'Bob')"));

  struct Case {
    const char* query;
    QVariant expected;
  };
  // view_contacts_names joins name and first name with " , " and drops the null initials. In
  // view_agenda the null ag_fam leaves two spaces before "Bob". search_contacts_short turns the
  // null postcode into empty text before " Leeds", while view_contacts_list makes the whole place
  // null.
  const Case cases[] = {
      {"select con_name from view_contacts_names where con_id=1", "O'Neill , Ann"},
      {"select con_name from view_agenda", "O'Neill , Ann  Bob"},
      {"select con_name from view_visits", "O'Neill , Ann  Bob"},
      {"select fam_name from view_contacts_all", "O'Neill , Ann (01-Mar-1970)"},
      {"select expl from search_contacts", "O'NeillAnn"},
      {"select con_place from search_contacts_short", " Leeds"},
      {"select con_place from view_contacts_list", QVariant()},
      // Names compare without regard to case, as their columns do.
      {"select count(*) from view_contacts_names where con_name='o''neill , ANN'", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(Show(Value(QString::fromLatin1(c.query))), Show(c.expected));
  }
}

// Weekday names are English; the week of the statistics starts on Sunday and the week
// holding 1 January is week 1, so a year can have a week 54.
TEST(ViewsTest, DayNamesMonthsAndWeeksFollowTheCalendar) {
  TestDatabase db;
  // A place row 2 is added and every service is given it. view_stats_agenda, read below for the
  // week, must list each of these dates.
  Sql(QStringLiteral("insert into PlaceTypes (type_id, type_val) values (2, 'St Mary')"));
  const QDate first(1999, 12, 1);
  const QDate last(2024, 1, 31);
  {
    // One transaction around the several thousand inserts, committed once after the loop.
    Transaction transaction(db.db());
    for (QDate d = first; d <= last; d = d.addDays(1))
      Sql(QStringLiteral("insert into Roster (rost_date, rost_place_type_id) values (?, 2)"), {IsoDate(d)});
    transaction.Commit();
  }
  struct Case {
    const char* date;
    const char* day;
    const char* month;
    const char* week;
  };
  // 1 January 2022 is a Saturday and so makes up all of week 1. Sunday 2 January starts week 2,
  // and Saturday 31 December ends week 53. 2000 began on a Saturday and was a leap year, so Sunday
  // 31 December falls 364 days, or 52 weeks, after Sunday 2 January, which makes it week 54.
  const Case cases[] = {
      {"2022-01-01", "Sat", "Jan 2022", "2022-01"}, {"2022-01-02", "Sun", "Jan 2022", "2022-02"},
      {"2022-12-31", "Sat", "Dec 2022", "2022-53"}, {"2023-01-01", "Sun", "Jan 2023", "2023-01"},
      {"2023-01-07", "Sat", "Jan 2023", "2023-01"}, {"2023-01-08", "Sun", "Jan 2023", "2023-02"},
      {"2000-12-31", "Sun", "Dec 2000", "2000-54"}, {"2024-01-01", "Mon", "Jan 2024", "2024-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const SqlParams date = {QString::fromLatin1(c.date)};
    const RowSet roster = Rows(QStringLiteral("select day, month from view_roster where rost_date=?"), date);
    EXPECT_EQ(Show(roster.At(0, 0)), c.day);
    EXPECT_EQ(Show(roster.At(0, 1)), c.month);
    EXPECT_EQ(Show(Value(QStringLiteral("select PerW from view_stats_agenda where ag_date=?"), date)), c.week);
  }

  // And every other day agrees with the program's own calendar.
  const RowSet rows = Rows(QStringLiteral(
      "select r.rost_date, r.day, s.PerY, s.PerM, s.PerW from view_roster r "
      "join view_stats_agenda s on s.ag_date=r.rost_date order by r.rost_date"));
  // One row per day of the span, so no date is missing from either view or listed twice.
  ASSERT_EQ(rows.Count(), first.daysTo(last) + 1);
  for (int i = 0; i < rows.Count(); ++i) {
    const QDate d = ParseDate(rows.At(i, 0).toString());
    SCOPED_TRACE(rows.At(i, 0).toString().toStdString());
    EXPECT_EQ(Show(rows.At(i, 1)), Show(EnglishDayShort(d.dayOfWeek())));
    EXPECT_EQ(rows.At(i, 2).toInt(), d.year());
    EXPECT_EQ(Show(rows.At(i, 3)), Show(d.toString(QStringLiteral("yyyy-MM"))));
    // Week numbers are zero-padded to two digits, so week 1 of 2023 reads "2023-01".
    EXPECT_EQ(Show(rows.At(i, 4)),
              Show(QStringLiteral("%1-%2").arg(d.year()).arg(SundayWeekNumber(d), 2, 10, QLatin1Char('0'))));
  }
}

TEST(ViewsTest, HoursComeFromTheTimeTexts) {
  struct Case {
    const char* start;
    const char* end;
    QVariant hours;
  };
  // 10:00 to 12:15 is 2.25 hours. An end earlier than the start runs past midnight, so 22:00 to
  // 01:45 is 2 hours to midnight plus 1.75, which is 3.75. Equal times give 0, and a missing end
  // gives null.
  const Case cases[] = {
      {"09:00", "09:30", 0.5},  {"10:00", "12:15", 2.25}, {"23:30", "00:30", 1.0},
      {"08:00", "08:00", 0.0},  {"22:00", "01:45", 3.75}, {"09:00", nullptr, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "-" + (c.end ? c.end : "none"));
    TestDatabase db;
    const QVariant start = QString::fromLatin1(c.start);
    const QVariant end = c.end ? QVariant(QString::fromLatin1(c.end)) : QVariant();
    // The service refers to place 2, which must exist first, since references to lists are
    // checked.
    Sql(QStringLiteral("insert into PlaceTypes (type_id, type_val) values (2, 'St Mary')"));
    Sql(QStringLiteral("insert into Agenda (ag_date, ag_start, ag_end) values ('2024-05-06', ?, ?)"), {start, end});
    Sql(QStringLiteral("insert into Roster (rost_date, rost_time, rost_end, rost_place_type_id) "
                       "values ('2024-05-05', ?, ?, 2)"),
        {start, end});
    // Ordered by rost, the appointment comes first and the service second, as the messages below
    // name them.
    const RowSet rows = Rows(QStringLiteral("select rost, Hours from view_stats_agenda order by rost"));
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(Show(rows.At(0, 1)), Show(c.hours)) << "appointment";
    EXPECT_EQ(Show(rows.At(1, 1)), Show(c.hours)) << "service";
  }
}

// Every person and every appointment is counted once.
TEST(ViewsTest, StatisticsCountEveryoneAndEveryAppointmentOnce) {
  TestDatabase db;
  Sql(QStringLiteral("insert into Contacts (con_fullname, con_part_fullname) values ('Smith', 'Jones')"));
  Sql(QStringLiteral("insert into Contacts (con_fullname, con_part_fullname) values ('Smith', '')"));
  Sql(QStringLiteral("insert into Contacts (con_fullname, con_part_fullname, con_deathday, con_part_deathday) "
                     "values ('Brown', 'Brown', '2001-01-01', '2002-02-02')"));
  Sql(QStringLiteral("insert into Family (fam_con_id, fam_rel_con_id) values (1, 2)"));
  Sql(QStringLiteral("insert into Family (fam_con_id, fam_fullname) values (1, 'Smith')"));
  Sql(QStringLiteral("insert into Family (fam_con_id, fam_fullname, fam_deathday) values (1, 'Smith', '1999-09-09')"));
  // Living heads are contacts 1 and 2, making 2, and only contact 1 has a partner, making 1. Of
  // the three family rows only the living one with its own name counts, making 1. The row linking
  // contact 2 adds no one, and the dead contact, partner and family member are left out.
  const RowSet people =
      Rows(QStringLiteral("select Family, count(*) from view_stats_contacts group by Family order by Family"));
  ASSERT_EQ(people.Count(), 3);
  EXPECT_EQ(Show(people.At(0, 0)) + " " + Show(people.At(0, 1)), "Family 1");
  EXPECT_EQ(Show(people.At(1, 0)) + " " + Show(people.At(1, 1)), "Head of family 2");
  EXPECT_EQ(Show(people.At(2, 0)) + " " + Show(people.At(2, 1)), "Partner 1");

  Sql(QStringLiteral("insert into PlaceTypes (type_id, type_val) values (2, 'St Mary')"));
  Sql(QStringLiteral("insert into Agenda (ag_date, ag_start, ag_end, ag_con_id) values "
                     "('2024-05-06', '09:00', '10:00', 1), ('2024-05-06', '11:00', '13:00', 0)"));
  // An appointment with ag_free -1 is not counted among the appointments.
  Sql(QStringLiteral("insert into Agenda (ag_date, ag_start, ag_end, ag_free) values "
                     "('2024-05-07', '00:00', '23:59', -1)"));
  Sql(QStringLiteral("insert into Roster (rost_date, rost_time, rost_end, rost_place_type_id) values "
                     "('2024-05-05', '10:00', '11:30', 2), ('2024-05-12', '10:00', '11:00', 1)"));
  const RowSet activities =
      Rows(QStringLiteral("select rost, count(*), sum(Hours) from view_stats_agenda group by rost order by rost"));
  ASSERT_EQ(activities.Count(), 2);
  // Two appointments of 1 and 2 hours give a count of 2 and 3.0 hours. Of the two services, only
  // the one from 10:00 to 11:30 at place 2 is counted, giving 1 and 1.5.
  EXPECT_EQ(activities.At(0, 1).toInt(), 2);
  EXPECT_DOUBLE_EQ(activities.At(0, 2).toDouble(), 3.0);
  EXPECT_EQ(activities.At(1, 1).toInt(), 1);
  EXPECT_DOUBLE_EQ(activities.At(1, 2).toDouble(), 1.5);
}

// Amounts are stored in ten-thousandths and shown as decimals; the taxable part is rounded
// to the ten-thousandth, half away from zero.
TEST(ViewsTest, TaxAmountsAreDecimalsAndTheBaseIsExact) {
  struct Case {
    qint64 units;
    int group;
    int taxed;
    double amount;
    double base;
  };
  // 12345 units are 1.2345, and at 33 % that is 0.407385, rounded to 0.4074. One unit at 50 % is
  // 0.00005, which half away from zero gives 0.0001, and -0.0001 for -1. At 0 % the base is 0.
  const Case cases[] = {
      {-250000, 1, 50, -25.0, -12.5}, {199900, 0, 100, 19.99, 19.99}, {12345, 0, 33, 1.2345, 0.4074},
      {1, 0, 50, 0.0001, 0.0001},     {-1, 1, 50, -0.0001, -0.0001},  {30000, 0, 0, 3.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + " at " + std::to_string(c.taxed) + "%");
    TestDatabase db;
    Sql(QStringLiteral("insert into TaxTypes (type_id, type_val, type_group, type_tax, type_rate) "
                       "values (4, 'Class', ?, ?, 25000)"),
        {c.group, c.taxed});
    Sql(QStringLiteral("insert into Tax (tax_type_id, tax_date, tax_amount, tax_desc) values (4, '2024-05-06', ?, "
                       "'x')"),
        {c.units});
    const RowSet search = Rows(QStringLiteral("select tax_amount, tax_base from search_tax"));
    // EXPECT_EQ on doubles requires the view to give exactly the double nearest each decimal, not
    // merely a close one.
    EXPECT_EQ(search.At(0, 0).toDouble(), c.amount);
    EXPECT_EQ(search.At(0, 1).toDouble(), c.base);
    EXPECT_EQ(Value(QStringLiteral("select tax_amount from view_tax")).toDouble(), c.amount);
    // The statistics turn expenses around.
    const double sign = c.group == 0 ? 1 : -1;
    const RowSet stats = Rows(QStringLiteral("select tax_amount, tax_base, type_group from view_stats_tax"));
    EXPECT_EQ(stats.At(0, 0).toDouble(), sign * c.amount);
    EXPECT_EQ(stats.At(0, 1).toDouble(), sign * c.base);
    EXPECT_EQ(Show(stats.At(0, 2)), c.group == 0 ? "Income" : "Expenses");
    const char* list = c.group == 0 ? "TaxTypesInc" : "TaxTypesExp";
    EXPECT_EQ(Value(QStringLiteral("select type_rate from %1 where type_id=4").arg(QLatin1String(list))).toDouble(),
              2.5);
  }
}

// Which rows each view keeps: the "no contact" row, linked relations from both sides, and
// the outer joins of the library and family searches.
TEST(ViewsTest, ViewsKeepTheRowsTheirListsNeed) {
  TestDatabase db;
  Sql(QStringLiteral("insert into PlaceTypes (type_id, type_val) values (2, 'St Mary')"));
  Sql(QStringLiteral("insert into BibleTypes (type_id, type_val) values (2, 'John')"));
  // Nine contacts; only contact 5 has a real partner, and the rest have a partner name of a single
  // space.
  for (int i = 1; i <= 9; ++i)
    Sql(QStringLiteral("insert into Contacts (con_fullname, con_firstname, con_part_fullname) values (?, 'A', ?)"),
        {QStringLiteral("Contact %1").arg(i), i == 5 ? QStringLiteral("Partner") : QStringLiteral(" ")});
  // Links contact 5 with contact 9, which view_family must show from both sides.
  Sql(QStringLiteral("insert into Family (fam_con_id, fam_rel_con_id) values (5, 9)"));
  Sql(QStringLiteral("insert into Family (fam_con_id, fam_fullname) values (5, 'Child')"));
  Sql(QStringLiteral("insert into Agenda (ag_date, ag_con_id) values ('2024-05-06', 5), ('2024-05-07', 0)"));
  // A contact that no longer exists: its appointment drops out of the lists, as before.
  Sql(QStringLiteral("insert into Agenda (ag_date, ag_con_id) values ('2024-05-08', 77)"));
  // Three services: one at place 2, one at place 2 with rost_free -1, and one at place 1.
  Sql(QStringLiteral("insert into Roster (rost_date, rost_place_type_id, rost_free) values "
                     "('2024-05-05', 2, 0), ('2024-05-12', 2, -1), ('2024-05-19', 1, 0)"));
  Sql(QStringLiteral("insert into Library (lib_title) values ('With verses'), ('Without verses')"));
  Sql(QStringLiteral("insert into BibleRefs (bible_lib_id, bible_type_id, bible_ref) values "
                     "(1, 2, '3:16'), (1, 2, '3:17'), (1, 2, '1:1')"));
  // Both books are used at service 1, so the extra library search has a row for each verse of book
  // 1 and one row for book 2.
  Sql(QStringLiteral("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (1, 1), (2, 1)"));
  Sql(QStringLiteral("insert into LibraryRefs (libref_lib_id, libref_ref_id) values (1, 2)"));

  struct Case {
    const char* query;
    int count;
  };
  // view_contacts_names holds the nine contacts plus the no-contact row 0, making 10. view_agenda
  // keeps contact 5's and the no-contact appointment and drops the one for missing contact 77,
  // making 2. search_library_extra pairs book 1's three verses with its one use, making 3, plus
  // book 2 with no verse, making 4. The single LibraryRefs row shows twice in view_librefs.
  const Case cases[] = {
      {"select count(*) from view_contacts_names", 10},
      {"select count(*) from view_contacts_names where con_id=0 and con_name=''", 1},
      {"select count(*) from view_agenda", 2},
      {"select count(*) from view_agenda where ag_con_id=0 and con_name='  '", 1},
      {"select count(*) from view_agenda where ag_con_id=5 and con_name='Contact 5 , A  '", 1},
      {"select count(*) from view_visits", 1},
      {"select count(*) from view_agenda_rost where ag_con_id=-1", 1},
      {"select count(*) from view_roster", 3},
      {"select count(*) from view_family where fam_con_id=5 and fam_fullname='Contact 9'", 1},
      {"select count(*) from view_family where fam_con_id=9 and fam_fullname='Contact 5'", 1},
      {"select count(*) from view_family where fam_con_id=5 and fam_fullname='Child'", 1},
      {"select count(*) from view_contacts_all where type='Partner'", 1},
      {"select count(*) from search_contacts_age where fam_type='Partner'", 9},
      {"select count(*) from search_contacts_extra", 2},
      {"select count(*) from search_contacts_extra where con_id=5 and fam_fullname='Contact 9'", 1},
      {"select count(*) from search_library where lib_id=1 and bible='John'", 3},
      {"select count(*) from search_library where lib_id=2 and bible_ref is null", 1},
      {"select count(*) from search_library_extra", 4},
      {"select count(*) from view_librefs", 2},
      {"select total from view_stats where type='Services'", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(Value(QString::fromLatin1(c.query)).toInt(), c.count);
  }
}

}  // namespace
}  // namespace vilmara
