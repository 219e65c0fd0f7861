#include "core/contacts/contact_stats.h"

#include <gtest/gtest.h>

#include <QDate>

#include "core/db/database.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// A birthday that makes the person `years` old today, a day after or on the birthday.
QString Born(int years, int daysPast = 1) { return QDate::currentDate().addYears(-years).addDays(-daysPast).toString(Qt::ISODate); }

TEST(ContactStats, EveryCountOnASmallParish) {
  TestDatabase t;
  RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1), (3, 'Friend', 2)");
  // 2 = Male, 3 = Female in a new database.
  const QString male = QueryValue("select type_val from SexTypes where type_id = 2")->toString();
  const QString female = QueryValue("select type_val from SexTypes where type_id = 3")->toString();
  ASSERT_EQ(male, "Male");
  ASSERT_EQ(female, "Female");
  // Head 49 (male) with partner 40 (female) and a child of 9; a head of 104; a head of 112;
  // a friend without birthday or gender; a head born in the future (typed wrong).
  RunSql("insert into Contacts (con_type_id, con_fullname, con_sex_type_id, con_birthday, con_part_fullname, "
         "con_part_sex_type_id, con_part_birthday) values (2, 'Bakker', 2, ?, 'Bakker', 3, ?)",
         {Born(49), Born(40, 0)});
  const qint64 bakker = LastInsertId();
  RunSql("insert into Family (fam_con_id, fam_rel_con_id, fam_fullname, fam_sex_type_id, fam_birthday) "
         "values (?, 0, 'Bakker', 3, ?)",
         {bakker, Born(9)});
  RunSql("insert into Contacts (con_type_id, con_fullname, con_sex_type_id, con_birthday) values (2, 'Old', 3, ?), "
         "(2, 'Older', 2, ?), (3, 'Friend', 1, null), (2, 'Future', 2, ?)",
         {Born(104), Born(112), QDate::currentDate().addYears(1).toString(Qt::ISODate)});
  // A linked relation is a contact of her own: she is counted once.
  RunSql("insert into Family (fam_con_id, fam_rel_con_id, fam_fullname, fam_sex_type_id) values (?, ?, 'Old', 3)",
         {bakker, bakker + 1});

  const ContactStats all = ReadContactStats(t.db(), {});
  EXPECT_EQ(all.total, 7);
  EXPECT_EQ(all.families, 5);
  EXPECT_DOUBLE_EQ(all.averageSize, 1.4);
  auto count = [](const QList<StatsCount>& counts, const QString& what) -> qint64 {
    for (const StatsCount& c : counts)
      if (c.description == what) return c.count;
    return -1;
  };
  EXPECT_EQ(count(all.ages, "40-49"), 2);  // 49 and 40 (40 today)
  EXPECT_EQ(count(all.ages, "0-9"), 2);    // the child and the birthday in the future
  EXPECT_EQ(count(all.ages, ">100"), 2);   // 104 and 112
  EXPECT_EQ(count(all.ages, "(unknown)"), 1);
  EXPECT_EQ(count(all.types, "Friend"), 1);
  EXPECT_EQ(count(all.sexes, "(unknown)"), 1);
  // The profile: men 0-9 (future), 40-49, >100; women 0-9, 40-49, >100. The friend is left out.
  EXPECT_EQ(all.male[0], 1);
  EXPECT_EQ(all.male[4], 1);
  EXPECT_EQ(all.male[10], 1);
  EXPECT_EQ(all.female[0], 1);
  EXPECT_EQ(all.female[4], 1);
  EXPECT_EQ(all.female[10], 1);
  // Percentages are each rounded: 2 of 7 is 29, 1 of 7 is 14.
  for (const StatsCount& c : all.ages) EXPECT_EQ(c.percent, c.count == 2 ? 29 : 14) << c.description.toStdString();

  // Partners only: the average is partners per head of family.
  ContactStatsSelection partners;
  partners.family = "Partner";
  const ContactStats p = ReadContactStats(t.db(), partners);
  EXPECT_EQ(p.total, 1);
  EXPECT_EQ(p.families, 5);
  EXPECT_DOUBLE_EQ(p.averageSize, 0.2);

  // A choice with an apostrophe is a value, not SQL.
  ContactStatsSelection quoted;
  quoted.type = "Members' friends";
  EXPECT_EQ(ReadContactStats(t.db(), quoted).total, 0);
  EXPECT_EQ(AgeRangeLabel(0), "0-9");
  EXPECT_EQ(AgeRangeLabel(9), "90-99");
  EXPECT_EQ(AgeRangeLabel(10), ">100");
}

}  // namespace
