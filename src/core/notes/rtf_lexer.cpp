/*
 * Splits RTF bytes into tokens one at a time: group braces, text runs, control words with an
 * optional numeric parameter and their RtfWord from a lookup table, hex bytes, \bin data and
 * control symbols. RtfLexer keeps a cursor into the caller's buffer, and text, names and binary
 * data of tokens point into that buffer, so it must outlive them. Seek moves the cursor. A
 * backslash, \' escape or \bin that runs past the end sets truncated_ instead of reading beyond
 * it.
 */
#include "core/notes/rtf_lexer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace vilmara {

namespace {

// Bytes that end a text run. Line ends and NULs are not text in RTF; they are dropped.
constexpr std::array<bool, 256> MakeStopTable() {
  // True marks a byte that ends a text run: the three RTF syntax bytes, CR, LF and NUL.
  std::array<bool, 256> t{};
  t[static_cast<unsigned char>('\\')] = true;
  t[static_cast<unsigned char>('{')] = true;
  t[static_cast<unsigned char>('}')] = true;
  t[static_cast<unsigned char>('\r')] = true;
  t[static_cast<unsigned char>('\n')] = true;
  t[0] = true;
  return t;
}
constexpr std::array<bool, 256> kStop = MakeStopTable();

// A run longer than 64 KiB comes out as several Text tokens in a row.
constexpr qsizetype kMaxRun = 64 * 1024;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::unordered_map<std::string_view, RtfWord>& WordTable() {
  // Built once on first use; C++ makes the initialisation of a function-local static thread-safe.
  static const std::unordered_map<std::string_view, RtfWord> table = [] {
    using W = RtfWord;
    std::unordered_map<std::string_view, RtfWord> t = {
        {"par", W::Par}, {"line", W::Line}, {"tab", W::Tab}, {"cell", W::Cell},
        {"nestcell", W::NestCell}, {"row", W::Row}, {"nestrow", W::NestRow}, {"u", W::U},
        {"uc", W::Uc}, {"emdash", W::Emdash}, {"endash", W::Endash}, {"emspace", W::Emspace},
        {"enspace", W::Enspace}, {"qmspace", W::Qmspace}, {"bullet", W::Bullet},
        {"lquote", W::Lquote}, {"rquote", W::Rquote}, {"ldblquote", W::Ldblquote},
        {"rdblquote", W::Rdblquote}, {"zwj", W::Zwj}, {"zwnj", W::Zwnj}, {"ltrmark", W::Ltrmark},
        {"rtlmark", W::Rtlmark},
        {"rtf", W::Rtf}, {"ansi", W::Ansi}, {"mac", W::Mac}, {"pc", W::Pc}, {"pca", W::Pca},
        {"ansicpg", W::Ansicpg}, {"deff", W::Deff},
        {"fonttbl", W::Fonttbl}, {"colortbl", W::Colortbl}, {"pict", W::Pict},
        {"shppict", W::Shppict}, {"nonshppict", W::Nonshppict}, {"listtable", W::Listtable},
        {"listoverridetable", W::Listoverridetable}, {"pn", W::Pn},
        {"f", W::F}, {"fcharset", W::Fcharset}, {"cpg", W::Cpg}, {"red", W::Red},
        {"green", W::Green}, {"blue", W::Blue},
        {"plain", W::Plain}, {"b", W::B}, {"i", W::I}, {"ulnone", W::UlNone},
        {"strike", W::Strike}, {"striked", W::Striked}, {"fs", W::Fs}, {"cf", W::Cf},
        {"cb", W::Cb}, {"highlight", W::Highlight}, {"chcbpat", W::Chcbpat}, {"super", W::Super},
        {"sub", W::Sub}, {"nosupersub", W::NoSuperSub}, {"v", W::V},
        {"pard", W::Pard}, {"ql", W::Ql}, {"qc", W::Qc}, {"qr", W::Qr}, {"qj", W::Qj},
        {"li", W::Li}, {"ri", W::Ri}, {"fi", W::Fi}, {"lin", W::Lin}, {"rin", W::Rin},
        {"ls", W::Ls}, {"ilvl", W::Ilvl},
        {"pnlvlblt", W::Pnlvlblt}, {"pnlvlbody", W::Pnlvlbody}, {"pnlvlcont", W::Pnlvlcont},
        {"pnlvl", W::Pnlvl}, {"pndec", W::Pndec}, {"pnucltr", W::Pnucltr},
        {"pnlcltr", W::Pnlcltr}, {"pnucrm", W::Pnucrm}, {"pnlcrm", W::Pnlcrm},
        {"list", W::List}, {"listlevel", W::Listlevel}, {"levelnfc", W::Levelnfc},
        {"levelnfcn", W::Levelnfc}, {"leveltext", W::Leveltext}, {"listid", W::Listid},
        {"listoverride", W::Listoverride},
        {"pngblip", W::Pngblip}, {"jpegblip", W::Jpegblip}, {"picw", W::Picw}, {"pich", W::Pich},
        {"picwgoal", W::Picwgoal}, {"pichgoal", W::Pichgoal}, {"picscalex", W::Picscalex},
        {"picscaley", W::Picscaley},
    };
    // Every kind of underline shows as an underline here; \ulc (its colour) is not one.
    for (std::string_view ul :
         {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
          "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
          "ulwave"}) {
      // emplace never overwrites, so a name already in the table keeps its earlier meaning.
      t.emplace(ul, W::Ul);
    }
    // Destinations whose content is never part of the visible text, even when a writer
    // leaves out the \* that would tell an older reader to skip them.
    for (std::string_view d :
         {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
          "footerr", "footerf", "footnote", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
          "aftncn", "annotation", "atnid", "atnauthor", "atnref", "atndate", "comment", "fldinst",
          "datafield", "objdata", "objclass", "objname", "themedata", "colorschememapping",
          "latentstyles", "xmlnstbl", "generator", "rsidtbl", "mmathPr", "userprops", "docvar",
          "bkmkstart", "bkmkend", "pgdsctbl", "revtbl", "filetbl", "listpicture", "pnseclvl",
          "txe", "xe", "tc", "rxe", "private", "sp", "shpinst", "fchars", "lchars", "nextfile",
          "template", "protusertbl", "wgrffmtfilter", "pxe", "do", "pntext", "listtext",
          "pntxta", "pntxtb", "listname", "levelnumbers", "lfolevel", "author", "operator",
          "title", "subject", "keywords", "doccomm", "creatim", "revtim", "printim", "buptim",
          "falt", "panose", "fontemb", "fontfile", "picprop", "blipuid"}) {
      t.emplace(d, W::SkipDestination);
    }
    return t;
  }();
  return table;
}

}  // namespace

