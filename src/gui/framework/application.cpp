/*
 * Each event is delivered inside RunGuarded. An event whose handler throws returns false, as if it
 * were unhandled.
 */
#include "gui/framework/application.h"

#include "gui/framework/guard.h"

namespace vilmara {

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace vilmara
