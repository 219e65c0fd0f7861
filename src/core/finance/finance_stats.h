#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/db/database.h"
#include "core/planning/agenda_stats.h"
#include "core/records/money.h"

// The financial statistics: transactions counted and their amounts (or only their taxable
// parts) summed per day, week, month or year, optionally per type and class, per parish and
// per cash/bank account. Expenses are summed as positive amounts. The sums are made from the
// stored ten-thousandths.
namespace vilmara {

struct TaxStatsChoice {
  QDate from;
  QDate until;
  StatsUnit unit = StatsUnit::Week;
  // Names chosen in the lists; empty for no condition.
  QString parish;
  QString incomeClass;
  QString expenseClass;
  bool income = true;
  bool expenses = true;
  bool perType = true;
  bool perParish = false;
  bool perBank = false;
  bool taxableOnly = false;
};

// Today until today plus 365 days, per week, per transaction type.
TaxStatsChoice DefaultTaxStatsChoice(const QDate& today);

struct TaxStatsQuery {
  QString sql;
  SqlParams params;
  QString columns;   // the grid's header list
  int groupColumns;  // the columns before Count
};

// "select <groups>, count(*), <sum shown>, <sum in ten-thousandths>, <income>, <expenses>
// ... group by <groups>": the sum comes as an amount for the grid and whole in a hidden column
// from which the totals are added up; income and expenses apart, hidden, for the chart.
TaxStatsQuery BuildTaxStatsQuery(const TaxStatsChoice& choice);

struct TaxStatsTotals {
  qint64 transactions = 0;
  Money total;
};
// Every transaction of the condition lies in exactly one group, so the rows' counts and sums
// are those of the whole condition.
TaxStatsTotals TaxTotalsFromRows(const RowSet& rows, int groupColumns);

// "Days: D   Sundays: S   Periods: P   Transactions: N   Total T"; N and T are empty when
// there are no rows.
QString TaxStatsSummary(const TaxStatsChoice& choice, const TaxStatsTotals& totals, bool hasRows);

// Income and expenses per period, for the chart: both positive, in the order of the periods.
struct TaxChartData {
  QStringList periods;
  QVector<Money> income;
  QVector<Money> expenses;
};
// From the rows of the grid's query, which carry the income and the expenses of each group in
// two last, hidden columns; the same figures read afresh.
TaxChartData ChartFromRows(const RowSet& rows, int groupColumns);
TaxChartData ReadTaxChart(Database& db, const TaxStatsChoice& choice);

}  // namespace vilmara
