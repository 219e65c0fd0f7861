/*
 * Tests the finance reports against a small hand-made year. FormatAmount rounds to two decimals in
 * the given locale. GroupReportRows turns flat rows into detail, separator, subtotal, blank and
 * total lines. BuildFinanceReport queries a TestDatabase filled by the Reports fixture for each
 * report kind and parish. BuildTaxStatsQuery, ReadTaxChart and TaxStatsSummary produce the
 * per-month and per-year statistics. Amounts go into the database as Money units, and the taxable
 * parts are compared to three decimals so that half cents show.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/finance/finance_report.h"
#include "core/finance/finance_stats.h"
#include "test_database.h"
#include "test_values.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

TEST(FormatAmount, TwoDecimalsExactInTheLocale) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  struct Case {
    const char* amount;
    const char* english;
    const char* german;
  };
  // Rounding is half away from zero: 999.995 becomes 1,000.00 and -0.005 becomes -0.01. -0.0049
  // rounds to a zero shown without a sign. The last case has eleven integer digits and checks that
  // grouping still holds for it.
  const Case cases[] = {{"0", "0.00", "0,00"},
                        {"999.994", "999.99", "999,99"},
                        {"999.995", "1,000.00", "1.000,00"},
                        {"-0.005", "-0.01", "-0,01"},
                        {"-0.0049", "0.00", "0,00"},
                        {"1234567.895", "1,234,567.90", "1.234.567,90"},
                        {"92233720368.5477", "92,233,720,368.55", "92.233.720.368,55"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAmount(M(c.amount), english), QLatin1String(c.english)) << c.amount;
    EXPECT_EQ(FormatAmount(M(c.amount), german), QLatin1String(c.german)) << c.amount;
  }
}

TEST(GroupReportRows, SubtotalsAfterEachRunOfAGroupAndATotal) {
  // A label that comes back after another heads a group of its own.
  const std::vector<ReportRow> rows = {{"Expenses", "Donations", M("-5"), M("0")},
                                       {"Income", "Collections", M("200.75"), M("200.75")},
                                       {"Income", "Donations", M("50"), M("0")},
                                       {"Expenses", "Travel", M("-12.60"), M("-12.60")}};
  Money first, second;
  // Both totals also come back through the two out-pointers. Here first = -5 + 200.75 + 50 - 12.60
  // = 233.15, and second = 0 + 200.75 + 0 - 12.60 = 188.15.
  const QList<ReportLine> lines = GroupReportRows(rows, &first, &second);
  using K = ReportLine::Kind;
  QStringList shape;
  for (const ReportLine& l : lines) {
    switch (l.kind) {
      case K::Detail: shape << QStringLiteral("%1|%2|%3").arg(l.group, l.detail, l.first.ToString(2)); break;
      case K::Separator: shape << "--"; break;
      case K::Subtotal: shape << QStringLiteral("sub %1 %2 %3").arg(l.detail, l.first.ToString(2), l.second.ToString(2)); break;
      case K::Blank: shape << ""; break;
      case K::Total: shape << QStringLiteral("%1 %2 %3").arg(l.detail, l.first.ToString(2), l.second.ToString(2)); break;
    }
  }
  // Inside a run only the first detail carries the group label. Each run ends with a separator, a
  // subtotal and a blank line, and a final separator comes before the total.
  EXPECT_EQ(shape, QStringList({"Expenses|Donations|-5.00", "--", "sub Expenses -5.00 0.00", "",
                                "Income|Collections|200.75", "|Donations|50.00", "--", "sub Income 250.75 200.75", "",
                                "Expenses|Travel|-12.60", "--", "sub Expenses -12.60 -12.60", "", "--",
                                "Total 233.15 188.15"}));
  EXPECT_EQ(first.ToString(2), "233.15");
  EXPECT_EQ(second.ToString(2), "188.15");
  // Empty input gives no lines at all, not even a zero total.
  EXPECT_TRUE(GroupReportRows({}).isEmpty());
}

// A small year by hand. Classes (group, taxable %): Collections (income, 100), Donations
// (income, 0), Travel (expense, 100), Telephone (expense, 50). Accounts: Bank, Petty cash.
//
//   05-Jan  Collections   120.50  Petty cash  North  "Collection"  ref "Service on 04-Jan-2026"
//   12-Jan  Collections    80.25  Petty cash  South  "Collection"
//   20-Jan  Donations      50.00  Bank        North  "Gift"        ref "Jansen"
//   25-Jan  Donations      -5.00  Bank        North  "Refund"      (a negative income)
//   03-Feb  Travel        -12.60  Bank        North  "Mileage"
//   10-Feb  Telephone     -30.01  Bank        South  "Phone"       taxable -15.005
//   01-Jan-2027 Collections 999  (after the period)
class Reports : public ::testing::Test {
 protected:
  // Class ids, account ids and place ids all start at 10, and these rows fill the type tables that
  // the fixture's transactions point at by id.
  void SetUp() override {
    RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) values "
           "(10, 'Collections', 1, 0, 100), (11, 'Donations', 2, 0, 0), (12, 'Travel', 1, 1, 100), "
           "(13, 'Telephone', 2, 1, 50)");
    RunSql("insert into BankTypes (type_id, type_val, type_srt) values (10, 'Bank', 0), (11, 'Petty cash', 0)");
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (10, 'North', 1), (11, 'South', 2)");
    Add("2026-01-05", 10, "120.50", 11, 10, "Collection", "Service on 04-Jan-2026");
    Add("2026-01-12", 10, "80.25", 11, 11, "Collection", QString());
    Add("2026-01-20", 11, "50", 10, 10, "Gift", "Jansen");
    Add("2026-01-25", 11, "-5", 10, 10, "Refund", QString());
    Add("2026-02-03", 12, "-12.60", 10, 10, "Mileage", QString());
    Add("2026-02-10", 13, "-30.01", 10, 11, "Phone", QString());
    Add("2027-01-01", 10, "999", 11, 10, "Collection", QString());
  }
  void Add(const char* date, int klass, const char* amount, int bank, int parish, const QString& desc,
           const QString& ref) {
    // The quantity is always 0, and an empty reference is stored as NULL so that the detail text
    // leaves out the ", ref" part.
    RunSql("insert into Tax (tax_type_id, tax_date, tax_qty, tax_amount, tax_bank_type_id, tax_desc, tax_ref, "
           "tax_place_type_id) values (?, ?, 0, ?, ?, ?, ?, ?)",
           {klass, QString::fromLatin1(date), M(amount).Units(), bank, desc, ref.isEmpty() ? QVariant() : ref, parish});
  }
  // The period is the 2026 calendar year, so the 2027 row always falls outside it. The parish is
  // given by its place name.
  FinanceReport Build(ReportKind kind, const QString& parish = QString()) {
    ReportChoice c;
    c.kind = kind;
    c.from = D("2026-01-01");
    c.until = D("2026-12-31");
    c.parish = parish;
    return BuildFinanceReport(t.db(), c);
  }
  // "label first[ second]" for every subtotal and the total, in order.
  static QStringList Sums(const FinanceReport& r) {
    QStringList out;
    for (const ReportLine& l : r.lines)
      if (l.kind == ReportLine::Kind::Subtotal || l.kind == ReportLine::Kind::Total)
        out << l.detail + ' ' + l.first.ToString(2) + (r.twoAmounts ? ' ' + l.second.ToString(3) : QString());
    return out;
  }
  static QStringList Details(const FinanceReport& r) {
    QStringList out;
    for (const ReportLine& l : r.lines)
      if (l.kind == ReportLine::Kind::Detail) out << l.group + '|' + l.detail + '|' + l.first.ToString(2);
    return out;
  }
  TestDatabase t;
};

TEST_F(Reports, StatementGroupsByTypeWithinTheClassGroups) {
  const FinanceReport r = Build(ReportKind::Statement);
  EXPECT_EQ(r.headers, QStringList({"Type", "Class", "Total amount", "Taxable amount"}));
  // The refund on an income class is labelled Expenses and comes first; the taxable part of
  // the telephone bill is summed from ten-thousandths, not from rounded cents.
  EXPECT_EQ(Details(r), QStringList({"Expenses|Donations|-5.00", "Income|Collections|200.75", "|Donations|50.00",
                                     "Expenses|Travel|-12.60", "|Telephone|-30.01"}));
  // Taxable sums: Telephone is 50% of -30.01, which is -15.005. The second Expenses group is then
  // -12.60 - 15.005 = -27.605. The total is 0 + 200.75 - 27.605 = 173.145.
  EXPECT_EQ(Sums(r), QStringList({"Expenses -5.00 0.000", "Income 250.75 200.750", "Expenses -42.61 -27.605",
                                  "Total 203.14 173.145"}));
  EXPECT_EQ(r.totalFirst.ToString(2), "203.14");

  const FinanceReport south = Build(ReportKind::Statement, "South");
  // Only the South rows remain: the 80.25 collection and the phone bill. That gives a total of
  // 80.25 - 30.01 = 50.24 and a taxable total of 80.25 - 15.005 = 65.245.
  EXPECT_EQ(Sums(south), QStringList({"Income 80.25 80.250", "Expenses -30.01 -15.005", "Total 50.24 65.245"}));
}

TEST_F(Reports, ItemisedIncomeAndExpenses) {
  const FinanceReport income = Build(ReportKind::Income);
  // A detail reads "day description, reference", in date order within each class. The -5 refund is
  // not among the income details.
  EXPECT_EQ(Details(income), QStringList({"Collections|05-Jan-2026 Collection, Service on 04-Jan-2026|120.50",
                                          "|12-Jan-2026 Collection|80.25", "Donations|20-Jan-2026 Gift, Jansen|50.00"}));
  EXPECT_EQ(Sums(income), QStringList({"Collections 200.75 200.750", "Donations 50.00 0.000", "Total 250.75 200.750"}));

  const FinanceReport expenses = Build(ReportKind::Expenses);
  // The expenses report takes the refund on the income class under Donations. That makes the total
  // -5 - 12.60 - 30.01 = -47.61.
  EXPECT_EQ(Sums(expenses), QStringList({"Donations -5.00 0.000", "Travel -12.60 -12.600", "Telephone -30.01 -15.005",
                                         "Total -47.61 -27.605"}));
}

// Lines alike in class (or account), day, description and reference are one line, whatever
// the case of their texts, and the classes keep their list order.
TEST_F(Reports, EqualLinesAreSummedIntoOne) {
  // The first added line differs from the 12-Jan 80.25 line only in case, so 80.25 + 19.75 become
  // one line of 100.00. The second added line has a reference, so it stays on its own.
  Add("2026-01-12", 10, "19.75", 11, 11, "COLLECTION", QString());
  Add("2026-01-12", 10, "1", 11, 11, "Collection", "Other service");
  EXPECT_EQ(Details(Build(ReportKind::Income)),
            QStringList({"Collections|05-Jan-2026 Collection, Service on 04-Jan-2026|120.50",
                         "|12-Jan-2026 Collection|100.00", "|12-Jan-2026 Collection, Other service|1.00",
                         "Donations|20-Jan-2026 Gift, Jansen|50.00"}));
  const QStringList bank = Details(Build(ReportKind::CashBank));
  // In the cash and bank report a detail reads "day class, description" under the account.
  EXPECT_TRUE(bank.contains("|12-Jan-2026 Collections, Collection|100.00")) << bank.join('\n').toStdString();
}

TEST_F(Reports, CashBankFiscalAndTimeRegistration) {
  const FinanceReport bank = Build(ReportKind::CashBank);
  EXPECT_FALSE(bank.twoAmounts);
  EXPECT_EQ(Details(bank).first(), "Bank|20-Jan-2026 Donations, Gift, Jansen|50.00");
  // Bank is 50 - 5 - 12.60 - 30.01 = 2.39 and Petty cash is 120.50 + 80.25 = 200.75. With
  // twoAmounts false, Sums prints one amount.
  EXPECT_EQ(Sums(bank), QStringList({"Bank 2.39", "Petty cash 200.75", "Total 203.14"}));

  const FinanceReport fiscal = Build(ReportKind::Fiscal);
  EXPECT_EQ(fiscal.headers, QStringList({"Type", "Class", "Taxable amount"}));
  QStringList fiscalSums;
  for (const ReportLine& l : fiscal.lines)
    if (l.kind == ReportLine::Kind::Subtotal || l.kind == ReportLine::Kind::Total)
      fiscalSums << l.detail + ' ' + l.first.ToString(3);
  // The fiscal report has a single column, and it matches the taxable column of the statement.
  EXPECT_EQ(fiscalSums, QStringList({"Expenses 0.000", "Income 200.750", "Expenses -27.605", "Total 173.145"}));

  // Hours: two appointments without a contact and one with a contact, which counts once.
  RunSql("insert into CommTypes (type_id, type_val, type_srt) values (10, 'Meeting', 1), (11, 'Visit', 2)");
  RunSql("insert into Contacts (con_id, con_fullname) values (5, 'Jansen')");
  RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_place_type_id, ag_free) values "
         "(10, '2026-01-05', '09:00', '10:30', 0, 10, 0), (10, '2026-01-20', '19:30', '20:15', 0, 11, 0), "
         "(11, '2026-02-02', '14:00', '15:00', 5, 10, 0)");
  // January Meeting is 1.5 h (09:00-10:30) plus 0.75 h (19:30-20:15), which is 2.25. The South
  // total keeps only the appointment at place 11.
  const FinanceReport hours = Build(ReportKind::Hours);
  EXPECT_EQ(Details(hours), QStringList({"2026-01|Meeting|2.25", "2026-02|Visit|1.00"}));
  EXPECT_EQ(Sums(hours).last(), "Total 3.25");
  EXPECT_EQ(Sums(Build(ReportKind::Hours, "South")).last(), "Total 0.75");
}

TEST_F(Reports, EmptyPeriodsGiveNoLines) {
  ReportChoice c;
  c.from = D("2026-06-01");
  // An until date before the from date gives no lines. So does a June with no transactions in the
  // fixture.
  c.until = D("2026-05-01");
  EXPECT_TRUE(BuildFinanceReport(t.db(), c).lines.isEmpty());
  c.until = D("2026-06-30");
  EXPECT_TRUE(BuildFinanceReport(t.db(), c).lines.isEmpty());
  const ReportChoice defaults = DefaultReportChoice(ReportKind::Fiscal, D("2026-03-01"));
  EXPECT_EQ(defaults.until, D("2027-03-01"));
}

TEST_F(Reports, StatisticsPerMonthAndYearSumPaymentsAsPositive) {
  TaxStatsChoice c;
  c.from = D("2026-01-01");
  c.until = D("2026-12-31");
  c.unit = StatsUnit::Month;
  c.perType = false;
  // In each statistics row the group columns come first, then the count at groupColumns. The
  // amount is read at groupColumns + 2 as Money units.
  auto rows = [this](const TaxStatsChoice& choice) {
    const TaxStatsQuery q = BuildTaxStatsQuery(choice);
    const RowSet set = t->OpenRecords(q.sql, q.params);
    QStringList out;
    for (int r = 0; r < set.Count(); ++r) {
      QStringList cells;
      for (int col = 0; col < q.groupColumns; ++col) cells << set.At(r, col).toString();
      cells << set.At(r, q.groupColumns).toString()
            << Money::FromUnits(set.At(r, q.groupColumns + 2).toLongLong()).ToString(3);
      out << cells.join('|');
    }
    return out;
  };
  // The refund on an income class counts against the income; payments add up as positive.
  EXPECT_EQ(rows(c), QStringList({"2026-01|4|245.750", "2026-02|2|42.610"}));
  c.taxableOnly = true;
  // Counting only taxable amounts gives January 200.75, since Donations are 0% taxable, and
  // February 12.60 + 15.005 = 27.605.
  EXPECT_EQ(rows(c), QStringList({"2026-01|4|200.750", "2026-02|2|27.605"}));
  c.taxableOnly = false;
  c.unit = StatsUnit::Year;
  EXPECT_EQ(rows(c), QStringList({"2026|6|288.360"}));
  c.perType = true;
  c.perBank = true;
  // Donations is 50 - 5 = 45.000 over 2 rows. The rows come out in group, class and account order.
  EXPECT_EQ(rows(c), QStringList({"2026|Expenses|Telephone|Bank|1|30.010", "2026|Expenses|Travel|Bank|1|12.600",
                                  "2026|Income|Collections|Petty cash|2|200.750", "2026|Income|Donations|Bank|2|45.000"}));

  c.perType = c.perBank = false;
  c.unit = StatsUnit::Month;
  const TaxChartData chart = ReadTaxChart(t.db(), c);
  EXPECT_EQ(chart.periods, QStringList({"2026-01", "2026-02"}));
  EXPECT_EQ(chart.income.value(0).ToString(2), "245.75");
  EXPECT_EQ(chart.expenses.value(1).ToString(2), "42.61");

  const TaxStatsQuery q = BuildTaxStatsQuery(c);
  const RowSet set = t->OpenRecords(q.sql, q.params);
  const TaxStatsTotals totals = TaxTotalsFromRows(set, q.groupColumns);
  // The expected 364 days and 11 periods match the distance from the from date to the until date
  // rather than an inclusive count.
  EXPECT_EQ(TaxStatsSummary(c, totals, true),
            QString("Days: 364   Sundays: 52   Periods: 11   Transactions: 6   Total %1")
                .arg(FormatAmount(M("288.36"))));

  // An income class and an expense class together, or neither kind: nothing.
  c.incomeClass = "Collections";
  c.expenseClass = "Travel";
  EXPECT_TRUE(rows(c).isEmpty());
  c.incomeClass = c.expenseClass = QString();
  c.income = c.expenses = false;
  EXPECT_TRUE(rows(c).isEmpty());
  // With no totals, the count and the amount after their labels are left blank.
  EXPECT_TRUE(TaxStatsSummary(c, {}, false).endsWith("Transactions:    Total "));
  c.income = true;
  c.incomeClass = "Donations";
  // Only the Donations rows are left: the 50 gift and the -5 refund, which give 45.000.
  EXPECT_EQ(rows(c), QStringList({"2026-01|2|45.000"}));
}

}  // namespace
