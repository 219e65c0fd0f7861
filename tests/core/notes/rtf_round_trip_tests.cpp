// Document -> RTF -> document keeps what the user sees, attribute by attribute.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextList>
#include <functional>

#include "core/notes/rtf_reader.h"
#include "core/notes/rtf_writer.h"
#include "rtf_test_support.h"

namespace vilmara {
namespace {

using test::DescribeDocument;

// Builds a character format in a single expression by applying the given setter to a blank format.
QTextCharFormat Chars(std::function<void(QTextCharFormat&)> set) {
  QTextCharFormat f;
  set(f);
  return f;
}

// A transparent image with an opaque red top-left quarter and a half-transparent blue bottom-right
// quarter, so alpha and position both have to survive. w - w / 2 covers odd sizes: for w = 33 the
// second rectangle is 17 wide.
QImage TestImage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.fillRect(0, 0, w / 2, h / 2, QColor(200, 30, 30));
  painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(20, 90, 200, 128));
  return image;
}

struct RoundTripCase {
  const char* name;
  // Fills the empty document through the cursor. The document is also passed for cases that must
  // register image resources.
  std::function<void(QTextDocument&, QTextCursor&)> build;
};

const RoundTripCase kCases[] = {
    {"accented Dutch and German text, and other scripts",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText(QStringLiteral("Één café, geïnteresseerd in coördinatie; ’s avonds “thuis”."));
       c.insertBlock();
       c.insertText(QStringLiteral("Grüße aus der Straße: Äpfel, Öl und Übel — für 5 €."));
       c.insertBlock();
       c.insertText(QStringLiteral("Ελληνικά, Русский, 中文, and an emoji 😀 outside the BMP."));
     }},
    {"bold, italic, underline and strike-through, alone and together",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("bold", Chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
       c.insertText(" plain ", QTextCharFormat());
       c.insertText("italic", Chars([](auto& f) { f.setFontItalic(true); }));
       c.insertText("underlined", Chars([](auto& f) { f.setFontUnderline(true); }));
       c.insertText("struck", Chars([](auto& f) { f.setFontStrikeOut(true); }));
       c.insertText("all four", Chars([](auto& f) {
                      f.setFontWeight(QFont::Bold);
                      f.setFontItalic(true);
                      f.setFontUnderline(true);
                      f.setFontStrikeOut(true);
                    }));
       c.insertText("up", Chars([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
       c.insertText("down", Chars([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
     }},
    {"fonts and sizes",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("serif 14 ", Chars([](auto& f) {
                      f.setFontFamilies({QStringLiteral("Liberation Serif")});
                      f.setFontPointSize(14);
                    }));
       c.insertText("sans 9.5 ", Chars([](auto& f) {
                      f.setFontFamilies({QStringLiteral("DejaVu Sans")});
                      f.setFontPointSize(9.5);
                    }));
       // The braces, backslash and é in this family name must be escaped in the font table and
       // decoded back to exactly this string.
       c.insertText("odd name 30", Chars([](auto& f) {
                      f.setFontFamilies({QStringLiteral("Font {with} \\odd name é")});
                      f.setFontPointSize(30);
                    }));
     }},
    {"text and highlight colours",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("red ", Chars([](auto& f) { f.setForeground(QColor(192, 0, 0)); }));
       c.insertText("on yellow ", Chars([](auto& f) { f.setBackground(QColor(255, 255, 0)); }));
       c.insertText("blue on grey", Chars([](auto& f) {
                      f.setForeground(QColor(0, 0, 255));
                      f.setBackground(QColor(200, 200, 200));
                    }));
       // The same colour used twice must map back to the same QColor, whether the writer reuses
       // its colour-table entry or not.
       c.insertText(" red again", Chars([](auto& f) { f.setForeground(QColor(192, 0, 0)); }));
     }},
    {"alignment and indents",
     [](QTextDocument&, QTextCursor& c) {
       const std::pair<Qt::Alignment, const char*> aligns[] = {
           {Qt::AlignLeft, "left"}, {Qt::AlignHCenter, "centre"}, {Qt::AlignRight, "right"},
           {Qt::AlignJustify, "justified"}};
       bool first = true;
       for (auto [align, text] : aligns) {
         if (!first) c.insertBlock();
         first = false;
         QTextBlockFormat f;
         f.setAlignment(align);
         c.setBlockFormat(f);
         c.insertText(text);
       }
       QTextBlockFormat indented;
       indented.setLeftMargin(48);
       indented.setRightMargin(30);
       // A positive text indent moves the first line right; the negative one in the next block
       // makes a hanging indent.
       indented.setTextIndent(24);
       c.insertBlock(indented);
       c.insertText("indented, first line further");
       QTextBlockFormat hanging;
       hanging.setLeftMargin(96);
       hanging.setTextIndent(-24);
       c.insertBlock(hanging);
       c.insertText("hanging indent");
     }},
    {"bullet list, nested list and numbered lists",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("Before the list");
       c.insertBlock();
       QTextListFormat bullets;
       bullets.setStyle(QTextListFormat::ListDisc);
       bullets.setIndent(1);
       QTextList* list = c.createList(bullets);
       c.insertText("first point");
       c.insertBlock();
       c.insertText("second point");
       c.insertBlock();
       QTextListFormat inner;
       inner.setStyle(QTextListFormat::ListCircle);
       inner.setIndent(2);
       c.createList(inner);
       c.insertText("inner point");
       c.insertBlock();
       // After the inner list, this block is put back into the outer list, so the nesting must
       // survive as two separate lists with the right membership.
       list->add(c.block());
       c.insertText("third point, back out");
       // A default block format leaves the list, so "Between the lists" belongs to no list.
       c.insertBlock(QTextBlockFormat());
       c.insertText("Between the lists");
       // Each style gets its own two-item list, separated by a plain block, so each numbering
       // style must be read back as a separate list.
       for (auto style : {QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha,
                          QTextListFormat::ListUpperRoman, QTextListFormat::ListSquare}) {
         c.insertBlock(QTextBlockFormat());
         QTextListFormat numbered;
         numbered.setStyle(style);
         numbered.setIndent(1);
         c.createList(numbered);
         c.insertText("one");
         c.insertBlock();
         c.insertText("two");
       }
     }},
    {"characters that mean something in RTF, tabs, line breaks and no-break spaces",
     [](QTextDocument&, QTextCursor& c) {
       // Braces, backslashes and a literal "\\par" in the text must be escaped so that they read
       // back as typed.
       c.insertText(QStringLiteral("C:\\Users\\{name} costs $5; \\par is not a break}{"));
       c.insertBlock();
       c.insertText(QStringLiteral("col1\tcol2\tcol3"));
       c.insertText(QString(QChar::LineSeparator) + QStringLiteral("next line") + QChar(0x00A0) +
                    QStringLiteral("kept together"));
       c.insertBlock();
       c.insertText(QStringLiteral("\\u233 and \\'e9 stay as typed"));
     }},
    {"empty paragraphs in the middle and at the end keep their size",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("after this two empty lines");
       c.insertBlock();
       // This empty paragraph carries a 20-point format. Its height depends on that size, so the
       // format must be written even though the paragraph has no text.
       c.insertBlock(QTextBlockFormat(), Chars([](auto& f) { f.setFontPointSize(20); }));
       c.insertBlock(QTextBlockFormat(), QTextCharFormat());
       c.insertText("and one empty line at the end");
       // The final insertBlock leaves an empty last paragraph, which must not be lost.
       c.insertBlock();
     }},
    {"a picture between text, at its own size and scaled",
     [](QTextDocument& doc, QTextCursor& c) {
       doc.addResource(QTextDocument::ImageResource, QUrl("mem:one"), TestImage(40, 30));
       c.insertText("Picture: ");
       QTextImageFormat image;
       image.setName("mem:one");
       image.setWidth(40);
       image.setHeight(30);
       c.insertImage(image);
       c.insertText(" then text.");
       c.insertBlock();
       // The second use of the same resource is drawn at 80x15 instead of 40x30, so the size must
       // be written per image, not taken from the picture.
       image.setWidth(80);
       image.setHeight(15);
       c.insertImage(image);
     }},
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DocumentSurvivesWritingAndReading) {
  QTextDocument original;
  QTextCursor cursor(&original);
  GetParam().build(original, cursor);

  const QByteArray rtf = WriteRtf(original);
  // Any byte at 0x80 or above means a character was written raw instead of escaped.
  for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is written as ASCII";

  QTextDocument read;
  const RtfReadResult result = ReadRtf(rtf, read);
  EXPECT_TRUE(result.wasRtf);
  EXPECT_FALSE(result.damaged) << result.problem.toStdString();
  // Compared attribute by attribute through the shared describer; on failure, the written RTF is
  // printed to help find the cause.
  EXPECT_EQ(DescribeDocument(read).toStdString(), DescribeDocument(original).toStdString())
      << rtf.toStdString();
  EXPECT_EQ(read.toPlainText(), original.toPlainText());
  // Writing what was read gives the same file: nothing drifts from one save to the next.
  EXPECT_EQ(WriteRtf(read), rtf);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RtfRoundTrip, PicturePixelsSurvive) {
  const QImage original = TestImage(33, 21);
  QTextDocument doc;
  doc.addResource(QTextDocument::ImageResource, QUrl("mem:pic"), original);
  QTextCursor(&doc).insertImage(QStringLiteral("mem:pic"));

  QTextDocument read;
  ReadRtf(WriteRtf(doc), read);
  const QTextCharFormat f = test::FormatOf(read, QString(QChar::ObjectReplacementCharacter));
  ASSERT_TRUE(f.isImageFormat());
  const QImage back =
      read.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
  // Both images are converted to ARGB32, so only pixels and alpha are compared, not how the reader
  // chose to store them.
  EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), original);
}

