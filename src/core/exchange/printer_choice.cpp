/*
 * Keeps the run's single PrinterChoice, built on first call and shared.
 */
#include "core/exchange/printer_choice.h"

namespace vilmara {

PrinterChoice& CurrentPrinterChoice() {
  static PrinterChoice choice;
  return choice;
}

}  // namespace vilmara
