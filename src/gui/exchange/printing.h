#pragma once
#include <QPrinter>
#include <QString>
#include <memory>

class QTextEdit;
class QWidget;

namespace vilmara {

class PartialFile;

// A printer set up as the print dialog left the choice: the chosen printer (or the system's
// default) or a PDF file, in the chosen orientation. A PDF file is written aside: it takes the
// chosen name only at Finish(), when it is whole; a run that fails or stops leaves the earlier
// file of that name as it was.
class ChosenPrinter : public QPrinter {
 public:
  ChosenPrinter();
  ~ChosenPrinter() override;
  bool ToPdf() const { return outputFormat() == QPrinter::PdfFormat; }
  QString PdfFile() const { return pdfFile_; }
  // After the painting ended: the PDF file takes its name. False with the reason for the user
  // when the printer failed or the file is not whole (a full disk cuts it short).
  bool Finish(QString* reason = nullptr);

 private:
  QString pdfFile_;
  std::unique_ptr<PartialFile> partial_;
};

std::unique_ptr<ChosenPrinter> MakeChosenPrinter();

// Asks the print dialog, then prints an image of the screen, scaled down to the page when it
// is larger. False when the user went back or the print failed (after saying why).
bool PrintScreen(QWidget* screen);

// Asks the print dialog, then prints the field's selection, or its whole text without one.
// False when the user went back or the print failed (after saying why).
bool PrintRichText(QTextEdit* field);

}  // namespace vilmara
