#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QPagedPaintDevice;

namespace vilmara {

// A list as the user sees it: the visible columns in their shown order, with the texts the
// cells show. The grid lists hand this to the writers below.
struct ListExportData {
  QString title;               // see ListExportTitle
  QStringList headers;
  QList<int> widthsPx;         // shown widths in screen pixels, for the print positions
  int rowCount = 0;
  std::function<QString(int row, int column)> cell;  // 0-based row and column
  // The date a cell shows, invalid for a cell that shows no date; the spreadsheet writes such
  // cells as dates. Without it every cell is written as the text it shows.
  std::function<QDate(int row, int column)> date;
};

// (text, percent) as ShowProgress takes them.
using ExportProgress = std::function<void(const QString& text, int percent)>;

// "Vilmara report of <user name>: <caption>".
QString ListExportTitle(const QString& userName, const QString& caption);

// Each writer throws std::runtime_error with the reason when it fails. A file is written aside
// and takes its name only when whole: after a failure the earlier file is as it was.
void WriteListCsv(const ListExportData& list, const QString& path, const ExportProgress& progress = {});
// The same text onto a device open for writing; a write it does not take whole is a failure.
void WriteListCsv(const ListExportData& list, QIODevice& out, const ExportProgress& progress = {});
void WriteListXlsx(const ListExportData& list, const QString& path, const ExportProgress& progress = {});
// Prints on a printer or a PDF writer: title and "Page:" on every page, the headers, then the
// rows at their column positions. Columns wider than the page are fitted with a smaller font,
// down to a size that still reads well, then on a landscape page; answers the headers of the
// columns that still did not fit and were left out.
QStringList PrintList(const ListExportData& list, QPagedPaintDevice* device, const ExportProgress& progress = {});

}  // namespace vilmara
