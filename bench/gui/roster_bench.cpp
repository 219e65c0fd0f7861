// The services list on the large parish, offscreen, each with one paint of the grid: all days
// for a year from the parish's base date, and everything (some 3,000 services).
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <memory>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/planning/schedule_days.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/planning/roster_list.h"

namespace {

using namespace vilmara;

// range(0): months shown; 0 for everything from 1900 on.
void RosterListFill(benchmark::State& state) {
  bench::ParishAtNineUtc();
  const bool everything = state.range(0) == 0;
  Settings().SetSlot(10, everything ? QStringLiteral("3000") : QString::number(state.range(0)));
  Settings().SetSlot(kScheduleFilledSlot, QStringLiteral("2999-12-31"));  // measured: the list, not the filling
  auto list = std::make_unique<RosterList>();
  list->findChild<QComboBox*>(QStringLiteral("part_of_day"))->setCurrentIndex(0);
  list->show();
  const QDate base = bench::ParishBaseDate();
  bool other = false;
  for (auto _ : state) {
    // Two dates in turn, so that each round is a new query.
    other = !other;
    list->SetCalendarDate(everything ? QDate(1900, 1, other ? 1 : 2) : base.addDays(other ? 7 : 0));
    benchmark::DoNotOptimize(list->Grid()->grab());
  }
  state.counters["rows"] = list->Grid()->RowCount();
}
BENCHMARK(RosterListFill)->Arg(12)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
