/*
 * Tests how tips are read from a tips file, which may be an old-format table written by the test's
 * writer or a SQLite database, and how the tip position and the toolbar place are stored as text
 * and used again. Each file case builds its file in a fresh temporary directory, so the tests
 * share no state.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/filecontrol/tips.h"
#include "jet_writer.h"

using namespace vilmara;
using namespace vilmara::testing;

// The rows go in as ids 3, 1, 2, so the expected list shows that ReadTips orders by tip_id rather
// than by storage order, and that the rich-text tip comes back as its plain words.
TEST(Tips, TipsAreReadFromAnOldFileInTheOrderOfTheirIds) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.idx");
  JetTable tips{"Tips", {{"tip_id", JetType::LongInteger}, {"tip_rtext", JetType::Memo}}, {}, QString()};
  tips.rows.push_back({3, QStringLiteral("{\\rtf1\\ansi The third tip, in \\b bold\\b0 .\\par}")});
  tips.rows.push_back({1, QStringLiteral("Press F1 for help on every screen.")});
  tips.rows.push_back({2, QStringLiteral("Zoë's tip: the clipboard keeps notes.")});
  WriteJetFile(path, {tips});

  EXPECT_EQ(ReadTips(path), (QStringList{"Press F1 for help on every screen.", "Zoë's tip: the clipboard keeps notes.",
                                         "The third tip, in bold."}));
  // Nothing is left beside the tips file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vilmara.idx"});
}

TEST(Tips, ASqliteTipsFileIsReadAsItIs) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.idx");
  {
    auto db = Database::Open(path, Database::Mode::Create);
    db->RunSql("create table Tips (tip_id integer primary key, tip_rtext text)");
    db->RunSql("insert into Tips values (2, 'second'), (1, 'first')");
  }
  EXPECT_EQ(ReadTips(path), (QStringList{"first", "second"}));
}

TEST(Tips, AMissingOrDamagedFileIsAnError) {
  QTemporaryDir dir;
  EXPECT_THROW(ReadTips(dir.filePath("vilmara.idx")), std::exception);
  QFile junk(dir.filePath("junk.idx"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The file holds 5000 repeated filler bytes, which match neither the old format nor SQLite, so
  // reading it must throw.
  junk.write(QByteArray(5000, '\x11'));
  junk.close();
  EXPECT_THROW(ReadTips(junk.fileName()), std::exception);
}

TEST(Tips, ThePositionMovesOnAndWrapsAfterTheLast) {
  struct Case {
    const char* value;
    int count;
    int next;
  } cases[] = {{"140", 40, 1}, {"17", 40, 8}, {"", 40, 1}, {"0", 40, 1}, {"1x", 3, 1}, {"12", 0, 0}};
  // The state text is a show-at-start digit followed by the position. For "140" with 40 tips,
  // position 40 moves on to 1. "17" moves 7 to 8. An empty, zero or unreadable position starts at
  // 1, and a count of 0 gives 0.
  for (const Case& c : cases) EXPECT_EQ(NextTipPosition(ParseTipsState(c.value), c.count), c.next) << c.value;
  EXPECT_TRUE(ParseTipsState("17").showAtStart);
  EXPECT_FALSE(ParseTipsState("07").showAtStart);
  EXPECT_EQ(TipsStateText({true, 8}), "18");
  EXPECT_EQ(TipCaption(8, 40), "Tip 8 from 40");
}

TEST(Toolbar, AStoredPlaceIsUsedOnlyWhenItCanBeSeen) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1080)};
  const QRect fallback(100, 100, 600, 48);
  const ToolbarState stored = ParseToolbarState("1;400;660;600;50");
  EXPECT_TRUE(stored.open);
  EXPECT_EQ(stored.place, QRect(400, 660, 600, 50));
  EXPECT_EQ(ToolbarStateText(stored), "1;400;660;600;50");
  struct Case {
    const char* value;
    QRect place;
  } cases[] = {
      {"1;400;660;600;50", QRect(400, 660, 600, 50)},
      {"1;5000;660;600;50", fallback},   // on a screen that is gone
      {"1;400;660;0;0", fallback},       // no size
      {"1;-590;100;600;50", fallback},   // almost wholly off the left edge
      {"1", fallback},
      {"", fallback},
  };
  // The stored text is "open;x;y;w;h". The -590 case leaves only 10 of 600 pixels on screen, so it
  // counts as not visible.
  for (const Case& c : cases)
    EXPECT_EQ(ToolbarPlace(ParseToolbarState(c.value).place, screens, fallback), c.place) << c.value;
  EXPECT_FALSE(ParseToolbarState("0;1;2;3;4").open);
}
