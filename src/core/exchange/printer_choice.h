#pragma once
#include <QString>

namespace vilmara {

// The printer the user chose in the print dialog, for this run of the program: a printer by
// its name (empty: the system's default printer) or a PDF file, and the orientation. The
// dialog sets it; whatever prints next builds its printer from it.
struct PrinterChoice {
  bool toPdf = false;
  QString printerName;
  QString pdfFile;
  bool landscape = false;
};

PrinterChoice& CurrentPrinterChoice();

}  // namespace vilmara
