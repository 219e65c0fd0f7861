#pragma once
#include "gui/framework/screen.h"

class QToolButton;

namespace vilmara {

struct MainCommand;

// The toolbar: a narrow window above all others with one button for each of the main
// window's tiles, in their order, and help before the exit.
class Toolbar : public Screen {
  Q_OBJECT
 public:
  explicit Toolbar(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  bool Open() override;
  QList<QToolButton*> Buttons() const { return buttons_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(const MainCommand& command);
  QList<QToolButton*> buttons_;
};

// The toolbar's place when it is shown: the stored one when it can be seen, else along the top
// of the screen the main window is on.
QRect ToolbarStartPlace(const QString& storedValue, const QSize& sizeHint);

}  // namespace vilmara
