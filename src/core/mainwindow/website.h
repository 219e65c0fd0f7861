#pragma once
#include <QString>

namespace vilmara {

// The product website, empty while the program has none. Until it has one, no screen shows a
// link to it: the Website command and the main window's corner open the help page about the
// program, which says so, and the welcome screen shows no link at all.
inline QString ProductWebsite() { return QString(); }

}  // namespace vilmara
