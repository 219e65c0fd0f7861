#pragma once
#include <QString>
#include <functional>

namespace vilmara {

class Screen;

using ScreenFactory = std::function<Screen*()>;

// Adds a screen to the one registry of screens by name.
void RegisterScreen(const QString& name, ScreenFactory factory);
bool IsScreenRegistered(const QString& name);

// Registers every screen the program has; called once at start-up (and by tests).
void RegisterAllScreens();

// Opens a screen with its opening text: a record screen is made anew, a list screen that
// stays loaded is shown again. A screen that does not exist yet gets the message
// "This part of Vilmara is not available yet." Answers the screen, or null.
Screen* OpenScreen(const QString& name, const QString& openingText = QString(), bool modal = false);

// The loaded list screen of that name, or null.
Screen* LoadedScreen(const QString& name);

}  // namespace vilmara
