// The main window on the large parish: what one activation costs (the Today counts and both
// lists), read alone and as the window shows it, and building the window.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/sample/sample_parish.h"
#include "core/mainwindow/today.h"
#include "gui/mainwindow/main_menu.h"

namespace {

using vilmara::Database;

void BM_TodayPanelRead(benchmark::State& state) {
  Database& db = vilmara::bench::ParishAtNine();
  const QDate today = vilmara::bench::ParishBaseDate();
  vilmara::TodayPanel panel;
  for (auto _ : state) {
    panel = vilmara::ReadTodayPanel(db, today);
    benchmark::DoNotOptimize(panel);
  }
  state.counters["appointments"] = panel.appointmentCount;
  state.counters["openActions"] = panel.openActions;
  if (!panel.errors.isEmpty()) state.SkipWithError("a Today query failed");
}
BENCHMARK(BM_TodayPanelRead)->Unit(benchmark::kMillisecond);

// What the window does on every activation: the read, the counts and lists filled, the caption.
void BM_MainWindowActivation(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  vilmara::MainMenu window;
  window.show();
  for (auto _ : state) window.Refresh();
}
BENCHMARK(BM_MainWindowActivation)->Unit(benchmark::kMillisecond);

void BM_MainWindowBuild(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  for (auto _ : state) {
    vilmara::MainMenu window;
    window.show();
    benchmark::DoNotOptimize(window.windowTitle());
  }
}
BENCHMARK(BM_MainWindowBuild)->Unit(benchmark::kMillisecond);

}  // namespace
