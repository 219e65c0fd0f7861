/*
 * Builds a QTextDocument from RTF by subclassing RtfParser. The parser delivers visible text,
 * formatting words, group opens and closes, paragraph ends and pictures, and DocumentBuilder turns
 * them into blocks, character runs, lists and image resources. The current formatting lives in a
 * Frame that is pushed when a group opens and restored when it closes, so a group's changes end
 * with it. A paragraph's text and pictures are gathered as pieces and only written at the
 * paragraph's end, because that is when its format is known. Counters for characters, runs,
 * paragraphs and pictures stop the reading or drop pictures at their caps, keeping what was read.
 */
#include "core/notes/rtf_reader.h"

#include <QAtomicInteger>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QVariantHash>
#include <algorithm>
#include <map>

#include "core/notes/rtf_codepage.h"
#include "core/notes/rtf_parser.h"

namespace vilmara {

namespace {

// Far beyond any real note or sermon, low enough that a hostile file cannot eat the
// machine's memory or keep the program busy for long.
constexpr qsizetype kMaxCharacters = 32 * 1024 * 1024;
// Each cap is checked where its count grows: paragraphs in EmitParagraph, runs and characters in
// OnText, pictures and pixels in OnPicture.
constexpr int kMaxParagraphs = 250'000;
constexpr int kMaxRuns = 500'000;
constexpr int kMaxPictures = 2000;
constexpr qint64 kMaxPicturePixels = 25'000'000;      // one picture, e.g. 5000 x 5000
constexpr qint64 kMaxTotalPicturePixels = 100'000'000;

// Clamping to this keeps any margin or first-line indent within 31680 / 15 = 2112 pixels.
constexpr int kMaxIndentTwips = 31680;  // 22 inches, the largest a word processor allows


// Character formatting as RTF words set it. The defaults match \plain: 24 half-points is 12 pt,
// and font -1 and colour 0 mean the default font and "automatic", which Color() answers as invalid
// so no colour is set. Equality decides both where a new run starts and whether FormatFor can
// reuse its cached format.
struct CharState {
  int font = -1;
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strike = false;
  int foreground = 0, background = 0;
  int script = 0;  // 1 superscript, -1 subscript
  bool operator==(const CharState&) const = default;
};

// Levels count from 1 here, as \pnlvl does; EmitParagraph subtracts one.
struct NumberingState {  // {\*\pn ...}
  bool active = false;
  QTextListFormat::Style style = QTextListFormat::ListDecimal;
  int level = 1;
};

// An ls of 0 means no list-table list; Pard resets everything here to these defaults.
struct ParaState {
  int align = 0;  // 0 left, 1 centre, 2 right, 3 justify
  int left = 0, right = 0, first = 0;
  int ls = 0, ilvl = 0;
  NumberingState numbering;
};

// The state saved on each group open and restored on its close.
struct Frame {
  CharState chr;
  ParaState para;
};

// Maps a \levelnfc value to a Qt list style; the values 0 to 4 mirror NumberFormat in the writer,
// and every other value is read as a bullet whose shape comes from the level text.
QTextListFormat::Style StyleForNumberFormat(int nfc, const QString& levelText) {
  switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: break;
  }
  // A bullet; its character tells a disc from a circle or a square. (The length byte that
  // starts \leveltext is a control character and never reaches the text.)
  for (QChar c : levelText) {
    const char16_t u = c.unicode();
    // The first listed circle or square character wins; a level text with neither gives a disc.
    if (u == u'o' || u == 0x25E6 || u == 0x25CB || u == 0xF06F) return QTextListFormat::ListCircle;
    if (u == 0x25AA || u == 0x25A0 || u == 0xF0A7 || u == 0xF0A8 || u == 0xF06E)
      return QTextListFormat::ListSquare;
  }
  return QTextListFormat::ListDisc;
}

// Shared by every reader in the process and atomic, so image resource names stay distinct even
// when several documents are read at once.
QAtomicInteger<quint64> imageCounter;

// The parser subclass that fills the document. A cursor that starts on the cleared document's
// single block appends each finished paragraph.
class DocumentBuilder final : public RtfParser {
 public:
  explicit DocumentBuilder(QTextDocument& document)
      : RtfParser(/*wantsPictures=*/true), document_(document), cursor_(&document) {}

