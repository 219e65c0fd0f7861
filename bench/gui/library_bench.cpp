// The library record on the large parish: opening it on every record (the list of ids and
// the newest record), and stepping to the next record with its five underlines, its Bible
// references line and its note.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "common/parish.h"
#include "core/db/database.h"
#include "gui/library/library.h"

namespace {

using vilmara::Database;
using vilmara::Library;

Database& Parish() {
  static const std::unique_ptr<Database> db = [] {
    auto opened = Database::Open(vilmara::bench::ParishPath());
    vilmara::SetCurrentDatabase(opened.get());
    return opened;
  }();
  vilmara::SetCurrentDatabase(db.get());
  return *db;
}

void BM_LibraryOpen(benchmark::State& state) {
  Parish();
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
  Parish();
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
