#include <gtest/gtest.h>

#include "core/records/grid_logic.h"

using namespace vilmara;
using Op = FilterCondition::Op;

TEST(GridLogic, ColumnLists) {
  const QStringList names = {"bible_id", "bible_lib_id", "book", "ref", "bible_notes", "extra"};
  const QList<ColumnEntry> e = ParseColumnList(";;Bible book; From/to ;&Notes", names);
  ASSERT_EQ(e.size(), 6);
  EXPECT_TRUE(e[0].hidden);
  EXPECT_EQ(e[2].header, "Bible book");
  EXPECT_EQ(e[3].header, "From/to");  // entries are trimmed
  EXPECT_TRUE(e[4].stretch);
  EXPECT_EQ(e[4].header, "Notes");
  EXPECT_EQ(e[4].tag, "&Notes");
  EXPECT_TRUE(e[5].hidden);  // fewer entries than columns: the rest is hidden
  const QList<ColumnEntry> all = ParseColumnList("", {"a", "b"});
  EXPECT_FALSE(all[0].hidden);
  EXPECT_EQ(all[1].header, "b");
}

TEST(GridLogic, StretchColumnsShareTheSpareWidth) {
  // Two stretch columns and 101 spare pixels: 50.5 each.
  EXPECT_EQ(StretchWidths({100, 100, 100}, {false, true, true}, {true, true, true}, 401), (QList<int>{100, 151, 151}));
  // Too wide: stretch columns shrink by equal shares, but never to zero or below.
  EXPECT_EQ(StretchWidths({300, 40, 200}, {false, true, true}, {true, true, true}, 400), (QList<int>{300, 40, 130}));
  // Hidden columns take no part; no stretch column leaves every width.
  EXPECT_EQ(StretchWidths({50, 100}, {true, true}, {false, true}, 150), (QList<int>{50, 150}));
  EXPECT_EQ(StretchWidths({50, 100}, {false, false}, {true, true}, 500), (QList<int>{50, 100}));
}

TEST(GridLogic, TextsFiltersAndOrder) {
  EXPECT_EQ(GridText(QVariant(QString("2026-12-12"))), "12-Dec-2026");
  EXPECT_EQ(GridText(QVariant(QString("2026-12-12 09:30:00"))), "12-Dec-2026 09:30");
  EXPECT_EQ(GridText(QVariant(QString("2026-12"))), "2026-12");
  EXPECT_EQ(GridText(QVariant(12.5)), "12.50");
  EXPECT_EQ(GridText(QVariant()), "");

  const struct {
    QVariant cell;
    Op op;
    QVariant value;
    bool match;
  } cases[] = {
      {QString("Bäcker"), Op::Contains, QString("BÄCK"), true},
      {QString("50% off"), Op::Contains, QString("%"), true},
      {QString("O'Neill"), Op::StartsWith, QString("o'n"), true},
      {QString("Jansen"), Op::Contains, QString("%"), false},  // "%" is a character, not a wildcard
      {qlonglong(9), Op::Less, QString("10"), true},           // numbers as numbers, not as text
      {qlonglong(10), Op::GreaterOrEqual, qlonglong(10), true},
      {QString("2026-12-12"), Op::Greater, QString("1-12-2026"), true},  // dates as dates
      {QString("2026-01-05"), Op::Equal, QString("05-Jan-2026"), true},
      {QString("abc"), Op::Equal, QString("ABC"), true},
      {QString("abc"), Op::NotEqual, QString("abd"), true},
      {QVariant(), Op::Equal, QString(""), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Matches(c.cell, {0, c.op, c.value}), c.match) << c.cell.toString().toStdString() << " vs "
                                                              << c.value.toString().toStdString();
  EXPECT_LT(CompareCells(qlonglong(9), qlonglong(10)), 0);
  EXPECT_LT(CompareCells(QVariant(), QString("a")), 0);
  EXPECT_EQ(CompareCells(QString("abc"), QString("ABC")), 0);
}
