// Converting a database of an earlier Windows version the size of the large parish:
// it must take under 10 s, with the progress moving at least once a second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/exchange/old_database.h"

// The writer of old files and the old parish, from the tests.
#include "../tests/core/exchange/old_vilmara_files.h"

namespace {

// state.range(0): 1 for the format of version 1 (ag_ref, Postit's old key, times to repair,
// no finances), 0 for the last Windows version's.
void ConvertOldLargeParish(benchmark::State& state) {
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("old.mdb"));
  const qint64 rows = vilmara::testing::WriteJetCopyOf(vilmara::bench::ParishPath(), old, state.range(0) != 0);
  int run = 0;
  double longestGap = 0;
  QString longestBefore;
  for (auto _ : state) {
    // The longest time the bar stands still: between two changes of its value.
    auto last = std::chrono::steady_clock::now();
    int shown = -1;
    vilmara::ConversionOptions options;
    options.progress = [&](int percent, const QString& what) {
      if (percent == shown) return;
      shown = percent;
      const auto now = std::chrono::steady_clock::now();
      const double gap = std::chrono::duration<double>(now - last).count();
      if (gap > longestGap) {
        longestGap = gap;
        longestBefore = QStringLiteral("%1 % %2").arg(percent).arg(what);
      }
      last = now;
    };
    const vilmara::ConversionReport report =
        vilmara::ConvertOldDatabase(old, dir.filePath(QStringLiteral("new%1.dat").arg(++run)), options);
    if (!report.CountsMatch()) state.SkipWithError("the row counts differ");
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["longest_progress_gap_s"] = longestGap;
  state.SetLabel(("longest pause before: " + longestBefore).toStdString());
}
BENCHMARK(ConvertOldLargeParish)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
