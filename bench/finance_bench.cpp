// The finances on the large sample parish, each beside the bare engine loop over the same
// statement with its values written in (baseline_ms): the transaction list of one year, each
// of the six reports over all years with its subtotals, and the statistics per month over all
// years with the chart's figures.
#include <benchmark/benchmark.h>

#include <QDate>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/finance/finance_report.h"
#include "core/finance/finance_stats.h"
#include "core/finance/tax_lists.h"

namespace {

using namespace vilmara;

const QDate kFirst(1900, 1, 1);
const QDate kLast(2100, 12, 31);

void TaxListOfOneYear(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    TaxListChoice choice;
    choice.baseDate = bench::ParishBaseDate();
    choice.period = 2;  // the last year
    const TaxListQuery q = GeneralTaxListQuery(choice);
    int rows = 0;
    double bare = 0;
    for (auto _ : state) {
      RowSet set = db.OpenRecords(q.sql, q.params);
      for (int r = 0; r < set.Count(); ++r) benchmark::DoNotOptimize(set.At(r, 5));
      rows = set.Count();
      state.PauseTiming();
      bare += bench::BareMs(bench::LiteralQuotingTexts(q.sql, q.params));
      state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["all_rows"] = bench::Parish().QueryValue(QStringLiteral("select count(*) from Tax"))->toDouble();
    state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(TaxListOfOneYear)->Unit(benchmark::kMillisecond);

// The whole report: query, rows and the grouping into subtotals.
void FinancialReport(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    ReportChoice choice;
    choice.kind = static_cast<ReportKind>(state.range(0));
    choice.from = kFirst;
    choice.until = kLast;
    const ReportQuery q = ReportQueryFor(choice);
    int lines = 0;
    double bare = 0;
    for (auto _ : state) {
      const FinanceReport report = BuildFinanceReport(db, choice);
      lines = static_cast<int>(report.lines.size());
      benchmark::DoNotOptimize(report.totalFirst);
      state.PauseTiming();
      bare += bench::BareMs(bench::LiteralQuotingTexts(q.sql, q.params));
      state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(FinancialReport)->ArgName("report")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The grid's query, its totals and the chart's figures from its rows.
void FinanceStatsPerMonth(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    TaxStatsChoice choice;
    choice.from = kFirst;
    choice.until = kLast;
    choice.unit = StatsUnit::Month;
    choice.perType = state.range(0) != 0;
    const TaxStatsQuery q = BuildTaxStatsQuery(choice);
    int rows = 0;
    double bare = 0;
    for (auto _ : state) {
      RowSet set = db.OpenRecords(q.sql, q.params);
      const TaxStatsTotals totals = TaxTotalsFromRows(set, q.groupColumns);
      const TaxChartData chart = ChartFromRows(set, q.groupColumns);
      benchmark::DoNotOptimize(totals.total);
      benchmark::DoNotOptimize(chart.periods.size());
      rows = set.Count();
      state.PauseTiming();
      bare += bench::BareMs(bench::LiteralQuotingTexts(q.sql, q.params));
      state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(FinanceStatsPerMonth)->ArgName("per_type")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
