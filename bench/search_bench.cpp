// The search on the large parish: counting what one criterion finds for each kind, a Bible
// passage over every reference, the full text for a rare and a common word, and reading the
// rows of a long result; each beside the engine running a plain statement of the same work.
#include <benchmark/benchmark.h>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/library/library_texts.h"
#include "core/search/search_fields.h"
#include "core/search/search_statement.h"

namespace {

using namespace vilmara;

// Index of the kind's field whose column is `column`, searched in order; -1 when the kind has no
// such field.
int Field(const SearchKindInfo& kind, const char* column) {
  for (int i = 0; i < kind.fields.size(); ++i)
    if (kind.fields[i].column == QLatin1String(column)) return i;
  return -1;
}

// Builds the search a screen would run. A null `column` adds no criterion, so only `fullText` (or
// nothing) narrows it; otherwise there is one criterion on that field from `from` to `to`. The
// kind is looked up by name on each call, so callers that build inside the loop time that lookup
// too.
SearchBuild Build(const char* kindName, const char* column, const QString& from, const QString& to = {},
                  const QString& fullText = {}) {
  Database& db = bench::IndexedParish();
  const SearchKindInfo kind = SearchKindFor(QLatin1String(kindName), {});
  SearchRequest request;
  if (column) {
    SearchCriterion c;
    c.field = Field(kind, column);
    c.from = from;
    c.to = to;
    request.criteria = {c};
  }
  request.fullText = fullText;
  // The statement's columns are those of the kind's view in this database.
  return BuildSearch(&db, kind, request, ViewColumns(db, kind.view));
}

// Building and counting, as the Count button does.
void CountSearch(benchmark::State& state, const char* kindName, const char* column, const QString& from,
                 const QString& to = {}) {
  Database& db = bench::IndexedParish();
  qint64 count = 0;
  // Build runs inside the loop, so each iteration times building the statement as well as
  // counting. `count` keeps the last iteration's result for the counter.
  for (auto _ : state) count = CountFound(db, Build(kindName, column, from, to));
  state.counters["rows"] = static_cast<double>(count);
}

void BM_CountContactsBySurname(benchmark::State& state) { CountSearch(state, "contacts", "con_fullname", "berg"); }
BENCHMARK(BM_CountContactsBySurname)->Unit(benchmark::kMillisecond);
// The bare twin of the search above: the same count as one hand-written statement on the bare
// connection.
void BM_BareContactsBySurname(benchmark::State& state) {
  // Called only for its work before the timed loop; the database it returns is not used.
  bench::IndexedParish();
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::BareRead(bench::BareConnection(),
                                             "select count(*) from Contacts where con_fullname like '%berg%'"));
}
BENCHMARK(BM_BareContactsBySurname)->Unit(benchmark::kMillisecond);

void BM_CountAppointmentsBySubject(benchmark::State& state) {
  CountSearch(state, "agenda", "ag_subject", "visit");
}
BENCHMARK(BM_CountAppointmentsBySubject)->Unit(benchmark::kMillisecond);
void BM_BareAppointmentsBySubject(benchmark::State& state) {
  bench::IndexedParish();
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::BareRead(bench::BareConnection(),
                                             "select count(*) from Agenda where ag_subject like '%visit%'"));
}
BENCHMARK(BM_BareAppointmentsBySubject)->Unit(benchmark::kMillisecond);

void BM_CountLibraryByTitle(benchmark::State& state) { CountSearch(state, "library", "lib_title", "grace"); }
BENCHMARK(BM_CountLibraryByTitle)->Unit(benchmark::kMillisecond);
void BM_BareLibraryByTitle(benchmark::State& state) {
  bench::IndexedParish();
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::BareRead(bench::BareConnection(),
                                             "select count(*) from Library where lib_title like '%grace%'"));
}
BENCHMARK(BM_BareLibraryByTitle)->Unit(benchmark::kMillisecond);

void BM_CountTransactionsByAmount(benchmark::State& state) { CountSearch(state, "tax", "tax_amount", "10", "50"); }
BENCHMARK(BM_CountTransactionsByAmount)->Unit(benchmark::kMillisecond);
void BM_BareTransactionsByAmount(benchmark::State& state) {
  bench::IndexedParish();
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::BareRead(
        bench::BareConnection(), "select count(*) from Tax where tax_amount between 100000 and 500000"));
}
BENCHMARK(BM_BareTransactionsByAmount)->Unit(benchmark::kMillisecond);

void BM_CountBiblePassage(benchmark::State& state) {
  Database& db = bench::IndexedParish();
  qint64 count = 0;
  for (auto _ : state) count = CountFound(db, Build("library", "bible_ref*", "3:1", "5:10"));
  state.counters["rows"] = static_cast<double>(count);
  // Read once, after the loop: the number of all rows of BibleRefs, shown beside the timing.
  state.counters["references"] = db.QueryValue("select count(*) from BibleRefs")->toDouble();
}
BENCHMARK(BM_CountBiblePassage)->Unit(benchmark::kMillisecond);
void BM_BareBiblePassage(benchmark::State& state) {
  bench::IndexedParish();
  // Counts each library item once, however many of its references fall in the range. A reference
  // overlaps unless it ends before the lower bound or starts after the upper one.
  for (auto _ : state)
    benchmark::DoNotOptimize(bench::BareRead(
        bench::BareConnection(),
        "select count(distinct bible_lib_id) from BibleRefs where not (3001 > bible_to or 5010 < bible_from)"));
}
BENCHMARK(BM_BareBiblePassage)->Unit(benchmark::kMillisecond);

// No criterion here: only the full text narrows the library search. The two callers differ only in
// the word.
void FullText(benchmark::State& state, const QString& word) {
  Database& db = bench::IndexedParish();
  qint64 count = 0;
  for (auto _ : state) count = CountFound(db, Build("library", nullptr, {}, {}, word));
  state.counters["rows"] = static_cast<double>(count);
}
void BM_FullTextRareWord(benchmark::State& state) { FullText(state, QStringLiteral("zzyzx")); }
BENCHMARK(BM_FullTextRareWord)->Unit(benchmark::kMillisecond);
void BM_FullTextCommonWord(benchmark::State& state) { FullText(state, QStringLiteral("grace")); }
BENCHMARK(BM_FullTextCommonWord)->Unit(benchmark::kMillisecond);

// Reading the rows of a result of 5,000 lines, as the results list fills its grid.
void BM_ReadFiveThousandFoundRows(benchmark::State& state) {
  Database& db = bench::IndexedParish();
  // Built once, outside the loop, so only reading the rows is timed.
  SearchBuild build = Build("agenda", nullptr, {});
  // The limit is appended to the statement's text, so at most 5,000 rows are read.
  build.found.statement += QStringLiteral(" limit 5000");
  int rows = 0;
  // Count() of the opened set gives the rows actually read; the value from the last iteration is
  // kept.
  for (auto _ : state) rows = db.OpenRecords(build.found.statement, build.found.values).Count();
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ReadFiveThousandFoundRows)->Unit(benchmark::kMillisecond);
void BM_BareFiveThousandRows(benchmark::State& state) {
  bench::IndexedParish();
  // The same statement text and limit, but run without the built values on the bare connection.
  const QByteArray sql = Build("agenda", nullptr, {}).found.statement.toUtf8() + " limit 5000";
  for (auto _ : state) benchmark::DoNotOptimize(bench::BareRead(bench::BareConnection(), sql));
}
BENCHMARK(BM_BareFiveThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
