#include <gtest/gtest.h>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/planning/schedule_days.h"
#include "core/planning/services.h"
#include "core/records/settings.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

class Services : public ::testing::Test {
 protected:
  qint64 ListRow(const char* table, const char* value) {
    RunSql(QStringLiteral("insert into %1 (type_val, type_srt) values (?, 1)").arg(QLatin1String(table)), {value});
    return LastInsertId();
  }
  qint64 AddService(const char* date, const char* time, qint64 sermon, qint64 place, bool free = false,
                    qint64 year = 1) {
    RunSql("insert into Roster (rost_date, rost_time, rost_end, rost_sermon_type_id, rost_year_type_id, "
           "rost_place_type_id, rost_church_type_id, rost_subject, rost_spec1, rost_spec2, rost_notes, rost_free) "
           "values (?, ?, '', ?, ?, ?, 1, 'Subject', 'one', 'two', 'Hymns', ?)",
           {date, time, sermon, year, place, free ? -1 : 0});
    return LastInsertId();
  }
  QStringList Listed(const RosterSelection& s) {
    const RosterQuery q = RosterListQuery(s);
    const RowSet rows = OpenRecords(q.sql, q.params);
    QStringList out;
    for (int r = 0; r < rows.Count(); ++r)
      out << rows.ValueAt(r, 2).toString() + QLatin1Char(' ') + rows.ValueAt(r, 4).toString();
    return out;
  }
  static QStringList Dates() { return QueryList("select rost_date from Roster order by rost_date").split(';', Qt::SkipEmptyParts); }
  TestDatabase t;
};

}  // namespace

TEST_F(Services, ListSelections) {
  const qint64 morning = ListRow("SermonTypes", "Morning service");
  const qint64 evening = ListRow("SermonTypes", "Evening service");
  const qint64 north = ListRow("PlaceTypes", "North");
  const qint64 south = ListRow("PlaceTypes", "South");
  const qint64 yearA = ListRow("YearTypes", "Year A");
  AddService("2027-01-03", "10:00", morning, north, false, yearA);
  AddService("2027-01-03", "18:30", evening, south);
  AddService("2027-01-06", "14:00", morning, south);
  AddService("2027-01-10", "", 1, 1);              // an empty day
  AddService("2027-01-17", "", 1, 1, true);        // a day off
  AddService("2027-01-24", "10:00", morning, 1, true);  // no duty, though a type was left
  AddService("2027-07-04", "10:00", morning, north);    // beyond the horizon

  struct Case {
    PartOfDay part;
    const char* sermon;
    const char* year;
    const char* place;
    QStringList rows;
  };
  const Case cases[] = {
      {PartOfDay::AllDays, "", "", "",
       {"2027-01-03 10:00", "2027-01-03 18:30", "2027-01-06 14:00", "2027-01-10 ", "2027-01-17 ", "2027-01-24 10:00"}},
      {PartOfDay::UnplannedDays, "", "", "", {"2027-01-10 "}},
      {PartOfDay::NoDutyDays, "", "", "", {"2027-01-17 ", "2027-01-24 10:00"}},
      {PartOfDay::AllServices, "", "", "", {"2027-01-03 10:00", "2027-01-03 18:30", "2027-01-06 14:00"}},
      {PartOfDay::Morning, "", "", "", {"2027-01-03 10:00"}},
      {PartOfDay::Afternoon, "", "", "", {"2027-01-06 14:00"}},
      {PartOfDay::Evening, "", "", "", {"2027-01-03 18:30"}},
      {PartOfDay::AllServices, "Morning service", "", "", {"2027-01-03 10:00", "2027-01-06 14:00"}},
      {PartOfDay::AllServices, "", "", "South", {"2027-01-03 18:30", "2027-01-06 14:00"}},
      {PartOfDay::AllServices, "", "Year A", "", {"2027-01-03 10:00"}},
      // The type and parish lists are switched off for days: what they still show counts for nothing.
      {PartOfDay::UnplannedDays, "Morning service", "", "South", {"2027-01-10 "}},
      {PartOfDay::AllDays, "Evening service", "", "North",
       {"2027-01-03 10:00", "2027-01-03 18:30", "2027-01-06 14:00", "2027-01-10 ", "2027-01-17 ", "2027-01-24 10:00"}},
      // A quote in a chosen text is a value, not SQL.
      {PartOfDay::AllServices, "Morning' or '1'='1", "", "", {}},
  };
  for (const Case& c : cases) {
    RosterSelection s{D("2027-01-01"), 1, c.part, QString::fromUtf8(c.sermon), QString::fromUtf8(c.year),
                      QString::fromUtf8(c.place)};
    EXPECT_EQ(Listed(s), c.rows) << static_cast<int>(c.part) << " " << c.sermon << c.place;
  }
  // Both ends of the horizon count.
  EXPECT_EQ(Listed({D("2027-01-03"), 0, PartOfDay::AllDays, {}, {}, {}}),
            QStringList({"2027-01-03 10:00", "2027-01-03 18:30"}));
  EXPECT_EQ(RosterCaption({D("2027-01-01"), 6, PartOfDay::AllDays, {}, {}, {}}, 3),
            "My services schedule for 01-Jan-2027 until 01-Jul-2027 (3)");
}

