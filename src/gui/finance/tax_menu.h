#pragma once
#include "gui/finance/choice_menu.h"

namespace vilmara {

// The report menu: which of the six financial reports to show.
class TaxMenu : public ChoiceMenu {
  Q_OBJECT
 public:
  explicit TaxMenu(QWidget* parent = nullptr);

 protected:
  void OpenChosen(int option) override;
};

}  // namespace vilmara
