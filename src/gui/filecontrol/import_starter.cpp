/*
 * Holds one process-wide import starter in a function-local static; StartImport calls it once one
 * has been registered, and otherwise shows a not-available message.
 */
#include "gui/filecontrol/import_starter.h"

#include "core/base/dialogs.h"

namespace vilmara {
namespace {
ImportStarter& Starter() {
  static ImportStarter starter;
  return starter;
}
}  // namespace

void RegisterImportStarter(ImportStarter starter) { Starter() = std::move(starter); }

void StartImport(const ImportRequest& request) {
  if (Starter()) {
    Starter()(request);
    return;
  }
  ShowMessage(kMessage, QStringLiteral("This part of Vilmara is not available yet."));
}

}  // namespace vilmara
