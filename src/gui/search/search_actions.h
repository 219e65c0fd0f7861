#pragma once
#include "core/search/found_records.h"

namespace vilmara {

// The search's part of the hand-over between screens: the starter that opens the criteria
// for a purpose, and the bulk delete and list export it carries out on found records.
void RegisterSearchActions();

// Shows the results list of a search (or of a typed statement, kind kAdHoc), and carries out
// its action after filling it.
void OpenSearchResults(const FoundRecords& found);

// The hand-over waiting for the results screen or the criteria screen to take it.
FoundRecords TakePendingResults();
bool HasPendingResults();
FoundRecords TakePendingSearch();
bool HasPendingSearch();

}  // namespace vilmara
