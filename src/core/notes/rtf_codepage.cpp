/*
 * Turns RTF byte text into Unicode for a Windows code page number. RtfCodepage::For builds one
 * object per code page on first request, keeps it for the life of the program under a mutex, and
 * hands back the shared object. Single-byte pages decode through a 256-entry table filled once
 * from a QStringDecoder; multi-byte pages decode through a fresh decoder on each call.
 * DecodePlainTextFile falls back to the same 1252 table for text files that are neither UTF-16 nor
 * valid UTF-8.
 */
#include "core/notes/rtf_codepage.h"

#include <QStringDecoder>
#include <map>
#include <memory>
#include <mutex>

namespace vilmara {

namespace {

bool IsMultiByteCodepage(int codepage) {
  switch (codepage) {
    case 932: case 936: case 949: case 950: case 1361: case 65001:
      return true;
    default:
      return false;
  }
}

// Gives a name QStringDecoder may know: 874 and 1250 to 1258 become "windows-N", any other
// unlisted number "cpN" (437 gives "cp437"); the constructor tests whether the name works.
QByteArray DecoderName(int codepage) {
  switch (codepage) {
    case 65001: return "UTF-8";
    case 10000: return "macintosh";
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1361: return "Johab";
    default: break;
  }
  if (codepage == 874 || (codepage >= 1250 && codepage <= 1258))
    return "windows-" + QByteArray::number(codepage);
  return "cp" + QByteArray::number(codepage);
}

}  // namespace

RtfCodepage::RtfCodepage(int number) : number_(number) {
  multiByte_ = IsMultiByteCodepage(number);
  decoderName_ = DecoderName(number);
  QStringDecoder probe(decoderName_.constData());
  // A name the decoder cannot open turns the object into 1252, which lets For share one 1252
  // object among all unknown numbers.
  if (!probe.isValid()) {
    number_ = 1252;
    multiByte_ = false;
    decoderName_ = "windows-1252";
  }
  // Bytes below 128 map to themselves; multi-byte pages stop here, as their bytes cannot be
  // decoded one at a time.
  for (int b = 0; b < 128; ++b) table_[b] = static_cast<char16_t>(b);
  if (multiByte_) return;
  for (int b = 128; b < 256; ++b) {
    // A fresh decoder for each byte keeps any state left by one byte from affecting the next.
    QStringDecoder decoder(decoderName_.constData());
    const char byte = static_cast<char>(b);
    const QString s = decoder(QByteArrayView(&byte, 1));
    // Bytes a code page leaves undefined show as the replacement character.
    table_[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
  }
}

const RtfCodepage& RtfCodepage::For(int codepage) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<RtfCodepage>> pages;
  static std::map<int, const RtfCodepage*> byNumber;
  // Zero or a negative number means no code page was named.
  if (codepage <= 0) codepage = 1252;
  std::lock_guard lock(mutex);
  if (auto it = byNumber.find(codepage); it != byNumber.end()) return *it->second;
  auto page = std::unique_ptr<RtfCodepage>(new RtfCodepage(codepage));
  const int actual = page->number_;  // 1252 when the number is not a code page we know
  // byNumber remembers the number asked for, and pages owns one object per resulting number.
  // Asking for 9999 after 1252 builds a temporary, finds 1252 already owned, drops the temporary
  // and points 9999 at the existing object.
  auto owned = pages.find(actual);
  if (owned == pages.end()) owned = pages.emplace(actual, std::move(page)).first;
  byNumber.emplace(codepage, owned->second.get());
  return *owned->second;
}

int RtfCodepage::ForCharset(int charset) {
  switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: case 179: case 180: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
  }
}

void RtfCodepage::Decode(QByteArrayView bytes, QString& out) const {
  if (!multiByte_) {
    // Single-byte: out grows by exactly one unit per byte, written straight from the table.
    const qsizetype base = out.size();
    out.resize(base + bytes.size());
    char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + base;
    for (char b : bytes) *dst++ = table_[static_cast<unsigned char>(b)];
    return;
  }
  // Multi-byte: the bytes are decoded together, so a caller hands over all bytes of a run at once.
  QStringDecoder decoder(decoderName_.constData());
  out += decoder(bytes);
}

namespace {

QString DecodeText(QByteArrayView bytes) {
  // FF FE marks UTF-16 little-endian and FE FF big-endian; the two mark bytes are dropped.
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                        : QStringConverter::Utf16BE);
    return decoder(bytes.sliced(2));
  }
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8(bytes);
  // One invalid UTF-8 sequence sends the whole text to 1252, where every byte decodes.
  if (!utf8.hasError()) return text;
  text.clear();
  RtfCodepage::For(1252).Decode(bytes, text);
  return text;
}

}  // namespace

QString DecodePlainTextFile(QByteArrayView bytes) {
  QString text = DecodeText(bytes);
  // CR LF is replaced first so that it gives one line end, not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  text.removeIf([](QChar c) { return IsUnwantedInText(c.unicode()); });
  return text;
}

}  // namespace vilmara
