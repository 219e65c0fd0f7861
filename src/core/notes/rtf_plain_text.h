#pragma once
#include <QByteArrayView>
#include <QString>

namespace vilmara {

// The words of a rich text without building a document, for searching and previews.
// Paragraphs and line breaks become "\n", tabs stay tabs, a no-break space becomes a space;
// pictures, list markers, hidden text and field instructions are left out. The paragraph mark
// that ends the last paragraph adds no empty line, as in the document the reader builds.
// Text that is not RTF is answered as it stands (decoded as ReadRtf decodes it).
QString RtfToPlainText(QByteArrayView rtf);

}  // namespace vilmara
