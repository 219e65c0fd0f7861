#pragma once
#include <QString>

namespace vilmara {

// The product website that the welcome screen, the about box and the toolbar link to.
inline QString ProductWebsite() { return QStringLiteral("https://vilmara.example.org"); }

}  // namespace vilmara
