#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <stdexcept>

#include "core/exchange/list_export.h"
#include "core/exchange/row_progress.h"

namespace vilmara {
namespace {

constexpr double kTopTwips = 500;   // where a page's title line starts
constexpr double kLeftTwips = 300;  // where the first column starts
constexpr double kScreenDpi = 96;   // column widths come in screen pixels at this density
constexpr double kBodyPoints = 10;  // the rows' font, when the columns fit
constexpr double kLeastPoints = 7;  // the smallest font that still reads well on paper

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

QStringList PrintList(const ListExportData& list, QPagedPaintDevice* device, const ExportProgress& progress) {
  if (!device) Fail("There is no printer.");
  const double dpiX = device->logicalDpiX();
  const double dpiY = device->logicalDpiY();
  const double left = kLeftTwips * dpiX / 1440;
  const double top = kTopTwips * dpiY / 1440;

  QFont titleFont = QGuiApplication::font();
  titleFont.setPointSizeF(12);
  titleFont.setBold(true);
  QFont bodyFont = QGuiApplication::font();
  bodyFont.setBold(false);

  // The widths were sized to the screen's font, so they grow with the print font: a text that
  // fits its column on screen fits it on paper. This is the width of all columns at a size.
  const int allColumns = static_cast<int>(list.headers.size());
  const double screenChar = QFontMetricsF(QGuiApplication::font()).averageCharWidth();
  auto scaleAt = [&](double points) {
    QFont font = bodyFont;
    font.setPointSizeF(points);
    const double printChar = QFontMetricsF(font, device).averageCharWidth();
    return screenChar > 0 && printChar > 0 ? printChar / screenChar : dpiX / kScreenDpi * points / kBodyPoints;
  };
  double shownPx = 0;
  for (int c = 0; c < allColumns; ++c) shownPx += std::max(c < list.widthsPx.size() ? list.widthsPx[c] : 100, 0);
  // The columns fit between the margins when the font is small enough; below the least size
  // a landscape page is tried, and what still does not fit is left out (and named).
  auto fitsAt = [&](double size) { return shownPx * scaleAt(size) <= device->width() - 2 * left; };
  auto fittingPoints = [&] {
    // Half a point at a time: a font's width does not follow its size exactly.
    double size = kBodyPoints;
    while (size > kLeastPoints && !fitsAt(size)) size -= 0.5;
    return size;
  };
  double points = fittingPoints();
  if (!fitsAt(points) && device->pageLayout().orientation() == QPageLayout::Portrait &&
      device->setPageOrientation(QPageLayout::Landscape))
    points = fittingPoints();
  bodyFont.setPointSizeF(points);
  const double scale = scaleAt(points);
  const double pageWidth = device->width();
  // The bottom keeps the same margin as the top: a row that would reach into it goes to the
  // next page.
  const double bottom = device->height() - top;

  // The x position of each column: the first at the left margin, each next one after the shown
  // widths of those before it. A column that would start beyond the right margin is left out.
  QList<double> x;
  QStringList leftOut;
  double position = left;
  for (int c = 0; c < allColumns; ++c) {
    const int widthPx = c < list.widthsPx.size() ? list.widthsPx[c] : 100;
    const double end = position + std::max(widthPx, 0) * scale;
    // The first column always prints; a later one only when it ends on the page.
    if (c > 0 && end > pageWidth - left) {
      for (int rest = c; rest < allColumns; ++rest) leftOut << list.headers[rest];
      break;
    }
    x << position;
    position = end;
  }
  const int columns = static_cast<int>(x.size());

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
  return leftOut;
}

}  // namespace vilmara
