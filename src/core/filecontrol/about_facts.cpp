/*
 * Builds display strings: the program version, with the database version added when it differs,
 * the side modules whose paths are set, and the linked SQLite library's version.
 */
#include "core/filecontrol/about_facts.h"

#include <QStringList>
#include <sqlite3.h>

#include "core/base/app_paths.h"

namespace vilmara {

QString AboutVersion(const QString& programVersion, const QString& databaseVersion) {
  const QString db = databaseVersion.trimmed();
  // A blank or equal database version adds nothing: "2.0.1" with " 2.0.1 " gives "2.0.1".
  if (db.isEmpty() || db == programVersion) return programVersion;
  return programVersion + QStringLiteral(" (") + db + QLatin1Char(')');
}

QString ExtraModules(const AppPaths& paths) {
  QStringList modules;
  if (!paths.readingSchedulePath.isEmpty()) modules << QStringLiteral("Leesrooster");
  if (!paths.classificationPath.isEmpty()) modules << QStringLiteral("Palster");
  return modules.join(QStringLiteral(", "));
}

QString SqliteVersion() { return QString::fromLatin1(sqlite3_libversion()); }

}  // namespace vilmara
