// The main window on the large parish: what one activation costs (the Today counts and both
// lists), read alone and as the window shows it, and building the window.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "common/parish.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/sample/sample_parish.h"
#include "core/mainwindow/today.h"
#include "gui/mainwindow/main_menu.h"

namespace {

using vilmara::Database;

// The sample's own "today": its agenda and services lie around it.
const QDate kBaseDate(2025, 6, 1);

// The shared large parish (its base date is kBaseDate), with the clock at that day.
Database& Parish() {
  static const std::unique_ptr<Database> db = [] {
    auto opened = Database::Open(vilmara::bench::ParishPath());
    vilmara::SetCurrentDatabase(opened.get());
    vilmara::SetClockForTesting(QDateTime(kBaseDate, QTime(9, 0)));
    return opened;
  }();
  vilmara::SetCurrentDatabase(db.get());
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
