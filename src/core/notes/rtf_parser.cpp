#include "core/notes/rtf_parser.h"

#include <algorithm>

#include "core/notes/rtf_codepage.h"

namespace vilmara {

namespace {

// NUL counts as blank because trailing NUL padding after the document is treated like trailing
// whitespace.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// Returns the offset of the first real byte, skipping a UTF-8 byte order mark and then blanks; for
// BOM + "\r\n{\rtf1" it returns 5.
qsizetype SkipPreamble(QByteArrayView data) {
  qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < data.size() && IsBlank(data[i])) ++i;
  return i;
}

// In RTF even a line feed is not text: line breaks are \line and \par.
bool IsUnwanted(char16_t c) { return c == u'\n' || IsUnwantedInText(c); }

}  // namespace

RtfParser::RtfParser(bool wantsPictures, RtfLimits limits)
    : wantsPictures_(wantsPictures), limits_(limits) {}

// Uses the same start test as Parse, so any input that passes here is also accepted by Parse.
bool RtfParser::LooksLikeRtf(QByteArrayView data) {
  return data.sliced(SkipPreamble(data)).startsWith("{\\rtf");
}

// Only the first problem is kept; later ones are dropped so the report names the earliest damage.
void RtfParser::MarkDamaged(const QString& problem) {
  if (problem_.isEmpty()) problem_ = problem;
}

// Parse checks stopped_ after every token; once it is set, Parse returns without the truncation
// and unclosed-group checks.
void RtfParser::Stop(const QString& problem) {
  MarkDamaged(problem);
  stopped_ = true;
}

// A negative number means no \f applies in this group, so the \deff default is used; returns null
// when the table has no such entry.
const RtfFont* RtfParser::Font(int number) const {
  auto it = fonts_.find(number < 0 ? defaultFont_ : number);
  return it == fonts_.end() ? nullptr : &it->second;
}

// Index 0 is the table's first (auto) entry and gives an invalid QColor, as does any index outside
// the table.
QColor RtfParser::Color(int index) const {
  if (index <= 0 || index >= static_cast<int>(colors_.size())) return {};
  return colors_[index];
}

// Resolves \lsN through the override table to a list id, then through listIndex_ to lists_. A
// level beyond the defined ones falls back to the last level, e.g. level 5 of a three-level list
// gives level 2.
const RtfListLevel* RtfParser::ListLevel(int ls, int level) const {
  auto ov = overrides_.find(ls);
  if (ov == overrides_.end()) return nullptr;
  auto found = listIndex_.find(ov->second);
  if (found == listIndex_.end()) return nullptr;
  const ListDef& list = lists_[found->second];
  if (list.levels.empty()) return nullptr;
  return &list.levels[std::clamp<size_t>(level, 0, list.levels.size() - 1)];
}

