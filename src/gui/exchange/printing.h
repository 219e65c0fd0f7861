#pragma once
#include <memory>

class QPrinter;
class QTextEdit;
class QWidget;

namespace vilmara {

// A printer set up as the print dialog left the choice: the chosen printer (or the system's
// default) or a PDF file, in the chosen orientation.
std::unique_ptr<QPrinter> MakeChosenPrinter();

// Asks the print dialog, then prints an image of the screen, scaled down to the page when it
// is larger. False when the user went back or the print failed (after saying why).
bool PrintScreen(QWidget* screen);

// Asks the print dialog, then prints the field's selection, or its whole text without one.
// False when the user went back or the print failed (after saying why).
bool PrintRichText(QTextEdit* field);

}  // namespace vilmara
