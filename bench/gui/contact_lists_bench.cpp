// The phone list and the age list on the large parish: filled from the menu, and narrowed
// by a letter (in memory, without asking the database again); the visits schedule of a month.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/parish.h"
#include "core/db/database.h"
#include "gui/contacts/contacts_age_list.h"
#include "gui/contacts/contacts_list.h"
#include "gui/contacts/visit_list.h"
#include "gui/framework/grid_list.h"

namespace {

void BM_PhoneListFill(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  vilmara::ContactsList list;
  list.show();
  for (auto _ : state) {
    list.Refresh();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PhoneListFill)->Unit(benchmark::kMillisecond);

void BM_PhoneListLetter(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  vilmara::ContactsList list;
  list.show();
  list.Refresh();
  int round = 0;
  for (auto _ : state) {
    list.ChooseLetter(QString(QChar('A' + (round++ % 26))));
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PhoneListLetter)->Unit(benchmark::kMillisecond);

void BM_AgeListFill(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  vilmara::ContactsAgeList list;
  list.show();
  for (auto _ : state) {
    list.Refresh();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_AgeListFill)->Unit(benchmark::kMillisecond);

// The visits schedule of a month from the parish's base date, as the screen fills it.
void BM_VisitListMonth(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  vilmara::VisitList list;
  list.show();
  list.SetCalendarDate(vilmara::bench::ParishBaseDate());
  for (auto _ : state) {
    list.Refresh();
    QApplication::processEvents();
  }
  state.counters["rows"] = list.Grid()->RowCount();
}
BENCHMARK(BM_VisitListMonth)->Unit(benchmark::kMillisecond);

}  // namespace
