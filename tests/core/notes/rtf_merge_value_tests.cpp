// Values pasted into a letter template show exactly as typed and cannot change the letter.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "core/notes/rtf_escape.h"
#include "core/notes/rtf_plain_text.h"
#include "core/notes/rtf_reader.h"
#include "rtf_test_support.h"

namespace vilmara {
namespace {

// Puts the escaped fragment in place of every "[Name]" token in the template. The value passes
// only through RtfMergeValue, so any RTF syntax it holds must come out as literal text.
QByteArray Merge(QByteArray letter, const QString& value) {
  return letter.replace("[Name]", RtfMergeValue(value));
}

// These values are chosen to break a naive merge: lone and unbalanced braces, backslashes, text
// that looks like control words or a nested document, each line-break convention, characters
// outside the code page and beyond the BMP, blanks at both ends, and the empty string.
const char16_t* const kValues[] = {
    u"Jan de Vries",
    u"Kerkstraat 1\r\n1234 AB Dorp",
    u"one\ntwo\rthree\r\n\r\nfive",
    u"{", u"}", u"\\", u"C:\\", u"{}}{{",
    u"\\par\\b bold? \\i0",
    u"{\\rtf1 injected}",
    u"\\u233? and \\'e9 as typed",
    u"é", u"Één café, Grüße aus der Straße",
    u"Москва 日本 😀",
    u"tab\there",
    u"  leading and trailing  ",
    u"100%; [Date] stays a field name",
    u"",
};

TEST(RtfMergeValue, EveryValueShowsExactlyAsTyped) {
  const QByteArray letter =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
      "\\pard Dear [Name],\\par\\pard Regards}";
  for (const char16_t* raw : kValues) {
    const QString value = QString::fromUtf16(raw);
    SCOPED_TRACE(value.toStdString());
    QString shown = value;
    // CRLF is folded first so that it counts as one break, not two; only then are lone CRs folded.
    // "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QString expected = "Dear " + shown + ",\nRegards";

    const QByteArray merged = Merge(letter, value);
    QTextDocument doc;
    const RtfReadResult result = ReadRtf(merged, doc);
    // Damage would be reported if the fragment unbalanced the braces or cut into the surrounding
    // document.
    EXPECT_FALSE(result.damaged) << merged.toStdString();
    EXPECT_EQ(doc.toPlainText(), expected);
    EXPECT_EQ(RtfToPlainText(merged), expected);
    // The value's line breaks stay inside the paragraph, and it changes no formatting.
    EXPECT_EQ(doc.blockCount(), 2);
    // The value "\\par\\b bold? \\i0" would switch bold on for the rest of the letter if its
    // backslashes reached the reader unescaped.
    EXPECT_NE(test::FormatOf(doc, "Regards").fontWeight(), QFont::Bold);
  }
}

TEST(RtfMergeValue, WorksWhateverTheTemplateSetsAroundIt) {
  const struct {
    QByteArray letter;
    QString shown;
  } cases[] = {
      // A template written with two fallback bytes per \u.
      {"{\\rtf1\\uc2 Dear [Name], welcome \\u233\\'e9\\'e9!}", QStringLiteral("Dear Zoë, welcome é!")},
      {"{\\rtf1\\uc0 Dear [Name], welcome \\u233 !}", QStringLiteral("Dear Zoë, welcome é!")},
      // Right after a control word and inside a formatted group.
      {"{\\rtf1 Dear \\b [Name]\\b0 , welcome!}", QStringLiteral("Dear Zoë, welcome!")},
      {"{\\rtf1 Dear {\\i [Name]}, welcome!}", QStringLiteral("Dear Zoë, welcome!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter.toStdString());
    const QByteArray merged = Merge(c.letter, QStringLiteral("Zoë"));
    QTextDocument doc;
    ReadRtf(merged, doc);
    EXPECT_EQ(doc.toPlainText(), c.shown);
    EXPECT_EQ(RtfToPlainText(merged), c.shown);
  }
  QTextDocument doc;
  ReadRtf(Merge("{\\rtf1 Dear \\b [Name]\\b0 , welcome!}", QStringLiteral("Zoë")), doc);
  // The fragment carries no formatting of its own, so it takes the template's bold, and the \b0
  // after it still ends the bold.
  EXPECT_EQ(test::FormatOf(doc, QStringLiteral("Zoë")).fontWeight(), QFont::Bold);
  EXPECT_NE(test::FormatOf(doc, "welcome").fontWeight(), QFont::Bold);
}

TEST(RtfMergeValue, FragmentIsPlainAsciiRtf) {
  EXPECT_EQ(RtfMergeValue(QStringLiteral("Jan de Vries")), "Jan de Vries");
  EXPECT_EQ(RtfMergeValue(QStringLiteral("a{b}c\\d")), "a\\{b\\}c\\\\d");
  // The CRLF pair becomes a single \line, and the space after it ends the control word so that
  // "Dorp" is not read as part of it.
  EXPECT_EQ(RtfMergeValue(QStringLiteral("Straat 1\r\nDorp")), "Straat 1\\line Dorp");
  EXPECT_EQ(RtfMergeValue(QStringLiteral("Zoë")), "{\\uc1 Zo\\u235?}");
  EXPECT_EQ(RtfMergeValue(QStringLiteral("日")), "{\\uc1 \\u26085?}");
  EXPECT_EQ(RtfMergeValue(QStringLiteral("Ω")), "{\\uc1 \\u937?}");
  EXPECT_EQ(RtfMergeValue(QString(QChar(0xFFFD))), "{\\uc1 \\u-3?}");
}

}  // namespace
}  // namespace vilmara
