// The grid list on the large parish: a first fill of 60,000 appointments with one paint, a
// refresh in place, a sort and a filter. The first fill reports the bare engine loop over the
// same statement beside it.
#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QWidget>
#include <chrono>
#include <memory>

#include "common/parish.h"
#include "core/foundation/database.h"
#include "core/foundation/settings.h"
#include "gui/foundation/grid_list.h"

namespace {

using vilmara::Database;
using vilmara::GridList;
const QString kSql = QStringLiteral("select * from view_agenda");
const QString kColumns = QStringLiteral(";;$Date;Day;From;Until;Type;&Contact;Subject;Location");

Database& Connection() {
  static const std::unique_ptr<Database> db = [] {
    auto d = Database::Open(vilmara::bench::ParishPath());
    vilmara::SetCurrentDatabase(d.get());
    return d;
  }();
  return *db;
}

struct Window {
  Window() {
    vilmara::SetUserSettingsFile(QStringLiteral("/dev/null"));
    top.setObjectName(QStringLiteral("agenda"));
    top.resize(1000, 700);
    grid = new GridList(&top);
    grid->resize(980, 680);
    top.show();
  }
  QWidget top;
  GridList* grid;
};

void FirstFill(benchmark::State& state) {
  Connection();
  double bare = 0;
  for (auto _ : state) {
    Window w;
    w.grid->FillList(kSql, kColumns);
    benchmark::DoNotOptimize(w.grid->grab());
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    vilmara::bench::BareRead(vilmara::bench::BareConnection(), kSql.toUtf8());
    bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["baseline_ms"] = bare / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(FirstFill)->Unit(benchmark::kMillisecond);

void RefreshInPlace(benchmark::State& state) {
  Connection();
  Window w;
  w.grid->FillList(kSql, kColumns);
  for (auto _ : state) w.grid->FillList(kSql, kColumns);
}
BENCHMARK(RefreshInPlace)->Unit(benchmark::kMillisecond);

void SortByColumn(benchmark::State& state) {
  Connection();
  Window w;
  w.grid->FillList(kSql, kColumns);
  bool down = false;
  for (auto _ : state) {
    w.grid->sortByColumn(7, down ? Qt::DescendingOrder : Qt::AscendingOrder);  // the contact's name
    down = !down;
  }
}
BENCHMARK(SortByColumn)->Unit(benchmark::kMillisecond);

void FilterText(benchmark::State& state) {
  Connection();
  Window w;
  w.grid->FillList(kSql, kColumns);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    w.grid->FilterList(on ? QList<vilmara::FilterCondition>{{7, vilmara::FilterCondition::Op::Contains, QStringLiteral("berg")}}
                          : QList<vilmara::FilterCondition>{});
  }
}
BENCHMARK(FilterText)->Unit(benchmark::kMillisecond);

}  // namespace
