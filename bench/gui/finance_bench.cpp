// The finance screens on the large parish, offscreen: the general transaction list of the last
// year filled and painted once, and the financial statement over all years.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <memory>

#include "common/parish.h"
#include "core/db/database.h"
#include "gui/finance/tax_list_view.h"
#include "gui/finance/tax_rep.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"

namespace {

using namespace vilmara;

// The period combo is set to index 2 before the window is shown. Each Refresh reloads the list and
// paints only the grid. The counter keeps the last iteration's row count.
void TaxListViewLastYear(benchmark::State& state) {
  bench::ParishAtNineUtc();
  auto list = std::make_unique<TaxListView>();
  list->findChild<QComboBox*>(QStringLiteral("period"))->setCurrentIndex(2);
  list->show();
  int rows = 0;
  for (auto _ : state) {
    list->Refresh();
    benchmark::DoNotOptimize(list->Grid()->grab());
    rows = list->Grid()->RowCount();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(TaxListViewLastYear)->Unit(benchmark::kMillisecond);

// Open runs with the opening text first, and the date fields are set afterwards, so every Build
// uses the 1900 to 2100 range.
void TaxRepStatementAllYears(benchmark::State& state) {
  bench::ParishAtNineUtc();
  auto report = std::make_unique<TaxRep>();
  report->SetOpeningText(QStringLiteral("0;Financial Statement"));
  report->Open();
  report->findChild<DateField*>(QStringLiteral("lstdate0"))->SetDate(QDate(1900, 1, 1));
  report->findChild<DateField*>(QStringLiteral("lstdate1"))->SetDate(QDate(2100, 12, 31));
  report->show();
  int lines = 0;
  for (auto _ : state) {
    report->Build();
    benchmark::DoNotOptimize(report->grab());
    // The counter is the line count of the report built in the last iteration.
    lines = static_cast<int>(report->Report().lines.size());
  }
  state.counters["lines"] = lines;
}
BENCHMARK(TaxRepStatementAllYears)->Unit(benchmark::kMillisecond);

}  // namespace
