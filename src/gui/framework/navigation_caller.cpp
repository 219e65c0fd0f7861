/*
 * Keeps, for each record screen name, the list grid and id column it should step through, in one
 * process-wide table that a list fills before it opens the screen.
 */
#include "gui/framework/navigation_caller.h"

#include <QHash>

#include "gui/framework/grid_list.h"

namespace vilmara {
namespace {
QHash<QString, NavigationCaller>& Callers() {
  static QHash<QString, NavigationCaller> callers;
  return callers;
}
}  // namespace

bool WalksCallingList(const QString& screen) {
  return screen == QLatin1String("contacts") || screen == QLatin1String("library");
}

void SetNavigationCaller(const QString& screen, GridList* grid, int idColumn) {
  // A later call for the same screen replaces the earlier caller.
  Callers().insert(screen, NavigationCaller{grid, idColumn});
}

// A screen never registered gets the default value: a null grid and column 1.
NavigationCaller NavigationCallerOf(const QString& screen) { return Callers().value(screen); }

}  // namespace vilmara
