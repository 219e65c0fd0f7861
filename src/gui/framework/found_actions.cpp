/*
 * Keeps one process-wide table of action runners, keyed by the action's integer value, and one
 * search starter, each in a function-local static. When either is missing, running it shows the
 * not-available message; when present, it runs inside RunGuarded.
 */
#include "gui/framework/found_actions.h"

#include <QHash>

#include "core/base/dialogs.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

QHash<int, FoundActionRunner>& Runners() {
  static QHash<int, FoundActionRunner> runners;
  return runners;
}

SearchStarter& SearchStarterSlot() {
  static SearchStarter starter;
  return starter;
}

void SayNotAvailable() { ShowMessage(kMessage, QStringLiteral("This part of Vilmara is not available yet.")); }

}  // namespace

void RegisterFoundAction(FoundAction action, FoundActionRunner runner) {
  // insert replaces any runner registered earlier for the same action.
  Runners().insert(static_cast<int>(action), std::move(runner));
}

bool IsFoundActionRegistered(FoundAction action) { return Runners().contains(static_cast<int>(action)); }

bool RunFoundAction(const FoundRecords& found) {
  const auto runner = Runners().value(static_cast<int>(found.action));
  if (!runner) {
    SayNotAvailable();
    return false;
  }
  bool done = false;
  // `done` stays false unless the runner returns inside the guard.
  RunGuarded([&] { done = runner(found); });
  return done;
}

void RegisterSearchStarter(SearchStarter starter) { SearchStarterSlot() = std::move(starter); }

void StartSearch(const FoundRecords& request) {
  if (!SearchStarterSlot()) {
    SayNotAvailable();
    return;
  }
  RunGuarded([&] { SearchStarterSlot()(request); });
}

}  // namespace vilmara
