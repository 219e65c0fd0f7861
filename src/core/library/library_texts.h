#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace vilmara {

class Database;

// The full texts of the library. A text is stored as RTF (libdoc_rtext) beside its plain
// words (libdoc_plain), and a full-text index with trigrams over the plain words finds any
// part of a word without regard to case. The index holds no text of its own: it reads the
// words from LibraryDocs, and triggers on that table keep it in step whoever writes there.
// A writer that changes the RTF without the words (another program) leaves the words empty;
// the next start fills them in again.

// Makes sure the words column, the index and its triggers exist and that every text has its
// words and its index entry. Cheap when all is in order. `progress(done, total)` is called
// while texts are brought in step.
struct TextIndexRepair {
  int textsFilled = 0;     // texts whose words were missing
  bool rebuilt = false;    // the index was made again
};
TextIndexRepair EnsureLibraryTextIndex(Database& db, const std::function<void(int, int)>& progress = {});

// True when the index needs work that EnsureLibraryTextIndex would do.
bool LibraryTextIndexNeedsRepair(Database& db);

// The record's text as stored (RTF), empty when it has none.
QByteArray ReadLibraryText(Database& db, qint64 libId);

// Stores the record's text and its words in one statement, inside the caller's transaction
// when there is one; an empty text removes the row.
void StoreLibraryText(Database& db, qint64 libId, const QByteArray& rtf);

// A full-text search as the user types it: words and "quoted phrases", each may be marked
// "+" (must be there) or "-" (must not be there). Matching is by part of a word, without
// regard to case. A record is found when no "-" term is in its text, every "+" term is, and
// at least one "+" or plain term is.
struct FullTextTerm {
  enum class Kind { Plain, Must, MustNot };
  Kind kind = Kind::Plain;
  QString text;  // in lower case
};
QList<FullTextTerm> ParseFullTextSearch(const QString& typed);

// The records whose text the search finds; `within` limits them when not empty.
QSet<qint64> FindInLibraryTexts(Database& db, const QString& typed, const QSet<qint64>& within = {});

}  // namespace vilmara
