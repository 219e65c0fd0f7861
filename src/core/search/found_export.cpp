/*
 * Writes the rows of a found search to a CSV or XLSX file. ExportFoundList runs the statement
 * again with its bound values, fills a ListExportData whose cell and date callbacks read the
 * RowSet, and hands it to the writer chosen by listFormat.
 */
#include "core/search/found_export.h"

#include <QDate>

#include "core/db/database.h"
#include "core/exchange/list_export.h"
#include "core/records/grid_logic.h"

namespace vilmara {

int ExportFoundList(Database& db, const FoundRecords& found, const QString& userName) {
  const RowSet rows = db.OpenRecords(found.statement, found.values);
  // The result columns come first in the statement; sort columns after them stay out.
  const int shown = found.columns.isEmpty() ? rows.ColumnCount() : qMin(int(found.columns.size()), rows.ColumnCount());
  ListExportData data;
  data.title = ListExportTitle(userName, found.title);
  for (int c = 0; c < shown; ++c) data.headers << (found.columns.isEmpty() ? rows.Columns()[c] : found.columns[c]);
  data.rowCount = rows.Count();
  // Both lambdas hold rows by reference, so they may only be called while this function runs, that
  // is, inside the writer call.
  data.cell = [&rows](int row, int column) { return GridText(rows.At(row, column)); };
  data.date = [&rows](int row, int column) {
    const QVariant& v = rows.At(row, column);
    // Only a text of exactly the form yyyy-MM-dd becomes a date. Any other value, text or not,
    // gives an invalid QDate.
    if (v.typeId() != QMetaType::QString) return QDate();
    const QString text = v.toString();
    return text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')
               ? QDate::fromString(text, Qt::ISODate)
               : QDate();
  };
  if (found.listFormat == ListFormat::kXlsx)
    WriteListXlsx(data, found.filePath);
  else
    WriteListCsv(data, found.filePath);
  // The count is every row the statement returns; found.ids plays no part here.
  return rows.Count();
}

}  // namespace vilmara
