/*
 * Turns a QTextDocument into RTF that the reader in this module reads back. One pass over the
 * blocks writes the body, and while doing so it gives every font, colour and list it meets a table
 * index. Only afterwards are the font, colour and list tables written, ahead of the body, since
 * they must be complete first. Pictures are written from the original PNG or JPEG bytes the reader
 * kept under kRtfImageSourcesProperty when these are present, and otherwise re-encoded as PNG.
 */
#include "core/notes/rtf_writer.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <QVariantHash>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/notes/rtf_escape.h"
#include "core/notes/rtf_reader.h"

namespace vilmara {

namespace {


QByteArray Num(long long n) { return QByteArray::number(n); }
// Pixels to twips at 15 twips per pixel, rounded: 48 pixels give 720.
QByteArray Twips(double pixels) { return Num(std::llround(pixels * kTwipsPerPixel)); }

// The inverse of the reader's StyleForNumberFormat for the numbered styles; every other style is
// written as a bullet.
int NumberFormat(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;  // a bullet
  }
}

QByteArray BulletMarker(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListCircle: return "\\u9702?";   // U+25E6 white bullet
    case QTextListFormat::ListSquare: return "\\u9642?";   // U+25AA black small square
    default: return "\\u8226?";                           // U+2022 bullet
  }
}

// The files' signature bytes, so only data that really is PNG or JPEG is embedded under that blip
// type.
bool IsPng(const QByteArray& b) { return b.startsWith("\x89PNG\r\n\x1a\n"); }
bool IsJpeg(const QByteArray& b) { return b.startsWith("\xFF\xD8\xFF"); }

class Writer {
 public:
  // Registering the default family first gives it index 0, matching \deff0 in the header. A pixel
  // size becomes points at 0.75 each, so 16 px gives 12 pt; with neither size set, 12 pt is
  // assumed.
  explicit Writer(const QTextDocument& document) : document_(document) {
    const QFont font = document.defaultFont();
    defaultFamily_ = font.family();
    defaultPointSize_ = font.pointSizeF() > 0   ? font.pointSizeF()
                        : font.pixelSize() > 0 ? font.pixelSize() * 0.75
                                               : 12.0;
    FontIndex(defaultFamily_);
    imageSources_ = document.property(kRtfImageSourcesProperty).toHash();
  }

