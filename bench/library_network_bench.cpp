// The library's network on the large sample parish, each beside the bare engine loop over the
// same statement (baseline_ms): the services of the most used record, the whole lending register
// and its outstanding items, and the values of the explorer's largest level (the authors) with
// the records of its largest author, and the short library list the explorer opens with.
#include <benchmark/benchmark.h>

#include <functional>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/library/explorer.h"
#include "core/library/lending.h"
#include "core/library/library_uses.h"

namespace {

using namespace vilmara;

// The statement with its values written in for the bare loop, every value quoted and its own
// quotes doubled, so that a name such as O'Neill stays one value.
QByteArray LiteralQuotingAllEscaped(QString sql, const SqlParams& params) {
  for (const QVariant& v : params) {
    const qsizetype at = sql.indexOf(QLatin1Char('?'));
    if (at < 0) break;
    QString text = v.toString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    sql.replace(at, 1, QLatin1Char('\'') + text + QLatin1Char('\''));
  }
  return sql.toUtf8();
}

// Runs `read` per iteration, and the bare loop over `sql` beside it.
void Measure(benchmark::State& state, const std::function<int()>& read, const QByteArray& sql) {
  int rows = 0;
  double bare = 0;
  for (auto _ : state) {
    rows = read();
    state.PauseTiming();
    bare += bench::BareMs(sql);
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
}

void UsesOfRecord(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    const qint64 id = db.QueryValue(QStringLiteral("select libuse_lib_id from LibraryUses group by libuse_lib_id "
                                                   "order by count(*) desc limit 1"))->toLongLong();
    const UsesQuery q = ServicesOfRecordQuery(id);
    Measure(state, [&] { return db.OpenRecords(q.sql, q.params).Count(); },
            LiteralQuotingAllEscaped(q.sql, q.params));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(UsesOfRecord)->Unit(benchmark::kMillisecond);

// range(0): 1 for the outstanding items only.
void LendingList(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    const LendingQuery q = LendingListQuery(LendingOwner::Parse(QString()), state.range(0) != 0);
    Measure(state, [&] { return db.OpenRecords(q.sql, q.params).Count(); },
            LiteralQuotingAllEscaped(q.sql, q.params));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(LendingList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ExplorerAuthors(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    const ExplorerCategory authors = ExplorerCategories(ExplorerKind::Library, {}).at(1);
    Measure(state, [&] { return static_cast<int>(ExplorerValues(db, authors).size()); }, authors.valuesSql.toUtf8());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(ExplorerAuthors)->Unit(benchmark::kMillisecond);

void ExplorerAuthorRecords(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    const ExplorerCategory authors = ExplorerCategories(ExplorerKind::Library, {}).at(1);
    const QString author = db.QueryValue(QStringLiteral("select lib_author from Library group by lib_author "
                                                        "order by count(*) desc limit 1"))->toString();
    Measure(state, [&] { return static_cast<int>(ExplorerRecords(db, authors, author).size()); },
            LiteralQuotingAllEscaped(authors.recordsSql, {author}));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(ExplorerAuthorRecords)->Unit(benchmark::kMillisecond);

// The list the explorer opens with: every library record, short.
void ExplorerLibraryList(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    const ExplorerList list = ExplorerListOf(ExplorerKind::Library, true, {});
    Measure(state, [&] { return db.OpenRecords(list.sql).Count(); }, list.sql.toUtf8());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(ExplorerLibraryList)->Unit(benchmark::kMillisecond);

}  // namespace
