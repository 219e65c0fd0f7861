#include "core/exchange/jet_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vilmara {
namespace {

TEST(JetDate, TurnsDayNumbersIntoIsoText) {
  const double oneSecond = 1.0 / 86400;
  const struct {
    double serial;
    const char* iso;
  } cases[] = {
      {0, "1899-12-30"},
      {2, "1900-01-01"},
      {36526, "2000-01-01"},
      {36526.5, "2000-01-01 12:00:00"},
      {36526 + (13 * 3600 + 14 * 60 + 15) * oneSecond, "2000-01-01 13:14:15"},
      {36526 + 0.4 * oneSecond, "2000-01-01"},                   // rounds to the second
      {36526 + 86399.6 * oneSecond, "2000-01-02"},               // and over midnight
      // Before the base day the fraction still counts forward from midnight.
      {-1, "1899-12-29"},
      {-1.25, "1899-12-29 06:00:00"},
      {-0.5, "1899-12-30 12:00:00"},
      {-36522, "1800-01-01"},
      {-36522.75, "1800-01-01 18:00:00"},
      {-115858, "1582-10-15"},
      {-657434, "0100-01-01"},                                   // the first day the old engine allows
      {1000000, "4637-11-26"},
      {2958465 + 86399 * oneSecond, "9999-12-31 23:59:59"},      // and its last moment
      // Outside that range the number cannot be a date of the old engine.
      {-657435, ""},
      {2958466, ""},
      {1e300, ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JetDateToIso(c.serial), QString::fromLatin1(c.iso)) << c.serial;
}

}  // namespace
}  // namespace vilmara
