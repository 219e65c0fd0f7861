#pragma once
#include <QByteArrayView>
#include <QString>

// The byte encodings RTF text arrives in: the document's \ansicpg, a font's \fcharset or \cpg.
namespace vilmara {

class RtfCodepage {
 public:
  // The decoder for a Windows code page number; unknown numbers fall back to 1252, the
  // code page RTF assumes when a file names none. The object lives for the whole program.
  static const RtfCodepage& For(int codepage);

  // The code page Windows uses for a font \fcharset value; 0 for ANSI and DEFAULT, which
  // mean "the document's code page".
  static int ForCharset(int charset);

  int Number() const { return number_; }
  // Double-byte code pages (and UTF-8) need their bytes together to decode them.
  bool IsMultiByte() const { return multiByte_; }
  // Single-byte code pages: the character for one byte.
  char16_t Char(unsigned char byte) const { return table_[byte]; }
  // Appends the text of `bytes` to `out`.
  void Decode(QByteArrayView bytes, QString& out) const;

 private:
  explicit RtfCodepage(int number);
  int number_;
  bool multiByte_ = false;
  QByteArray decoderName_;
  char16_t table_[256] = {};
};

// Characters no text shows: control characters other than tab and line feed, and the ones a
// QTextDocument uses to mark its own structure, which must never arrive as text.
inline bool IsUnwantedInText(char16_t c) {
  if (c < 0x20) return c != u'\t' && c != u'\n';
  return c == 0x7F || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF || (c >= 0xFDD0 && c <= 0xFDEF);
}

// Text that is not RTF: UTF-16 or UTF-8 when it says so or decodes cleanly as UTF-8,
// else Windows-1252, the encoding of plain text files on the reference platform. Line ends
// become "\n"; other control characters are dropped.
QString DecodePlainTextFile(QByteArrayView bytes);

}  // namespace vilmara
