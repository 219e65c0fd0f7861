#pragma once
#include <QString>

#include "core/search/found_records.h"

namespace vilmara {

class Database;

// Writes what a search found as the results list shows it (its result columns, the cells as
// the grid shows them) to `found.filePath`, as CSV or a workbook by `found.listFormat`.
// Answers the number of rows written; throws std::runtime_error (or DbError) on failure.
int ExportFoundList(Database& db, const FoundRecords& found, const QString& userName);

}  // namespace vilmara
