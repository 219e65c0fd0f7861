// Feeds arbitrary bytes to the RTF document reader and writes the result back out.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "core/notes/rtf_reader.h"
#include "core/notes/rtf_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);  // fonts need one
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTextDocument doc;
  vilmara::ReadRtf(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), doc);
  // Whatever was read must write and read again, whole and with the same text.
  const QByteArray rtf = vilmara::WriteRtf(doc);
  QTextDocument again;
  const vilmara::RtfReadResult result = vilmara::ReadRtf(rtf, again);
  if (result.damaged || again.toPlainText() != doc.toPlainText()) __builtin_trap();
  return 0;
}
