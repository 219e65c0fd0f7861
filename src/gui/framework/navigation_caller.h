#pragma once
#include <QPointer>
#include <QString>

namespace vilmara {

class GridList;

// A record screen opened from a list in navigation mode ("*&") steps through the rows of that
// list: the list hands it the grid and the column that holds the record's id before opening it.
struct NavigationCaller {
  QPointer<GridList> grid;  // gone when the list was closed meanwhile
  int idColumn = 1;         // 1-based
};

// True for the screens that can walk a calling list: the contact and the library record.
bool WalksCallingList(const QString& screen);

void SetNavigationCaller(const QString& screen, GridList* grid, int idColumn);
NavigationCaller NavigationCallerOf(const QString& screen);

}  // namespace vilmara