// Returns false only when the data is not RTF at all; damaged input still returns true with the
// problem recorded.
bool RtfParser::Parse(QByteArrayView data) {
  const qsizetype start = SkipPreamble(data);
  if (!data.sliced(start).startsWith("{\\rtf")) return false;
  // Blanks and NULs after the last closing brace are common; anything else after it means
  // a stray brace closed the document early, and the text after it is still read.
  qsizetype lastContent = data.size();
  while (lastContent > start && IsBlank(data[lastContent - 1])) --lastContent;

  // The lexer starts just past the opening brace because the outermost group is pushed by hand
  // below, so the first token read is \rtf.
  RtfLexer lexer(data);
  lexer.Seek(start + 1);
  // The base entry on stack_ stands for the state outside the document. While stack_.size() is 1,
  // the document group itself is current.
  current_ = Group{};
  UpdateCodepage();
  stack_.clear();
  stack_.push_back(current_);
  OnGroupOpen();
  groupStart_ = true;

  bool open = true;
  // The loop stops at end of input, at the document's closing brace, or after Stop.
  while (open && !stopped_) {
    const RtfToken token = lexer.Next();
    switch (token.kind) {
      case RtfTokenKind::End:
        open = false;
        break;
      case RtfTokenKind::GroupOpen:
        FlushText();
        GroupOpen();
        break;
      case RtfTokenKind::GroupClose:
        FlushText();
        // ignoreDepth_ counts braces opened inside skipped or too-deep groups. Each matching close
        // only unwinds that count and never touches the real stack.
        if (ignoreDepth_ > 0) {
          --ignoreDepth_;
          break;
        }
        if (stack_.size() == 1) {
          // The document's closing brace ends parsing only if nothing but blanks follows it. For
          // "{\rtf1 x}\r\n", lastContent is just past the brace, so parsing ends there. An earlier
          // stray brace is recorded and ignored, and reading goes on in the outer group.
          if (lexer.Position() >= lastContent) {
            open = false;
            stack_.clear();
          } else {
            MarkDamaged(QStringLiteral("The text has more closing braces than opening ones."));
          }
          break;
        }
        GroupClose();
        break;
      case RtfTokenKind::Word:
        // HandleWord runs for every word outside skipped parts, and the word clears groupStart_,
        // so a later \* no longer counts as starting the group.
        if (ignoreDepth_ > 0 || current_.destination == RtfDestination::Skip) break;
        HandleWord(token);
        groupStart_ = false;
        break;
      case RtfTokenKind::Symbol:
        if (ignoreDepth_ > 0 || current_.destination == RtfDestination::Skip) break;
        // \* only matters directly after an opening brace; starred_ is then consumed by the next
        // control word in HandleWord.
        if (token.symbol == '*') {
          if (groupStart_) starred_ = true;
          break;
        }
        groupStart_ = false;
        if (fallbackSkip_ > 0) {
          --fallbackSkip_;
          break;
        }
        // Pending multi-byte text comes before this symbol, so it is decoded first to keep the
        // order.
        FlushBytes();
        switch (token.symbol) {
          case '\\': case '{': case '}': EmitChar(static_cast<char16_t>(token.symbol)); break;
          case '~': EmitChar(0x00A0); break;
          case '-': EmitChar(0x00AD); break;
          case '_': EmitChar(0x2011); break;
          default: break;  // \| \: and anything unknown
        }
        break;
      case RtfTokenKind::HexByte:
        if (ignoreDepth_ > 0 || current_.destination == RtfDestination::Skip) break;
        groupStart_ = false;
        if (fallbackSkip_ > 0) {
          --fallbackSkip_;
          break;
        }
        {
          const char byte = static_cast<char>(token.byte);
          if (current_.destination == RtfDestination::Pict)
            break;  // pictures are hex text or \bin, never \'xx
          EmitBytes(&byte, 1);
        }
        break;
      case RtfTokenKind::Text: {
        if (ignoreDepth_ > 0 || current_.destination == RtfDestination::Skip) break;
        groupStart_ = false;
        const char* p = token.data;
        qsizetype n = token.size;
        // The skip counts bytes within a text run. With one item left and the token "?abc", the
        // "?" is dropped and "abc" is kept.
        if (fallbackSkip_ > 0) {
          const qsizetype skip = std::min<qsizetype>(fallbackSkip_, n);
          fallbackSkip_ -= static_cast<int>(skip);
          p += skip;
          n -= skip;
        }
        if (n == 0) break;
        if (current_.destination == RtfDestination::Pict)
          AppendPictureHex(p, n);
        else
          EmitBytes(p, n);
        break;
      }
      case RtfTokenKind::Binary:
        if (ignoreDepth_ > 0 || current_.destination == RtfDestination::Skip) break;
        groupStart_ = false;
        if (fallbackSkip_ > 0) {
          --fallbackSkip_;
          break;
        }
        // \bin data goes into the picture raw and needs no hex decoding; data for kinds other than
        // PNG and JPEG is not kept.
        if (current_.destination == RtfDestination::Pict && !pictureTooLarge_ &&
            picture_.kind != RtfPicture::Kind::Other) {
          // Going over the limit discards everything collected so far; EndDestination then reports
          // the picture as left out instead of delivering part of it.
          if (picture_.data.size() + token.size > limits_.maxPictureBytes) {
            pictureTooLarge_ = true;
            picture_.data.clear();
          } else {
            picture_.data.append(token.data, token.size);
          }
        }
        break;
    }
  }
  // Delivers whatever text is still pending when input ends or parsing stops.
  FlushText();
  if (stopped_) return true;
  if (lexer.Truncated())
    MarkDamaged(QStringLiteral("The text ends in the middle of a control word or binary data."));
  // A normal end clears stack_ at the document's closing brace, so a non-empty stack means the
  // input ended inside groups.
  if (!stack_.empty() || ignoreDepth_ > 0) {
    MarkDamaged(QStringLiteral("The text ends before all its groups are closed."));
    // Close what is open, so a picture or a table cut off at the end still counts.
    ignoreDepth_ = 0;
    while (stack_.size() > 1) GroupClose();
  }
  return true;
}

