#pragma once
#include <QString>
#include <vector>

namespace vilmara {

class Database;

// A stored view: its name and its select statement, in SQLite's dialect.
struct ViewDefinition {
  QString name;
  QString sql;
};

// Every stored view, in creation order (a view comes after the views it reads).
const std::vector<ViewDefinition>& ViewDefinitions();

// Creates every view of the list; the upgrade first drops them all.
void CreateViews(Database& db);
void DropViews(Database& db);

}  // namespace vilmara
