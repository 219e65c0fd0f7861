#include "core/contacts/contact_lists.h"

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/views.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// The rows of a list query that meet a filter, as the grid narrows them: the ids in order.
QList<qint64> Shown(const QString& sql, const SqlParams& params, const ListFilter& filter, int idColumn = 0) {
  const RowSet rows = OpenRecords(sql, params);
  QList<qint64> ids;
  for (int r = 0; r < rows.Count(); ++r) {
    bool all = true;
    for (const FilterCondition& c : filter.conditions) all = all && Matches(rows.At(r, c.column), c);
    if (all) ids << rows.At(r, idColumn).toLongLong();
  }
  return ids;
}

QStringList Columns(const QString& sql, const SqlParams& params = {}) { return OpenRecords(sql, params).Columns(); }

class ContactLists : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1), (3, 'Friend', 2)");
    RunSql("insert into AreaTypes (type_id, type_val, type_srt) values (2, 'North', 1), (3, 'South', 2)");
    bakker = Add("Bakker", 2, 2, "1960-02-29");
    boer = Add("de Boer", 2, 3, "2000-06-15");
    oneill = Add("O'Neill", 3, 3, "");
    brink = Add("Brink", 3, 2, "2030-01-01");  // a date of birth typed wrong, in the future
    // An unlinked child of the Bakkers, and a linked relation who is a contact herself.
    RunSql("insert into Family (fam_con_id, fam_rel_con_id, fam_fullname, fam_birthday, fam_sex_type_id) "
           "values (?, 0, 'Bakker', '2010-03-01', 2), (?, ?, 'de Boer', '2000-06-15', 3)",
           {bakker, bakker, boer});
  }
  qint64 Add(const QString& name, int type, int area, const QString& birthday) {
    RunSql("insert into Contacts (con_type_id, con_area_type_id, con_sex_type_id, con_fullname, con_birthday) "
           "values (?, ?, 2, ?, ?)",
           {type, area, name, birthday.isEmpty() ? QVariant() : QVariant(birthday)});
    return LastInsertId();
  }
  TestDatabase t;
  qint64 bakker = 0, boer = 0, oneill = 0, brink = 0;
};

TEST_F(ContactLists, PhoneListChoicesNarrowTheRows) {
  const QStringList columns = Columns(PhoneListQuery());
  struct Case {
    PhoneListSelection selection;
    QList<qint64> ids;
    const char* caption;
  };
  const Case cases[] = {
      {{}, {bakker, brink, boer, oneill}, "My phone list: all contacts"},
      // The letter is the start of the name as stored: "de Boer" is not under B.
      {{"B", "", "", ""}, {bakker, brink}, "My phone list: all contacts starting with B"},
      {{"B", "Friend", "", ""}, {brink}, "My phone list: all contacts starting with B in Type [Friend]"},
      {{"", "", "South", ""}, {boer, oneill}, "My phone list: all contacts in Section [South]"},
      {{"", "", "", "o'ne"}, {oneill}, "My phone list: all contacts with name [o'ne]"},
      {{"", "Member", "North", " ak "}, {bakker},
       "My phone list: all contacts in Type [Member] in Section [North] with name [ ak ]"},
  };
  for (const Case& c : cases) {
    const ListFilter filter = PhoneListFilter(c.selection, columns);
    EXPECT_EQ(Shown(PhoneListQuery(), {}, filter), c.ids) << c.caption;
    EXPECT_EQ(filter.caption, c.caption);
  }
}

TEST_F(ContactLists, AgesAreWholeYearsOnTheBaseDate) {
  const QStringList columns = Columns(AgeListQuery(), {QString("2025-02-28")});
  auto ages = [&](const QString& base) {
    QMap<QString, QVariant> byPerson;
    const RowSet rows = OpenRecords(AgeListQuery(), {base});
    for (int r = 0; r < rows.Count(); ++r)
      byPerson.insert(rows.At(r, 3).toString() + "/" + rows.At(r, 2).toString(), rows.At(r, 9));
    return byPerson;
  };
  // Born on 29 February 1960: 64 on 28 February 2025 and 65 from 1 March; in a leap year the
  // day itself is the birthday.
  EXPECT_EQ(ages("2025-02-28").value("Bakker/Head of family").toInt(), 64);
  EXPECT_EQ(ages("2025-03-01").value("Bakker/Head of family").toInt(), 65);
  EXPECT_EQ(ages("2024-02-29").value("Bakker/Head of family").toInt(), 64);
  EXPECT_EQ(ages("2024-02-28").value("Bakker/Head of family").toInt(), 63);
  EXPECT_EQ(ages("2025-06-14").value("de Boer/Head of family").toInt(), 24);
  EXPECT_EQ(ages("2025-06-15").value("de Boer/Head of family").toInt(), 25);
  EXPECT_TRUE(ages("2025-06-15").value("O'Neill/Head of family").isNull());
  // The child is listed; the linked relation is listed once, as a contact of her own.
  EXPECT_EQ(ages("2025-06-15").value("Bakker/Family").toInt(), 15);
  EXPECT_FALSE(ages("2025-06-15").contains("de Boer/Family"));

  struct Case {
    AgeListSelection selection;
    QList<qint64> ids;
  };
  const QString base = "2025-06-15";
  const Case cases[] = {
      // No date of birth is never shown; a birth in the future is below 0.
      {{}, {bakker, bakker, boer}},
      {{"", "", "", "", "20", "30"}, {boer}},
      {{"", "", "", "", "abc", ""}, {}},  // bounds without a number are 0: only those aged 0
      {{"Member", "", "", "North"}, {bakker, bakker}},
      {{"", "", "", "", "-10", "200"}, {bakker, bakker, brink, boer}},
  };
  for (const Case& c : cases) {
    QList<qint64> ids = Shown(AgeListQuery(), {base}, AgeListFilter(c.selection, columns));
    EXPECT_EQ(ids, c.ids) << c.selection.ageFrom.toStdString() << "-" << c.selection.ageTo.toStdString();
  }
}

TEST(ContactListsText, NumberAtStart) {
  const std::pair<const char*, qint64> cases[] = {{"12", 12}, {" 7 years", 7}, {"abc", 0}, {"", 0}, {"-3", -3}, {"1.9", 1}};
  for (const auto& [text, number] : cases) EXPECT_EQ(NumberAtStart(text), number) << text;
}

}  // namespace
