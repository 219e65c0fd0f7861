#pragma once
#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace vilmara {

// Document measures are pixels at 96 per inch; RTF measures are twips, 1440 per inch.
inline constexpr double kTwipsPerPixel = 15.0;

struct RtfReadResult {
  bool wasRtf = true;   // false: the data was not RTF and was read as plain text
  bool damaged = false; // the data was cut off or broken; the document holds what could be read
  QString problem;      // what was wrong, in a sentence, when damaged
};

// Replaces the content of `document` with the rich text in `data`: text, fonts, sizes, bold,
// italic, underline, strike-through, colours, highlight, alignment, indents, bullets and
// numbering, PNG and JPEG pictures. Data that is not RTF is read as plain text. Nothing in
// `data` can make it crash or run away: nesting depth, picture size and document size are
// capped, and a broken file yields what could be read, with `damaged` set.
RtfReadResult ReadRtf(QByteArrayView data, QTextDocument& document);

// The document property under which the reader keeps each picture's original PNG or JPEG
// bytes (a QVariantHash from image resource name to bytes), so that writing the document
// again stores the same bytes instead of re-encoding the image.
inline constexpr char kRtfImageSourcesProperty[] = "vilmaraRtfImageSources";

}  // namespace vilmara
