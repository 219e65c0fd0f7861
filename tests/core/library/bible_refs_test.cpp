/*
 * Checks how typed Bible references become numeric verse codes and back. ParseBibleRange reads a
 * start and an end field into a passage with codes of chapter times 1000 plus verse, normalized
 * texts and a display string, or else into refusal messages. FormatBibleVerse turns one code into
 * text, ParseBibleVerse reads one verse, and BibleRefSummary joins several references into one
 * line of at most fifty characters.
 */
#include "core/library/bible_refs.h"

#include <gtest/gtest.h>

using namespace vilmara;

namespace {

// Tail of every invalid-reference message; the cases compare whole messages, so this text has to
// match the parser's exactly.
const QString kBadFormat = QStringLiteral("\r\n\r\nThe correct format is Chapter:Vers (eg 1:23)");

TEST(BibleRefs, PassagesAsTypedGiveTheirCodesAndDisplay) {
  struct Case {
    const char* from;
    const char* to;
    qint64 start, end;
    const char* fromText;
    const char* toText;
    const char* display;
  };
  // A bare chapter spans its whole code range: "3" gives 3000 to 3999. Verse 999 and verse 0 are
  // those bounds, so "3:999" and "3:0" read back as "3". The "a" in "3a:7" and the ".5" and ".9"
  // parts are ignored, giving 3007 and 3016.
  const Case cases[] = {
      {"3:16", "", 3016, 3016, "3:16", "3:16", "3:16"},
      // An end without ":" is a whole chapter: "3:16" to "18" runs to the end of chapter 18.
      {"3:16", "18", 3016, 18999, "3:16", "18", "3:16 - 18"},
      {"3:16", "4:2", 3016, 4002, "3:16", "4:2", "3:16 - 4:2"},
      {"3", "", 3000, 3999, "3", "3", "3"},
      {"3", "4", 3000, 4999, "3", "4", "3 - 4"},
      {"3a:7", "", 3007, 3007, "3:7", "3:7", "3:7"},
      {"", "5:2", 5002, 5002, "5:2", "5:2", "5:2"},
      {"12", "12", 12000, 12999, "12", "12", "12"},
      {"3:999", "", 3999, 3999, "3", "3", "3"},
      {" 3 : 16", "", 3016, 3016, "3:16", "3:16", "3:16"},
      {"3:0", "", 3000, 3000, "3", "3", "3"},  // verse 0 is the whole chapter
      {"3.5:16.9", "", 3016, 3016, "3:16", "3:16", "3:16"},
  };
  for (const Case& c : cases) {
    const RangeParse r = ParseBibleRange(c.from, c.to);
    ASSERT_TRUE(r.passage) << c.from << " / " << c.to << ": " << r.refusals.join("|").toStdString();
    EXPECT_EQ(r.passage->from, c.start) << c.from;
    EXPECT_EQ(r.passage->to, c.end) << c.from;
    EXPECT_EQ(r.passage->fromText, c.fromText) << c.from;
    EXPECT_EQ(r.passage->toText, c.toText) << c.from;
    EXPECT_EQ(r.passage->display, c.display) << c.from;
    EXPECT_TRUE(r.refusals.isEmpty());
  }
}

TEST(BibleRefs, BadEntriesAreRefusedWithWhatTheUserTyped) {
  struct Case {
    const char* from;
    const char* to;
    QStringList refusals;
  };
  auto invalid = [](const QString& typed) {
    return QStringLiteral("You have entered an invalid bible reference.") + typed + kBadFormat;
  };
  auto range = [](const QString& shown) {
    return QStringLiteral("The bible reference [%1] is not correct. Please check your entry.").arg(shown);
  };
  // An empty end copies the start, and an end without ":" is read as chapter:999, so "abc" is
  // refused twice, the second time as "abc:999". The last refusal shows " - " because neither side
  // produced text.
  const Case cases[] = {
      {"abc", "", {invalid("abc"), invalid("abc:999"), range(" - ")}},
      {"0:5", "", {invalid("0:5"), invalid("0:5"), range(" - ")}},
      {"1000:1", "", {invalid("1000:1"), invalid("1000:1"), range(" - ")}},
      {"3:1234", "", {invalid("3:1234"), invalid("3:1234"), range(" - ")}},
      {"-3:1", "", {invalid("-3:1"), invalid("-3:1"), range(" - ")}},
      {"3:-1", "", {invalid("3:-1"), invalid("3:-1"), range(" - ")}},
      {"4:1", "3:2", {range("4:1 - 3:2")}},
      {"", "", {range(" - ")}},
      {"  ", " ", {range(" - ")}},
      {"3:16", "x", {invalid("x:999"), range("3:16 - ")}},
  };
  for (const Case& c : cases) {
    const RangeParse r = ParseBibleRange(c.from, c.to);
    EXPECT_FALSE(r.passage) << c.from;
    EXPECT_EQ(r.refusals, c.refusals) << c.from << " / " << c.to << ": " << r.refusals.join("|").toStdString();
  }
}

TEST(BibleRefs, VerseCodesReadBackAsTheyWereTyped) {
  struct Case {
    qint64 code;
    const char* text;
  };
  // 0, -5 and 999999 give empty text; code 1 reads as chapter 0 verse 1, and 3999 as the whole
  // chapter "3".
  const Case cases[] = {{3016, "3:16"}, {3000, "3"},   {3999, "3"}, {1, "0:1"}, {999998, "999:998"},
                        {999999, ""},   {0, ""},       {-5, ""},    {150001, "150:1"}};
  for (const Case& c : cases) EXPECT_EQ(FormatBibleVerse(c.code), c.text) << c.code;

  // Every code a passage can have displays as a text that parses to the same code.
  for (qint64 code : {1001, 3016, 119176, 150006, 999998}) {
    const VerseParse back = ParseBibleVerse(FormatBibleVerse(code));
    EXPECT_TRUE(back.refusal.isEmpty());
    EXPECT_EQ(back.code, code);
  }
  EXPECT_EQ(ParseBibleVerse("").code, 0);
  EXPECT_TRUE(ParseBibleVerse("   ").refusal.isEmpty());
}

// Blank entries are skipped and the rest are joined with "; ". The longer summary would be 55
// characters (21 + 2 + 24 + 2 + 6), so it stops after the "J" of "John 1".
TEST(BibleRefs, SummaryJoinsTheReferencesAndCutsAtFifty) {
  EXPECT_EQ(BibleRefSummary({"John 3:16", " ", "Romans 8"}), "John 3:16; Romans 8");
  const QString longer = BibleRefSummary({"Deuteronomy 6:4 - 6:9", "Lamentations 3:22 - 3:33", "John 1"});
  EXPECT_EQ(longer.size(), 50);
  EXPECT_EQ(longer, QString("Deuteronomy 6:4 - 6:9; Lamentations 3:22 - 3:33; J"));
}

}  // namespace
