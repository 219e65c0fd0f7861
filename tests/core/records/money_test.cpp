/*
 * Checks that Money reads typed amounts as whole units of one ten-thousandth (12.50 is 125000),
 * rounds them when shown, and adds and multiplies exactly on those units.
 */
#include <gtest/gtest.h>

#include "core/records/money.h"

using vilmara::Money;

TEST(Money, ParsesWhatUsersType) {
  // A comma or a dot works as the decimal mark. When both appear, the last one is the decimal
  // mark. A separator that repeats, as in 1.234.567, is read as grouping.
  const struct {
    const char* text;
    qint64 units;
  } cases[] = {{"12.50", 125000}, {"12,50", 125000}, {"-3", -30000}, {"1.234,56", 12345600}, {"1,234.56", 12345600},
               {"0.00005", 1},   {"-0.00005", -1},  {"1.234.567", 12345670000}, {",5", 5000}};
  for (const auto& c : cases) {
    const auto m = Money::Parse(QString::fromUtf8(c.text));
    ASSERT_TRUE(m.has_value()) << c.text;
    EXPECT_EQ(m->Units(), c.units) << c.text;
  }
  for (const char* bad : {"", "  ", "abc", "12.3x", "-"}) EXPECT_FALSE(Money::Parse(QString::fromUtf8(bad))) << bad;
}

TEST(Money, RoundsHalfAwayFromZeroAndAddsExactly) {
  // 125 units is 0.0125 and rounds down. 150 units is exactly half a cent and rounds away from
  // zero, in both signs.
  EXPECT_EQ(Money::FromUnits(125).ToString(2), "0.01");     // 0.0125 -> 0.01
  EXPECT_EQ(Money::FromUnits(150).ToString(2), "0.02");     // 0.015 -> 0.02
  EXPECT_EQ(Money::FromUnits(-150).ToString(2), "-0.02");
  // The double 2.675 lies just below 2.675, so the expected 2.68 shows that it arrives as 26750
  // units before the two-decimal rounding.
  EXPECT_EQ(Money::FromDouble(2.675).ToString(2), "2.68");
  EXPECT_EQ(Money::FromUnits(-30000).ToString(0), "-3");
  Money sum;
  for (int i = 0; i < 10; ++i) sum += *Money::Parse("0.10");
  EXPECT_EQ(sum, *Money::Parse("1.00"));  // ten times 0.10 is exactly 1, unlike doubles
  // 33333 units times 3 gives 99999, with no rounding step.
  EXPECT_EQ(Money::FromUnits(33333).MultipliedBy(3).Units(), 99999);
  // 10000 units times 0.21 is 2100 units, shown with four decimals.
  EXPECT_EQ(Money::FromUnits(10000).MultipliedBy(0.21).ToString(4), "0.2100");
}
