// The library record on the large parish: opening it on every record (the list of ids and
// the newest record), and stepping to the next record with its five underlines, its Bible
// references line and its note.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/parish.h"
#include "core/db/database.h"
#include "gui/library/library.h"

namespace {

using vilmara::Library;

void BM_LibraryOpen(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  Library screen;
  screen.show();
  for (auto _ : state) {
    screen.SetOpeningText(QStringLiteral("*"));
    screen.Open();
    QApplication::processEvents();
  }
  state.counters["records"] = screen.PositionText().section(QLatin1Char(' '), 2).toInt();
}
BENCHMARK(BM_LibraryOpen)->Unit(benchmark::kMillisecond);

void BM_LibraryStepNext(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  Library screen;
  screen.SetOpeningText(QStringLiteral("*"));
  screen.Open();
  screen.show();
  QApplication::processEvents();
  for (auto _ : state) {
    const qint64 before = screen.ShownRecordId();
    screen.MoveNext();
    if (screen.ShownRecordId() == before) screen.MoveFirst();  // the end of the library
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LibraryStepNext)->Unit(benchmark::kMillisecond);

}  // namespace
