/*
 * Tests the editable lists of values. It covers the order and separators offered in the list
 * choice, reading each list without its empty choice (row 1), and storing lines, which inserts and
 * then updates by id. Income and expense lines share the TaxTypes table and are told apart by
 * type_group. A line that fails validation is refused before anything is written, and deletes are
 * stopped by foreign keys. Two text helpers for numbers and rates are checked as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/db/database.h"
#include "core/records/lists_of_values.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {
// Returns the first value of a count query; the dereference needs the query to return a row.
int Count(const QString& sql) { return QueryValue(sql)->toInt(); }
}  // namespace

TEST(ListsOfValues, TheChoiceOffersTheListsInOrderWithSeparators) {
  QStringList shown;
  for (const ValueList& list : EditableLists())
    shown << (list.IsSeparator() ? QStringLiteral("-") : list.caption + "=" + list.table);
  EXPECT_EQ(shown, (QStringList{"Library types=LibraryTypes", "Bible books=BibleTypes", "-",
                                "Contact types=ContactTypes", "Marital state=MaritalTypes",
                                "Memberships=MemberTypes", "Sections=AreaTypes",
                                "Family relationships=FamilyTypes", "-", "Communication types=CommTypes", "-",
                                "Types of service=SermonTypes", "Liturgical years=YearTypes",
                                "Parishes=PlaceTypes", "Churches=ChurchTypes", "-", "Notepad types=NoteTypes", "-",
                                "Types of income=TaxTypesInc", "Types of expense=TaxTypesExp",
                                "Cash/bank=BankTypes"}));
  // The choice text joins captions with ';' and keeps the separators as '-'.
  EXPECT_TRUE(EditableListChoices().startsWith("Library types;Bible books;-;Contact types;"));
}

TEST(ListsOfValues, EveryListCanBeReadWithoutItsEmptyChoice) {
  TestDatabase t;
  for (const ValueList& list : EditableLists()) {
    if (list.IsSeparator()) continue;
    // Ids above 1 only: row 1 is the empty choice, which the list SQL leaves out.
    const RowSet rows = OpenRecords(EditableRowsSql(list.table));
    for (int r = 0; r < rows.Count(); ++r) EXPECT_GT(rows.At(r, 0).toInt(), 1) << list.table.toStdString();
  }
  // A table name that is not a list is refused before any SQL runs, so extra statements cannot
  // ride along.
  EXPECT_THROW(EditableRowsSql("Contacts; drop table Tax"), std::invalid_argument);
}

TEST(ListsOfValues, LinesAreInsertedThenUpdatedWithTheirTextIntact) {
  TestDatabase t;
  ListRow line;
  line.description = "Elder's \"family\"";
  line.sort = "3 first";
  // With id 0 the line is inserted and its new id written back. Quotes are stored as typed, and "3
  // first" is stored as 3.
  StoreListRow(t.db(), "ContactTypes", line);
  ASSERT_GT(line.id, 1);
  RowSet row = OpenRecords("select type_val, type_srt from ContactTypes where type_id=?", {line.id});
  EXPECT_EQ(row.Text("type_val"), "Elder's \"family\"");
  EXPECT_EQ(row.Value("type_srt").toInt(), 3);

  const qint64 id = line.id;
  line.description = "Deacon";
  line.sort = "none";  // not a number: 0
  StoreListRow(t.db(), "ContactTypes", line);
  // A line with an id is updated in place. The count of 2 is the empty choice plus this line.
  EXPECT_EQ(line.id, id);
  row = OpenRecords("select type_val, type_srt from ContactTypes where type_id=?", {id});
  EXPECT_EQ(row.Text("type_val"), "Deacon");
  EXPECT_EQ(row.Value("type_srt").toInt(), 0);
  EXPECT_EQ(Count("select count(*) from ContactTypes"), 2);
}

TEST(ListsOfValues, IncomeAndExpenseLinesAreWrittenToTaxTypes) {
  TestDatabase t;
  ListRow income;
  income.description = "Collection";
  income.group = NewRowGroup("TaxTypesInc");
  income.taxed = "50";
  income.rate = "12,50";
  StoreListRow(t.db(), "TaxTypesInc", income);
  ListRow expense;
  expense.description = "Books";
  expense.group = NewRowGroup("TaxTypesExp");
  expense.taxed = "100";
  expense.rate = "0.0125";
  StoreListRow(t.db(), "TaxTypesExp", expense);

  RowSet row = OpenRecords("select * from TaxTypes where type_id=?", {income.id});
  // The income line gets group 0 and the expense line group 1. The rate "12,50", with a decimal
  // comma, is 12.5 × 10000 = 125000.
  EXPECT_EQ(row.Value("type_group").toInt(), 0);
  EXPECT_EQ(row.Value("type_tax").toInt(), 50);
  EXPECT_EQ(row.Value("type_rate").toLongLong(), 125000);  // ten-thousandths
  EXPECT_EQ(Count("select count(*) from TaxTypesInc where type_val='Collection'"), 1);
  // Each list shows only its own group of TaxTypes rows.
  EXPECT_EQ(Count("select count(*) from TaxTypesExp where type_val='Collection'"), 0);
  EXPECT_EQ(QueryValue("select type_rate from TaxTypes where type_id=?", {expense.id})->toLongLong(), 125);
  EXPECT_EQ(Count("select count(*) from TaxTypesExp where type_val='Books'"), 1);

  expense.rate = "";  // blank: 0
  expense.description = "Books and music";
  StoreListRow(t.db(), "TaxTypesExp", expense);
  row = OpenRecords("select * from TaxTypes where type_id=?", {expense.id});
  EXPECT_EQ(row.Text("type_val"), "Books and music");
  EXPECT_EQ(row.Value("type_rate").toLongLong(), 0);
  EXPECT_EQ(row.Value("type_group").toInt(), 1);

  // Deleting through the expense list removes the shared TaxTypes row.
  DeleteListRow(t.db(), "TaxTypesExp", expense.id);
  EXPECT_EQ(Count("select count(*) from TaxTypes where type_val like 'Books%'"), 0);
}

TEST(ListsOfValues, ARefusedLineWritesNothing) {
  TestDatabase t;
  struct Case {
    const char* table;
    QString description;
    const char* rate;
    const char* message;
  } cases[] = {
      {"LibraryTypes", QString(51, 'x'), "", "The description can be at most 50 characters long."},
      {"TaxTypesInc", "Gift", "a lot", "The rate [a lot] is not an amount."},
  };
  for (const Case& c : cases) {
    // WrittenTable gives the table that actually holds the lines, so the count before and after
    // covers the tax lists too.
    const int before = Count(QStringLiteral("select count(*) from %1").arg(WrittenTable(c.table)));
    ListRow line;
    line.description = c.description;
    line.rate = c.rate;
    // ListRowProblem and the exception from StoreListRow carry the same message.
    EXPECT_EQ(ListRowProblem(c.table, line), c.message);
    try {
      StoreListRow(t.db(), c.table, line);
      ADD_FAILURE() << c.table << " stored";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
    }
    // A refused line keeps id 0 and the row count does not change.
    EXPECT_EQ(line.id, 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from %1").arg(WrittenTable(c.table))), before);
  }
  ListRow fifty;
  fifty.description = QString(50, 'x');
  // Exactly 50 characters is accepted: the limit is inclusive.
  EXPECT_NO_THROW(StoreListRow(t.db(), "LibraryTypes", fifty));
}

TEST(ListsOfValues, ALineInUseCannotBeDeleted) {
  TestDatabase t;
  ListRow used, unused;
  used.description = "Member";
  unused.description = "Guest";
  StoreListRow(t.db(), "ContactTypes", used);
  StoreListRow(t.db(), "ContactTypes", unused);
  // The contact now refers to "Member", so deleting it breaks a foreign key.
  RunSql("insert into Contacts (con_fullname, con_type_id) values ('Smith', ?)", {used.id});

  try {
    DeleteListRow(t.db(), "ContactTypes", used.id);
    ADD_FAILURE() << "a contact type in use was deleted";
  } catch (const DbError& e) {
    // The failure is a DbError flagged as a foreign-key error, and the row stays.
    EXPECT_TRUE(e.IsForeignKey()) << e.Message().toStdString();
  }
  EXPECT_EQ(Count("select count(*) from ContactTypes where type_val='Member'"), 1);
  DeleteListRow(t.db(), "ContactTypes", unused.id);
  EXPECT_EQ(Count("select count(*) from ContactTypes where type_val='Guest'"), 0);
  DeleteListRow(t.db(), "ContactTypes", 1);  // the empty choice stays, whatever asks
  EXPECT_EQ(Count("select count(*) from ContactTypes where type_id=1"), 1);
}

TEST(ListsOfValues, NumbersAreReadFromTheStartOfWhatWasTyped) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"15 minutes", "15"}, {"15", "15"},  {" 12.5 years", "12.5"}, {"-3", "-3"}, {"+4", "4"},
               {"7.", "7"},          {".5", "0.5"}, {"abc", "0"},            {"", "0"},     {"-", "0"},
               {"1.2.3", "1.2"},     {"-0", "0"}};
  // Reading stops at the first character that cannot continue a number. "+" and "-0" drop their
  // signs, a leading "." gains a 0, and a trailing "." is dropped.
  for (const auto& c : cases) EXPECT_EQ(SettingNumber(c.typed), c.stored) << c.typed;
}

TEST(ListsOfValues, RatesShowAtLeastTwoDecimals) {
  // Rates are held in ten-thousandths: 125000 shows as 12.50 and 125 as 0.0125. More decimals are
  // shown only when needed.
  EXPECT_EQ(RateText(0), "0.00");
  EXPECT_EQ(RateText(125000), "12.50");
  EXPECT_EQ(RateText(125), "0.0125");
  EXPECT_EQ(RateText(-2100000), "-210.00");
}