TEST(ServiceTimes, StoredTimes) {
  struct Case {
    const char* start;
    const char* end;
    const char* storedStart;
    const char* storedEnd;
  };
  const Case cases[] = {
      {"10:00", "", "10:00", "11:00"},        // an end left empty: one hour
      {"10:00", "09:00", "10:00", "11:00"},   // an end before the start
      {"10:00", "10:00", "10:00", "11:00"},   // an end at the start, as the time lists fill it
      {"10:00", "11:30", "10:00", "11:30"},
      {"23:30", "", "23:30", "00:30"},        // past midnight
      {"", "11:00", "", ""},                  // no start, no end
      {"25:00", "11:00", "", ""},             // not a time
      {"9:30", "", "09:30", "10:30"},
  };
  for (const Case& c : cases) {
    const ServiceTimes t = NormalizeServiceTimes(QString::fromUtf8(c.start), QString::fromUtf8(c.end));
    EXPECT_EQ(t.start, c.storedStart) << c.start << "-" << c.end;
    EXPECT_EQ(t.end, c.storedEnd) << c.start << "-" << c.end;
  }
}

TEST_F(Services, EmptyingDeletingAndCopying) {
  const qint64 morning = ListRow("SermonTypes", "Morning service");
  const qint64 north = ListRow("PlaceTypes", "North");
  const qint64 id = AddService("2027-01-03", "10:00", morning, north);
  RunSql("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (7, ?), (9, ?)", {id, id});
  RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('R', ?, 'Ask the organist')", {id});
  RunSql("update Roster set rost_free=-1 where rost_id=?", {id});

  // A copy: every column but "No duty", and the library uses only when asked.
  const qint64 bare = CopyService(t.db(), id, false);
  const qint64 linked = CopyService(t.db(), id, true);
  ASSERT_GT(bare, id);
  ASSERT_GT(linked, bare);
  const RowSet copy = OpenRecords("select * from Roster where rost_id=?", {linked});
  EXPECT_EQ(copy.Text("rost_date"), "2027-01-03");
  EXPECT_EQ(copy.Text("rost_time"), "10:00");
  EXPECT_EQ(copy.Value("rost_place_type_id").toLongLong(), north);
  EXPECT_EQ(copy.Text("rost_notes"), "Hymns");
  EXPECT_EQ(copy.Value("rost_free").toInt(), 0);
  EXPECT_FALSE(HasLibraryUses(t.db(), bare));
  EXPECT_EQ(QueryList("select libuse_lib_id from LibraryUses where libuse_rost_id=? order by libuse_id", {linked}), "7;9");
  EXPECT_EQ(CopyService(t.db(), 9999, true), 0);

  // First step: the service goes, the day stays with its subject and free fields.
  EmptyService(t.db(), id);
  const RowSet day = OpenRecords("select * from Roster where rost_id=?", {id});
  EXPECT_EQ(day.Text("rost_time") + day.Text("rost_end") + day.Text("rost_notes"), "");
  for (const char* list : {"rost_sermon_type_id", "rost_year_type_id", "rost_place_type_id", "rost_church_type_id"})
    EXPECT_EQ(day.Value(list).toInt(), 1) << list;
  EXPECT_EQ(day.Text("rost_subject") + day.Text("rost_spec1") + day.Text("rost_spec2"), "Subjectonetwo");

  // Second step: a transaction that names the day keeps it; without one, its notes and uses go too.
  RunSql("insert into Tax (tax_type, tax_ref_id, tax_date, tax_desc) values ('R', ?, '2027-01-03', 'Collection')", {id});
  {
    Transaction tr(t.db());
    RunSql("delete from Roster where rost_id=?", {id});
    EXPECT_THROW(DeleteServiceDependents(t.db(), id), DbError);
  }
  EXPECT_EQ(QueryValue("select count(*) from Roster where rost_id=?", {id})->toInt(), 1);
  RunSql("delete from Tax");
  {
    Transaction tr(t.db());
    RunSql("delete from Roster where rost_id=?", {id});
    DeleteServiceDependents(t.db(), id);
    tr.Commit();
  }
  EXPECT_EQ(QueryValue("select count(*) from LibraryUses where libuse_rost_id=?", {id})->toInt(), 0);
  EXPECT_EQ(QueryValue("select count(*) from Postit where post_ref_id=?", {id})->toInt(), 0);
  EXPECT_EQ(QueryValue("select count(*) from LibraryUses")->toInt(), 2);  // the copy keeps its own
}

