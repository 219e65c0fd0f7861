#pragma once
#include <QMainWindow>

namespace vilmara {

// The main window of the program: the one window that stays open while Vilmara runs.
class MainMenu : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainMenu(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace vilmara