  // The body goes first into body_, and the header and tables are put together only after it,
  // because the body is what fills them.
  QByteArray Write() {
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
      WriteBlock(block);

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
      // Fonts are numbered in the order they were first met, which is the index WriteCharFormat
      // wrote for them.
      rtf += "{\\f" + Num(i) + "\\fnil\\fcharset0 ";
      // A semicolon ends a font table entry and cannot be escaped; no real font has one.
      AppendRtfEscaped(QString(fonts_[i]).remove(u';'), rtf);
      rtf += ";}";
    }
    // The bare ";" is entry 0, "automatic", which is why ColorIndex numbers real colours from 1.
    rtf += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors_)
      rtf += "\\red" + Num(c.red()) + "\\green" + Num(c.green()) + "\\blue" + Num(c.blue()) + ";";
    rtf += "}\r\n";
    if (!lists_.empty()) WriteListTables(rtf);
    rtf += body_;
    rtf += "}\r\n";
    return rtf;
  }

 private:
  struct ListEntry {
    const QTextList* list;
    // The position in lists_ plus one, so the first list is 1 and none gets 0, which the reader
    // takes as "no list".
    int number;  // \listid and \ls
    int numberFormat;
    QTextListFormat::Style style;
  };

  int FontIndex(const QString& family) {
    auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.constEnd()) return it.value();
    const int index = static_cast<int>(fonts_.size());
    fonts_.append(family);
    fontIndex_.insert(family, index);
    return index;
  }

  // Colours are shared by RGB value: the first colour met gets index 1, and any later colour with
  // the same value reuses it.
  int ColorIndex(const QColor& color) {
    const QRgb rgb = color.rgb();
    auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.constEnd()) return it.value();
    colors_.append(color);
    const int index = static_cast<int>(colors_.size());  // 0 is "automatic"
    colorIndex_.insert(rgb, index);
    return index;
  }

  // Answers a reference into lists_, which may move when a later call adds an entry.
  const ListEntry& EntryFor(const QTextList* list) {
    auto it = listIndex_.constFind(list);
    if (it != listIndex_.constEnd()) return lists_[it.value()];
    const QTextListFormat::Style style = list->format().style();
    listIndex_.insert(list, lists_.size());
    lists_.push_back({list, static_cast<int>(lists_.size()) + 1, NumberFormat(style), style});
    return lists_.back();
  }

  void WriteCharFormat(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() || families.first().isEmpty() ? defaultFamily_
                                                                             : families.first();
    double points = f.fontPointSize();
    if (points <= 0 && f.hasProperty(QTextFormat::FontPixelSize))
      points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points <= 0) points = defaultPointSize_;
    // \plain first makes each run independent of the one before; the size is in half-points,
    // clamped to the same 2..3276 range the reader uses.
    body_ += "\\plain\\f" + Num(FontIndex(family)) + "\\fs" +
             Num(std::clamp<long long>(std::llround(points * 2), 2, 3276));
    if (f.fontWeight() >= QFont::DemiBold) body_ += "\\b";
    if (f.fontItalic()) body_ += "\\i";
    if (f.fontUnderline()) body_ += "\\ul";
    if (f.fontStrikeOut()) body_ += "\\strike";
    if (f.foreground().style() != Qt::NoBrush)
      body_ += "\\cf" + Num(ColorIndex(f.foreground().color()));
    if (f.background().style() != Qt::NoBrush) {
      // Word reads \highlight, LibreOffice reads the character shading \chcbpat.
      const QByteArray index = Num(ColorIndex(f.background().color()));
      // The same colour index is written under both words, so either kind of reader shows the
      // highlight.
      body_ += "\\chcbpat" + index + "\\highlight" + index;
    }
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) body_ += "\\super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) body_ += "\\sub";
    // The space ends the last control word, so text that follows cannot merge into it.
    body_ += ' ';
  }

  void WriteBlock(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    body_ += "\\pard";
    // The checks run in this order, so a centred flag wins over justify and justify wins over
    // right.
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
      body_ += "\\qc";
    else if (align & Qt::AlignJustify)
      body_ += "\\qj";
    else if (align & Qt::AlignRight)
      body_ += "\\qr";
    else
      body_ += "\\ql";
    const double blockIndent = f.indent() * document_.indentWidth();
    if (const QTextList* list = block.textList()) {
      const ListEntry& entry = EntryFor(list);
      // Levels 1..9 become \ilvl 0..8. The \li holds the list's own indent as well, (level + 1)
      // times indentWidth, which the reader subtracts again, so a round trip keeps the margin.
      const int indent = std::clamp(list->format().indent(), 1, 9);
      body_ += "\\fi-360\\li" + Twips(f.leftMargin() + blockIndent + indent * document_.indentWidth()) +
               "\\ri" + Twips(f.rightMargin()) + "\\ls" + Num(entry.number) + "\\ilvl" +
               Num(indent - 1);
      // The marker as text, for readers that do not know list tables.
      body_ += "{\\listtext\\pard\\plain ";
      if (entry.numberFormat == 23)
        body_ += BulletMarker(entry.style);
      else
        AppendRtfEscaped(list->itemText(block), body_);
      body_ += "\\tab}";
    } else {
      body_ += "\\fi" + Twips(f.textIndent()) + "\\li" + Twips(f.leftMargin() + blockIndent) +
               "\\ri" + Twips(f.rightMargin());
    }

    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      const QString text = fragment.text();
      if (format.isImageFormat()) {
        // One image fragment can hold several replacement characters sharing a format; each one
        // writes one picture.
        for (QChar c : text)
          if (c == QChar::ObjectReplacementCharacter) WriteImage(format.toImageFormat());
        empty = false;
        continue;
      }
      WriteCharFormat(format);
      AppendRtfEscaped(text, body_);
      empty = false;
    }
    // An empty paragraph keeps its own font, which sets its height.
    if (empty) WriteCharFormat(block.charFormat());
    body_ += "\\par\r\n";
  }

  void WriteImage(const QTextImageFormat& format) {
    const QString name = format.name();
    // Bytes the reader stored are used as they stand when they are PNG or JPEG. Otherwise the
    // resource is tried as an image, a pixmap or raw bytes, and anything that still is not PNG or
    // JPEG is decoded and saved as PNG.
    QByteArray bytes = imageSources_.value(name).toByteArray();
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
      bytes.clear();
      const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(name));
      QImage image;
      if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
      else if (resource.userType() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
      else if (resource.userType() == QMetaType::QByteArray)
        bytes = resource.toByteArray();
      if (!IsPng(bytes) && !IsJpeg(bytes)) {
        if (image.isNull() && !bytes.isEmpty()) image.loadFromData(bytes);
        bytes.clear();
        if (image.isNull()) return;  // nothing to show: write nothing rather than a broken picture
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
      }
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The pixel size comes from the written bytes' header; bytes without a readable size write no
    // picture.
    const QSize pixels = QImageReader(&buffer).size();
    if (!pixels.isValid()) return;
    double width = format.width(), height = format.height();
    // A missing dimension keeps the image's aspect ratio: a 200 x 100 image with only height 50
    // set gets width 100.
    if (width <= 0 && height <= 0) {
      width = pixels.width();
      height = pixels.height();
    } else if (width <= 0) {
      width = height * pixels.width() / std::max(1, pixels.height());
    } else if (height <= 0) {
      height = width * pixels.height() / std::max(1, pixels.width());
    }
    body_ += IsPng(bytes) ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    body_ += "\\picw" + Num(pixels.width()) + "\\pich" + Num(pixels.height()) + "\\picwgoal" +
             Twips(width) + "\\pichgoal" + Twips(height) + "\r\n";
    const QByteArray hex = bytes.toHex();
    // The hex is split into lines of 128 characters, 64 bytes each.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
      body_ += hex.mid(i, 128);
      body_ += "\r\n";
    }
    body_ += "}";
  }

  void WriteListTables(QByteArray& rtf) {
    rtf += "{\\*\\listtable";
    for (const ListEntry& e : lists_) {
      rtf += "\r\n{\\list\\listtemplateid" + Num(e.number);
      // All nine levels get the same number format. Each level's \li is (level + 1) times
      // indentWidth, the same indent the reader removes from a list paragraph's margin.
      for (int level = 0; level < 9; ++level) {
        rtf += "{\\listlevel\\levelnfc" + Num(e.numberFormat) + "\\levelnfcn" +
               Num(e.numberFormat) + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
        if (e.numberFormat == 23)
          rtf += "{\\leveltext\\'01" + BulletMarker(e.style) + ";}{\\levelnumbers;}";
        else
          rtf += "{\\leveltext\\'02\\'0" + Num(level) + ".;}{\\levelnumbers\\'01;}";
        rtf += "\\fi-360\\li" + Twips((level + 1) * document_.indentWidth()) + "}";
      }
      rtf += "\\listid" + Num(e.number) + "}";
    }
    rtf += "}\r\n{\\*\\listoverridetable";
    // Each override maps \ls to the list with the same number, so \lsN in the body names list N.
    for (const ListEntry& e : lists_)
      rtf += "{\\listoverride\\listid" + Num(e.number) + "\\listoverridecount0\\ls" +
             Num(e.number) + "}";
    rtf += "}\r\n";
  }

  const QTextDocument& document_;
  QString defaultFamily_;
  double defaultPointSize_ = 12.0;
  QVariantHash imageSources_;
  QByteArray body_;
  QStringList fonts_;
  QHash<QString, int> fontIndex_;
  QList<QColor> colors_;
  QHash<QRgb, int> colorIndex_;
  std::vector<ListEntry> lists_;
  QHash<const QTextList*, size_t> listIndex_;
};

}  // namespace

// Builds a fresh Writer for each call, so no tables carry over from one document to the next.
QByteArray WriteRtf(const QTextDocument& document) { return Writer(document).Write(); }

}  // namespace vilmara
