#pragma once
#include <functional>

#include "core/search/found_records.h"

namespace vilmara {

// Searches started for a purpose and the bulk actions on their results pass FoundRecords
// between screens, never an opening text. The screens that carry them out register here when
// the program starts (RegisterAllScreens), so a screen that starts one needs no header of the
// screen that runs it.

// Runs `found.action` on the found records; answers whether it was carried out.
using FoundActionRunner = std::function<bool(const FoundRecords& found)>;
void RegisterFoundAction(FoundAction action, FoundActionRunner runner);
bool IsFoundActionRegistered(FoundAction action);
// Without a runner: "This part of Vilmara is not available yet." and false.
bool RunFoundAction(const FoundRecords& found);

// Opens the search criteria of `request.kind` for `request.action` with its file path, list
// format or mailing name. The statement, values and columns are left for the search to build.
using SearchStarter = std::function<void(const FoundRecords& request)>;
void RegisterSearchStarter(SearchStarter starter);
// Without a search: "This part of Vilmara is not available yet."
void StartSearch(const FoundRecords& request);

}  // namespace vilmara
