#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "core/search/found_records.h"
#include "core/search/search_fields.h"

namespace vilmara {

class Database;

// One row of criteria as the user filled it in.
struct SearchCriterion {
  int field = -1;       // index in the kind's fields; kAllFields for "All fields"; -1 for none
  bool negate = false;  // "not"
  bool orWithPrevious = false;  // "or" instead of "and"
  QString from;         // text, number or Bible boxes
  QString to;
  QDate dateFrom;
  QDate dateTo;
  QStringList chosen;   // the ticked values of a list
  static constexpr int kAllFields = -2;
};

// The result columns and sort of a kind: the fields in the user's order, each ticked or not.
struct SearchPresentation {
  std::array<int, 3> sort{1, 2, 3};  // field indexes; -1 sorts on nothing
  struct Entry {
    int field = 0;
    bool shown = true;
  };
  QList<Entry> entries;

  // Every field in list order, all shown, sorted by fields 1, 2 and 3.
  static SearchPresentation Default(int fieldCount);
  // The remembered text: three sort numbers, then flag and field number per entry ("1" shown,
  // "0" not), all joined by ",". Numbers outside the kind's fields are not taken: a sort falls
  // back to its default, and the entries stop there. Fields the text lacks come last, unticked;
  // Number always comes first and is always shown.
  static SearchPresentation FromText(const QString& text, int fieldCount);
  QString ToText() const;
  // Number first and shown; moves keep it there.
  void Normalize(int fieldCount);
};

struct SearchRequest {
  QList<SearchCriterion> criteria;  // up to five, in row order
  SearchPresentation presentation;
  bool showBibleVerses = false;     // the library's "Show all bible verses"
  QString fullText;                 // library kinds only
};

struct SearchBuild {
  FoundRecords found;          // kind, statement, values, columns and title
  QString countStatement;      // "select count(*) from (...)" without the order, same values
  QStringList refusals;        // what the screen says about criteria that were left out
  QList<int> bibleRows;        // rows whose Bible boxes were normalised...
  QList<QStringList> bibleTexts;  // ...to these two texts
};

// Builds the one statement of a search over the kind's view. Every value the user typed is
// bound to a "?" placeholder: a text with quotes, % or _ is searched for as it stands. Rows
// with nothing to compare are left out; a Bible passage that does not parse is left out and
// said in `refusals`. The library's full text, when given, is searched through the text index
// and joined to the other criteria with "and". `viewColumns` (ViewColumns) drops sort columns
// the view does not have; empty keeps them all.
SearchBuild BuildSearch(Database* db, const SearchKindInfo& kind, const SearchRequest& request,
                        const QStringList& viewColumns = {});

// The number of rows the search finds.
qint64 CountFound(Database& db, const SearchBuild& build);

// The statement with its values written in as SQL literals (texts through SqlQuoted, numbers
// as they are), for the SQL screen: plain SQL without placeholders.
QString StatementWithValues(const QString& statement, const QVariantList& values);

// "Search in: My library", "Select contacts for mailing", ...
QString SearchCaption(const SearchKindInfo& kind, FoundAction action);
// The caption with "Search" made "Found information".
QString FoundTitle(const QString& caption);

// The statement of an action: every column of the view, so the mailing and the exports get
// all they need, with the search's conditions and order.
QString ActionStatement(const QString& statement);

// The distinct record numbers the search finds, in its order: its first column.
QList<qint64> FoundIds(Database& db, const FoundRecords& found);

}  // namespace vilmara
