#pragma once
#include <QString>

namespace vilmara {

struct AppPaths;

// "2.0.1", or "2.0.1 (1.5.2)" when the database was made by another version.
QString AboutVersion(const QString& programVersion, const QString& databaseVersion);
// "Leesrooster", "Palster", "Leesrooster, Palster" or "" after the optional side files present.
QString ExtraModules(const AppPaths& paths);
// The engine's version, "3.40.1".
QString SqliteVersion();

}  // namespace vilmara
