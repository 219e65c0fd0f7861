// The contact card on the large parish: opening it on all contacts (the list of ids and the
// newest contact), and stepping to the next contact with its four link underlines and its note.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/parish.h"
#include "core/db/database.h"
#include "gui/contacts/contacts.h"

namespace {

using vilmara::Contacts;

// The first opening from the main menu: the window is made, filled and shown.
void BM_ContactsFirstOpen(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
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
  vilmara::bench::ParishAtNine();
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
  vilmara::bench::ParishAtNine();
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
