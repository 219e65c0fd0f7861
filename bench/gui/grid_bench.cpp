// The grid list on the large parish: a first fill of 60,000 appointments with one paint, a
// refresh in place, a sort and a filter. The first fill reports the bare engine loop over the
// same statement beside it, and the memory it takes: the peak resident size above the one
// before it.
#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QWidget>
#include <QFile>
#include <chrono>
#include <malloc.h>
#include <memory>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"

namespace {

using vilmara::GridList;
const QString kSql = QStringLiteral("select * from view_agenda");
const QString kColumns = QStringLiteral(";;$Date;Day;From;Until;Type;&Contact;Subject;Location");

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where there is none.
double StatusKb(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray prefix = QByteArray(name) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble();
  return 0;
}

// Sets the peak resident size back to the present one, so that a later peak is the work's own.
bool ResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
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
  vilmara::bench::CurrentParish();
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

void FillMemory(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  double peak = 0, kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Window>();
    malloc_trim(0);  // memory freed earlier in the process would otherwise hide the fill's own
    if (!ResetPeak()) {
      state.SkipWithError("the peak resident size cannot be reset here");
      break;
    }
    const double before = StatusKb("VmRSS");
    state.ResumeTiming();
    w->grid->FillList(kSql, kColumns);
    benchmark::DoNotOptimize(w->grid->grab());
    state.PauseTiming();
    peak += StatusKb("VmHWM") - before;
    kept += StatusKb("VmRSS") - before;
    w.reset();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  if (n > 0) {
    state.counters["peak_MB"] = peak / n / 1024;
    state.counters["kept_MB"] = kept / n / 1024;
  }
}
BENCHMARK(FillMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void RefreshInPlace(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  Window w;
  w.grid->FillList(kSql, kColumns);
  for (auto _ : state) w.grid->FillList(kSql, kColumns);
}
BENCHMARK(RefreshInPlace)->Unit(benchmark::kMillisecond);

void SortByColumn(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  Window w;
  w.grid->FillList(kSql, kColumns);
  bool down = false;
  for (auto _ : state) {
    w.grid->sortByColumn(7, down ? Qt::DescendingOrder : Qt::AscendingOrder);  // the contact's name
    down = !down;
  }
}
BENCHMARK(SortByColumn)->Unit(benchmark::kMillisecond);

// The first sort of fresh rows, which also works out what it compares.
void SortAfterRefresh(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  Window w;
  w.grid->FillList(kSql, kColumns);
  bool down = false;
  for (auto _ : state) {
    state.PauseTiming();
    w.grid->sortByColumn(-1, Qt::AscendingOrder);
    w.grid->FillList(kSql, kColumns);
    state.ResumeTiming();
    w.grid->sortByColumn(7, down ? Qt::DescendingOrder : Qt::AscendingOrder);
    down = !down;
  }
}
BENCHMARK(SortAfterRefresh)->Unit(benchmark::kMillisecond);

void FilterText(benchmark::State& state) {
  vilmara::bench::CurrentParish();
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

// The first filter of fresh rows, which also folds the column's texts.
void FilterAfterRefresh(benchmark::State& state) {
  vilmara::bench::CurrentParish();
  Window w;
  w.grid->FillList(kSql, kColumns);
  for (auto _ : state) {
    state.PauseTiming();
    w.grid->FilterList({});
    w.grid->FillList(kSql, kColumns);
    state.ResumeTiming();
    w.grid->FilterList({{7, vilmara::FilterCondition::Op::Contains, QStringLiteral("berg")}});
  }
}
BENCHMARK(FilterAfterRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
