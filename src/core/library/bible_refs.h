#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vilmara {

// A Bible passage is stored as two verse codes: chapter * 1000 + verse. Verse 0 and verse 999
// both mean the whole chapter at that end, so chapter 3 alone starts at 3000 and ends at 3999;
// the codes sort like the passages, and an overlap is two number comparisons.
//
// Parsing never shows anything: a refusal carries the text the screen shows.

struct VerseParse {
  qint64 code = 0;  // 0 for a blank text
  QString refusal;  // not empty when the text is not a reference
};

// "chapter:verse" or a chapter alone, each the number at its start ("3a:7" is 3:7); blanks
// around the numbers are ignored. A chapter of 0 or above 999, a verse above 999 and a
// negative number are refused.
VerseParse ParseBibleVerse(const QString& text);

// "3:16", or "3" when the verse is 0 or 999; "" for a code outside 1 ... 999998.
QString FormatBibleVerse(qint64 code);

struct BiblePassage {
  QString fromText;  // the start as displayed
  QString toText;    // the end as displayed
  qint64 from = 0;
  qint64 to = 0;
  QString display;  // "3:16 - 4:2", or the start alone when both ends read the same
};

struct RangeParse {
  std::optional<BiblePassage> passage;
  QStringList refusals;  // what the screen says, in order, when there is no passage
};

// What the user typed in "From" and "to". A blank end takes the other end; an end without a
// verse is the end of that chapter. A passage that ends before it starts is refused.
RangeParse ParseBibleRange(const QString& from, const QString& to);

// The one-line summary of a record's references: the non-empty "book passage" texts joined
// by "; ", cut to `limit` characters.
QString BibleRefSummary(const QStringList& bookAndPassage, int limit = 50);

}  // namespace vilmara
