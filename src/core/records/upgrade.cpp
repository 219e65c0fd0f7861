#include "core/records/upgrade.h"

#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "core/records/starter_set.h"
#include "core/base/version.h"

namespace vilmara {

bool UpgradeSchema(Database& db) {
  QString stored = Settings().Slot(14).trimmed();
  if (stored.isEmpty()) stored = QStringLiteral("0");
  const int order = CompareVersions(stored, VersionCaption());
  if (order == 0) return true;
  if (order > 0) {
    ShowMessage(kProblem, QStringLiteral("You are using an old version of Vilmara. Please install the latest upgrade."));
    return false;
  }
  // Databases of this generation are made complete by CreateSchema; what remains for them is
  // the starter lists and settings (a database made before they existed may have none), the
  // default free-field labels and the version stamp. Older files come with the converter.
  WriteStarterSet(db);
  if (Settings().Slot(21).trimmed().isEmpty()) {
    Settings().SetSlot(21, DefaultFreeFieldLabels());
    SaveSettings(db, 21, 21);
  }
  Settings().SetSlot(14, VersionCaption());
  SaveSettings(db, 14, 14);
  return true;
}

}  // namespace vilmara
