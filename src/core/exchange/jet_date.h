#pragma once
#include <QString>

namespace vilmara {

// The old engine keeps a date as a day number counted from 30 December 1899, with the time of
// day as the fraction. Answers ISO "YYYY-MM-DD", with " HH:MM:SS" when the time is not midnight,
// rounded to the second. Years 100 to 9999 are what the old engine allows; a number outside
// them (a damaged value) answers an empty text.
QString JetDateToIso(double serial);

}  // namespace vilmara
