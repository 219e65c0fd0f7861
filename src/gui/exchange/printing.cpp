#include "gui/exchange/printing.h"

#include <QFileInfo>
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

namespace vilmara {
namespace {

constexpr double kTopTwips = 400;
constexpr double kLeftTwips = 200;

bool Chosen() { return CurrentDialogs().ChooseExport(QStringLiteral("prt")).Chosen(); }

bool Problem(const QString& reason) {
  ShowMessage(kProblem, QStringLiteral("There is a problem with printing. The reason is:\r\n\r\n") + reason);
  return false;
}

QString StartFailure(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return QStringLiteral("The PDF file [%1] could not be written.").arg(printer.outputFileName());
  return QStringLiteral("The printer could not be started.");
}

}  // namespace

std::unique_ptr<QPrinter> MakeChosenPrinter() {
  const PrinterChoice& choice = CurrentPrinterChoice();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (choice.toPdf) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(choice.pdfFile);
  } else if (!choice.printerName.isEmpty()) {
    printer->setPrinterName(choice.printerName);
  }
  printer->setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  return printer;
}

bool PrintScreen(QWidget* screen) {
  if (!screen || !Chosen()) return false;
  const QPixmap image = screen->grab();
  std::unique_ptr<QPrinter> printer = MakeChosenPrinter();
  QPainter painter;
  if (!painter.begin(printer.get())) return Problem(StartFailure(*printer));

  // The screen at its own size on paper, or smaller when it does not fit the page.
  const double left = kLeftTwips * printer->logicalDpiX() / 1440;
  const double top = kTopTwips * printer->logicalDpiY() / 1440;
  const QSizeF natural = QSizeF(image.deviceIndependentSize().width() * printer->logicalDpiX() / 96,
                                image.deviceIndependentSize().height() * printer->logicalDpiY() / 96);
  const QSizeF room(printer->width() - 2 * left, printer->height() - 2 * top);
  const QSizeF size = natural.width() > room.width() || natural.height() > room.height()
                          ? natural.scaled(room, Qt::KeepAspectRatio)
                          : natural;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRectF(QPointF(left, top), size), image, QRectF(image.rect()));
  if (!painter.end()) return Problem(StartFailure(*printer));
  return true;
}

bool PrintRichText(QTextEdit* field) {
  if (!field || !Chosen()) return false;
  std::unique_ptr<QTextDocument> document;
  const QTextCursor cursor = field->textCursor();
  if (cursor.hasSelection()) {
    document = std::make_unique<QTextDocument>();
    document->setDefaultFont(field->document()->defaultFont());
    QTextCursor(document.get()).insertFragment(cursor.selection());
  } else {
    document.reset(field->document()->clone());
  }
  std::unique_ptr<QPrinter> printer = MakeChosenPrinter();
  document->print(printer.get());
  if (printer->printerState() == QPrinter::Error) return Problem(StartFailure(*printer));
  // A PDF that could not be opened leaves no trace in the printer's state.
  if (printer->outputFormat() == QPrinter::PdfFormat && !QFileInfo(printer->outputFileName()).isFile())
    return Problem(StartFailure(*printer));
  return true;
}

}  // namespace vilmara
