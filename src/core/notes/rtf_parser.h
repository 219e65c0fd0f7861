#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <unordered_map>
#include <vector>

#include "core/notes/rtf_lexer.h"

// The part of RTF reading that the document reader and the plain-text extractor share:
// groups and destinations, the font, colour and list tables, code pages, \u with its \uc
// fallback, hidden text and pictures. Subclasses receive the visible text and the
// formatting words and build what they need from them.
namespace vilmara {

class RtfCodepage;

enum class RtfDestination : std::uint8_t {
  Text,               // the document's visible text
  Skip,               // ignored with everything inside it
  FontTable,
  ColorTable,
  Pict,
  ListTable,
  ListOverrideTable,
  ListLevelText,
  Pn,                 // old-style paragraph numbering
};

struct RtfFont {
  QString name;
  int codepage = 0;  // 0: the document's code page
};

struct RtfListLevel {
  int numberFormat = 0;  // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet
  QString text;          // \leveltext, whose first character is its own length
};

struct RtfPicture {
  enum class Kind { Other, Png, Jpeg };
  Kind kind = Kind::Other;
  int pixelWidth = 0, pixelHeight = 0;  // \picw \pich
  int goalWidth = 0, goalHeight = 0;    // \picwgoal \pichgoal, in twips
  int scaleX = 100, scaleY = 100;       // \picscalex \picscaley, in percent
  QByteArray data;
};

struct RtfLimits {
  int maxDepth = 200;                       // groups nested deeper than this are dropped
  qsizetype maxPictureBytes = 32 * 1024 * 1024;
  int maxTableEntries = 10000;              // fonts, colours, lists
};

class RtfParser {
 public:
  virtual ~RtfParser() = default;

  // True when `data` starts as an RTF file does (after an optional byte-order mark and blanks).
  static bool LooksLikeRtf(QByteArrayView data);

  // Reads the RTF in `data`. Answers false, doing nothing, when it is not RTF.
  bool Parse(QByteArrayView data);

  bool Damaged() const { return !problem_.isEmpty(); }
  const QString& Problem() const { return problem_; }

 protected:
  explicit RtfParser(bool wantsPictures, RtfLimits limits = RtfLimits());

  // Visible text in document order. Line breaks arrive as U+2028, tabs as '\t'.
  virtual void OnText(QStringView text) = 0;
  virtual void OnParagraphEnd() {}
  // Formatting words of the text (and of an old-style numbering group), after the text
  // before them has been delivered.
  virtual void OnWord(RtfDestination destination, const RtfToken& token) {
    Q_UNUSED(destination);
    Q_UNUSED(token);
  }
  // Every group the parser keeps state for opens and closes through these, so a subclass can
  // keep its own formatting stack in step.
  virtual void OnGroupOpen() {}
  virtual void OnGroupClose(RtfDestination closed, RtfDestination parent) {
    Q_UNUSED(closed);
    Q_UNUSED(parent);
  }
  virtual void OnPicture(const RtfPicture& picture) { Q_UNUSED(picture); }

  // Records the first thing that was wrong with the input.
  void MarkDamaged(const QString& problem);
  // Ends the reading after the current token (a subclass's size limit was reached).
  void Stop(const QString& problem);

  const RtfFont* Font(int number) const;  // -1: the default font
  QColor Color(int index) const;          // invalid for "automatic" and unknown indices
  const RtfListLevel* ListLevel(int ls, int level) const;

 private:
  struct Group {
    RtfDestination destination = RtfDestination::Text;
    int uc = 1;
    int font = -1;
    bool hidden = false;
    const RtfCodepage* codepage = nullptr;
  };

  void HandleWord(const RtfToken& token);
  void HandleTableWord(const RtfToken& token);
  void HandleUnicodeWord(const RtfToken& token);
  void GroupOpen();
  bool GroupClose();  // false when the outermost group has closed
  void EndDestination(const Group& closed);
  void EmitBytes(const char* data, qsizetype size);
  void EmitChar(char16_t c);
  void RouteText(QStringView text);
  void FlushBytes();
  void FlushText();
  void AppendPictureHex(const char* data, qsizetype size);
  void UpdateCodepage();
  void CommitFont();

  bool wantsPictures_;
  RtfLimits limits_;
  QString problem_;
  bool stopped_ = false;

  std::vector<Group> stack_;
  Group current_;
  int ignoreDepth_ = 0;     // groups inside a skipped or too deeply nested group
  int fallbackSkip_ = 0;    // characters still to skip after \u
  bool groupStart_ = false;
  bool starred_ = false;
  int ansiCodepage_ = 1252;
  int defaultFont_ = 0;

  QString pendingText_;     // decoded text not yet delivered
  QByteArray pendingBytes_; // bytes of a multi-byte code page not yet decoded
  QString scratch_;

  std::unordered_map<int, RtfFont> fonts_;
  bool fontOpen_ = false;
  int fontNumber_ = 0;
  RtfFont fontBuilding_;

  std::vector<QColor> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSeen_ = false;

  struct ListDef {
    int id = 0;
    std::vector<RtfListLevel> levels;
  };
  std::vector<ListDef> lists_;
  std::unordered_map<int, size_t> listIndex_;  // \listid -> lists_
  std::unordered_map<int, int> overrides_;  // \ls -> \listid
  int overrideLs_ = 0, overrideListId_ = 0;
  bool overrideOpen_ = false;

  RtfPicture picture_;
  bool pictureOpen_ = false;
  bool pictureTooLarge_ = false;
  int pictureNibble_ = -1;
};

}  // namespace vilmara
