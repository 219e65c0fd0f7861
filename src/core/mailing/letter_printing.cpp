/*
 * Prints a mailing run. Each row is merged into the template by MergeLetter. The result is either
 * laid out as a rich-text letter over as many pages as it needs, or reduced to plain lines drawn
 * on the next label. PageOf gives the paper rectangle relative to the painter's origin.
 * Millimetres and twips become device pixels through the device's logical DPI.
 */
#include "core/mailing/letter_printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

#include "core/mailing/mail_merge.h"
#include "core/notes/rtf_plain_text.h"
#include "core/notes/rtf_reader.h"

namespace vilmara {
namespace {

// A letter keeps 2 cm of paper around its text, as word processors do.
constexpr double kLetterMarginMm = 20;
// The text of a label keeps clear of its edges.
constexpr double kLabelPaddingMm = 3;

QFont LetterFont() {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(10);
  font.setBold(false);
  return font;
}

struct Page {
  QRectF paper;    // the whole sheet of paper, in the painter's device pixels
  double dpiX;
  double dpiY;
  double MmX(double mm) const { return mm * dpiX / 25.4; }
  double MmY(double mm) const { return mm * dpiY / 25.4; }
};

Page PageOf(const QPagedPaintDevice& device) {
  const QPageLayout layout = device.pageLayout();
  const int dpi = device.logicalDpiX();
  // The painter's origin is the corner of the printable area; the paper's corner lies before it.
  const QRect full = layout.fullRectPixels(dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  // The paper's corner gets negative coordinates: the full rectangle is moved back by the
  // printable area's offset.
  return {QRectF(full).translated(-paint.topLeft()), static_cast<double>(device.logicalDpiX()),
          static_cast<double>(device.logicalDpiY())};
}

void PrintLetter(QPainter& painter, QPagedPaintDevice& device, const Page& page, const QByteArray& rtf,
                 bool& firstPage) {
  QTextDocument document;
  document.setDefaultFont(LetterFont());
  document.documentLayout()->setPaintDevice(&device);
  ReadRtf(rtf, document);
  document.setDocumentMargin(0);
  const QRectF body = page.paper.adjusted(page.MmX(kLetterMarginMm), page.MmY(kLetterMarginMm),
                                          -page.MmX(kLetterMarginMm), -page.MmY(kLetterMarginMm));
  // A page size equal to the body makes the document paginate into slices as high as the body.
  document.setPageSize(body.size());
  const int pages = std::max(1, document.pageCount());
  for (int p = 0; p < pages; ++p) {
    // firstPage is shared across the whole run. Each letter starts a new page, but the device's
    // first page is not left blank.
    if (!firstPage) device.newPage();
    firstPage = false;
    painter.save();
    // Example: with a body 1000 pixels high, page p = 2 shifts the document up 2000 pixels. It is
    // clipped to its slice from 2000 to 3000, which lands in the body.
    painter.translate(body.left(), body.top() - p * body.height());
    document.drawContents(&painter, QRectF(0, p * body.height(), body.width(), body.height()));
    painter.restore();
  }
}

void PrintLabel(QPainter& painter, const Page& page, const QRectF& labelTwips, const QStringList& lines) {
  // Twips become pixels at dpi/1440 per twip. They are offset by the paper's corner, so label
  // positions count from the paper's edge.
  const QRectF label(page.paper.left() + labelTwips.left() * page.dpiX / 1440,
                     page.paper.top() + labelTwips.top() * page.dpiY / 1440, labelTwips.width() * page.dpiX / 1440,
                     labelTwips.height() * page.dpiY / 1440);
  const QRectF text = label.adjusted(page.MmX(kLabelPaddingMm), page.MmY(kLabelPaddingMm),
                                     -page.MmX(kLabelPaddingMm), -page.MmY(kLabelPaddingMm));
  const QFontMetricsF metrics(painter.font(), painter.device());
  double y = text.top();
  for (const QString& line : lines) {
    // What does not fit on the label is left off rather than printed over the next one.
    if (y + metrics.height() > text.bottom() + 0.5) break;
    painter.drawText(QPointF(text.left(), y + metrics.ascent()),
                     metrics.elidedText(line, Qt::ElideRight, text.width()));
    y += metrics.lineSpacing();
  }
}

}  // namespace

QStringList LabelLines(const QByteArray& mergedRtf) {
  QStringList lines = RtfToPlainText(mergedRtf).split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

int PrintMailing(QPainter& painter, QPagedPaintDevice& device, const MailingPrint& run,
                 const MailingProgress& progress) {
  if (!run.rows) return 0;
  const Page page = PageOf(device);
  const QSizeF pageTwips(page.paper.width() * 1440 / page.dpiX, page.paper.height() * 1440 / page.dpiY);
  const int total = run.rows->Count();
  bool firstPage = true;
  int sheet = 0;
  if (run.labels) painter.setFont(LetterFont());
  for (int i = 0; i < total; ++i) {
    const QByteArray letter = MergeLetter(run.templateRtf, run.rows->headers, run.rows->rows[i], run.today);
    if (run.labels) {
      const LabelSlot slot = SlotOfLetter(*run.labels, i);
      // Sheet 0 is the page already open, so a new page starts only when a letter's slot moves on
      // to a later sheet.
      if (slot.page != sheet) {
        device.newPage();
        sheet = slot.page;
      }
      const LabelPreset* preset = run.preset ? &*run.preset : nullptr;
      PrintLabel(painter, page, LabelRectTwips(pageTwips, *run.labels, slot, preset), LabelLines(letter));
    } else {
      PrintLetter(painter, device, page, letter, firstPage);
    }
    // A false answer stops at once with -1, leaving the pages printed so far on the device.
    if (progress && !progress(i + 1, total)) return -1;
  }
  return total;
}

}  // namespace vilmara
