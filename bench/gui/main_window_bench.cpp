// The main window on the large parish: what one activation costs (the Today counts and both
// lists), read alone and as the window shows it, and building the window.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/foundation/clock.h"
#include "core/foundation/database.h"
#include "core/foundation/sample_parish.h"
#include "core/mainwindow/today.h"
#include "gui/mainwindow/main_menu.h"

namespace {

using vilmara::Database;

// The sample's own "today": its agenda and services lie around it.
const QDate kBaseDate(2025, 6, 1);

Database& Parish() {
  static QTemporaryDir folder;
  static const std::unique_ptr<Database> db = [] {
    if (!folder.isValid()) throw std::runtime_error("no temporary folder for the parish");
    const QString file = folder.filePath(QStringLiteral("parish.dat"));
    vilmara::SampleOptions options;
    options.size = vilmara::SampleSize::Large;
    options.baseDate = kBaseDate;
    const auto start = std::chrono::steady_clock::now();
    vilmara::CreateSampleDatabase(file, options);
    std::fprintf(stderr, "Generated the large parish in %.1f s.\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    auto opened = Database::Open(file);
    vilmara::SetCurrentDatabase(opened.get());
    vilmara::SetClockForTesting(QDateTime(kBaseDate, QTime(9, 0)));
    return opened;
  }();
  return *db;
}

void BM_TodayPanelRead(benchmark::State& state) {
  Database& db = Parish();
  vilmara::TodayPanel panel;
  for (auto _ : state) {
    panel = vilmara::ReadTodayPanel(db, kBaseDate);
    benchmark::DoNotOptimize(panel);
  }
  state.counters["appointments"] = panel.appointmentCount;
  state.counters["openActions"] = panel.openActions;
  if (!panel.errors.isEmpty()) state.SkipWithError("a Today query failed");
}
BENCHMARK(BM_TodayPanelRead)->Unit(benchmark::kMillisecond);

// What the window does on every activation: the read, the counts and lists filled, the caption.
void BM_MainWindowActivation(benchmark::State& state) {
  Parish();
  vilmara::MainMenu window;
  window.show();
  for (auto _ : state) window.Refresh();
}
BENCHMARK(BM_MainWindowActivation)->Unit(benchmark::kMillisecond);

void BM_MainWindowBuild(benchmark::State& state) {
  Parish();
  for (auto _ : state) {
    vilmara::MainMenu window;
    window.show();
    benchmark::DoNotOptimize(window.windowTitle());
  }
}
BENCHMARK(BM_MainWindowBuild)->Unit(benchmark::kMillisecond);

}  // namespace
