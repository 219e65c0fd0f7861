#pragma once
#include <QString>

namespace vilmara {

// The program's version as major.minor.revision, each number without leading zeros.
QString VersionCaption();

// Compares versions number by number (2.0.1 < 10.0.0); a missing or empty part counts as 0,
// and text that is not a number (the "0" of a new database) compares as 0.
int CompareVersions(const QString& a, const QString& b);

}  // namespace vilmara
