#include "core/exchange/list_export.h"

#include <stdexcept>

namespace vilmara {

QString ListExportTitle(const QString& userName, const QString& caption) {
  return QStringLiteral("Vilmara report of ") + userName + QStringLiteral(": ") + caption;
}

// The writers arrive with the export issue; until then they say so.
void WriteListCsv(const ListExportData&, const QString&, const ExportProgress&) {
  throw std::runtime_error("The CSV export is not available yet.");
}
void WriteListXlsx(const ListExportData&, const QString&, const ExportProgress&) {
  throw std::runtime_error("The spreadsheet export is not available yet.");
}
void PrintList(const ListExportData&, QPagedPaintDevice*, const ExportProgress&) {
  throw std::runtime_error("Printing is not available yet.");
}

}  // namespace vilmara
