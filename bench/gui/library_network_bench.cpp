// The explorer and the lending register on the large parish, offscreen: opening the explorer
// (the library list with its filters, the tree's roots and categories), opening its largest
// level (every author), and filling the whole lending register and one record's services.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/library/explorer.h"
#include "gui/library/lend_list.h"
#include "gui/library/library_uses.h"

namespace {

using namespace vilmara;

// The current parish with its settings loaded (once), as the library screens read them.
Database& ParishWithSettings() {
  Database& db = bench::CurrentParish();
  [[maybe_unused]] static const bool loaded = (LoadSettings(db), true);
  return db;
}

void BM_ExplorerOpen(benchmark::State& state) {
  ParishWithSettings();
  Explorer screen;
  screen.show();
  for (auto _ : state) {
    screen.SetOpeningText(QString());
    screen.Open();
    QApplication::processEvents();
  }
  state.counters["rows"] = screen.Grid()->RowCount();
}
BENCHMARK(BM_ExplorerOpen)->Unit(benchmark::kMillisecond);

void BM_ExplorerExpandAuthors(benchmark::State& state) {
  ParishWithSettings();
  Explorer screen;
  screen.SetOpeningText(QString());
  screen.Open();
  screen.show();
  QApplication::processEvents();
  int children = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTreeWidgetItem* authors = screen.Tree()->topLevelItem(0)->child(1);
    qDeleteAll(authors->takeChildren());
    authors->setExpanded(false);
    QApplication::processEvents();
    state.ResumeTiming();
    authors->setExpanded(true);
    QApplication::processEvents();
    children = authors->childCount();
  }
  state.counters["authors"] = children;
}
BENCHMARK(BM_ExplorerExpandAuthors)->Unit(benchmark::kMillisecond);

void BM_LendingRegisterFill(benchmark::State& state) {
  ParishWithSettings();
  LendList screen;
  screen.show();
  for (auto _ : state) {
    screen.SetOpeningText(QString());
    screen.Open();
    QApplication::processEvents();
  }
  state.counters["rows"] = screen.Grid()->RowCount();
}
BENCHMARK(BM_LendingRegisterFill)->Unit(benchmark::kMillisecond);

void BM_UsesOfRecordFill(benchmark::State& state) {
  Database& db = ParishWithSettings();
  const qint64 id = db.QueryValue(QStringLiteral("select libuse_lib_id from LibraryUses group by libuse_lib_id "
                                                 "order by count(*) desc limit 1"))->toLongLong();
  LibraryUses screen;
  screen.show();
  for (auto _ : state) {
    screen.SetOpeningText(QStringLiteral("%1;record").arg(id));
    screen.Open();
    QApplication::processEvents();
  }
  state.counters["rows"] = screen.Grid()->RowCount();
}
BENCHMARK(BM_UsesOfRecordFill)->Unit(benchmark::kMillisecond);

}  // namespace
