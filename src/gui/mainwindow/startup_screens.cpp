/*
 * Opens the welcome screen while settings slot 1 is blank, then the password screen when slot 25
 * holds a password. Each screen runs in its own local event loop, so this call blocks until that
 * screen closes.
 */
#include "gui/mainwindow/startup_screens.h"

#include <QEventLoop>
#include <QPointer>

#include "core/records/settings.h"
#include "core/mainwindow/password.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/password.h"
#include "gui/mainwindow/welcome.h"
#include "core/base/screen_names.h"

namespace vilmara {

bool RunStartupScreens() {
  if (Settings().Slot(1).trimmed().isEmpty()) {
    // The QPointer goes null if the screen is deleted, so the loop is skipped when there is no
    // screen to wait for.
    QPointer<Welcome> welcome = qobject_cast<Welcome*>(OpenScreen(screen::kWelcome, QString(), true));
    if (welcome) {
      QEventLoop loop;
      QObject::connect(welcome, &Welcome::Closed, &loop, &QEventLoop::quit);
      QObject::connect(welcome, &QObject::destroyed, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  if (!PasswordIsSet(Settings().Slot(25))) return true;
  QPointer<Password> check = qobject_cast<Password*>(OpenScreen(screen::kPassword, QString(), true));
  // When the password screen cannot be opened, start-up ends.
  if (!check) return false;
  bool passed = false;
  QEventLoop loop;
  // The answer is caught by reference, and passed stays false unless Closed brings true.
  QObject::connect(check, &Password::Closed, &loop, [&](bool ok) {
    passed = ok;
    loop.quit();
  });
  // A window gone without its answer lets nobody in.
  QObject::connect(check, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  return passed;
}

}  // namespace vilmara
