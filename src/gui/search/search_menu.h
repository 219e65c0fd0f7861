#pragma once
#include "gui/framework/screen.h"

class QButtonGroup;

namespace vilmara {

// "Search": what to search for, then on to the criteria or to the SQL screen.
class SearchMenu : public Screen {
  Q_OBJECT
 public:
  explicit SearchMenu(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  QString ChosenKind() const;
  void Next();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QButtonGroup* options_;
};

}  // namespace vilmara