// Inside a skipped or too-deep part, only the brace count grows, so nothing is pushed and the
// matching close needs no real state.
void RtfParser::GroupOpen() {
  if (ignoreDepth_ > 0 || current_.destination == RtfDestination::Skip) {
    ++ignoreDepth_;
    return;
  }
  // With a maxDepth of 100, the brace that would make the stack 101 entries deep and everything
  // inside it are ignored.
  if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
    MarkDamaged(QStringLiteral("The text nests groups deeper than %1 levels.").arg(limits_.maxDepth));
    ++ignoreDepth_;
    return;
  }
  stack_.push_back(current_);
  fallbackSkip_ = 0;
  groupStart_ = true;
  starred_ = false;
  // A nested group inside a picture, a \pn or a level text is not part of that destination's data,
  // so it is skipped as a whole.
  switch (current_.destination) {
    case RtfDestination::Pict:
    case RtfDestination::Pn:
    case RtfDestination::ListLevelText:
      current_.destination = RtfDestination::Skip;
      break;
    default:
      break;
  }
  OnGroupOpen();
}

// Pending bytes are decoded with the closing group's code page before the parent's state comes
// back. A font entry written as {\f1 Name} without a semicolon is committed here. Returns whether
// a parent state is still on the stack.
bool RtfParser::GroupClose() {
  FlushBytes();
  if (current_.destination == RtfDestination::FontTable && fontOpen_) CommitFont();
  const Group closed = current_;
  current_ = stack_.back();
  stack_.pop_back();
  fallbackSkip_ = 0;
  groupStart_ = false;
  starred_ = false;
  // The destination ends only when it differs from the parent's, so closing an inner group such as
  // one {\f0 ...} entry does not end the whole font table.
  if (closed.destination != current_.destination) EndDestination(closed);
  OnGroupClose(closed.destination, current_.destination);
  return !stack_.empty();
}

void RtfParser::EndDestination(const Group& closed) {
  switch (closed.destination) {
    case RtfDestination::FontTable:
      // The default font's code page is known only now.
      UpdateCodepage();
      break;
    case RtfDestination::ListTable:
      // The id-to-index map is rebuilt from scratch; for a repeated id, emplace keeps the first
      // list.
      listIndex_.clear();
      for (size_t i = 0; i < lists_.size(); ++i) listIndex_.emplace(lists_[i].id, i);
      break;
    case RtfDestination::ListOverrideTable:
      // The last \listoverride has no following one to commit it, so it is committed when the
      // table ends.
      if (overrideOpen_) overrides_[overrideLs_] = overrideListId_;
      overrideOpen_ = false;
      break;
    case RtfDestination::Pict:
      if (pictureOpen_) {
        pictureOpen_ = false;
        if (pictureTooLarge_) {
          // Integer division gives whole megabytes, e.g. 10485760 bytes shows as 10.
          MarkDamaged(QStringLiteral("A picture larger than %1 MB was left out.")
                          .arg(limits_.maxPictureBytes / (1024 * 1024)));
        } else if (picture_.kind != RtfPicture::Kind::Other && !picture_.data.isEmpty()) {
          OnPicture(picture_);
        }
        picture_ = RtfPicture{};
      }
      break;
    default:
      break;
  }
}

