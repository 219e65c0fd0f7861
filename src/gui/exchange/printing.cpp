/*
 * Sets up the printer the user chose and prints either an image of a screen or the text of a
 * rich-text field. ChosenPrinter reads the current printer choice when it is made: it goes either
 * to a named printer (or the default one) or to a PDF that is first written into a PartialFile.
 * Both print functions first ask through Chosen(), then paint, and only after painting has ended
 * call Finish(). Finish() either commits the PDF under its chosen name or discards it. Any failure
 * reaches the user through Problem().
 */
#include "gui/exchange/printing.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

#include "core/exchange/printer_choice.h"
#include "core/base/dialogs.h"
#include "core/db/file_moves.h"

namespace vilmara {
namespace {

// Page margins in twips, 1440 to the inch; PrintScreen turns them into printer dots with the
// printer's own resolution.
constexpr double kTopTwips = 400;
constexpr double kLeftTwips = 200;

// True only when the user went on in the dialog opened for the "prt" export; a user who goes back
// prints nothing.
bool Chosen() { return CurrentDialogs().ChooseExport(QStringLiteral("prt")).Chosen(); }

// Returns false so that callers can end with return Problem(...) in one step.
bool Problem(const QString& reason) {
  ShowMessage(kProblem, QStringLiteral("There is a problem with printing. The reason is:\r\n\r\n") + reason);
  return false;
}

// Names the PDF file only when printing goes to a PDF with a name; every other failure gets the
// general printer text.
QString StartFailure(const ChosenPrinter& printer) {
  if (printer.ToPdf() && !printer.PdfFile().isEmpty())
    return QStringLiteral("The PDF file [%1] could not be written.").arg(printer.PdfFile());
  return QStringLiteral("The printer could not be started.");
}

// A PDF ends with its end-of-file mark; one that a full disk cut short does not.
bool PdfIsWhole(const QString& file) {
  QFile pdf(file);
  // A file shorter than 16 bytes, or one that cannot be opened, counts as not whole; otherwise
  // only the last 16 bytes are searched for the mark.
  if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 16) return false;
  pdf.seek(pdf.size() - 16);
  return pdf.read(16).contains("%%EOF");
}

}  // namespace

ChosenPrinter::ChosenPrinter() : QPrinter(QPrinter::HighResolution) {
  const PrinterChoice& choice = CurrentPrinterChoice();
  if (choice.toPdf) {
    setOutputFormat(QPrinter::PdfFormat);
    pdfFile_ = choice.pdfFile;
    // The PartialFile stands for the chosen name; the PDF is painted into its own path until
    // Finish() commits it.
    partial_ = std::make_unique<PartialFile>(pdfFile_);
    // A folder that takes no file: the printer fails to start, and says so with the chosen name.
    setOutputFileName(partial_->Create() ? partial_->Path() : pdfFile_ + QStringLiteral("/"));
  } else if (!choice.printerName.isEmpty()) {
    // With no printer name, QPrinter keeps the system's default printer.
    setPrinterName(choice.printerName);
  }
  setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

ChosenPrinter::~ChosenPrinter() = default;

bool ChosenPrinter::Finish(QString* reason) {
  // Each failure discards the partial file, so an earlier file of the chosen name stays as it was.
  auto failed = [&](const QString& text) {
    if (reason) *reason = text;
    if (partial_) partial_->Discard();
    return false;
  };
  // A printer in the error state fails first; a paper print is then done, and only a PDF goes on
  // to the path, wholeness and commit checks, in that order.
  if (printerState() == QPrinter::Error) return failed(StartFailure(*this));
  if (!ToPdf()) return true;
  if (!partial_ || partial_->Path().isEmpty()) return failed(StartFailure(*this));
  if (!PdfIsWhole(partial_->Path()))
    return failed(StartFailure(*this) + QStringLiteral("\r\nIt was not written whole: the disk may be full."));
  if (!partial_->Commit())
    return failed(StartFailure(*this) + QStringLiteral("\r\n") + partial_->ErrorString());
  return true;
}

std::unique_ptr<ChosenPrinter> MakeChosenPrinter() { return std::make_unique<ChosenPrinter>(); }

bool PrintScreen(QWidget* screen) {
  if (!screen || !Chosen()) return false;
  const QPixmap image = screen->grab();
  std::unique_ptr<ChosenPrinter> printer = MakeChosenPrinter();
  QPainter painter;
  if (!painter.begin(printer.get())) return Problem(StartFailure(*printer));

  // The screen at its own size on paper, or smaller when it does not fit the page.
  const double left = kLeftTwips * printer->logicalDpiX() / 1440;
  const double top = kTopTwips * printer->logicalDpiY() / 1440;
  // The image's device-independent pixels are taken as 1/96 inch each, so an image 960 pixels wide
  // becomes 10 inches, or 12000 dots at 1200 dpi.
  const QSizeF natural = QSizeF(image.deviceIndependentSize().width() * printer->logicalDpiX() / 96,
                                image.deviceIndependentSize().height() * printer->logicalDpiY() / 96);
  const QSizeF room(printer->width() - 2 * left, printer->height() - 2 * top);
  // The image is only ever scaled down, with its aspect ratio kept; an image that fits is printed
  // at its natural size and never enlarged.
  const QSizeF size = natural.width() > room.width() || natural.height() > room.height()
                          ? natural.scaled(room, Qt::KeepAspectRatio)
                          : natural;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRectF(QPointF(left, top), size), image, QRectF(image.rect()));
  QString reason;
  // If painter.end() fails, Finish() is not called and reason stays empty, so the general start
  // failure is shown.
  if (!painter.end() || !printer->Finish(&reason)) return Problem(reason.isEmpty() ? StartFailure(*printer) : reason);
  return true;
}

bool PrintRichText(QTextEdit* field) {
  if (!field || !Chosen()) return false;
  std::unique_ptr<QTextDocument> document;
  const QTextCursor cursor = field->textCursor();
  // A selection is copied into a new document that takes the field's default font. Without a
  // selection, a clone of the whole document is printed. Either way the field's own document is
  // left untouched.
  if (cursor.hasSelection()) {
    document = std::make_unique<QTextDocument>();
    document->setDefaultFont(field->document()->defaultFont());
    QTextCursor(document.get()).insertFragment(cursor.selection());
  } else {
    document.reset(field->document()->clone());
  }
  std::unique_ptr<ChosenPrinter> printer = MakeChosenPrinter();
  // print() returns nothing, so a failure only shows up in Finish().
  document->print(printer.get());
  QString reason;
  if (!printer->Finish(&reason)) return Problem(reason);
  return true;
}

}  // namespace vilmara
