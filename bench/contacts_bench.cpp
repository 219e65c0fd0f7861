// The contact book's own lists on the large sample parish: the visits schedule of a month, the
// households not visited for a year, one contact's communication log and the contact
// statistics. Each list beside the bare engine loop over the same statement (baseline_ms).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "common/parish.h"
#include "core/contacts/contact_stats.h"
#include "core/contacts/visits.h"
#include "core/db/database.h"

namespace {

using namespace vilmara;

// The statement with its values written in, for the bare loop: dates and texts quoted,
// numbers as they are. Numbered placeholders ("?3") take their value by number.
QByteArray LiteralWithNumberedMarks(QString sql, const SqlParams& params) {
  auto literal = [](const QVariant& v) {
    return v.typeId() == QMetaType::QString ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'') : v.toString();
  };
  // "?1" ... "?n" first; a plain "?" after them takes the next value (n + 1, ...).
  int next = 0;
  for (int n = static_cast<int>(params.size()); n >= 1; --n) {
    const QString name = QStringLiteral("?%1").arg(n);
    if (!sql.contains(name)) continue;
    sql.replace(name, literal(params.at(n - 1)));
    next = std::max(next, n);
  }
  for (qsizetype at = sql.indexOf(QLatin1Char('?')); at >= 0 && next < params.size(); at = sql.indexOf(QLatin1Char('?')))
    sql.replace(at, 1, literal(params.at(next++)));
  return sql.toUtf8();
}

void RunList(benchmark::State& state, const ContactQuery& q) {
  try {
    Database& db = bench::Parish();
    int rows = 0;
    double bare = 0;
    const QByteArray literal = LiteralWithNumberedMarks(q.sql, q.params);
    for (auto _ : state) {
      RowSet set = db.OpenRecords(q.sql, q.params);
      for (int r = 0; r < set.Count(); ++r) benchmark::DoNotOptimize(set.At(r, 1));
      rows = set.Count();
      state.PauseTiming();
      bare += bench::BareMs(literal);
      state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void VisitsMonth(benchmark::State& state) {
  VisitSelection s;
  s.from = bench::ParishBaseDate();
  s.months = 1;
  RunList(state, VisitListQuery(s));
}
BENCHMARK(VisitsMonth)->Unit(benchmark::kMillisecond);

// range(0): the type of visit that counts (0 every type).
void NotVisitedForAYear(benchmark::State& state) {
  NotVisitedSelection s;
  s.today = bench::ParishBaseDate();
  s.months = 12;
  s.visitTypeId = state.range(0);
  RunList(state, NotVisitedQuery(s));
}
BENCHMARK(NotVisitedForAYear)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void CommunicationOfOneContact(benchmark::State& state) {
  const auto busiest = bench::Parish().QueryValue(
      QStringLiteral("select comm_con_id from Communication group by comm_con_id order by count(*) desc limit 1"));
  RunList(state, CommunicationListQuery(busiest ? busiest->toLongLong() : 1));
}
BENCHMARK(CommunicationOfOneContact)->Unit(benchmark::kMillisecond);

void ContactStatistics(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    for (auto _ : state) benchmark::DoNotOptimize(ReadContactStats(db, {}).total);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(ContactStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
