#include "core/notes/rtf_plain_text.h"

#include "core/notes/rtf_codepage.h"
#include "core/notes/rtf_parser.h"

namespace vilmara {

namespace {

class PlainTextCollector final : public RtfParser {
 public:
  explicit PlainTextCollector(qsizetype sizeHint) : RtfParser(/*wantsPictures=*/false) {
    text_.reserve(sizeHint / 2);
  }

  QString Finish() {
    // The last paragraph mark closes the last paragraph; it does not start a new one.
    if (pendingBreaks_ > 1) text_.append(QString(pendingBreaks_ - 1, u'\n'));
    return std::move(text_);
  }

 protected:
  void OnText(QStringView text) override {
    if (pendingBreaks_ > 0) {
      text_.append(QString(pendingBreaks_, u'\n'));
      pendingBreaks_ = 0;
    }
    const qsizetype base = text_.size();
    text_.resize(base + text.size());
    char16_t* out = reinterpret_cast<char16_t*>(text_.data()) + base;
    char16_t* const first = out;
    for (QChar qc : text) {
      const char16_t c = qc.unicode();
      if (c == 0x2028)
        *out++ = u'\n';
      else if (c == 0x00A0)
        *out++ = u' ';
      else if (c != 0x00AD)  // a soft hyphen would split a word for the search
        *out++ = c;
    }
    text_.resize(base + (out - first));
  }

  void OnParagraphEnd() override { ++pendingBreaks_; }

 private:
  QString text_;
  int pendingBreaks_ = 0;
};

}  // namespace

QString RtfToPlainText(QByteArrayView rtf) {
  if (!RtfParser::LooksLikeRtf(rtf)) return DecodePlainTextFile(rtf);
  PlainTextCollector collector(rtf.size());
  collector.Parse(rtf);
  return collector.Finish();
}

}  // namespace vilmara
