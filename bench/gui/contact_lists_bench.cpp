// The phone list and the age list on the large parish: filled from the menu, and narrowed
// by a letter (in memory, without asking the database again).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "common/parish.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "gui/contacts/contacts_age_list.h"
#include "gui/contacts/contacts_list.h"

namespace {

using vilmara::Database;

Database& Parish() {
  static const std::unique_ptr<Database> db = [] {
    auto opened = Database::Open(vilmara::bench::ParishPath());
    vilmara::SetCurrentDatabase(opened.get());
    vilmara::SetClockForTesting(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    return opened;
  }();
  vilmara::SetCurrentDatabase(db.get());
  return *db;
}

void BM_PhoneListFill(benchmark::State& state) {
  Parish();
  vilmara::ContactsList list;
  list.show();
  for (auto _ : state) {
    list.Refresh();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PhoneListFill)->Unit(benchmark::kMillisecond);

void BM_PhoneListLetter(benchmark::State& state) {
  Parish();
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
  Parish();
  vilmara::ContactsAgeList list;
  list.show();
  for (auto _ : state) {
    list.Refresh();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_AgeListFill)->Unit(benchmark::kMillisecond);

}  // namespace
