#pragma once
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace vilmara {

struct TextFindOptions {
  bool matchCase = false;
  bool wholeWords = false;
  bool backwards = false;
};

// The next place of `text` after `from` (before it, backwards), going round the end of the
// document once; a null cursor when the text is nowhere. The cursor selects what was found.
QTextCursor FindInText(const QTextDocument& document, const QTextCursor& from, const QString& text,
                       const TextFindOptions& options = {});

// The first place of `text` at or after `position`, forwards, without going round the end: a
// null cursor when there is none before the end of the document.
QTextCursor FindAfter(const QTextDocument& document, int position, const QString& text,
                      const TextFindOptions& options = {});

// Replaces every place of `text` by `replacement`, keeping the formatting of each place, as
// one step that undo takes back whole. Answers how many places were replaced.
int ReplaceAllInText(QTextDocument& document, const QString& text, const QString& replacement,
                     const TextFindOptions& options = {});

}  // namespace vilmara