  // Call once, after Parse. For example, "a\par" leaves one paragraph and no pieces, so nothing is
  // added; "a\par b" adds the trailing "b" paragraph; empty input still emits one paragraph so the
  // first block gets a format.
  void Finish() {
    // The mark that ends the last paragraph does not open another one.
    // Also after a size limit stopped the reading: what was read so far is kept.
    if ((!pieces_.empty() || paragraphs_ == 0) && paragraphs_ < kMaxParagraphs) EmitParagraph();
    // Stored even when empty, so the writer finds a hash for this document rather than one left
    // from an earlier read.
    document_.setProperty(kRtfImageSourcesProperty, imageSources_);
  }

 protected:
  void OnText(QStringView text) override {
    // Once full_ is set, nothing more is added, even though the parser may still deliver the rest
    // of the current token.
    if (text.isEmpty() || full_) return;
    bool tooLong = false;
    if (characters_ + text.size() > kMaxCharacters) {
      // The text is cut to what still fits: with 10 characters left, a 25-character piece keeps
      // its first 10 and then stops the reading.
      text = text.first(kMaxCharacters - characters_);
      tooLong = true;
    }
    characters_ += text.size();
    // A new run starts when there is none, when the last piece is a picture, or when the
    // formatting changed; otherwise the text extends the last run.
    if (pieces_.empty() || pieces_.back().isImage || pieces_.back().chr != current_.chr) {
      if (++runs_ > kMaxRuns) {
        StopReading(QStringLiteral("The text changes its formatting too often; only the first part was read."));
        return;
      }
      pieces_.push_back(Piece{QString(), current_.chr, false, QTextImageFormat()});
    }
    pieces_.back().text.append(text);
    if (tooLong) StopReading(QStringLiteral("The text is too large; only its first part was read."));
  }

  void OnParagraphEnd() override {
    if (!full_) EmitParagraph();
  }

  void OnWord(RtfDestination destination, const RtfToken& t) override {
    if (destination == RtfDestination::Pn) {
      OnNumberingWord(t);
      return;
    }
    CharState& c = current_.chr;
    ParaState& p = current_.para;
    switch (t.word) {
      // \plain resets only the character state, including the font, which falls back to the
      // default font.
      case RtfWord::Plain: c = CharState{}; break;
      case RtfWord::B: c.bold = RtfSwitchOn(t); break;
      case RtfWord::I: c.italic = RtfSwitchOn(t); break;
      case RtfWord::Ul: c.underline = RtfSwitchOn(t); break;
      case RtfWord::UlNone: c.underline = false; break;
      case RtfWord::Strike:
      case RtfWord::Striked: c.strike = RtfSwitchOn(t); break;
      // A bare \fs gives the 12-pt default; the clamp matches the writer's range for \fs.
      case RtfWord::Fs: c.halfPoints = t.hasParam ? std::clamp(t.param, 2, 3276) : 24; break;
      case RtfWord::F: c.font = t.hasParam ? t.param : -1; break;
      case RtfWord::Cf: c.foreground = t.param; break;
      case RtfWord::Cb:
      case RtfWord::Highlight:
      case RtfWord::Chcbpat: c.background = t.param; break;
      case RtfWord::Super: c.script = 1; break;
      case RtfWord::Sub: c.script = -1; break;
      case RtfWord::NoSuperSub: c.script = 0; break;
      case RtfWord::Pard: p = ParaState{}; break;
      case RtfWord::Ql: p.align = 0; break;
      case RtfWord::Qc: p.align = 1; break;
      case RtfWord::Qr: p.align = 2; break;
      case RtfWord::Qj: p.align = 3; break;
      case RtfWord::Li:
      case RtfWord::Lin: p.left = std::clamp(t.param, -kMaxIndentTwips, kMaxIndentTwips); break;
      case RtfWord::Ri:
      case RtfWord::Rin: p.right = std::clamp(t.param, -kMaxIndentTwips, kMaxIndentTwips); break;
      case RtfWord::Fi: p.first = std::clamp(t.param, -kMaxIndentTwips, kMaxIndentTwips); break;
      case RtfWord::Ls: p.ls = t.param; break;
      // Clamped to 0..8 so that the level fits the four bits the list key in EmitParagraph gives
      // it.
      case RtfWord::Ilvl: p.ilvl = std::clamp(t.param, 0, 8); break;
      default: break;
    }
  }

