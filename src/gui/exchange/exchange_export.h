#pragma once

namespace vilmara {

// The library exchange export, run on the records chosen in the search results: registers its
// runner for FoundAction::kExchangeExport.
void RegisterExchangeExport();

}  // namespace vilmara