void RtfParser::HandleWord(const RtfToken& token) {
  // {\*\word ...} groups that the parser knows are handled as usual; any other starred destination
  // skips the rest of its group, after the text before it is delivered.
  if (starred_) {
    starred_ = false;
    // {\*\word ...}: a destination an older reader may skip. Skip it unless we know it.
    switch (token.word) {
      case RtfWord::Pn:
      case RtfWord::Shppict:
      case RtfWord::Listtable:
      case RtfWord::Listoverridetable:
      case RtfWord::Fonttbl:
      case RtfWord::Colortbl:
      case RtfWord::Pict:
        break;
      default:
        FlushText();
        current_.destination = RtfDestination::Skip;
        return;
    }
  }
  if (fallbackSkip_ > 0) {
    --fallbackSkip_;
    return;
  }
  if (token.word == RtfWord::Unknown) return;
  // Inside tables, pictures and \pn, words mean different things than in body text and go to
  // HandleTableWord.
  if (current_.destination != RtfDestination::Text) {
    HandleTableWord(token);
    return;
  }
  switch (token.word) {
    // The ends of table rows also end paragraphs, while cells become tabs below.
    case RtfWord::Par:
    case RtfWord::Row:
    case RtfWord::NestRow:
      FlushText();
      OnParagraphEnd();
      return;
    // U+2028 line separator; EmitChar also maps U+2029 to it, so a paragraph separator never
    // reaches the text.
    case RtfWord::Line: EmitChar(0x2028); return;
    case RtfWord::Tab:
    case RtfWord::Cell:
    case RtfWord::NestCell: EmitChar(u'\t'); return;
    case RtfWord::Emdash: EmitChar(0x2014); return;
    case RtfWord::Endash: EmitChar(0x2013); return;
    case RtfWord::Emspace: EmitChar(0x2003); return;
    case RtfWord::Enspace: EmitChar(0x2002); return;
    case RtfWord::Qmspace: EmitChar(0x2005); return;
    case RtfWord::Bullet: EmitChar(0x2022); return;
    case RtfWord::Lquote: EmitChar(0x2018); return;
    case RtfWord::Rquote: EmitChar(0x2019); return;
    case RtfWord::Ldblquote: EmitChar(0x201C); return;
    case RtfWord::Rdblquote: EmitChar(0x201D); return;
    case RtfWord::Zwj: EmitChar(0x200D); return;
    case RtfWord::Zwnj: EmitChar(0x200C); return;
    case RtfWord::Ltrmark: EmitChar(0x200E); return;
    case RtfWord::Rtlmark: EmitChar(0x200F); return;
    case RtfWord::U:
    case RtfWord::Uc:
      HandleUnicodeWord(token);
      return;
    // These words select the document's default code page: \ansi 1252, \mac 10000, \pc 437, \pca
    // 850.
    case RtfWord::Ansi: ansiCodepage_ = 1252; UpdateCodepage(); return;
    case RtfWord::Mac: ansiCodepage_ = 10000; UpdateCodepage(); return;
    case RtfWord::Pc: ansiCodepage_ = 437; UpdateCodepage(); return;
    case RtfWord::Pca: ansiCodepage_ = 850; UpdateCodepage(); return;
    // A missing or non-positive parameter keeps the old page.
    case RtfWord::Ansicpg:
      if (token.hasParam && token.param > 0) ansiCodepage_ = token.param;
      UpdateCodepage();
      return;
    // \deff changes which font applies where no \f was given, so the code page may change even
    // without a new \f.
    case RtfWord::Deff:
      if (token.hasParam) defaultFont_ = token.param;
      UpdateCodepage();
      return;
    case RtfWord::Fonttbl:
      FlushText();
      current_.destination = RtfDestination::FontTable;
      return;
    case RtfWord::Colortbl:
      FlushText();
      current_.destination = RtfDestination::ColorTable;
      // A new colour table replaces any earlier one; colorSeen_ resets so the first entry starts
      // as auto.
      colors_.clear();
      colorSeen_ = false;
      return;
    case RtfWord::Pict:
      FlushText();
      // Only one picture is collected at a time; a \pict while one is open, or when pictures are
      // not wanted, skips the group.
      if (wantsPictures_ && !pictureOpen_) {
        current_.destination = RtfDestination::Pict;
        pictureOpen_ = true;
        pictureTooLarge_ = false;
        // -1 means no half byte is waiting to be paired.
        pictureNibble_ = -1;
        picture_ = RtfPicture{};
      } else {
        current_.destination = RtfDestination::Skip;
      }
      return;
    case RtfWord::Shppict:
      return;  // holds the picture itself; its \nonshppict sibling holds a fallback copy
    case RtfWord::Nonshppict:
    case RtfWord::SkipDestination:
      FlushText();
      current_.destination = RtfDestination::Skip;
      return;
    case RtfWord::Listtable:
      FlushText();
      current_.destination = RtfDestination::ListTable;
      return;
    case RtfWord::Listoverridetable:
      FlushText();
      current_.destination = RtfDestination::ListOverrideTable;
      return;
    case RtfWord::Pn:
      FlushText();
      current_.destination = RtfDestination::Pn;
      OnWord(RtfDestination::Pn, token);
      return;
    case RtfWord::F:
      FlushText();
      // \f without a number falls back to the default font via Font's negative case.
      current_.font = token.hasParam ? token.param : -1;
      UpdateCodepage();
      OnWord(RtfDestination::Text, token);
      return;
    // \plain clears font and hidden text, so the code page returns to that of the default font.
    case RtfWord::Plain:
      FlushText();
      current_.font = -1;
      current_.hidden = false;
      UpdateCodepage();
      OnWord(RtfDestination::Text, token);
      return;
    // Hidden text is dropped in EmitBytes and RouteText, not here.
    case RtfWord::V:
      FlushText();
      current_.hidden = RtfSwitchOn(token);
      return;
    case RtfWord::Rtf:
      return;
    // Text so far is flushed before OnWord sees the word, so formatting applies only to text after
    // it.
    default:
      FlushText();
      OnWord(RtfDestination::Text, token);
      return;
  }
}

