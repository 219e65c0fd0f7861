/*
 * Sets up the statistics menu with three options, contacts, activities and finances, and opens the
 * statistics screen that matches the chosen option.
 */
#include "gui/finance/stats_menu.h"

#include "core/base/screen_names.h"
#include "gui/finance/finance_screens.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

StatsMenu::StatsMenu(QWidget* parent)
    : ChoiceMenu(QString::fromLatin1(screen::kStatsMenu), QStringLiteral("Statistics"),
                 QStringLiteral("Vilmara can generate a wide range of statistics for you."),
                 QStringLiteral("Which statistics?"),
                 {QStringLiteral("My &Contacts"), QStringLiteral("My &Activities"), QStringLiteral("My &Finances")},
                 parent) {
  setWindowTitle(QStringLiteral("Statistics"));
  resize(400, 260);
}

void StatsMenu::OpenChosen(int option) {
  static const char* const screens[] = {screen::kStatsContacts, screen::kStatsAgenda, screen::kStatsTax};
  // The indexes follow the order of the option labels and of screens. Any index outside 0..2 opens
  // nothing.
  if (option >= 0 && option < 3) OpenScreen(QString::fromLatin1(screens[option]), QString());
}

}  // namespace vilmara
