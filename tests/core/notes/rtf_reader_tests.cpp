// Reading RTF as word processors and the rich-text control write it, and surviving what
// they should never write.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextList>

#include "core/notes/rtf_plain_text.h"
#include "core/notes/rtf_reader.h"
#include "rtf_test_support.h"

namespace vilmara {
namespace {

using test::BlockOf;
using test::FormatOf;
using test::ReadFixture;

// Reads once into a fresh document and keeps both the document and the reader's verdict, so each
// test can inspect formatting as well as text.
struct Read {
  QTextDocument doc;
  RtfReadResult result;
  explicit Read(QByteArrayView rtf) { result = ReadRtf(rtf, doc); }
  QString Text() const { return doc.toPlainText(); }
};

// --- Files as real writers produce them -----------------------------------------------------

struct FixtureCase {
  const char* file;
  const char16_t* text;
};

const FixtureCase kFixtures[] = {
    {"wordpad.rtf",
     u"Preek over Psalm 23\n"
     u"De Heer is mijn herder. Één café, geïnteresseerd en coördinatie; rood en geel.\n"
     u"Grüße aus der Straße: Äpfel und Öl.\n"
     u"Eerste punt\nTweede punt\nEen\nTwee\n"
     u"Ingesprongen\ttekst\nnieuwe regel."},
    {"word.rtf",
     u"Zo’n “mooie” dag – geen — probleem.\n"
     u"Dubbel: 日本 klaar.\n"
     u"Pol: łódź; Москва 日本\n"
     u"Zie site einde\n"
     u"tekst uit object"},
    {"libreoffice.rtf",
     u"Preek over Psalm 23\n"
     u"De Heer is mijn herder. Één café, geïnteresseerd en coördinatie.\n"
     u"Grüße aus der Straße: Äpfel und Öl.\n"
     u"Rood en geel.\n"
     u"Eerste punt\nTweede punt\nEen\nTwee\n"
     u"Ingesprongen tekst."},
};

class Fixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Fixture, ReadsTheTextAndPlainTextAgrees) {
  // The fixtures are files saved by three different word processors; an empty result means the
  // fixture could not be found, and the test stops there.
  const QByteArray rtf = ReadFixture(QString::fromLatin1(GetParam().file));
  ASSERT_FALSE(rtf.isEmpty());
  Read read(rtf);
  EXPECT_TRUE(read.result.wasRtf);
  EXPECT_FALSE(read.result.damaged) << read.result.problem.toStdString();
  const QString expected = QString::fromUtf16(GetParam().text);
  EXPECT_EQ(read.Text(), expected);
  // RtfToPlainText is a separate path to the same text, so each fixture also checks that the two
  // readers agree.
  EXPECT_EQ(RtfToPlainText(rtf), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Fixture, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           // gtest test names may not contain a dot, so the name is cut at the
                           // extension, e.g. "wordpad.rtf" becomes "wordpad".
                           return name.substr(0, name.find('.'));
                         });

TEST(RtfReader, WordPadFileKeepsItsFormatting) {
  Read read(ReadFixture("wordpad.rtf"));
  const QTextDocument& doc = read.doc;

  const QTextCharFormat title = FormatOf(doc, "Preek");
  EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Calibri"});
  EXPECT_EQ(title.fontPointSize(), 14);
  EXPECT_EQ(title.fontWeight(), QFont::Bold);
  // Only the horizontal bits of the alignment are compared, because the block's alignment may
  // carry vertical flags as well.
  EXPECT_EQ(BlockOf(doc, "Preek").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  EXPECT_TRUE(FormatOf(doc, "Heer").fontItalic());
  EXPECT_FALSE(FormatOf(doc, "mijn").fontItalic());
  EXPECT_EQ(FormatOf(doc, "mijn").fontPointSize(), 11);
  EXPECT_EQ(FormatOf(doc, "rood").foreground().color(), QColor(192, 0, 0));
  EXPECT_EQ(FormatOf(doc, "geel").background().color(), QColor(255, 255, 0));
  // "en" sits between the coloured words, so this shows that the highlight ends where it should
  // instead of running on.
  EXPECT_EQ(FormatOf(doc, "en").background().style(), Qt::NoBrush);
  EXPECT_EQ(BlockOf(doc, "Heer").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  EXPECT_EQ(BlockOf(doc, "Grüße").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(FormatOf(doc, "Äpfel").fontUnderline());
  EXPECT_FALSE(FormatOf(doc, "und").fontUnderline());
  EXPECT_TRUE(FormatOf(doc, "Öl").fontStrikeOut());

  // Old-style numbering: two bullets, then a numbered list of its own.
  QTextList* bullets = BlockOf(doc, "Eerste").textList();
  ASSERT_NE(bullets, nullptr);
  EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(BlockOf(doc, "Tweede").textList(), bullets);
  QTextList* numbers = BlockOf(doc, "Een").textList();
  ASSERT_NE(numbers, nullptr);
  EXPECT_NE(numbers, bullets);
  EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(numbers->itemText(BlockOf(doc, "Twee")), "2.");
  EXPECT_EQ(BlockOf(doc, "Ingesprongen").textList(), nullptr);

  // Twips convert at 15 per pixel: 1440 / 15 = 96.
  EXPECT_EQ(BlockOf(doc, "Ingesprongen").blockFormat().leftMargin(), 96);  // 1440 twips
  EXPECT_EQ(FormatOf(doc, "Ingesprongen").fontPointSize(), 16);
}

TEST(RtfReader, WordFileSkipsWhatIsNotText) {
  Read read(ReadFixture("word.rtf"));
  const QString text = read.Text();
  // These strings appear only in headers, fields, hidden text, footnotes, the style sheet,
  // embedded objects and picture data, none of which may leak into the body text.
  for (const char* hidden : {"Kopregel", "Dominee", "HYPERLINK", "verborgen", "Voetnoot", "Normal",
                             "Paint", "0105"})
    EXPECT_FALSE(text.contains(QString::fromLatin1(hidden))) << hidden;
  EXPECT_EQ(FormatOf(read.doc, "Zo").fontFamilies().toStringList(), QStringList{"Times New Roman"});
  EXPECT_EQ(FormatOf(read.doc, "Zie").foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(FormatOf(read.doc, "Zie").fontUnderline());
  // This run's font entry carries a Cyrillic charset, so the text decodes correctly and keeps that
  // font.
  EXPECT_EQ(FormatOf(read.doc, "Москва").fontFamilies().toStringList(), QStringList{"Arial Cyr"});
}

TEST(RtfReader, LibreOfficeFileKeepsItsFormatting) {
  Read read(ReadFixture("libreoffice.rtf"));
  const QTextDocument& doc = read.doc;
  EXPECT_EQ(FormatOf(doc, "Preek").fontFamilies().toStringList(), QStringList{"Liberation Serif"});
  EXPECT_EQ(FormatOf(doc, "Preek").fontPointSize(), 18);
  EXPECT_EQ(FormatOf(doc, "Preek").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatOf(doc, "Heer").fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
  EXPECT_TRUE(FormatOf(doc, "Heer").fontItalic());
  EXPECT_TRUE(FormatOf(doc, "Äpfel").fontUnderline());
  EXPECT_TRUE(FormatOf(doc, "Öl").fontStrikeOut());
  EXPECT_EQ(FormatOf(doc, "Rood").foreground().color(), QColor(192, 0, 0));
  EXPECT_EQ(FormatOf(doc, "geel").background().color(), QColor(255, 255, 0));
  EXPECT_EQ(BlockOf(doc, "Preek").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(BlockOf(doc, "Grüße").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(BlockOf(doc, "Rood").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  EXPECT_EQ(BlockOf(doc, "Ingesprongen").blockFormat().leftMargin(), 96);

  // List tables: a bullet list and a numbered list.
  QTextList* bullets = BlockOf(doc, "Eerste").textList();
  ASSERT_NE(bullets, nullptr);
  EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(BlockOf(doc, "Tweede").textList(), bullets);
  QTextList* numbers = BlockOf(doc, "Een").textList();
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(BlockOf(doc, "Twee").textList(), numbers);
}

// --- The pieces of the format ----------------------------------------------------------------

struct TextCase {
  const char* rtf;
  const char16_t* text;
};

// Each entry pairs an RTF snippet with the exact text it must give, covering one rule of the
// format at a time.
const TextCase kTextCases[] = {
    // \u and its fallback
    {R"({\rtf1 caf\u233?s})", u"cafés"},
    {R"({\rtf1\uc0 caf\u233 s})", u"cafés"},
    {R"({\rtf1\uc2 caf\u233 xxs})", u"cafés"},
    {R"({\rtf1 caf\u233\'e9s})", u"cafés"},
    {R"({\rtf1 {\uc3 a\u233 xyz}b\u233?c})", u"aébéc"},
    {R"({\rtf1 {\uc5 a\u233 x}b})", u"aéb"},  // a group end stops the skipping
    {R"({\rtf1 smile \u-10179?\u-8704?!})", u"smile 😀!"},
    {R"({\rtf1 \u8364?\u-3913?})", u"€\uF0B7"},
    // code pages
    {R"({\rtf1\ansi\ansicpg1252 \'80 \'e9\'ef\'f6})", u"€ éïö"},
    {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", u"Привет"},
    {R"({\rtf1\ansi\ansicpg1250 \'9f\'b9\'ea})", u"źąę"},
    {R"({\rtf1\mac \'8a\'9f})", u"äü"},
    {R"({\rtf1\pc \'81\'84})", u"üä"},
    {R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})", u"日本"},
    {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset161 Greek;}}\f0 \'e1{\f1 \'e1}\'e1})", u"áαá"},
    // symbols and special words
    {R"({\rtf1 a\~b\_c\-d\\e\{f\}})", u"a\u00A0b\u2011c\u00ADd\\e{f}"},
    {R"({\rtf1 \lquote x\rquote  \ldblquote y\rdblquote  \bullet\endash\emdash})", u"‘x’ “y” •–—"},
    {R"({\rtf1 a\tab b\line c\par d})", u"a\tb\nc\nd"},
    {"{\\rtf1 a\\\r\nb}", u"a\nb"},
    {"{\\rtf1 li\r\nne\rs\n}", u"lines"},
    {R"({\rtf1 \trowd\cellx1000\cellx2000 a\cell b\cell\row after})", u"a\tb\t\nafter"},
    // what is not text
    {R"({\rtf1 a{\*\unknowndest secret}b})", u"ab"},
    {R"({\rtf1 a\unknownword b\unknown123 c})", u"abc"},
    {R"({\rtf1 a{\*\foo\bin4 {}\}}b})", u"ab"},
    {R"({\rtf1 a\bin3 {}\b})", u"ab"},
    {R"({\rtf1 a{\v hidden}b\v c\v0 d\plain e})", u"abde"},
    {R"({\rtf1 a{\pntext 1.\tab}{\listtext \u8226?\tab}b})", u"ab"},
    {R"({\rtf1 {\stylesheet{\s1 Heading;}}{\info{\title T}}a})", u"a"},
    {R"({\rtf1 x{\pict\wmetafile8\picw10\pich10 0102030405}y})", u"xy"},
    // paragraphs: the mark ending the last paragraph does not add an empty one
    {R"({\rtf1 one\par})", u"one"},
    {R"({\rtf1 one\par\par})", u"one\n"},
    {R"({\rtf1 \par one})", u"\none"},
    {R"({\rtf1})", u""},
    // blanks and junk after the document
    {"{\\rtf1 done}\r\n \t", u"done"},
};

// Prints the RTF source, so a failing parameterised case shows its input instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.rtf; }

class Pieces : public ::testing::TestWithParam<TextCase> {};

TEST_P(Pieces, ReadAsExpected) {
  const QByteArray rtf(GetParam().rtf);
  Read read(rtf);
  const QString expected = QString::fromUtf16(GetParam().text);
  EXPECT_FALSE(read.result.damaged) << read.result.problem.toStdString();
  // toRawText keeps the no-break space and soft hyphen that toPlainText would change. Only the
  // paragraph and line separators are turned into '\n' for comparison.
  EXPECT_EQ(read.doc.toRawText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n'), expected);
  // Plain text, for searching, shows a no-break space as a space and drops soft hyphens.
  QString plain = expected;
  plain.replace(QChar(0x00A0), u' ').remove(QChar(0x00AD));
  EXPECT_EQ(RtfToPlainText(rtf), plain);
}

INSTANTIATE_TEST_SUITE_P(Rtf, Pieces, ::testing::ValuesIn(kTextCases));

TEST(RtfReader, TextThatIsNotRtfIsReadAsPlainText) {
  const struct {
    QByteArray data;
    QString text;
  } cases[] = {
      {"Dear friend,\nsee you {soon}.\r\n", "Dear friend,\nsee you {soon}.\n"},
      {"Gr\xc3\xbc\xc3\x9f" "e", QStringLiteral("Grüße")},           // UTF-8
      {"\xef\xbb\xbfGr\xc3\xbc\xc3\x9f" "e", QStringLiteral("Grüße")},  // UTF-8 with a mark
      {"Gr\xfc\xdf" "e \x80", QStringLiteral("Grüße €")},                // Windows-1252
      {QByteArray("bell\x07 nul\x00 form\x0c\tend\r", 21), "bell nul form\tend\n"},
      {"", ""},
      {"{\\rt", "{\\rt"},
  };
  for (const auto& c : cases) {
    Read read(c.data);
    EXPECT_FALSE(read.result.wasRtf);
    EXPECT_FALSE(read.result.damaged);
    EXPECT_EQ(read.Text(), c.text);
    EXPECT_EQ(RtfToPlainText(c.data), c.text);
  }
}

TEST(RtfReader, ReadingReplacesWhatTheDocumentHeld) {
  Read read("{\\rtf1 first}");
  // A second read must discard the first content, and it must leave the document unmodified with
  // an empty undo stack, as a freshly loaded note should be.
  ReadRtf("{\\rtf1 second}", read.doc);
  EXPECT_EQ(read.Text(), "second");
  EXPECT_FALSE(read.doc.isModified());
  EXPECT_FALSE(read.doc.isUndoAvailable());
}

// --- Pictures -------------------------------------------------------------------------------

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage Sample() {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 200));
  return image;
}

// Gathers the image format of every image fragment in document order. The pictures' sizes and
// resource names are checked through these formats.
QList<QTextImageFormat> Images(const QTextDocument& doc) {
  QList<QTextImageFormat> images;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) images.append(it.fragment().charFormat().toImageFormat());
  return images;
}

TEST(RtfReader, PngAndJpegPicturesBecomeImages) {
  const QByteArray png = Encoded(Sample(), "PNG");
  const QByteArray jpeg = Encoded(Sample(), "JPEG");
  // The first picture's size comes from the goal sizes in twips, the second from its pixel size
  // scaled per axis. The CR/LF inside the hex data must be skipped.
  const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picw12\\pich8\\picwgoal360\\pichgoal240\r\n" +
                         png.toHex() + "}b{\\pict\\jpegblip\\picscalex200\\picscaley50 " +
                         jpeg.toHex() + "}c}";
  Read read(rtf);
  EXPECT_FALSE(read.result.damaged) << read.result.problem.toStdString();
  const QList<QTextImageFormat> images = Images(read.doc);
  ASSERT_EQ(images.size(), 2);
  // 360 / 15 = 24 and 240 / 15 = 16.
  EXPECT_EQ(images[0].width(), 24);  // 360 twips
  EXPECT_EQ(images[0].height(), 16);
  EXPECT_EQ(images[1].width(), 24);  // 12 pixels at 200 %
  // 8 pixels at 50 % gives 4.
  EXPECT_EQ(images[1].height(), 4);
  const QImage first = read.doc.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
  EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32), Sample());
  // Each picture stands in the text as U+FFFC; plain text for searching drops those characters.
  EXPECT_EQ(read.Text(), QStringLiteral("a\uFFFCb\uFFFCc"));
  EXPECT_EQ(RtfToPlainText(rtf), "abc");
}

TEST(RtfReader, OtherPictureKindsAreSkippedWithoutLosingText) {
  const QByteArray png = Encoded(Sample(), "PNG");
  // Word's pair: the PNG for new readers, a metafile copy for old ones; binary data too.
  const QByteArray rtf = "{\\rtf1 before {\\*\\shppict{\\pict\\pngblip " + png.toHex() +
                         "}}{\\nonshppict{\\pict\\wmetafile8 0100090000}} middle "
                         "{\\pict\\emfblip 01000000} {\\pict\\dibitmap0 28000000}"
                         "{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png +
                         "} after}";
  Read read(rtf);
  EXPECT_FALSE(read.result.damaged) << read.result.problem.toStdString();
  EXPECT_EQ(Images(read.doc).size(), 2);
  EXPECT_EQ(read.Text(), QStringLiteral("before \uFFFC middle  \uFFFC after"));
}

// --- Damaged and hostile input ------------------------------------------------------------

const char kHugePngHeader[] =
    "89504e470d0a1a0a0000000d4948445200007530000075300802000000e9456fed0000000c49444154789c63"
    "60a03d00000064000186643c350000000049454e44ae426082";

// Each case is damaged in one way, and it must still give the readable prefix stated in mustShow.
struct DamageCase {
  const char* name;
  QByteArray rtf;
  const char16_t* mustShow;  // text that must still be read
};

QList<DamageCase> DamageCases() {
  return {
      {"cut off inside a group", "{\\rtf1\\ansi Hello {\\b world", u"Hello world"},
      {"cut off inside a control word", "{\\rtf1 Hello\\", u"Hello"},
      {"cut off inside an escape", "{\\rtf1 Hello\\'e", u"Hello"},
      {"cut off inside the font table", "{\\rtf1{\\fonttbl{\\f0 Ari", u""},
      {"a stray closing brace", "{\\rtf1 one} two} three}", u"one two three"},
      {"\\bin longer than the file", "{\\rtf1 ok \\bin99999999 abc}", u"ok "},
      {"a picture cut off", "{\\rtf1 ok{\\pict\\pngblip 89504e47", u"ok"},
      {"a picture that is not what it claims", "{\\rtf1 a{\\pict\\pngblip 0102030405060708}b}", u"ab"},
      {"a picture far too large", "{\\rtf1 a{\\pict\\pngblip " + QByteArray(kHugePngHeader) + "}b}", u"ab"},
      {"groups nested too deep", "{\\rtf1 a" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "b}", u"ab"},
      {"groups opened and never closed", "{\\rtf1 a" + QByteArray(1000000, '{'), u"a"},
      {"a million closing braces", "{\\rtf1 a" + QByteArray(1000000, '}') + "b", u"ab"},
  };
}

TEST(RtfReader, DamagedInputYieldsWhatCouldBeReadAndSaysSo) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    QElapsedTimer timer;
    timer.start();
    Read read(c.rtf);
    EXPECT_TRUE(read.result.wasRtf);
    EXPECT_TRUE(read.result.damaged);
    EXPECT_FALSE(read.result.problem.isEmpty());
    // Only a prefix is checked, because what follows the damage may legitimately differ between
    // the two readers.
    EXPECT_TRUE(read.Text().startsWith(QString::fromUtf16(c.mustShow))) << read.Text().toStdString();
    EXPECT_TRUE(RtfToPlainText(c.rtf).startsWith(QString::fromUtf16(c.mustShow)));
    // Each case must finish within five seconds, so damage cannot send the reader into runaway
    // work.
    EXPECT_LT(timer.elapsed(), 5000);
  }
}

TEST(RtfReader, OutOfRangeNumbersAreHarmless) {
  // Every number here lies outside its sensible range. The reader clamps or ignores each one
  // instead of failing, and no text is lost.
  const QByteArray rtf =
      "{\\rtf1{\\fonttbl{\\f0 A;}}{\\colortbl;\\red999\\green-5\\blue300;}"
      "\\fs-5 a \\fs999999999 b \\fs99999999999999999999 c \\f-1 d \\f2147483647 e \\cf99999 f "
      "\\cf1 green\\cf0  \\li-99999999 h \\fi99999999 i \\ls77\\ilvl999 j\\par\\pard\\uc-4\\u99999 k "
      "\\u-99999 l \\highlight-1 m \\picw-1\\ansicpg-7 n \\ansicpg99999 \\'e9}";
  Read read(rtf);
  EXPECT_FALSE(read.result.damaged) << read.result.problem.toStdString();
  EXPECT_EQ(read.Text(), QStringLiteral("a b c d e f green h i j\nk l m n \u00e9"));
  // The colour components 999, -5 and 300 are clamped to 0..255, which gives (255, 0, 255).
  EXPECT_EQ(FormatOf(read.doc, "green").foreground().color(), QColor(255, 0, 255));
  EXPECT_EQ(FormatOf(read.doc, "a").fontPointSize(), 1);
  // \fs counts half-points: -5 clamps to 1 point, and the huge values clamp to 1638 points.
  EXPECT_EQ(FormatOf(read.doc, "b").fontPointSize(), 1638);
}

TEST(RtfReader, EveryCutOfARealFileIsReadWithoutHarm) {
  for (const char* file : {"wordpad.rtf", "word.rtf", "libreoffice.rtf"}) {
    const QByteArray rtf = ReadFixture(QString::fromLatin1(file));
    // For larger files only every seventh length is tried, to keep the run short.
    const qsizetype step = rtf.size() > 2000 ? 7 : 1;
    // Each cut drops at least the last four bytes, so the file cannot be complete. Any prefix
    // still recognised as RTF must therefore be reported damaged; shorter prefixes that fall back
    // to plain text are not checked.
    for (qsizetype length = 0; length < rtf.size() - 3; length += step) {
      const QByteArray cut = rtf.left(length);
      Read read(cut);
      RtfToPlainText(cut);
      if (read.result.wasRtf) {
        ASSERT_TRUE(read.result.damaged) << file << " cut at " << length;
      }
    }
  }
}

TEST(RtfReader, RandomGarbageIsReadWithoutHarm) {
  // Deterministic junk built from the characters that matter to the grammar.
  const QByteArray alphabet = "{}\\\\\\'*abfinpqrsuvx0123456789- ;\r\n\xe9\x00"_qba;
  // A fixed seed makes each run produce the same junk, so a failure can be reproduced.
  QRandomGenerator random(20240611);
  for (int round = 0; round < 300; ++round) {
    QByteArray rtf = "{\\rtf1 ";
    const int length = random.bounded(4000);
    for (int i = 0; i < length; ++i) rtf += alphabet[random.bounded(int(alphabet.size()))];
    QTextDocument doc;
    ReadRtf(rtf, doc);
    RtfToPlainText(rtf);
  }
  // Passing means only that no round crashed or hung; the content of the output is not checked.
  SUCCEED();
}

TEST(RtfReader, HugeFilesAreCappedAndQuick) {
  // 100 MB: one endless paragraph, endless paragraphs, endless formatting changes, and one
  // endless picture.
  const qsizetype size = 100 * 1024 * 1024;
  const struct {
    QByteArray head, pattern, tail;
  } cases[] = {
      {"{\\rtf1 ", "word ", "}"},
      {"{\\rtf1 ", "x\\par ", "}"},
      {"{\\rtf1 ", "{\\b a}{\\i b}", "}"},
      {"{\\rtf1 a{\\pict\\pngblip ", "89504e470d0a1a0a", "}b}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern.toStdString());
    QByteArray rtf = c.head;
    rtf.reserve(size + 16);
    while (rtf.size() < size) rtf += c.pattern;
    rtf += c.tail;
    QElapsedTimer timer;
    timer.start();
    Read read(rtf);
    // The reader is expected to stop at its size cap and report damage, yet still keep the content
    // read up to that point.
    EXPECT_TRUE(read.result.damaged);
    EXPECT_FALSE(read.doc.isEmpty());
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer makes the reader several times slower; there only the cap is checked.
    EXPECT_LT(timer.elapsed(), 30000);
#endif
  }
}

}  // namespace
}  // namespace vilmara
