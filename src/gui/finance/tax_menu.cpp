/*
 * Offers the report captions as a choice menu, and opens the report screen with the chosen number
 * and its caption.
 */
#include "gui/finance/tax_menu.h"

#include "core/base/screen_names.h"
#include "core/finance/finance_report.h"
#include "gui/finance/finance_screens.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

TaxMenu::TaxMenu(QWidget* parent)
    : ChoiceMenu(QString::fromLatin1(screen::kTaxMenu), QStringLiteral("Financial"),
                 QStringLiteral("Vilmara can generate various financial reports for you."),
                 QStringLiteral("Which reports?"), ReportCaptions(), parent) {
  setWindowTitle(QStringLiteral("Reports"));
  resize(420, 340);
}

void TaxMenu::OpenChosen(int option) {
  // Option 2 gives the opening text "2;" followed by caption 2. An index outside the list yields
  // an empty caption, and TaxRep then takes its title from the list by number.
  OpenScreen(screen::kTaxRep, QStringLiteral("%1;%2").arg(option).arg(ReportCaptions().value(option)));
}

}  // namespace vilmara
