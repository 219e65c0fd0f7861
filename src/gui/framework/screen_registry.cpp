/*
 * Keeps a table of screen factories by name and a table of the list screens that stay loaded, and
 * OpenScreen combines them: it reuses a loaded screen or makes one with the factory, stores the
 * opening text, calls Open and only then shows the screen. A newly made screen that does not stay
 * loaded is set to delete itself when closed.
 */
#include "gui/framework/screen_registry.h"

#include <QHash>
#include <QPointer>

#include "core/base/dialogs.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen.h"

namespace vilmara {
namespace {
QHash<QString, ScreenFactory>& Registry() {
  static QHash<QString, ScreenFactory> registry;
  return registry;
}
// The QPointer entries turn null once their screen is destroyed, so OpenScreen then makes a new
// one.
QHash<QString, QPointer<Screen>>& Loaded() {
  static QHash<QString, QPointer<Screen>> loaded;
  return loaded;
}
}  // namespace

void RegisterScreen(const QString& name, ScreenFactory factory) { Registry().insert(name, std::move(factory)); }

bool IsScreenRegistered(const QString& name) { return Registry().contains(name); }

Screen* LoadedScreen(const QString& name) { return Loaded().value(name).data(); }

Screen* OpenScreen(const QString& name, const QString& openingText, bool modal) {
  QPointer<Screen> screen = LoadedScreen(name);
  // Only a screen made by this call may be deleted on failure or entered in the loaded table.
  const bool made = !screen;
  if (made) {
    const auto factory = Registry().value(name);
    if (!factory) {
      ShowMessage(kMessage, QStringLiteral("This part of Vilmara is not available yet."));
      return nullptr;
    }
    // A factory that throws or answers null leaves nothing shown.
    if (!RunGuarded([&] { screen = factory(); }) || !screen) return nullptr;
  }
  screen->SetOpeningText(openingText);
  // Set at every opening, so a reused screen does not keep the modality of an earlier one.
  screen->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  bool opened = false;
  if (!RunGuarded([&] { opened = screen->Open(); }) || !opened) {
    // Nothing to show: a screen made for this opening goes again; a loaded list keeps its place.
    if (made && screen) delete screen.data();
    return nullptr;
  }
  if (made) {
    if (screen->StaysLoaded()) Loaded().insert(name, screen);
    else screen->setAttribute(Qt::WA_DeleteOnClose);
  }
  screen->showNormal();
  screen->raise();
  screen->activateWindow();
  return screen;
}

}  // namespace vilmara
