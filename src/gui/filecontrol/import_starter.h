#pragma once
#include <functional>

#include "core/filecontrol/transfer_choices.h"

namespace vilmara {

// The imports are carried out by a screen of their own, which registers here when it is
// built; until then an import says that it is not available yet.
using ImportStarter = std::function<void(const ImportRequest& request)>;
void RegisterImportStarter(ImportStarter starter);
void StartImport(const ImportRequest& request);

}  // namespace vilmara
