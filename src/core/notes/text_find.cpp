/*
 * Searches a QTextDocument with the options turned into Qt find flags. FindInText goes round the
 * document once, FindAfter searches forwards only from a clamped position, and ReplaceAllInText
 * walks forwards replacing each match inside one edit block. All three answer nothing for an empty
 * search text.
 */
#include "core/notes/text_find.h"

#include <QTextDocument>
#include <algorithm>

namespace vilmara {
namespace {

// With every option off the flags stay empty: a forward search that ignores case and matches
// inside words.
QTextDocument::FindFlags Flags(const TextFindOptions& options) {
  QTextDocument::FindFlags flags;
  if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (options.wholeWords) flags |= QTextDocument::FindWholeWords;
  if (options.backwards) flags |= QTextDocument::FindBackward;
  return flags;
}

}  // namespace

QTextCursor FindInText(const QTextDocument& document, const QTextCursor& from, const QString& text,
                       const TextFindOptions& options) {
  if (text.isEmpty()) return {};
  QTextCursor found = document.find(text, from, Flags(options));
  // The second search starts at the far edge and covers the whole document, so when the text
  // occurs once it can return the place `from` already stood at.
  if (found.isNull()) {
    // Round the end (or the start) once.
    QTextCursor edge(const_cast<QTextDocument*>(&document));
    edge.movePosition(options.backwards ? QTextCursor::End : QTextCursor::Start);
    found = document.find(text, edge, Flags(options));
  }
  return found;
}

QTextCursor FindAfter(const QTextDocument& document, int position, const QString& text,
                      const TextFindOptions& options) {
  if (text.isEmpty()) return {};
  TextFindOptions forwards = options;
  forwards.backwards = false;
  QTextCursor from(const_cast<QTextDocument*>(&document));
  // characterCount includes the last paragraph separator: "abc" counts 4, positions 0..3. A
  // negative position becomes 0.
  from.setPosition(std::clamp(position, 0, document.characterCount() - 1));
  return document.find(text, from, Flags(forwards));
}

int ReplaceAllInText(QTextDocument& document, const QString& text, const QString& replacement,
                     const TextFindOptions& options) {
  if (text.isEmpty()) return 0;
  // The loop always runs start to end, so a backwards option is dropped here.
  TextFindOptions forwards = options;
  forwards.backwards = false;
  int count = 0;
  QTextCursor edit(&document);
  // The edit block around all replacements lets one undo take them all back.
  edit.beginEditBlock();
  QTextCursor at(&document);
  while (true) {
    QTextCursor found = document.find(text, at, Flags(forwards));
    if (found.isNull()) break;
    // The replacement takes the formatting of the first character it replaces.
    const QTextCharFormat format = [&] {
      QTextCursor first(&document);
      // charFormat gives the format of the character before the cursor, so start + 1 reads the
      // first matched character.
      first.setPosition(found.selectionStart() + 1);
      return first.charFormat();
    }();
    found.insertText(replacement, format);
    ++count;
    at = found;  // after the replacement: a replacement holding the text is not found again
  }
  edit.endEditBlock();
  return count;
}

}  // namespace vilmara
