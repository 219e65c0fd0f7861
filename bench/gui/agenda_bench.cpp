// The agenda screens on the large parish, offscreen, each with one paint: the agenda opened on
// "next week" (without the special days, which have their own bench), the calendar moved a
// week on, "everything from today", the monthly overview and the activity statistics per
// month over all years.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

#include "common/parish.h"
#include "core/base/dates.h"
#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/planning/agenda.h"
#include "gui/planning/agenda_view_list.h"
#include "gui/planning/stats_agenda.h"

namespace {

using namespace vilmara;

// Builds an agenda whose opening text is "*" followed by the parish base date in ISO form, and
// picks view index 1 before Reload so that the reload fills that view. The caller owns the shown
// window.
std::unique_ptr<Agenda> OpenOnNextWeek() {
  auto agenda = std::make_unique<Agenda>();
  agenda->SetOpeningText(QLatin1Char('*') + IsoDate(bench::ParishBaseDate()));
  agenda->findChild<QComboBox*>(QStringLiteral("ag_view"))->setCurrentIndex(1);
  agenda->Reload();
  agenda->show();
  return agenda;
}

// Each iteration builds, loads and paints a fresh agenda. The row count comes from the last
// iteration only.
void AgendaOpenNextWeek(benchmark::State& state) {
  bench::ParishAtNineUtc();
  int rows = 0;
  for (auto _ : state) {
    auto agenda = OpenOnNextWeek();
    benchmark::DoNotOptimize(agenda->grab());
    rows = agenda->Appointments()->RowCount();
    // Destroying the window is kept out of the timing, so only building, loading and one paint are
    // measured.
    state.PauseTiming();
    agenda.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(AgendaOpenNextWeek)->Unit(benchmark::kMillisecond);

// Reuses one opened agenda and alternates the calendar between the base date and a week later.
// With the date left unchanged, the list might have nothing to refill.
void AgendaWeekLater(benchmark::State& state) {
  bench::ParishAtNineUtc();
  auto agenda = OpenOnNextWeek();
  const QDate base = bench::ParishBaseDate();
  bool later = false;
  for (auto _ : state) {
    // The first iteration goes to base + 7, the second back to base, and so on.
    later = !later;
    agenda->SetCalendarDate(base.addDays(later ? 7 : 0));
    benchmark::DoNotOptimize(agenda->Appointments()->grab());
  }
  state.counters["rows"] = agenda->Appointments()->RowCount();
}
BENCHMARK(AgendaWeekLater)->Unit(benchmark::kMillisecond);

void AgendaEverythingFromToday(benchmark::State& state) {
  bench::ParishAtNineUtc();
  auto agenda = OpenOnNextWeek();
  auto* view = agenda->findChild<QComboBox*>(QStringLiteral("ag_view"));
  for (auto _ : state) {
    // The combo is reset to index 1 untimed, with signals blocked so that no fill is triggered
    // there. SetFilter then brings the agenda back into line. Without this, a second
    // setCurrentIndex(4) would change nothing and emit no signal, so no fill would be timed.
    state.PauseTiming();
    view->blockSignals(true);
    view->setCurrentIndex(1);
    view->blockSignals(false);
    agenda->SetFilter();
    state.ResumeTiming();
    view->setCurrentIndex(4);  // fills the list
    benchmark::DoNotOptimize(agenda->Appointments()->grab());
  }
  state.counters["rows"] = agenda->Appointments()->RowCount();
}
BENCHMARK(AgendaEverythingFromToday)->Unit(benchmark::kMillisecond);

// The view is set up once, with opening text "A" and the "monthly" button checked. Each iteration
// rebuilds the table and paints only that table.
void MonthlyOverviewScreen(benchmark::State& state) {
  bench::ParishAtNineUtc();
  auto overview = std::make_unique<AgendaViewList>();
  overview->SetOpeningText(QStringLiteral("A"));
  overview->findChild<QRadioButton*>(QStringLiteral("monthly"))->setChecked(true);
  overview->show();
  for (auto _ : state) {
    overview->Build();
    benchmark::DoNotOptimize(overview->Table()->grab());
  }
  state.counters["rows"] = overview->Table()->rowCount();
}
BENCHMARK(MonthlyOverviewScreen)->Unit(benchmark::kMillisecond);

void StatsPerMonthAllYears(benchmark::State& state) {
  bench::ParishAtNineUtc();
  auto stats = std::make_unique<StatsAgenda>();
  // The range from 1900 to 2100 spans every year of the parish, so Build counts all of its
  // activities.
  stats->findChild<DateField*>(QStringLiteral("lstdate0"))->SetDate(QDate(1900, 1, 1));
  stats->findChild<DateField*>(QStringLiteral("lstdate1"))->SetDate(QDate(2100, 12, 31));
  stats->findChild<QComboBox*>(QStringLiteral("stat_view"))->setCurrentIndex(2);
  stats->show();
  for (auto _ : state) {
    stats->Build();
    benchmark::DoNotOptimize(stats->grab());
  }
  state.counters["rows"] = stats->Grid()->RowCount();
}
BENCHMARK(StatsPerMonthAllYears)->Unit(benchmark::kMillisecond);

}  // namespace
