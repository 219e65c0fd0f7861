#pragma once
#include "gui/finance/choice_menu.h"

namespace vilmara {

// The statistics menu: on contacts, on activities or on finances.
class StatsMenu : public ChoiceMenu {
  Q_OBJECT
 public:
  explicit StatsMenu(QWidget* parent = nullptr);

 protected:
  void OpenChosen(int option) override;
};

}  // namespace vilmara
