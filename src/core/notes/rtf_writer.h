#pragma once
#include <QByteArray>

class QTextDocument;

namespace vilmara {

// Writes `document` as RTF that ReadRtf and the common word processors open with the same
// look: fonts, sizes, bold, italic, underline, strike-through, colours, highlight,
// alignment, indents, bullets and numbering, and pictures (as PNG, or as the PNG or JPEG
// bytes they were read from). The result is 7-bit ASCII; other characters are written as
// \uN with a "?" for readers that do not know \u.
QByteArray WriteRtf(const QTextDocument& document);

}  // namespace vilmara
