// The program on the large sample parish, each figure beside the engine's own limit.
//
// For every stored view (and, for comparison, every table) the bench reads the whole result
// with `select * from <name>` through OpenRecords, and in the same iteration runs the bare
// baseline: sqlite3_prepare_v2 and a sqlite3_step loop over the same statement, on the same file,
// with the same registered functions, reading every column as text. The reported time is
// OpenRecords; the counters give the baseline and the ratio of the two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/sample/sample_parish.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/db/views.h"
#include "common/parish.h"

namespace {

using vilmara::Database;
using vilmara::bench::BareConnection;
using vilmara::bench::BareRead;
using vilmara::bench::OpenBare;
using vilmara::bench::ParishPath;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void Report(benchmark::State& state, double ours, double bare) {
  const auto n = static_cast<double>(state.iterations());
  if (n == 0 || bare <= 0) return;
  state.counters["baseline_ms"] = bare / n * 1e3;
  state.counters["ratio"] = ours / bare;
}

// One statement read completely through OpenRecords, beside the bare loop.
void ReadAll(benchmark::State& state, const QString& sql) {
  try {
    Database& db = vilmara::bench::Parish();
    sqlite3* bare = BareConnection();
    const QByteArray utf8 = sql.toUtf8();
    double ours = 0;
    double baseline = 0;
    int rows = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      {
        vilmara::RowSet set = db.OpenRecords(sql);
        rows = set.Count();
        benchmark::DoNotOptimize(rows);
      }
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(BareRead(bare, utf8));
      const auto t2 = Clock::now();
      state.SetIterationTime(Seconds(t0, t1));
      ours += Seconds(t0, t1);
      baseline += Seconds(t1, t2);
    }
    state.counters["rows"] = rows;
    Report(state, ours, baseline);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void LoadSettingsBench(benchmark::State& state) {
  try {
    Database& db = vilmara::bench::Parish();
    sqlite3* bare = BareConnection();
    const QByteArray sql("select type_id, type_val from Settings where type_id between 1 and 25");
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      vilmara::SettingsArray settings;
      vilmara::LoadSettings(db, settings);
      benchmark::DoNotOptimize(settings);
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(BareRead(bare, sql));
      const auto t2 = Clock::now();
      state.SetIterationTime(Seconds(t0, t1));
      ours += Seconds(t0, t1);
      baseline += Seconds(t1, t2);
    }
    Report(state, ours, baseline);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Database::Open as start-up calls it, beside a bare open that registers the same functions
// and reads the catalogue once, as Open does to tell a database from another file.
void OpenBench(benchmark::State& state) {
  try {
    const QString path = ParishPath();
    vilmara::bench::Parish();  // the program keeps its own connection open meanwhile, as a second one would find it
    const QByteArray catalogue("select count(*) from sqlite_master");
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      Database::Open(path)->Close();
      const auto t1 = Clock::now();
      sqlite3* bare = OpenBare(path);
      BareRead(bare, catalogue);
      sqlite3_close(bare);
      const auto t2 = Clock::now();
      state.SetIterationTime(Seconds(t0, t1));
      ours += Seconds(t0, t1);
      baseline += Seconds(t1, t2);
    }
    Report(state, ours, baseline);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Registered at start so that the bench follows the list of views as it grows.
const bool registered = [] {
  for (const vilmara::ViewDefinition& view : vilmara::ViewDefinitions()) {
    const QString sql = QStringLiteral("select * from ") + view.name;
    benchmark::RegisterBenchmark(("View/" + view.name.toStdString()).c_str(),
                                 [sql](benchmark::State& state) { ReadAll(state, sql); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  for (const vilmara::TableSpec& table : vilmara::SchemaTables()) {
    const QString sql = QStringLiteral("select * from ") + QLatin1String(table.name);
    benchmark::RegisterBenchmark((std::string("Table/") + table.name).c_str(),
                                 [sql](benchmark::State& state) { ReadAll(state, sql); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("LoadSettings", LoadSettingsBench)->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Database::Open", OpenBench)->UseManualTime()->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
