#pragma once
#include <QByteArrayView>
#include <cstdint>

// Cuts RTF source into tokens. It knows nothing of destinations or formatting; it only
// guarantees that every call moves forward, so no input can make a reader loop.
namespace vilmara {

// The control words the reader and the plain-text extractor act on. Everything else is Unknown
// and ignored, as RTF asks of readers.
enum class RtfWord : std::uint8_t {
  Unknown,
  // text
  Par, Line, Tab, Cell, NestCell, Row, NestRow, U, Uc, Emdash, Endash, Emspace, Enspace, Qmspace,
  Bullet, Lquote, Rquote, Ldblquote, Rdblquote, Zwj, Zwnj, Ltrmark, Rtlmark,
  // document header
  Rtf, Ansi, Mac, Pc, Pca, Ansicpg, Deff,
  // destinations
  Fonttbl, Colortbl, Pict, Shppict, Nonshppict, Listtable, Listoverridetable, Pn, SkipDestination,
  // font and colour tables
  F, Fcharset, Cpg, Red, Green, Blue,
  // character formatting
  Plain, B, I, Ul, UlNone, Strike, Striked, Fs, Cf, Cb, Highlight, Chcbpat, Super, Sub, NoSuperSub,
  V,
  // paragraph formatting
  Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Lin, Rin, Ls, Ilvl,
  // old-style numbering ({\*\pn ...})
  Pnlvlblt, Pnlvlbody, Pnlvlcont, Pnlvl, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm,
  // list table
  List, Listlevel, Levelnfc, Leveltext, Listid, Listoverride,
  // pictures
  Pngblip, Jpegblip, Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley,
};

enum class RtfTokenKind : std::uint8_t {
  End,         // no more input
  GroupOpen,   // {
  GroupClose,  // }
  Word,        // \word or \wordN
  Symbol,      // \ followed by one non-letter: \~ \- \_ \* \{ ...
  HexByte,     // \'xx
  Text,        // a run of ordinary bytes (line ends are not part of RTF text and are dropped)
  Binary,      // the data of \binN
};

struct RtfToken {
  RtfTokenKind kind = RtfTokenKind::End;
  RtfWord word = RtfWord::Unknown;
  bool hasParam = false;
  int param = 0;
  char symbol = 0;
  unsigned char byte = 0;
  const char* data = nullptr;  // Text and Binary: the bytes; Word: the name
  qsizetype size = 0;
};

// A switch such as \b or \b0: on unless its parameter is 0.
inline bool RtfSwitchOn(const RtfToken& t) { return !t.hasParam || t.param != 0; }

// The value of one hexadecimal digit, -1 for any other character.
inline int RtfHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class RtfLexer {
 public:
  explicit RtfLexer(QByteArrayView input);

  RtfToken Next();

  // True once the input ended inside a token (a lone backslash, a cut \' escape, a \bin
  // that promises more bytes than there are).
  bool Truncated() const { return truncated_; }
  qsizetype Position() const { return p_ - begin_; }
  void Seek(qsizetype position);

 private:
  const char* begin_;
  const char* p_;
  const char* end_;
  bool truncated_ = false;
};

RtfWord LookupRtfWord(const char* name, qsizetype size);

}  // namespace vilmara
