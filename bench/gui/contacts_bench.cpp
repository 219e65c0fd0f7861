// The contact card on the large parish: opening it on all contacts (the list of ids and the
// newest contact), and stepping to the next contact with its four link underlines and its note.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <memory>

#include "common/parish.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "gui/contacts/contacts.h"

namespace {

using vilmara::Contacts;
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

// The first opening from the main menu: the window is made, filled and shown.
void BM_ContactsFirstOpen(benchmark::State& state) {
  Parish();
  for (auto _ : state) {
    Contacts screen;
    screen.SetOpeningText(QStringLiteral("*"));
    screen.Open();
    screen.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(screen.ShownContactId());
  }
}
BENCHMARK(BM_ContactsFirstOpen)->Unit(benchmark::kMillisecond);

// Opened again from the menu: the card stays loaded and reloads its contacts.
void BM_ContactsReopen(benchmark::State& state) {
  Parish();
  Contacts screen;
  screen.show();
  for (auto _ : state) {
    screen.SetOpeningText(QStringLiteral("*"));
    screen.Open();
    QApplication::processEvents();
  }
  state.counters["contacts"] = screen.PositionText().section(QLatin1Char(' '), 2).toInt();
}
BENCHMARK(BM_ContactsReopen)->Unit(benchmark::kMillisecond);

// One step to the next contact: the row read, the fields filled, caption, tooltips, the four
// underlines and the note looked up.
void BM_ContactsStepNext(benchmark::State& state) {
  Parish();
  Contacts screen;
  screen.SetOpeningText(QStringLiteral("*"));
  screen.Open();
  screen.show();
  QApplication::processEvents();
  for (auto _ : state) {
    const qint64 before = screen.ShownContactId();
    screen.MoveNext();
    if (screen.ShownContactId() == before) screen.MoveFirst();  // the end of the list
    QApplication::processEvents();
  }
}
BENCHMARK(BM_ContactsStepNext)->Unit(benchmark::kMillisecond);

}  // namespace