RtfWord LookupRtfWord(const char* name, qsizetype size) {
  const auto& table = WordTable();
  // The lookup is case-sensitive: "Par" is Unknown.
  auto it = table.find(std::string_view(name, static_cast<size_t>(size)));
  return it == table.end() ? RtfWord::Unknown : it->second;
}

RtfLexer::RtfLexer(QByteArrayView input)
    : begin_(input.data()), p_(input.data()), end_(input.data() + input.size()) {
  WordTable();  // built once, before the first token, so the loop below never waits on it
}

void RtfLexer::Seek(qsizetype position) {
  // A position before 0 or past the end lands on the start or the end.
  p_ = begin_ + std::clamp<qsizetype>(position, 0, end_ - begin_);
}

RtfToken RtfLexer::Next() {
  RtfToken token;
  for (;;) {
    if (p_ >= end_) return token;  // End
    const char c = *p_;
    if (c == '{') {
      ++p_;
      token.kind = RtfTokenKind::GroupOpen;
      return token;
    }
    if (c == '}') {
      ++p_;
      token.kind = RtfTokenKind::GroupClose;
      return token;
    }
    if (c == '\\') break;
    // Bare line ends and NULs between tokens are skipped rather than returned as text.
    if (c == '\r' || c == '\n' || c == '\0') {
      ++p_;
      continue;
    }
    // Long runs are cut in pieces so that no reader has to hold a whole file's text at once.
    const char* start = p_;
    const char* limit = end_ - p_ > kMaxRun ? p_ + kMaxRun : end_;
    while (p_ < limit && !kStop[static_cast<unsigned char>(*p_)]) ++p_;
    token.kind = RtfTokenKind::Text;
    token.data = start;
    token.size = p_ - start;
    return token;
  }

  // A backslash.
  ++p_;
  // A backslash as the last byte sets truncated_ and answers the token as it was first made.
  if (p_ >= end_) {
    truncated_ = true;
    return token;
  }
  const char c = *p_;
  if (IsLetter(c)) {
    const char* name = p_;
    while (p_ < end_ && IsLetter(*p_)) ++p_;
    token.kind = RtfTokenKind::Word;
    token.data = name;
    token.size = p_ - name;
    // Real words are at most 32 letters; a longer one cannot be known, so skip the lookup.
    token.word = token.size <= 32 ? LookupRtfWord(name, token.size) : RtfWord::Unknown;
    bool negative = false;
    // A minus counts only when a digit follows: "\li-5" gives -5, while in "\li-x" the "-" stays
    // for the next token.
    if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && IsDigit(p_[1])) {
      negative = true;
      ++p_;
    }
    if (p_ < end_ && IsDigit(*p_)) {
      long long value = 0;
      while (p_ < end_ && IsDigit(*p_)) {
        // Digits beyond ten billion are read past but no longer added, and the clamp below keeps
        // the value in int range: "\fs99999999999" gives INT32_MAX.
        if (value < 10'000'000'000LL) value = value * 10 + (*p_ - '0');  // saturates
        ++p_;
      }
      if (negative) value = -value;
      token.hasParam = true;
      token.param = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }
    // Only one space is taken; a second space stays as text.
    if (p_ < end_ && *p_ == ' ') ++p_;  // the delimiting space belongs to the word
    if (token.word == RtfWord::Unknown && token.size == 3 && name[0] == 'b' && name[1] == 'i' &&
        name[2] == 'n') {
      // \binN: the next N bytes are raw data, whatever they look like.
      const qsizetype want = token.hasParam && token.param > 0 ? token.param : 0;
      const qsizetype have = std::min<qsizetype>(want, end_ - p_);
      if (have < want) truncated_ = true;
      token.kind = RtfTokenKind::Binary;
      token.data = p_;
      token.size = have;
      p_ += have;
    }
    return token;
  }
  ++p_;
  if (c == '\'') {
    const int hi = p_ < end_ ? RtfHexValue(*p_) : -1;
    const int lo = p_ + 1 < end_ ? RtfHexValue(p_[1]) : -1;
    // Bad digits inside the file give a Symbol for the quote, and the characters after it are read
    // on as usual. Only an escape cut off by the end of the input counts as truncated.
    if (hi < 0 || lo < 0) {
      if (p_ + 1 >= end_) truncated_ = true;
      // A broken escape: drop it and read on.
      token.kind = RtfTokenKind::Symbol;
      token.symbol = '\'';
      return token;
    }
    p_ += 2;
    token.kind = RtfTokenKind::HexByte;
    // Two hex digits make one byte: \'e9 gives 0xE9.
    token.byte = static_cast<unsigned char>(hi * 16 + lo);
    return token;
  }
  if (c == '\r' || c == '\n') {
    // A backslash before a line end is an old way of writing \par.
    token.kind = RtfTokenKind::Word;
    token.word = RtfWord::Par;
    static const char kPar[] = "par";
    token.data = kPar;
    token.size = 3;
    return token;
  }
  // Any other character after a backslash, such as \{ or \~, comes back as a Symbol holding that
  // character.
  token.kind = RtfTokenKind::Symbol;
  token.symbol = c;
  return token;
}

}  // namespace vilmara
