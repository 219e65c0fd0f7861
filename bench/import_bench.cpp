// The household import on the large sample parish: reading and checking a contacts file of
// 10,000 lines (and a member administration's export of the same size), and importing it, once
// into households that are new and once more over the households the first import made.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <stdexcept>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/exchange/import_files.h"
#include "core/sample/member_file.h"

namespace {

using namespace vilmara;

constexpr int kLines = 10000;

// A file of at least kLines lines past its header, written once per layout.
struct BenchFile {
  QString path;
  MemberFileSummary summary;
};
const BenchFile& File(MemberFileLayout layout) {
  static std::map<MemberFileLayout, BenchFile> files;
  auto found = files.find(layout);
  if (found != files.end()) return found->second;
  BenchFile file;
  file.path = bench::WorkFolder().filePath(QStringLiteral("members-%1.csv").arg(static_cast<int>(layout)));
  MemberFileOptions options;
  options.households = kLines / 3;
  for (;;) {
    MemberFileText(layout, options, &file.summary);
    if (file.summary.lines >= kLines) break;
    options.households += (kLines - file.summary.lines) / 3 + 1;
  }
  WriteMemberFile(file.path, layout, options, nullptr, &file.summary);
  return files.emplace(layout, file).first->second;
}

struct Kind {
  MemberFileLayout layout;
  ImportKind kind;
};
Kind KindOf(const benchmark::State& state) {
  return state.range(0) == 0 ? Kind{MemberFileLayout::ContactsCsv, ImportKind::ContactsCsv}
                             : Kind{MemberFileLayout::Oyl, ImportKind::ContactsOyl};
}

qint64 MemberHousehold(Database& db) {
  return db.QueryValue(QStringLiteral("select type_id from ContactTypes where type_id > 1 "
                                      "order by type_srt, type_val limit 1"))
      ->toLongLong();
}

// range(0): 0 the contacts file, 1 the member administration's export.
void BM_ReadHouseholdFile(benchmark::State& state) {
  try {
    const Kind k = KindOf(state);
    const BenchFile& file = File(k.layout);
    const ImportJob job{k.kind, file.path};
    Database& db = bench::Parish();  // the parish is made before the timing
    int records = 0;
    for (auto _ : state) {
      const ImportReading reading = ReadImportFile(db, job);
      if (!reading.Ok()) throw std::runtime_error(reading.errors.first().toStdString());
      records = static_cast<int>(reading.records.size());
    }
    state.counters["lines"] = file.summary.lines;
    state.counters["records"] = records;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_ReadHouseholdFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0) as above; range(1): 0 every household new, 1 the same file imported a second time
// (every household and member found and updated).
void BM_ImportHouseholdFile(benchmark::State& state) {
  try {
    const Kind k = KindOf(state);
    const BenchFile& file = File(k.layout);
    const ImportJob job{k.kind, file.path};
    const bool again = state.range(1) == 1;
    int selected = 0;
    for (auto _ : state) {
      state.PauseTiming();
      auto db = Database::Open(bench::FreshCopy("import.dat"));
      ImportReading reading = ReadImportFile(*db, job);
      if (!reading.Ok()) throw std::runtime_error(reading.errors.first().toStdString());
      for (ImportRecord& r : reading.records) r.marked = true;
      selected = static_cast<int>(reading.records.size());
      const qint64 type = MemberHousehold(*db);
      if (again) RunImport(*db, job, reading, type);
      state.ResumeTiming();
      const ImportOutcome outcome = RunImport(*db, job, reading, type, [](int, int) { return true; });
      state.PauseTiming();
      if (!outcome.committed) throw std::runtime_error(outcome.error.toStdString());
      db->Close();
      state.ResumeTiming();
    }
    state.counters["lines"] = file.summary.lines;
    state.counters["selected"] = selected;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_ImportHouseholdFile)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
