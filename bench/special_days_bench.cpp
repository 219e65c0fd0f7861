// The special days rebuild on the large sample parish, as start-up runs it (14 days ahead) and
// as the list runs it for "A year ahead". It runs at every start, so it counts.
#include <benchmark/benchmark.h>

#include <QDate>
#include <memory>

#include "common/parish.h"
#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/records/settings.h"

namespace {

using namespace vilmara;

const QDate kBase(2025, 6, 1);  // the parish's own base date

Database& Connection() {
  static const std::unique_ptr<Database> db = Database::Open(bench::ParishPath());
  return *db;
}

// days: the window; the second argument 1 reminds of every birthday whatever the age.
void Rebuild(benchmark::State& state) {
  try {
    Database& db = Connection();
    SettingsArray settings;
    LoadSettings(db, settings);  // the parish's own rules: birthdays from 70, deaths 2 years, 5 anniversaries
    if (state.range(1) == 1) settings.SetSlot(3, QStringLiteral("0"));
    const int days = static_cast<int>(state.range(0));
    for (auto _ : state) RebuildSpecialDays(db, kBase, days, settings);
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
