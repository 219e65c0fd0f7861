/*
 * Creates and drops the database views named in one shared list of name and select pairs, one SQL
 * statement each.
 */
#include "core/foundation/views.h"

#include "core/foundation/database.h"

namespace vilmara {

const std::vector<ViewDefinition>& ViewDefinitions() {
  static const std::vector<ViewDefinition> views = {};
  return views;
}

void CreateViews(Database& db) {
  for (const ViewDefinition& view : ViewDefinitions())
    db.RunSql(QStringLiteral("create view %1 as %2").arg(view.name, view.sql));
}

void DropViews(Database& db) {
  const auto& views = ViewDefinitions();
  // Drops in reverse list order, so a view built on an earlier one goes first.
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    db.RunSql(QStringLiteral("drop view if exists %1").arg(it->name));
}

}  // namespace vilmara
