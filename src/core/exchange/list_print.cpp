#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <stdexcept>

#include "core/exchange/list_export.h"
#include "core/exchange/row_progress.h"

namespace vilmara {
namespace {

constexpr double kTopTwips = 500;   // where a page's title line starts
constexpr double kLeftTwips = 300;  // where the first column starts
constexpr double kScreenDpi = 96;   // column widths come in screen pixels at this density

[[noreturn]] void Fail(const char* reason) { throw std::runtime_error(reason); }

// One line of text per cell: what is left of line breaks after the CR LF pairs went prints as
// a blank.
QString PrintText(const QString& text) {
  QString line = WithoutCrLf(text);
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

}  // namespace

void PrintList(const ListExportData& list, QPagedPaintDevice* device, const ExportProgress& progress) {
  if (!device) Fail("There is no printer.");
  const double dpiX = device->logicalDpiX();
  const double dpiY = device->logicalDpiY();
  const double left = kLeftTwips * dpiX / 1440;
  const double top = kTopTwips * dpiY / 1440;
  const double pageWidth = device->width();
  // The bottom keeps the same margin as the top: a row that would reach into it goes to the
  // next page.
  const double bottom = device->height() - top;

  QFont titleFont = QGuiApplication::font();
  titleFont.setPointSizeF(12);
  titleFont.setBold(true);
  QFont bodyFont = QGuiApplication::font();
  bodyFont.setPointSizeF(10);
  bodyFont.setBold(false);

  // The x position of each column: the first at the left margin, each next one after the shown
  // widths of those before it. The widths were sized to the screen's font, so they grow with
  // the print font: a text that fits its column on screen fits it on paper.
  const double screenChar = QFontMetricsF(QGuiApplication::font()).averageCharWidth();
  const double printChar = QFontMetricsF(bodyFont, device).averageCharWidth();
  const double scale = screenChar > 0 && printChar > 0 ? printChar / screenChar : dpiX / kScreenDpi;
  const int columns = static_cast<int>(list.headers.size());
  QList<double> x;
  double position = left;
  for (int c = 0; c < columns; ++c) {
    x << position;
    const int widthPx = c < list.widthsPx.size() ? list.widthsPx[c] : 100;
    position += std::max(widthPx, 0) * scale;
  }

  RowProgress rows(progress, list.rowCount);
  rows.Start();

  QPainter painter;
  double y = 0;
  double lineHeight = 0;
  int page = 0;

  // A long text stops short of the next column instead of running through it; the last
  // column may use the rest of the page.
  auto drawLine = [&](const std::function<QString(int)>& text) {
    const QFontMetricsF metrics = painter.fontMetrics();
    for (int c = 0; c < columns; ++c) {
      const double end = c + 1 < columns ? x[c + 1] - metrics.averageCharWidth() : pageWidth;
      const QString shown = metrics.elidedText(PrintText(text(c)), Qt::ElideRight, std::max(end - x[c], 0.0));
      painter.drawText(QPointF(x[c], y + metrics.ascent()), shown);
    }
    y += lineHeight;
  };
  auto startPage = [&] {
    if (page == 0) {
      if (!painter.begin(device)) Fail("The printer could not be started.");
    } else if (!device->newPage()) {
      Fail("The printer could not start a new page.");
    }
    ++page;
    y = top;
    painter.setFont(titleFont);
    const QFontMetricsF titleMetrics = painter.fontMetrics();
    painter.drawText(QPointF(left, y + titleMetrics.ascent()),
                     PrintText(list.title) + QStringLiteral("     Page:") + QString::number(page));
    y += titleMetrics.lineSpacing();
    painter.setFont(bodyFont);
    lineHeight = painter.fontMetrics().lineSpacing();
    y += lineHeight;  // an empty line under the title
    drawLine([&](int c) { return list.headers[c]; });
  };

  // A page starts only before a row, so an empty list prints nothing at all.
  for (int row = 0; row < list.rowCount; ++row) {
    if (page == 0 || y + lineHeight > bottom) startPage();
    drawLine([&](int c) { return list.cell(row, c); });
    rows.Row(row + 1);
  }
  rows.Finish();
  if (page > 0 && !painter.end()) Fail("The printer could not finish the print.");
}

}  // namespace vilmara