// \uN: one character by its number, followed by \ucN bytes for readers without Unicode.
void RtfParser::HandleUnicodeWord(const RtfToken& token) {
  if (token.word == RtfWord::Uc) {
    current_.uc = token.hasParam ? std::clamp(token.param, 0, 16) : 1;
    return;
  }
  if (!token.hasParam) return;
  // Values above 32767 are written negative; anything outside 16 bits is junk.
  const int value = token.param < 0 ? token.param + 65536 : token.param;
  if (value >= 0 && value <= 0xFFFF) {
    FlushBytes();
    EmitChar(static_cast<char16_t>(value));
  }
  // The substitute is skipped even when the number itself was out of range.
  fallbackSkip_ = current_.uc;
}

void RtfParser::HandleTableWord(const RtfToken& token) {
  const int entryLimit = limits_.maxTableEntries;
  switch (current_.destination) {
    case RtfDestination::FontTable:
      switch (token.word) {
        case RtfWord::F:
          // A new \f inside the table commits the previous entry even if its semicolon was
          // missing.
          if (fontOpen_) CommitFont();
          fontOpen_ = true;
          fontNumber_ = token.param;
          fontBuilding_ = RtfFont{};
          break;
        case RtfWord::Fcharset:
          // \fcharset sets the page only while none is set, and \cpg always overwrites, so \cpg
          // wins in either order.
          if (fontOpen_ && fontBuilding_.codepage == 0)
            fontBuilding_.codepage = RtfCodepage::ForCharset(token.param);
          break;
        case RtfWord::Cpg:
          if (fontOpen_ && token.param > 0) fontBuilding_.codepage = token.param;
          break;
        case RtfWord::U:
        case RtfWord::Uc:
          HandleUnicodeWord(token);
          break;
        case RtfWord::SkipDestination:
          current_.destination = RtfDestination::Skip;
          break;
        default:
          break;
      }
      break;
    case RtfDestination::ColorTable:
      switch (token.word) {
        // colorSeen_ tells an empty entry ";" (auto colour) from an explicit black one.
        case RtfWord::Red: red_ = std::clamp(token.param, 0, 255); colorSeen_ = true; break;
        case RtfWord::Green: green_ = std::clamp(token.param, 0, 255); colorSeen_ = true; break;
        case RtfWord::Blue: blue_ = std::clamp(token.param, 0, 255); colorSeen_ = true; break;
        default: break;
      }
      break;
    case RtfDestination::ListTable:
      switch (token.word) {
        case RtfWord::List:
          if (static_cast<int>(lists_.size()) < entryLimit) lists_.emplace_back();
          break;
        case RtfWord::Listlevel:
          // A list takes at most 9 levels; further \listlevel words are ignored.
          if (!lists_.empty() && lists_.back().levels.size() < 9) lists_.back().levels.emplace_back();
          break;
        case RtfWord::Levelnfc:
          if (!lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().numberFormat = token.param;
          break;
        // Level text is collected only when there is a level to receive it; otherwise the group is
        // skipped.
        case RtfWord::Leveltext:
          if (!lists_.empty() && !lists_.back().levels.empty())
            current_.destination = RtfDestination::ListLevelText;
          else
            current_.destination = RtfDestination::Skip;
          break;
        case RtfWord::Listid:
          if (!lists_.empty()) lists_.back().id = token.param;
          break;
        case RtfWord::SkipDestination:
          current_.destination = RtfDestination::Skip;
          break;
        default:
          break;
      }
      break;
    case RtfDestination::ListOverrideTable:
      switch (token.word) {
        case RtfWord::Listoverride:
          // Each \listoverride commits the previous one, and once the table is full the new entry
          // stays closed, so it is dropped.
          if (overrideOpen_) overrides_[overrideLs_] = overrideListId_;
          overrideOpen_ = static_cast<int>(overrides_.size()) < entryLimit;
          overrideLs_ = overrideListId_ = 0;
          break;
        case RtfWord::Listid: overrideListId_ = token.param; break;
        case RtfWord::Ls: overrideLs_ = token.param; break;
        case RtfWord::SkipDestination: current_.destination = RtfDestination::Skip; break;
        default: break;
      }
      break;
    case RtfDestination::ListLevelText:
      if (token.word == RtfWord::U && token.hasParam) {
        const int value = token.param < 0 ? token.param + 65536 : token.param;
        if (value >= 0 && value <= 0xFFFF) EmitChar(static_cast<char16_t>(value));
        fallbackSkip_ = current_.uc;
      }
      break;
    case RtfDestination::Pict:
      switch (token.word) {
        case RtfWord::Pngblip: picture_.kind = RtfPicture::Kind::Png; break;
        case RtfWord::Jpegblip: picture_.kind = RtfPicture::Kind::Jpeg; break;
        case RtfWord::Picw: picture_.pixelWidth = token.param; break;
        case RtfWord::Pich: picture_.pixelHeight = token.param; break;
        case RtfWord::Picwgoal: picture_.goalWidth = token.param; break;
        case RtfWord::Pichgoal: picture_.goalHeight = token.param; break;
        case RtfWord::Picscalex: picture_.scaleX = token.param; break;
        case RtfWord::Picscaley: picture_.scaleY = token.param; break;
        default: break;
      }
      break;
    case RtfDestination::Pn:
      // \pn words go to OnWord with the Pn destination, so they are not read as body formatting.
      if (token.word == RtfWord::SkipDestination)
        current_.destination = RtfDestination::Skip;
      else
        OnWord(RtfDestination::Pn, token);
      break;
    case RtfDestination::Text:
    case RtfDestination::Skip:
      break;
  }
}

// A font's own page is used when it has one, else the document page. When the page is unchanged it
// returns early; otherwise bytes still pending are decoded under the old page first.
void RtfParser::UpdateCodepage() {
  const RtfFont* font = Font(current_.font);
  const int page = font && font->codepage > 0 ? font->codepage : ansiCodepage_;
  if (current_.codepage && current_.codepage->Number() == page) return;
  FlushBytes();
  current_.codepage = &RtfCodepage::For(page);
}

void RtfParser::CommitFont() {
  fontOpen_ = false;
  // Once the table is full, new font numbers are dropped, but an existing number can still be
  // replaced.
  if (static_cast<int>(fonts_.size()) >= limits_.maxTableEntries &&
      !fonts_.count(fontNumber_))
    return;
  fontBuilding_.name = fontBuilding_.name.trimmed();
  fonts_[fontNumber_] = std::move(fontBuilding_);
  fontBuilding_ = RtfFont{};
}

void RtfParser::EmitBytes(const char* data, qsizetype size) {
  const RtfDestination dest = current_.destination;
  // Only text, font names, colour-table separators and level text take characters; picture hex
  // goes through AppendPictureHex instead.
  if (dest != RtfDestination::Text && dest != RtfDestination::FontTable &&
      dest != RtfDestination::ColorTable && dest != RtfDestination::ListLevelText)
    return;
  if (dest == RtfDestination::Text && current_.hidden) return;
  const RtfCodepage* page = current_.codepage;
  // A font entry's name is decoded with that entry's own \cpg or \fcharset page when it has one.
  if (dest == RtfDestination::FontTable && fontOpen_ && fontBuilding_.codepage > 0)
    page = &RtfCodepage::For(fontBuilding_.codepage);
  // On multi-byte pages a character can be split across tokens, e.g. two \'xx escapes, so bytes
  // wait in pendingBytes_ until a flush.
  if (page->IsMultiByte()) {
    pendingBytes_.append(data, size);
    return;
  }
  if (dest == RtfDestination::Text) {
    // The hot path: decode straight into the pending text.
    const qsizetype base = pendingText_.size();
    // Space is made for one character per byte, then shrunk by the number of characters dropped as
    // unwanted.
    pendingText_.resize(base + size);
    char16_t* out = reinterpret_cast<char16_t*>(pendingText_.data()) + base;
    char16_t* const first = out;
    for (qsizetype i = 0; i < size; ++i) {
      const char16_t c = page->Char(static_cast<unsigned char>(data[i]));
      if (!IsUnwanted(c)) *out++ = c;
    }
    pendingText_.resize(base + (out - first));
    // Flushing at 64K UTF-16 units keeps the pending buffer bounded during long text runs.
    if (pendingText_.size() >= 64 * 1024) FlushText();
    return;
  }
  scratch_.resize(0);
  page->Decode(QByteArrayView(data, size), scratch_);
  RouteText(scratch_);
}

void RtfParser::FlushBytes() {
  if (pendingBytes_.isEmpty()) return;
  QByteArray bytes;
  // The swap leaves pendingBytes_ empty before decoding, so a new flush never sees these bytes
  // again.
  bytes.swap(pendingBytes_);
  QString text;
  const RtfCodepage* page = current_.codepage;
  if (current_.destination == RtfDestination::FontTable && fontOpen_ &&
      fontBuilding_.codepage > 0)
    page = &RtfCodepage::For(fontBuilding_.codepage);
  page->Decode(bytes, text);
  RouteText(text);
}

void RtfParser::EmitChar(char16_t c) {
  // Paragraph separators become line separators, since paragraphs end only through OnParagraphEnd.
  if (c == 0x2029) c = 0x2028;
  if (IsUnwanted(c)) return;
  FlushBytes();
  RouteText(QStringView(&c, 1));
}

void RtfParser::RouteText(QStringView text) {
  switch (current_.destination) {
    case RtfDestination::Text:
      if (current_.hidden) return;
      for (QChar c : text)
        if (!IsUnwanted(c.unicode())) pendingText_.append(c.unicode() == 0x2029 ? QChar(0x2028) : c);
      break;
    case RtfDestination::FontTable:
      if (!fontOpen_) return;
      for (QChar c : text) {
        // A semicolon ends the entry, so "Arial;" commits "Arial", and later text is ignored until
        // the next \f opens an entry.
        if (c == u';') {
          CommitFont();
          return;  // the rest of the entry is not part of the name
        }
        // Font names are capped at 256 UTF-16 units.
        if (fontBuilding_.name.size() < 256) fontBuilding_.name.append(c);
      }
      break;
    case RtfDestination::ColorTable:
      for (QChar c : text) {
        // Only semicolons matter here: each one closes an entry with the components read so far,
        // e.g. "\red255\green0\blue0;" adds pure red.
        if (c != u';') continue;
        if (static_cast<int>(colors_.size()) < limits_.maxTableEntries)
          colors_.push_back(colorSeen_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorSeen_ = false;
      }
      break;
    case RtfDestination::ListLevelText:
      if (!lists_.empty() && !lists_.back().levels.empty()) {
        QString& levelText = lists_.back().levels.back().text;
        // Level text is capped at 64 UTF-16 units.
        if (levelText.size() < 64) levelText.append(text.left(64 - levelText.size()));
      }
      break;
    default:
      break;
  }
}

void RtfParser::FlushText() {
  FlushBytes();
  if (pendingText_.isEmpty()) return;
  OnText(pendingText_);
  pendingText_.resize(0);
}

void RtfParser::AppendPictureHex(const char* data, qsizetype size) {
  // Only PNG and JPEG become images; the data of other kinds is not worth keeping.
  if (pictureTooLarge_ || picture_.kind == RtfPicture::Kind::Other) return;
  QByteArray& out = picture_.data;
  // size / 2 bounds the bytes this run can add; the +1 allows for a half byte carried from the
  // previous run. With a limit of 100 and nothing collected, 204 hex digits (102 bytes) are
  // refused at once.
  const qsizetype room = limits_.maxPictureBytes - out.size();
  if (size / 2 > room + 1) {
    pictureTooLarge_ = true;
    out.clear();
    return;
  }
  out.reserve(out.size() + size / 2 + 1);
  for (qsizetype i = 0; i < size; ++i) {
    const int v = RtfHexValue(data[i]);
    if (v < 0) continue;  // blanks between the hex digits
    // The half byte carries over between calls, so a byte whose two digits fall in different text
    // runs is still paired correctly.
    if (pictureNibble_ < 0) {
      pictureNibble_ = v;
    } else {
      out.append(static_cast<char>(pictureNibble_ * 16 + v));
      pictureNibble_ = -1;
    }
  }
  // The slack in the early check can let the data go one byte over the limit, so the size is
  // checked again after decoding.
  if (out.size() > limits_.maxPictureBytes) {
    pictureTooLarge_ = true;
    out.clear();
  }
}

}  // namespace vilmara
