#pragma once

namespace vilmara {

// The screens of start-up that come before the main window: the welcome screen while the user
// has no name yet, then the password check when a password is set, so that nothing of the
// data shows before the right password was typed. Answers false when the program must end
// (the password was not given).
bool RunStartupScreens();

}  // namespace vilmara
