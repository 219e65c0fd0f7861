// The family screens on the large parish: the list of a contact with many relations (linked
// ones seen from both sides), and the relation screen, whose choice of a related contact holds
// every household.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/list_screen.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"

namespace {

using vilmara::Database;

// The current parish with every screen registered (once), so that the family screens open by
// name, and no user settings file.
Database& ParishWithScreens() {
  Database& db = vilmara::bench::CurrentParish();
  [[maybe_unused]] static const bool registered = [] {
    vilmara::SetUserSettingsFile(QStringLiteral("/dev/null"));
    vilmara::RegisterAllScreens();
    return true;
  }();
  return db;
}

// The two contacts with the most rows in their family lists.
QList<qint64> BusiestContacts() {
  const vilmara::RowSet rows = ParishWithScreens().OpenRecords(QStringLiteral(
      "select fam_con_id from view_family group by fam_con_id order by count(*) desc, fam_con_id limit 2"));
  return {rows.At(0, 0).toLongLong(), rows.At(1, 0).toLongLong()};
}

void FamilyListOpen(benchmark::State& state) {
  const QList<qint64> contacts = BusiestContacts();
  int turn = 0;
  qint64 rows = 0;
  for (auto _ : state) {
    // Another contact each time, so the list is built anew rather than refreshed in place.
    const qint64 id = contacts[turn++ % 2];
    auto* list = qobject_cast<vilmara::ListScreen*>(
        vilmara::OpenScreen(QStringLiteral("family_list"), QStringLiteral("%1;Someone").arg(id)));
    rows = list->Grid()->RowCount();
    benchmark::DoNotOptimize(list->grab());
  }
  state.counters["rows"] = static_cast<double>(rows);
  if (auto* list = vilmara::LoadedScreen(QStringLiteral("family_list"))) delete list;
}
BENCHMARK(FamilyListOpen)->Unit(benchmark::kMillisecond);

void FamilyEditOpen(benchmark::State& state) {
  const vilmara::RowSet relation = ParishWithScreens().OpenRecords(
      QStringLiteral("select fam_con_id, fam_id from Family where fam_rel_con_id > 0 order by fam_id limit 1"));
  const QString opening =
      QStringLiteral("U;%1;%2;").arg(relation.At(0, 0).toLongLong()).arg(relation.At(0, 1).toLongLong());
  for (auto _ : state) {
    auto* edit = qobject_cast<vilmara::RecordScreen*>(vilmara::OpenScreen(QStringLiteral("family_edit"), opening));
    benchmark::DoNotOptimize(edit->grab());
    state.PauseTiming();
    edit->Cancel();
    QApplication::processEvents();  // the closed screen goes
    state.ResumeTiming();
  }
}
BENCHMARK(FamilyEditOpen)->Unit(benchmark::kMillisecond);

}  // namespace
