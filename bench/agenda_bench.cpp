// The agenda's queries on the large sample parish, each beside the bare engine loop over the
// same statement with its dates written in (baseline_ms): the appointment list of a week and
// of everything from the date, the monthly overview's rows and table, and the activity
// statistics over all years per month.
#include <benchmark/benchmark.h>

#include <QDate>

#include "common/parish.h"
#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/planning/agenda_period.h"
#include "core/planning/agenda_stats.h"
#include "core/planning/overview.h"

namespace {

using namespace vilmara;

// view: 1 next week, 4 everything from the date; services 0 or 1.
void AgendaList(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    const AgendaQuery q =
        AgendaListQuery(PeriodFor(AgendaViewFromIndex(static_cast<int>(state.range(0))), bench::ParishBaseDate()),
                        state.range(1) != 0);
    int rows = 0;
    double bare = 0;
    for (auto _ : state) {
      RowSet set = db.OpenRecords(q.sql, q.params);
      for (int r = 0; r < set.Count(); ++r) benchmark::DoNotOptimize(set.At(r, 9));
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
BENCHMARK(AgendaList)->ArgNames({"view", "services"})->Args({1, 1})->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMillisecond);

void MonthlyOverview(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    OverviewOptions o;
    o.baseDate = bench::ParishBaseDate();
    o.monthly = true;
    const WorkingDay day = MakeWorkingDay(8, 18, 30);
    const OverviewPeriod period = OverviewPeriodFor(o.baseDate, true);
    int rows = 0;
    double bare = 0;
    const QByteArray bareSql =
        QStringLiteral("select ag_id, ag_date, ag_start, ag_end, type, con_name, ag_subject, ag_con_id from "
                       "view_agenda_rost where ag_date>='%1' and ag_date<'%2' union all select con_id, con_now, "
                       "'08:00', '08:00', type, con_name, '', -2 from view_specialdays where con_now>='%1' and "
                       "con_now<'%2' order by 2,3,4")
            .arg(IsoDate(period.first), IsoDate(period.last.addDays(1)))
            .toUtf8();
    for (auto _ : state) {
      const OverviewTable table = BuildMonthlyOverview(period, ReadOverviewItems(db, o, day), true);
      rows = table.RowCount();
      state.PauseTiming();
      bare += bench::BareMs(bareSql);
      state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(MonthlyOverview)->Unit(benchmark::kMillisecond);

// unit: 0 day, 1 week, 2 month, 3 year; over every year the parish has.
void StatsAllYears(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    StatsChoice c;
    c.from = QDate(1900, 1, 1);
    c.until = QDate(2100, 12, 31);
    c.unit = static_cast<StatsUnit>(state.range(0));
    const StatsQuery q = BuildStatsQuery(c);
    int rows = 0;
    double bare = 0;
    for (auto _ : state) {
      RowSet set = db.OpenRecords(q.sql, q.params);
      rows = set.Count();
      benchmark::DoNotOptimize(StatsSummary(c, TotalsFromRows(set, q.groupColumns)));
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
BENCHMARK(StatsAllYears)->ArgName("unit")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