TEST(RtfRoundTrip, JpegPictureKeepsItsBytes) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  TestImage(64, 48).save(&buffer, "JPEG", 80);

  // A picture the editor holds as encoded bytes, as pasted JPEG data is.
  QTextDocument doc;
  // The resource is stored as encoded JPEG bytes, not as a QImage, so the writer can embed those
  // bytes directly.
  doc.addResource(QTextDocument::ImageResource, QUrl("mem:photo"), jpeg);
  QTextCursor(&doc).insertImage(QStringLiteral("mem:photo"));
  const QByteArray rtf = WriteRtf(doc);
  EXPECT_TRUE(rtf.contains("\\jpegblip"));
  // The first 64 bytes of the file, as 128 hex digits, must appear in the RTF unchanged.
  EXPECT_TRUE(rtf.contains(jpeg.toHex().left(128)));

  // Read and written again, the photo is still the same JPEG, not a re-encoded copy.
  QTextDocument read;
  ReadRtf(rtf, read);
  const QByteArray again = WriteRtf(read);
  EXPECT_TRUE(again.contains("\\jpegblip"));
  // The whole second file must be identical to the first, so the reader kept the JPEG bytes and
  // the writer did not re-encode them.
  EXPECT_EQ(again, rtf);
}

}  // namespace
}  // namespace vilmara