TEST_F(Services, DaysAreFilledOverTheHorizonOnce) {
  SettingsArray settings;
  settings.SetSlot(10, "1");
  ListRow("YearTypes", "Year A");
  const qint64 yearB = ListRow("YearTypes", "Year B");
  const qint64 planned = AddService("2026-12-20", "10:00", 1, 1);

  // Sundays and holidays from today (a Sunday) up to a month ahead; the day already there stays alone.
  EXPECT_EQ(FillScheduleDays(t.db(), settings, D("2026-12-13")), 10);
  EXPECT_EQ(Dates(), QStringList({"2026-12-13", "2026-12-20", "2026-12-24", "2026-12-25", "2026-12-26", "2026-12-27",
                                  "2026-12-31", "2027-01-01", "2027-01-03", "2027-01-06", "2027-01-10"}));
  EXPECT_EQ(QueryValue("select count(*) from Roster where rost_date='2026-12-20'")->toInt(), 1);
  EXPECT_EQ(QueryValue("select rost_time from Roster where rost_id=?", {planned})->toString(), "10:00");
  EXPECT_EQ(QueryValue("select rost_subject from Roster where rost_date='2026-12-25'")->toString(), "Christmas Day");
  // Advent 2026 began year B; the days are not planned.
  EXPECT_EQ(QueryValue("select count(*) from Roster where rost_year_type_id=?", {yearB})->toInt(), 10);
  EXPECT_EQ(QueryValue("select count(*) from Roster where rost_place_type_id<>1")->toInt(), 0);
  EXPECT_EQ(settings.Slot(kScheduleFilledSlot), "2027-01-13");
  SettingsArray stored;
  LoadSettings(t.db(), stored);
  EXPECT_EQ(stored.Slot(kScheduleFilledSlot), "2027-01-13");

  // Once more, and after the user deleted a day: nothing comes back.
  RunSql("delete from Roster where rost_date='2026-12-27'");
  EXPECT_EQ(FillScheduleDays(t.db(), settings, D("2026-12-13")), 0);
  EXPECT_EQ(FillScheduleDays(t.db(), settings, D("2026-12-20")), 1);  // a week later: 17 January
  EXPECT_EQ(QueryValue("select count(*) from Roster where rost_date='2026-12-27'")->toInt(), 0);

  // A longer horizon adds only the days beyond the last one filled.
  settings.SetSlot(10, "2");
  // 24 and 31 January, 7 and 14 February, and Ash Wednesday on 10 February (Easter 2027 is on 28 March).
  EXPECT_EQ(FillScheduleDays(t.db(), settings, D("2026-12-20")), 5);
  EXPECT_EQ(settings.Slot(kScheduleFilledSlot), "2027-02-20");
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 16);

  // After a long pause the past is left alone.
  EXPECT_EQ(FillScheduleDays(t.db(), settings, D("2028-01-01")) > 0, true);
  EXPECT_EQ(QueryValue("select count(*) from Roster where rost_date>'2027-02-20' and rost_date<'2028-01-01'")->toInt(), 0);
}

TEST_F(Services, NothingIsFilledInADatabaseThatIsOnlyRead) {
  SettingsArray settings;
  settings.SetSlot(10, "3");
  t->RefuseWrites("damaged");
  EXPECT_EQ(FillScheduleDays(t.db(), settings, D("2026-12-13")), 0);
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 0);
  EXPECT_EQ(settings.Slot(kScheduleFilledSlot), "");
}
