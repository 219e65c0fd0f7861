#include "core/notes/rtf_escape.h"

namespace vilmara {

void AppendRtfEscaped(QStringView text, QByteArray& out) {
  out.reserve(out.size() + text.size());
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    switch (c) {
      case u'\\': out += "\\\\"; continue;
      case u'{': out += "\\{"; continue;
      case u'}': out += "\\}"; continue;
      case u'\t': out += "\\tab "; continue;
      case 0x2028: case 0x2029: out += "\\line "; continue;
      case 0x00A0: out += "\\~"; continue;
      case 0x00AD: out += "\\-"; continue;
      case 0x2011: out += "\\_"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F || c == 0xFFFC) continue;  // unseen; 0xFFFC only marks an object
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // \u takes a signed 16-bit number; surrogate pairs are written as two of them.
    out += "\\u";
    out += QByteArray::number(static_cast<int>(static_cast<qint16>(c)));
    out += '?';
  }
}

QByteArray RtfMergeValue(QStringView value) {
  QByteArray body;
  bool needsUnicode = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ++i;
      body += "\\line ";
      continue;
    }
    if (c.unicode() >= 0x80) needsUnicode = true;
    AppendRtfEscaped(QStringView(&c, 1), body);
  }
  if (!needsUnicode) return body;
  // The template may have set \uc0 or \uc2 where the value goes; with its own group and
  // \uc1 the "?" after each \u is always the one fallback character that is skipped.
  return "{\\uc1 " + body + "}";
}

}  // namespace vilmara
