/*
 * Tests transaction money arithmetic, required-field checks, link texts, and the repeating series
 * of transactions kept in the Tax table. Money values here are kept in ten-thousandths, so 12.60
 * is stored as 126000. A series has a head row whose tax_repeat marker holds the interval and last
 * date. Its repetitions carry RepetitionMarker(head). UpdateTaxSeries compares the old marker with
 * the head's current one and rewrites the repetitions when they differ.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/finance/tax_lists.h"
#include "core/finance/transactions.h"
#include "core/planning/recurrence.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

TEST(TransactionMoney, UnitsTimesRateIsExactAndRoundsHalfAwayFromZeroToTheCent) {
  struct Case {
    const char* units;
    const char* rate;
    const char* amount;
  };
  // Results are shown to four decimals to prove that rounding stops at the cent. For example, 2.5
  // × 0.21 = 0.525 becomes 0.53.
  const Case cases[] = {
      {"4", "12.50", "50.0000"},
      {"3", "0.1", "0.3000"},            // a double gives 0.30000000000000004
      {"3", "0.333", "1.0000"},          // 0.999 goes up
      {"1", "0.005", "0.0100"},          // half a cent goes up
      {"1", "0.0049", "0.0000"},         // less than half stays down
      {"2.5", "0.21", "0.5300"},         // 0.525
      {"-1", "0.005", "-0.0100"},        // away from zero on the negative side too
      {"0.5", "-0.03", "-0.0200"},       // -0.015
      {"0", "12.50", "0.0000"},
      {"1000000", "999999.99", "999999990000.0000"},  // past 64 bits in ten-thousandths squared
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnitsTimesRate(M(c.units), M(c.rate)).ToString(4), QLatin1String(c.amount))
        << c.units << " x " << c.rate;
  EXPECT_FALSE(ParseUnits("").has_value());
  EXPECT_FALSE(ParseUnits("four").has_value());
  // A comma is accepted as the decimal sign.
  EXPECT_EQ(ParseUnits("2,5")->ToString(1), "2.5");
}

TEST(TransactionMoney, PaymentsAreNegativeAndNegativeAmountsStay) {
  struct Case {
    const char* amount;
    Direction direction;
    const char* stored;
  };
  // Only a positive amount in the Paid direction is negated. Negative amounts and zero pass
  // through unchanged.
  const Case cases[] = {{"50", Direction::Paid, "-50.00"},    {"50", Direction::Received, "50.00"},
                        {"-50", Direction::Paid, "-50.00"},   {"-50", Direction::Received, "-50.00"},
                        {"0", Direction::Paid, "0.00"},       {"0.01", Direction::Paid, "-0.01"}};
  for (const Case& c : cases)
    EXPECT_EQ(SignedAmount(M(c.amount), c.direction).ToString(2), QLatin1String(c.stored)) << c.amount;
}

TEST(TransactionMoney, RequiredFieldsAreReallyChecked) {
  const QString all = QStringLiteral("Date, Class, Amount, Description");
  // Any missing field gives back the whole list of required fields, not only the one that is
  // missing.
  EXPECT_EQ(MissingTransactionFields(D("2026-01-05"), 5, M("1"), "Gift"), "");
  EXPECT_EQ(MissingTransactionFields(QDate(), 5, M("1"), "Gift"), all);
  EXPECT_EQ(MissingTransactionFields(D("2026-01-05"), 1, M("1"), "Gift"), all);  // the empty row
  EXPECT_EQ(MissingTransactionFields(D("2026-01-05"), 0, M("1"), "Gift"), all);
  // A zero amount counts as missing, but a negative amount such as -0.01 is accepted.
  EXPECT_EQ(MissingTransactionFields(D("2026-01-05"), 5, M("0"), "Gift"), all);
  EXPECT_EQ(MissingTransactionFields(D("2026-01-05"), 5, M("-0.01"), "Gift"), "");
  EXPECT_EQ(MissingTransactionFields(D("2026-01-05"), 5, M("1"), "   "), all);
}

TEST(TransactionLinks, OpeningTextsAndDetailScreens) {
  // The text is "letter;id;description". Semicolons after the id stay part of the description.
  TransactionLink a = TransactionLink::Parse("A;12;Appointment on 05-Jan-2026 (Tea; cake)");
  EXPECT_EQ(a.letter, "A");
  EXPECT_EQ(a.id, 12);
  EXPECT_EQ(a.description, "Appointment on 05-Jan-2026 (Tea; cake)");
  // The letter is uppercased, and a missing description comes back empty.
  TransactionLink g = TransactionLink::Parse("g;7");
  EXPECT_EQ(g.letter, "G");
  EXPECT_EQ(g.id, 7);
  EXPECT_EQ(g.description, "");
  EXPECT_TRUE(TransactionLink::Parse("").IsEmpty());
  // A non-numeric id gives 0, and a description longer than 100 characters is cut to 100.
  EXPECT_EQ(TransactionLink::Parse("C;x;Someone").id, 0);
  EXPECT_EQ(TransactionLink::Parse("L;3;" + QString(150, 'x')).description.size(), 100);

  struct Case {
    const char* letter;
    const char* screen;
    const char* opening;
  };
  // L, C and N open their screen with "*id". A, M, R and G open an edit screen with "U;0;id".
  const Case cases[] = {{"L", "library", "*9"},      {"C", "contacts", "*9"},      {"N", "notes", "*9"},
                        {"A", "agenda_edit", "U;0;9"}, {"M", "comm_edit", "U;0;9"}, {"R", "roster_edit", "U;0;9"},
                        {"G", "lend_edit", "U;0;9"}};
  for (const Case& c : cases) {
    const auto target = DetailFor(QLatin1String(c.letter), 9);
    ASSERT_TRUE(target) << c.letter;
    EXPECT_EQ(target->screen, QLatin1String(c.screen));
    EXPECT_EQ(target->opening, QLatin1String(c.opening));
  }
  EXPECT_FALSE(DetailFor("T", 9));
  EXPECT_FALSE(DetailFor("", 9));
  // An unknown letter, an empty letter or an id of 0 give no target.
  EXPECT_FALSE(DetailFor("C", 0));
}

// Classes: 10 Collections (income), 11 Travel (expense, 0.21 per km).
class Transactions : public ::testing::Test {
 protected:
  void SetUp() override {
    // type_rate is stored in ten-thousandths, so 2100 reads back as 0.21. type_group 0 marks
    // income and 1 marks expense.
    RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax, type_rate) values "
           "(10, 'Collections', 1, 0, 100, 0), (11, 'Travel', 2, 1, 100, 2100)");
    RunSql("insert into BankTypes (type_id, type_val, type_srt) values (10, 'Bank', 0)");
  }
  // A row as an import or an older file could hold it: the sign as given.
  qint64 Add(qint64 klass, const char* date, const char* amount, const QString& marker = QString()) {
    // Every row links to ('C', 42) and carries filler in each column. This lets the repetition
    // test compare all copied columns and lets the linked-list query find these rows.
    RunSql("insert into Tax (tax_type, tax_ref_id, tax_type_id, tax_date, tax_qty, tax_amount, tax_bank_type_id, "
           "tax_desc, tax_ref, tax_place_type_id, tax_spec1, tax_spec2, tax_notes, tax_repeat) "
           "values ('C', 42, ?, ?, 7, ?, 10, 'Mileage', 'Jansen, Piet', 1, 'one', 'two', 'It''s far', ?)",
           {klass, QString::fromLatin1(date), M(amount).Units(), marker.isEmpty() ? QVariant() : QVariant(marker)});
    return LastInsertId();
  }
  static QStringList Dates(qint64 head) {
    // QueryList returns the values joined by ';', so the text is split back into a list here.
    return QueryList("select tax_date from Tax where tax_repeat=? order by tax_date", {RepetitionMarker(head)})
        .split(';', Qt::SkipEmptyParts);
  }
  static qint64 Amount(qint64 id) { return QueryValue("select tax_amount from Tax where tax_id=?", {id})->toLongLong(); }
  TestDatabase t;
};

TEST_F(Transactions, ClassesKnowTheirDirectionAndRate) {
  EXPECT_EQ(ClassDirection(t.db(), 10), Direction::Received);
  EXPECT_EQ(ClassDirection(t.db(), 11), Direction::Paid);
  // Class 1 is the empty row, and 99 does not exist. Neither has a direction.
  EXPECT_FALSE(ClassDirection(t.db(), 1));
  EXPECT_FALSE(ClassDirection(t.db(), 99));
  EXPECT_EQ(ClassRate(t.db(), 11).ToString(2), "0.21");
  EXPECT_EQ(ClassRate(t.db(), 10), Money());
}

TEST_F(Transactions, MonthlySeriesFromTheLastOfJanuaryKeepsToTheLastDate) {
  const qint64 head = Add(11, "2026-01-31", "-12.60", HeadMarker(RepeatInterval::Month, D("2026-04-30")));
  EXPECT_EQ(UpdateTaxSeries(t.db(), head, ""), 4);
  // From 31 January, February is clamped to the 28th, yet March and April return to the 31st and
  // 30th instead of keeping 28. The count of 4 includes the head.
  EXPECT_EQ(Dates(head), QStringList({"2026-02-28", "2026-03-31", "2026-04-30"}));
  // Every column but the date and the marker is the head's.
  const RowSet own = OpenRecords("select * from Tax where tax_id=?", {head});
  const RowSet rep = OpenRecords("select * from Tax where tax_repeat=? order by tax_date", {RepetitionMarker(head)});
  for (const char* same : {"tax_type", "tax_ref_id", "tax_type_id", "tax_qty", "tax_amount", "tax_bank_type_id",
                           "tax_desc", "tax_ref", "tax_place_type_id", "tax_spec1", "tax_spec2", "tax_notes"})
    EXPECT_EQ(rep.Text(same), own.Text(same)) << same;

  // A last date one day earlier: no repetition after it.
  RunSql("update Tax set tax_repeat=? where tax_id=?", {HeadMarker(RepeatInterval::Month, D("2026-04-29")), head});
  // The second argument is the marker as it was before. A different marker makes the series
  // rebuild, now with only the head and 2 repetitions.
  EXPECT_EQ(UpdateTaxSeries(t.db(), head, HeadMarker(RepeatInterval::Month, D("2026-04-30"))), 3);
  EXPECT_EQ(Dates(head), QStringList({"2026-02-28", "2026-03-31"}));

  // The same settings: the marker stays as it was written (an older file's Dutch month), and
  // nothing is rebuilt.
  EXPECT_EQ(TransactionMarker("R229-apr-2026", D("2026-01-31"), RepeatInterval::Month, D("2026-04-29")),
            "R229-apr-2026");
  // An empty old marker makes a new one from the settings, with an English month.
  EXPECT_EQ(TransactionMarker("", D("2026-01-31"), RepeatInterval::Month, D("2026-04-29")), "R229-Apr-2026");
  EXPECT_EQ(TransactionMarker("A12", D("2026-01-31"), std::nullopt, QDate()), "A12");
  // An unchanged marker gives nullopt, and nothing is rewritten.
  EXPECT_EQ(UpdateTaxSeries(t.db(), head, HeadMarker(RepeatInterval::Month, D("2026-04-29"))), std::nullopt);
  // No longer recurring: the repetitions go, and the user is told 0.
  RunSql("update Tax set tax_repeat=null where tax_id=?", {head});
  EXPECT_EQ(UpdateTaxSeries(t.db(), head, HeadMarker(RepeatInterval::Month, D("2026-04-29"))), 0);
  EXPECT_TRUE(Dates(head).isEmpty());
}

TEST_F(Transactions, DeletingASeriesTakesTheNotesOfItsRepetitionsAlong) {
  const qint64 head = Add(11, "2026-01-05", "-1", HeadMarker(RepeatInterval::Week, D("2026-01-19")));
  // A weekly series from 5 January to 19 January gives repetitions on the 12th and the 19th.
  ASSERT_EQ(WriteTaxRepetitions(t.db(), head), 2);
  const qint64 other = Add(11, "2026-01-06", "-2");
  const QStringList ids = QueryList("select tax_id from Tax where tax_repeat=?", {RepetitionMarker(head)}).split(';');
  for (const QString& id : ids) RunSql("insert into Postit (post_type, post_ref_id) values ('T', ?)", {id.toLongLong()});
  RunSql("insert into Postit (post_type, post_ref_id) values ('T', ?)", {other});
  RunSql("insert into Postit (post_type, post_ref_id) values ('C', ?)", {ids.first().toLongLong()});

  // Only 'T' notes on the repetitions are removed. The 'C' note with a repetition's id and the
  // note on the other transaction stay, and the head and the other row remain as 2 Tax rows.
  EXPECT_EQ(DeleteTaxRepetitions(t.db(), head), 2);
  EXPECT_EQ(QueryValue("select count(*) from Tax")->toInt(), 2);
  EXPECT_EQ(QueryList("select post_type || post_ref_id from Postit order by post_type"),
            QString("C%1;T%2").arg(ids.first()).arg(other));
}

TEST_F(Transactions, EveryPathThatWritesFromAnotherRowStoresPaymentsNegative) {
  // A head of an expense class that came in positive, and a refund on an income class.
  const qint64 head = Add(11, "2026-03-01", "12.60", HeadMarker(RepeatInterval::Day, D("2026-03-02")));
  const qint64 refund = Add(10, "2026-03-01", "-5");

  // A daily series from 1 to 2 March gives the head and 1 repetition. The repetition is stored as
  // -12.60 even though the head is still positive.
  ASSERT_EQ(UpdateTaxSeries(t.db(), head, ""), 2);
  const qint64 repetition = QueryValue("select tax_id from Tax where tax_repeat=?", {RepetitionMarker(head)})->toLongLong();
  EXPECT_EQ(Amount(repetition), -126000);

  const qint64 copy = CopyTransaction(t.db(), head);
  ASSERT_GT(copy, 0);
  EXPECT_EQ(Amount(copy), -126000);
  // A copy keeps the date but drops the series marker, so it does not recur.
  EXPECT_TRUE(QueryValue("select tax_repeat is null from Tax where tax_id=?", {copy})->toInt());
  EXPECT_EQ(QueryValue("select tax_date from Tax where tax_id=?", {copy})->toString(), "2026-03-01");

  EXPECT_EQ(Amount(CopyTransaction(t.db(), refund)), -50000);  // a refund stays negative

  ApplySignRule(t.db(), head);
  EXPECT_EQ(Amount(head), -126000);
  // An unknown id copies nothing and returns 0.
  EXPECT_EQ(CopyTransaction(t.db(), 9999), 0);
}

TEST_F(Transactions, TheListAsksThePeriodOfTheEngine) {
  RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) values (12, 'Gifts', 3, 0, 0)");
  for (const char* date : {"2026-02-28", "2026-03-01", "2026-03-31", "2026-04-01"}) Add(11, date, "-1");
  Add(12, "2026-03-15", "3");
  TaxListChoice choice;
  choice.baseDate = D("2026-03-31");
  TaxListQuery q = GeneralTaxListQuery(choice);
  RowSet rows = OpenRecords(q.sql, q.params);
  QStringList dates;
  for (int r = 0; r < rows.Count(); ++r) dates << rows.At(r, rows.ColumnIndex("tax_date")).toString();
  // Without a period, the list for base date 31 March holds March only, newest first. The February
  // and April rows are left out.
  EXPECT_EQ(dates, QStringList({"2026-03-31", "2026-03-15", "2026-03-01"}));

  choice.klass = "Gifts";
  q = GeneralTaxListQuery(choice);
  EXPECT_EQ(OpenRecords(q.sql, q.params).Count(), 1);
  choice.klass.clear();
  choice.period = 1;  // last quarter
  q = GeneralTaxListQuery(choice);
  // Four of the five rows fall in this period.
  EXPECT_EQ(OpenRecords(q.sql, q.params).Count(), 4);

  q = LinkedTaxListQuery("C", 42);
  // Add links every row to ('C', 42), so the linked list holds all five rows, the Gifts row
  // included.
  EXPECT_EQ(OpenRecords(q.sql, q.params).Count(), 5);
  q = LinkedTaxListQuery("A", 42);
  EXPECT_EQ(OpenRecords(q.sql, q.params).Count(), 0);
  // The first label given takes the place of the first field name, and an empty second label falls
  // back to "Field 2".
  EXPECT_EQ(TaxListColumns("Paid to", ""), ";;;Date;Type;Amount;Class;Cash/bank;Description;Relates to;Parish;"
                                           "Paid to;Field 2;");
}

}  // namespace