  // Called by the parser for every group it keeps state for, so pushes and pops stay paired.
  void OnGroupOpen() override { stack_.push_back(current_); }

  void OnGroupClose(RtfDestination closed, RtfDestination parent) override {
    if (stack_.empty()) return;
    // Restoring first and then copying the numbering means the \pn group's result survives its own
    // close and reaches the enclosing paragraph; a \pn group nested inside another leaves this to
    // the outer one.
    current_ = stack_.back();
    stack_.pop_back();
    // The numbering group describes the paragraph it stands in, not only itself.
    if (closed == RtfDestination::Pn && parent != RtfDestination::Pn)
      current_.para.numbering = numbering_;
  }

  // Only the image header is read before the size checks, so an oversized picture is refused
  // before it is decoded.
  void OnPicture(const RtfPicture& picture) override {
    if (full_) return;
    if (pictures_ >= kMaxPictures) {
      MarkDamaged(QStringLiteral("The text holds more than %1 pictures; the rest were left out.")
                      .arg(kMaxPictures));
      return;
    }
    QBuffer buffer;
    buffer.setData(picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.kind == RtfPicture::Kind::Png ? "png" : "jpeg");
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    // An unreadable header gives an invalid size and a "could not be read" message; a zero-area
    // size or one over either pixel cap counts as too large.
    if (!size.isValid() || size.isEmpty() || pixels > kMaxPicturePixels ||
        picturePixels_ + pixels > kMaxTotalPicturePixels) {
      MarkDamaged(size.isValid() ? QStringLiteral("A picture was too large and was left out.")
                                 : QStringLiteral("A picture could not be read."));
      return;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
      MarkDamaged(QStringLiteral("A picture could not be read."));
      return;
    }
    ++pictures_;
    picturePixels_ += pixels;

    const QString name = QStringLiteral("rtf-image-%1").arg(++imageCounter);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    imageSources_.insert(name, picture.data);
    QTextImageFormat format;
    format.setName(name);
    // The goal size is in twips: \picwgoal1440 gives 96 pixels, and \picscalex50 then halves that
    // to 48. Without both goals the image's own pixel size is used.
    double width = image.width(), height = image.height();
    if (picture.goalWidth > 0 && picture.goalHeight > 0) {
      width = picture.goalWidth / kTwipsPerPixel;
      height = picture.goalHeight / kTwipsPerPixel;
    }
    if (picture.scaleX > 0 && picture.scaleX != 100) width = width * picture.scaleX / 100.0;
    if (picture.scaleY > 0 && picture.scaleY != 100) height = height * picture.scaleY / 100.0;
    format.setWidth(std::clamp(width, 1.0, 20000.0));
    format.setHeight(std::clamp(height, 1.0, 20000.0));
    // Pictures carry a default CharState, so text after them always opens a new run.
    pieces_.push_back(Piece{QString(), CharState{}, true, format});
  }

 private:
  // What a paragraph holds until its end tells its format: runs of text and pictures.
  struct Piece {
    QString text;
    CharState chr;
    bool isImage = false;
    QTextImageFormat image;
  };

