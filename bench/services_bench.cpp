// The services schedule on the large sample parish: the list for a year from the parish's base
// date and the list of everything, each beside the bare engine loop over the same statement
// (baseline_ms); filling the Sundays and holidays of a year into a copy of the parish; and the
// reading-schedule side file of 5,000 days copied into SQLite.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/planning/reading_schedules.h"
#include "core/planning/schedule_days.h"
#include "core/planning/services.h"
#include "core/records/settings.h"
#include "../tests/support/reading_schedule_file.h"

namespace {

using namespace vilmara;

// The statement with its values written in for the bare loop, every value quoted as it is.
QByteArray LiteralQuotingAll(QString sql, const SqlParams& params) {
  for (const QVariant& v : params) {
    const qsizetype at = sql.indexOf(QLatin1Char('?'));
    if (at < 0) break;
    sql.replace(at, 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
  }
  return sql.toUtf8();
}

// range(0): months from the base date (1200: everything); range(1): the part of day.
void RosterList(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    RosterSelection s;
    s.from = state.range(0) >= 1200 ? QDate(1900, 1, 1) : bench::ParishBaseDate();
    s.months = state.range(0) >= 1200 ? 3000 : static_cast<int>(state.range(0));  // to 2150
    s.part = static_cast<PartOfDay>(state.range(1));
    const RosterQuery q = RosterListQuery(s);
    int rows = 0;
    double bare = 0;
    for (auto _ : state) {
      RowSet set = db.OpenRecords(q.sql, q.params);
      for (int r = 0; r < set.Count(); ++r) benchmark::DoNotOptimize(set.At(r, 11));
      rows = set.Count();
      state.PauseTiming();
      const auto start = std::chrono::steady_clock::now();
      bench::BareRead(bench::BareConnection(), LiteralQuotingAll(q.sql, q.params));
      bare += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(RosterList)->Args({12, 4})->Args({12, 0})->Args({1200, 0})->Unit(benchmark::kMillisecond);

// A year of Sundays and holidays into a fresh copy of the parish each time.
void FillScheduleYear(benchmark::State& state) {
  try {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("parish.dat"));
    int added = 0;
    for (auto _ : state) {
      state.PauseTiming();
      QFile::remove(copy);
      QFile::copy(bench::ParishPath(), copy);
      auto db = Database::Open(copy);
      SettingsArray settings;
      settings.SetSlot(10, QStringLiteral("12"));
      state.ResumeTiming();
      added = FillScheduleDays(*db, settings, QDate(2030, 1, 1));
    }
    state.counters["days"] = added;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(FillScheduleYear)->Unit(benchmark::kMillisecond);

// The side file of 5,000 days (and its five lectionary tables) copied into SQLite.
void ReadingScheduleCopy(benchmark::State& state) {
  try {
    QTemporaryDir dir;
    const QString mdb = dir.filePath(QStringLiteral("leesroosters.mdb"));
    testing::WriteReadingScheduleFile(mdb, QDate(2000, 1, 2), 5000);
    for (auto _ : state) {
      state.PauseTiming();
      QFile::remove(ReadingScheduleCopyPath(mdb));
      state.ResumeTiming();
      benchmark::DoNotOptimize(PrepareReadingSchedules(mdb));
    }
    state.counters["rows"] = 5000;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(ReadingScheduleCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
