#include "core/exchange/import_kinds.h"

namespace vilmara {

ImportReading ReadLibraryImport(Database&, const ImportJob&) {
  ImportReading reading;
  reading.errors << QStringLiteral("This import is not available yet.");
  return reading;
}

ImportOutcome RunLibraryImport(Database&, const ImportJob&, const ImportReading&, qint64, const ImportProgress&) {
  ImportOutcome outcome;
  outcome.error = QStringLiteral("This import is not available yet.");
  return outcome;
}

}  // namespace vilmara