  // \pn starts a fresh active decimal numbering at level 1; the other words adjust it, and
  // \pnlvlcont switches it off for this paragraph.
  void OnNumberingWord(const RtfToken& t) {
    switch (t.word) {
      case RtfWord::Pn: numbering_ = NumberingState{true, QTextListFormat::ListDecimal, 1}; break;
      case RtfWord::Pnlvlblt:
        numbering_.style = QTextListFormat::ListDisc;
        numbering_.level = 1;
        break;
      case RtfWord::Pnlvlbody: numbering_.level = 1; break;
      case RtfWord::Pnlvl: numbering_.level = std::clamp(t.param, 1, 9); break;
      case RtfWord::Pnlvlcont: numbering_.active = false; break;
      case RtfWord::Pndec: numbering_.style = QTextListFormat::ListDecimal; break;
      case RtfWord::Pnucltr: numbering_.style = QTextListFormat::ListUpperAlpha; break;
      case RtfWord::Pnlcltr: numbering_.style = QTextListFormat::ListLowerAlpha; break;
      case RtfWord::Pnucrm: numbering_.style = QTextListFormat::ListUpperRoman; break;
      case RtfWord::Pnlcrm: numbering_.style = QTextListFormat::ListLowerRoman; break;
      default: break;
    }
  }

  // Sets full_ as well, because Stop only ends the reading after the current token and the
  // handlers must ignore anything that still arrives.
  void StopReading(const QString& problem) {
    full_ = true;
    Stop(problem);
  }

  // Caches one format for the last state it was asked for. The returned reference stays valid only
  // until the next call with a different state.
  const QTextCharFormat& FormatFor(const CharState& c) {
    if (haveFormat_ && c == formatState_) return format_;
    QTextCharFormat f;
    if (const RtfFont* font = Font(c.font); font && !font->name.isEmpty())
      f.setFontFamilies({font->name});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    if (const QColor color = Color(c.foreground); color.isValid()) f.setForeground(color);
    if (const QColor color = Color(c.background); color.isValid()) f.setBackground(color);
    if (c.script != 0)
      f.setVerticalAlignment(c.script > 0 ? QTextCharFormat::AlignSuperScript
                                          : QTextCharFormat::AlignSubScript);
    format_ = f;
    formatState_ = c;
    haveFormat_ = true;
    return format_;
  }

