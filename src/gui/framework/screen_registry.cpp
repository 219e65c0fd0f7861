#include "gui/framework/screen_registry.h"

#include <QHash>
#include <QPointer>

#include "core/base/dialogs.h"
#include "gui/framework/screen.h"

namespace vilmara {
namespace {
QHash<QString, ScreenFactory>& Registry() {
  static QHash<QString, ScreenFactory> registry;
  return registry;
}
QHash<QString, QPointer<Screen>>& Loaded() {
  static QHash<QString, QPointer<Screen>> loaded;
  return loaded;
}
}  // namespace

void RegisterScreen(const QString& name, ScreenFactory factory) { Registry().insert(name, std::move(factory)); }

bool IsScreenRegistered(const QString& name) { return Registry().contains(name); }

Screen* LoadedScreen(const QString& name) { return Loaded().value(name).data(); }

Screen* OpenScreen(const QString& name, const QString& openingText, bool modal) {
  Screen* screen = LoadedScreen(name);
  if (!screen) {
    const auto factory = Registry().value(name);
    if (!factory) {
      ShowMessage(kMessage, QStringLiteral("This part of Vilmara is not available yet."));
      return nullptr;
    }
    screen = factory();
    if (screen->StaysLoaded()) Loaded().insert(name, screen);
    else screen->setAttribute(Qt::WA_DeleteOnClose);
  }
  screen->SetOpeningText(openingText);
  screen->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  screen->Open();
  screen->showNormal();
  screen->raise();
  screen->activateWindow();
  return screen;
}

}  // namespace vilmara
