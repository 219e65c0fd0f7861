#pragma once
#include <QApplication>

namespace vilmara {

// The program's application object. The framework catches errors at its edges (opening a
// screen, the slots that reach the database); this is the last resort for what slipped past
// them: the error is reported and the program goes on, so the unsaved edits of every other
// window are kept.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vilmara
