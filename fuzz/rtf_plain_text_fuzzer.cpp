// Feeds arbitrary bytes to the plain-text extractor.
#include <cstddef>
#include <cstdint>

#include "core/notes/rtf_plain_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      vilmara::RtfToPlainText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  (void)text;
  return 0;
}
