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

// An SQL expression that shows the ISO date in `column` as the program shows dates,
// "dd-mmm-yyyy"; null for a null date. For texts made in SQL that a user reads.
QString ShownDateSql(const char* column);

// Creates every view of the list; the upgrade first drops them all.
void CreateViews(Database& db);
void DropViews(Database& db);

}  // namespace vilmara
