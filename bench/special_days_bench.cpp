// The special days rebuild on the large sample parish, as start-up runs it (14 days ahead) and
// as the list runs it for "A year ahead". It runs at every start, so it counts.
#include <benchmark/benchmark.h>

#include <QDate>

#include "common/parish.h"
#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/records/settings.h"

namespace {

using namespace vilmara;

// days: the window; the second argument 1 reminds of every birthday whatever the age.
void Rebuild(benchmark::State& state) {
  try {
    Database& db = bench::Parish();
    SettingsArray settings;
    LoadSettings(db, settings);  // the parish's own rules: birthdays from 70, deaths 2 years, 5 anniversaries
    if (state.range(1) == 1) settings.SetSlot(3, QStringLiteral("0"));
    const int days = static_cast<int>(state.range(0));
    const QDate base = bench::ParishBaseDate();
    for (auto _ : state) RebuildSpecialDays(db, base, days, settings);
    state.counters["days_built"] =
        db.QueryValue(QStringLiteral("select count(*) from SpecialDays where type_id<>99"))->toDouble();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK(Rebuild)
    ->ArgNames({"days", "all_ages"})
    ->Args({14, 0})
    ->Args({365, 0})
    ->Args({365, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