  // Writes the gathered pieces as one block with the current paragraph state, then joins the block
  // to a list if the paragraph is numbered.
  void EmitParagraph() {
    if (paragraphs_ >= kMaxParagraphs) {
      StopReading(QStringLiteral("The text has too many paragraphs; only the first part was read."));
      return;
    }
    ++paragraphs_;
    const ParaState& p = current_.para;
    QTextBlockFormat block;
    switch (p.align) {
      case 1: block.setAlignment(Qt::AlignHCenter); break;
      case 2: block.setAlignment(Qt::AlignRight); break;
      case 3: block.setAlignment(Qt::AlignJustify); break;
      default: block.setAlignment(Qt::AlignLeft); break;
    }
    // A negative right indent is clamped to zero; the twips become pixels at 15 twips each.
    block.setRightMargin(std::max(0, p.right) / kTwipsPerPixel);

    bool inList = false;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 0;
    // The list key tells lists apart: ls 3 at level 2 gives (3 << 4) | 2 = 50. Old-style numbering
    // uses negative keys, -1 for level 0, so the two kinds never collide.
    long long key = 0;
    if (p.ls > 0) {
      const RtfListLevel* def = ListLevel(p.ls, p.ilvl);
      inList = true;
      style = def ? StyleForNumberFormat(def->numberFormat, def->text) : QTextListFormat::ListDisc;
      level = p.ilvl;
      key = (static_cast<long long>(p.ls) << 4) | level;
    } else if (p.numbering.active) {
      inList = true;
      style = p.numbering.style;
      level = p.numbering.level - 1;
      key = -1 - level;  // old-style numbering: one running list per level
    }

    // When indentWidth is 40, a level-0 item with \li720 becomes 720 / 15 = 48 pixels, minus 40
    // for the list, leaving an 8-pixel margin.
    if (inList) {
      // The list's own indent places the marker; only what the paragraph adds beyond it
      // becomes a margin.
      const double listIndent = (level + 1) * document_.indentWidth();
      block.setLeftMargin(std::max(0.0, p.left / kTwipsPerPixel - listIndent));
    } else {
      // Outside a list, the first-line indent is kept as given, negative values included; inside a
      // list, the list format places the marker instead.
      block.setLeftMargin(std::max(0, p.left) / kTwipsPerPixel);
      block.setTextIndent(p.first / kTwipsPerPixel);
      // A paragraph outside a list ends the old-style numbering that ran before it.
      if (!lists_.empty() && lists_.begin()->first < 0)
        lists_.erase(lists_.begin(), lists_.lower_bound(0));
    }

    // An empty paragraph's own font sets its height.
    const QTextCharFormat& mark = FormatFor(current_.chr);
    // The cleared document already has one empty block, so the first paragraph takes it over
    // instead of inserting a second one that would leave an empty line at the top. The paragraph's
    // own character format is applied to its mark either way.
    if (paragraphs_ == 1) {
      cursor_.setBlockFormat(block);
      cursor_.setBlockCharFormat(mark);
    } else {
      cursor_.insertBlock(block, mark);
    }
    for (const Piece& piece : pieces_) {
      if (piece.isImage)
        cursor_.insertImage(piece.image);
      else
        cursor_.insertText(piece.text, FormatFor(piece.chr));
    }
    pieces_.clear();
    if (!inList) return;

    auto found = lists_.find(key);
    QTextList* list = found != lists_.end() ? found->second : nullptr;
    // A list found under the same key but with another style is not continued; a new list is
    // created and replaces it under that key.
    if (list && list->format().style() != style) list = nullptr;
    if (list) {
      list->add(cursor_.block());
    } else {
      QTextListFormat format;
      format.setStyle(style);
      format.setIndent(level + 1);
      lists_[key] = cursor_.createList(format);
    }
  }

  QTextDocument& document_;
  QTextCursor cursor_;
  Frame current_;
  std::vector<Frame> stack_;
  // Filled by the words of a \pn group and copied into the paragraph state when that group closes.
  NumberingState numbering_;
  bool full_ = false;

  std::vector<Piece> pieces_;
  CharState formatState_;
  QTextCharFormat format_;
  bool haveFormat_ = false;

  // Ordered by key, so the negative keys of old-style numbering come first and a paragraph outside
  // any list can erase them all as one range.
  std::map<long long, QTextList*> lists_;
  QVariantHash imageSources_;
  qsizetype characters_ = 0;
  int paragraphs_ = 0;
  int runs_ = 0;
  int pictures_ = 0;
  qint64 picturePixels_ = 0;
};

}  // namespace

// Switches undo off while loading, so the reading is not an undoable step, and restores the
// caller's setting afterwards. The document ends up unmodified whether the data was RTF or plain
// text.
RtfReadResult ReadRtf(QByteArrayView data, QTextDocument& document) {
  RtfReadResult result;
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  document.clear();
  document.setProperty(kRtfImageSourcesProperty, QVariant());
  if (!RtfParser::LooksLikeRtf(data)) {
    result.wasRtf = false;
    document.setPlainText(DecodePlainTextFile(data));
  } else {
    DocumentBuilder builder(document);
    QTextCursor edit(&document);
    // Without the edit block, each inserted block and run would trigger its own layout update.
    edit.beginEditBlock();  // one layout pass for the whole text
    builder.Parse(data);
    builder.Finish();
    edit.endEditBlock();
    result.damaged = builder.Damaged();
    result.problem = builder.Problem();
  }
  document.setUndoRedoEnabled(undo);
  document.setModified(false);
  return result;
}

}  // namespace vilmara
