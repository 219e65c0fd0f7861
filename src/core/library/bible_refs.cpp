/*
 * Turns typed Bible references into chapter * 1000 + verse codes and back, and parses a From/to
 * pair into a passage. ParseBibleRange builds on ParseBibleVerse and FormatBibleVerse, and
 * collects each refusal text instead of showing it.
 */
#include "core/library/bible_refs.h"

#include <QStringList>

namespace vilmara {
namespace {

// The number at the start of a text, its fraction dropped; nothing when it has none.
std::optional<qint64> LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  const int digitsFrom = i;
  qint64 value = 0;
  // Only ASCII 0-9 count, because isDigit alone would also accept digits of other scripts; the
  // first other character ends the number, so "3a" reads 3.
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
    value = value * 10 + (t[i].unicode() - '0');
    if (value > 1000000000) break;  // far beyond any chapter; refused below
    ++i;
  }
  // A lone sign, or a text that starts with a letter, has no number.
  if (i == digitsFrom) return std::nullopt;
  return negative ? -value : value;
}

QString InvalidVerse(const QString& typed) {
  return QStringLiteral("You have entered an invalid bible reference.") + typed +
         QStringLiteral("\r\n\r\nThe correct format is Chapter:Vers (eg 1:23)");
}

}  // namespace

VerseParse ParseBibleVerse(const QString& text) {
  if (text.trimmed().isEmpty()) return {};
  // "3" splits into "3" and "", so its verse reads 0; parts after a second colon are ignored.
  const QStringList parts = (text + QLatin1Char(':')).split(QLatin1Char(':'));
  const qint64 chapter = LeadingNumber(parts.value(0)).value_or(0);
  const qint64 verse = LeadingNumber(parts.value(1)).value_or(0);
  // Chapter 0 is no chapter; a verse beyond 999 would read as another chapter's verse.
  if (chapter < 1 || chapter > 999 || verse < 0 || verse > 999) return {0, InvalidVerse(text)};
  // Example: "3:16" gives 3016.
  return {chapter * 1000 + verse, QString()};
}

QString FormatBibleVerse(qint64 code) {
  // This also covers the -1 of a refused range end.
  if (code <= 0 || code > 999998) return QString();
  const qint64 chapter = code / 1000;
  const qint64 verse = code % 1000;
  // Both 3000 and 3999 display as "3".
  if (verse == 0 || verse == 999) return QString::number(chapter);
  return QStringLiteral("%1:%2").arg(chapter).arg(verse);
}

RangeParse ParseBibleRange(const QString& fromTyped, const QString& toTyped) {
  QString from = fromTyped.trimmed();
  QString to = toTyped.trimmed();
  RangeParse result;
  qint64 start = 0;
  qint64 end = 0;
  if (!from.isEmpty() || !to.isEmpty()) {
    // When both ends are blank, start and end stay 0, which the check below refuses.
    if (from.isEmpty()) from = to;
    if (to.isEmpty()) to = from;
    // A chapter alone as the end means the end of that chapter.
    if (!to.contains(QLatin1Char(':'))) to += QStringLiteral(":999");
    const VerseParse first = ParseBibleVerse(from);
    const VerseParse last = ParseBibleVerse(to);
    if (!first.refusal.isEmpty()) result.refusals << first.refusal;
    if (!last.refusal.isEmpty()) result.refusals << last.refusal;
    // -1 marks a refused end: it formats as "" and fails the check below.
    start = first.refusal.isEmpty() ? first.code : -1;
    end = last.refusal.isEmpty() ? last.code : -1;
  }
  BiblePassage passage;
  passage.from = start;
  passage.to = end;
  passage.fromText = FormatBibleVerse(start);
  passage.toText = FormatBibleVerse(end);
  // Example: "3" alone in From gives 3000 to 3999, both texts "3", so the display is "3".
  if (start >= 1 && end >= start) {
    passage.display = passage.fromText.compare(passage.toText, Qt::CaseInsensitive) == 0
                          ? passage.fromText
                          : passage.fromText + QStringLiteral(" - ") + passage.toText;
    result.passage = passage;
    return result;
  }
  // This is also reached after a refused end, so that end yields two messages.
  result.refusals << QStringLiteral("The bible reference [%1] is not correct. Please check your entry.")
                         .arg(passage.fromText + QStringLiteral(" - ") + passage.toText);
  return result;
}

QString BibleRefSummary(const QStringList& bookAndPassage, int limit) {
  QStringList parts;
  for (const QString& p : bookAndPassage)
    if (!p.trimmed().isEmpty()) parts << p.trimmed();
  return parts.join(QStringLiteral("; ")).left(limit);
}

}  // namespace vilmara
