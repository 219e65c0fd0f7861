#pragma once

namespace vilmara::screen {

// The report window and the financial statistics, opened from the report and statistics menus.
inline constexpr char kTaxRep[] = "tax_rep";
inline constexpr char kStatsTax[] = "stats_tax";

}  // namespace vilmara::screen
