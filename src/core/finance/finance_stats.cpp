/*
 * Builds one grouped statistics query over Tax and turns its rows into totals, a summary line and
 * chart series. BuildTaxStatsQuery puts the select together from the period column of Unit, the
 * optional type, parish and cash/bank groups, the joins of TaxJoins, the condition of
 * TaxStatsWhere and the sum of SummedUnits. It also records how many group columns come before the
 * count. TaxTotalsFromRows and ChartFromRows use that number to find the count at groupColumns,
 * the whole sum at +2 and income and expenses at +3 and +4. ReadTaxChart runs the same query, so
 * the grid and the chart share one column layout.
 */
#include "core/finance/finance_stats.h"

#include <cmath>

#include "core/base/dates.h"
#include "core/finance/finance_report.h"
#include "core/planning/recurrence.h"

namespace vilmara {
namespace {

// The transactions with their class, and the account and the parish where they are shown.
// Both are references that always name a row (1 is the empty one), so a join left out loses
// no transaction.
QString TaxJoins(const TaxStatsChoice& choice) {
  // TaxTypes is joined in every case, because kPositive, the class conditions and the type
  // grouping all use its columns.
  QString joins = QStringLiteral(" from Tax join TaxTypes on TaxTypes.type_id=Tax.tax_type_id");
  // These joins are added only when their column is grouped on; the parish filter in TaxStatsWhere
  // uses a subselect instead and needs no join.
  if (choice.perBank) joins += QStringLiteral(" join BankTypes on BankTypes.type_id=Tax.tax_bank_type_id");
  if (choice.perParish) joins += QStringLiteral(" join PlaceTypes on PlaceTypes.type_id=Tax.tax_place_type_id");
  return joins;
}

// The amount with payments turned positive: income classes count as stored, expense classes
// the other way round.
const char* const kPositive = "iif(TaxTypes.type_group=0,1,-1)*Tax.tax_amount";

// The SQL expression of the period, the grid's caption for it, and the interval that
// TaxStatsSummary counts periods with.
struct UnitInfo {
  QString column;
  const char* header;
  RepeatInterval interval;
};

// The period columns of view_stats_tax, worked out on Tax itself. The week is the program's
// Sunday-start week of the year, as PerW counts it.
UnitInfo Unit(StatsUnit unit) {
  // Month and year cut the ISO date text ("YYYY-MM" and a whole year number), so that grouping and
  // ordering by the alias follow time; the week is a "YYYY-" prefix with a two-digit week number.
  switch (unit) {
    case StatsUnit::Day:
      return {QStringLiteral("Tax.tax_date"), "Day", RepeatInterval::Day};
    case StatsUnit::Week:
      return {QStringLiteral("substr(Tax.tax_date,1,5)||printf('%02d',cast(julianday(Tax.tax_date)+1.5 as integer)/7"
                             "-cast(julianday(Tax.tax_date,'start of year')+1.5 as integer)/7+1)"),
              "Week", RepeatInterval::Week};
    case StatsUnit::Month:
      return {QStringLiteral("substr(Tax.tax_date,1,7)"), "Month", RepeatInterval::Month};
    case StatsUnit::Year:
      return {QStringLiteral("cast(substr(Tax.tax_date,1,4) as integer)"), "Year", RepeatInterval::Year};
  }
  // Reached only by a value outside the enumeration; it falls back to months.
  return {QStringLiteral("substr(Tax.tax_date,1,7)"), "Month", RepeatInterval::Month};
}

SqlCondition TaxStatsWhere(const TaxStatsChoice& choice) {
  SqlCondition c;
  // The "+" keeps the engine from walking the date index: statistics read a good part of the
  // rows, which a scan in table order reads several times faster.
  c.where = QStringLiteral("+Tax.tax_date>=? and +Tax.tax_date<?");
  // The period is half open up to the day after until, so every time of day on the last day still
  // counts.
  c.params << IsoDate(choice.from) << IsoDate(choice.until.addDays(1));
  if (!choice.parish.isEmpty()) {
    c.where += QStringLiteral(" and Tax.tax_place_type_id in (select type_id from PlaceTypes where type_val=?)");
    c.params << choice.parish;
  }
  if (!choice.incomeClass.isEmpty()) {
    c.where += QStringLiteral(" and (TaxTypes.type_group=0 and TaxTypes.type_val=?)");
    c.params << choice.incomeClass;
  }
  if (!choice.expenseClass.isEmpty()) {
    c.where += QStringLiteral(" and (TaxTypes.type_group<>0 and TaxTypes.type_val=?)");
    c.params << choice.expenseClass;
  }
  // Switching off income drops every group-0 row; switching off expenses keeps group 0 only.
  if (!choice.income) c.where += QStringLiteral(" and TaxTypes.type_group<>0");
  if (!choice.expenses) c.where += QStringLiteral(" and TaxTypes.type_group=0");
  return c;
}

// With taxableOnly, each transaction is cut to its class's type_tax percent and rounded to whole
// ten-thousandths before summing: 12345 at 21 gives 2592.45, which rounds to 2592.
QString SummedUnits(const TaxStatsChoice& choice) {
  if (choice.taxableOnly)
    return QStringLiteral("cast(round(%1*TaxTypes.type_tax/100.0) as integer)").arg(QLatin1String(kPositive));
  return QLatin1String(kPositive);
}

}  // namespace

TaxStatsChoice DefaultTaxStatsChoice(const QDate& today) {
  TaxStatsChoice choice;
  choice.from = today;
  choice.until = today.addDays(365);
  return choice;
}

TaxStatsQuery BuildTaxStatsQuery(const TaxStatsChoice& choice) {
  const UnitInfo unit = Unit(choice.unit);
  // groups, names and headers grow in step, with the period always first; ordering by the same
  // aliases keeps each period's rows together.
  QStringList groups{unit.column + QStringLiteral(" as period")};
  QStringList names{QStringLiteral("period")};
  QStringList headers{QLatin1String(unit.header)};
  if (choice.perType) {
    groups << QStringLiteral("iif(TaxTypes.type_group=0,'Income','Expenses') as type_group")
           << QStringLiteral("TaxTypes.type_val as type_name");
    names << QStringLiteral("type_group") << QStringLiteral("type_name");
    headers << QStringLiteral("&Type") << QStringLiteral("Class");
  }
  if (choice.perParish) {
    groups << QStringLiteral("PlaceTypes.type_val as place");
    names << QStringLiteral("place");
    headers << QStringLiteral("&Parish");
  }
  if (choice.perBank) {
    groups << QStringLiteral("BankTypes.type_val as bank");
    names << QStringLiteral("bank");
    headers << QStringLiteral("&Cash/bank");
  }
  const SqlCondition w = TaxStatsWhere(choice);
  const QString summed = SummedUnits(choice);
  const QString g = names.join(QLatin1Char(','));
  TaxStatsQuery q;
  // arg fills every %1 with the same summed expression; the /10000.0 column is for display, and
  // the whole sum keeps totals exact.
  q.sql = QStringLiteral("select ") + groups.join(QLatin1Char(',')) +
          QStringLiteral(", count(*), sum(%1)/10000.0, sum(%1), sum(iif(TaxTypes.type_group=0,%1,0)), "
                         "sum(iif(TaxTypes.type_group=0,0,%1))")
              .arg(summed) +
          TaxJoins(choice) +
          QStringLiteral(" where ") + w.where + QStringLiteral(" group by ") + g + QStringLiteral(" order by ") + g;
  q.params = w.params;
  // Only the group columns, Count and Amount get captions; the whole-sum, income and expense
  // columns follow without one.
  q.columns = headers.join(QLatin1Char(';')) + QStringLiteral(";Count;Amount;");
  q.groupColumns = static_cast<int>(names.size());
  return q;
}

// The totals add the whole ten-thousandths column, not the rounded display column.
TaxStatsTotals TaxTotalsFromRows(const RowSet& rows, int groupColumns) {
  TaxStatsTotals totals;
  for (int r = 0; r < rows.Count(); ++r) {
    totals.transactions += rows.At(r, groupColumns).toLongLong();
    totals.total += Money::FromUnits(rows.At(r, groupColumns + 2).toLongLong());
  }
  return totals;
}

QString TaxStatsSummary(const TaxStatsChoice& choice, const TaxStatsTotals& totals, bool hasRows) {
  // daysTo makes a one-day period (from equal to until) count 0 days; 365 days give floor(365/7) =
  // 52 Sundays.
  const qint64 days = choice.from.daysTo(choice.until);
  const qint64 sundays = static_cast<qint64>(std::floor(days / 7.0));
  // Unit is called again only for its interval; the periods are counted by IntervalBoundaries.
  const qint64 periods = IntervalBoundaries(Unit(choice.unit).interval, choice.from, choice.until);
  return QStringLiteral("Days: %1   Sundays: %2   Periods: %3   Transactions: %4   Total %5")
      .arg(days)
      .arg(sundays)
      .arg(periods)
      .arg(hasRows ? QString::number(totals.transactions) : QString())
      .arg(hasRows ? FormatAmount(totals.total) : QString());
}

TaxChartData ChartFromRows(const RowSet& rows, int groupColumns) {
  TaxChartData data;
  for (int r = 0; r < rows.Count(); ++r) {
    // The rows come in the order of their period, so a period's rows stand together.
    const QString period = rows.At(r, 0).toString();
    // A row opens a new period only when its text differs from the previous one; both series get a
    // zero entry for it to add into.
    if (data.periods.isEmpty() || data.periods.last() != period) {
      data.periods << period;
      data.income << Money();
      data.expenses << Money();
    }
    data.income.last() += Money::FromUnits(rows.At(r, groupColumns + 3).toLongLong());
    data.expenses.last() += Money::FromUnits(rows.At(r, groupColumns + 4).toLongLong());
  }
  return data;
}

// Runs the grid's query afresh and keeps only the chart columns.
TaxChartData ReadTaxChart(Database& db, const TaxStatsChoice& choice) {
  const TaxStatsQuery q = BuildTaxStatsQuery(choice);
  return ChartFromRows(db.OpenRecords(q.sql, q.params), q.groupColumns);
}

}  // namespace vilmara
