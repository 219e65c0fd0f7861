#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/database.h"
#include "core/records/grid_logic.h"

// The explorer: the library and the contacts as a filtered list, and as a tree of categories,
// their values and the records with each value. The tree is read a level at a time.
namespace vilmara {

enum class ExplorerKind { Library = 1, Contacts = 2 };

// ---- The selection tab -------------------------------------------------------------------

// One of the five choice filters: its caption, the list column it compares, and its values.
struct ExplorerFilter {
  QString caption;
  QString column;
  QString valuesSql;
};
QList<ExplorerFilter> ExplorerFilters(ExplorerKind kind);
// The text filter's caption: "Title or subject" or "Name".
QString ExplorerTextCaption(ExplorerKind kind);

// The list of a kind, short or extensive: its grid tag (each keeps its own column layout),
// statement and column list. `labels` are the free-field labels 0 to 12.
struct ExplorerList {
  QString tag;
  QString sql;
  QString columns;
};
ExplorerList ExplorerListOf(ExplorerKind kind, bool shortList, const QStringList& labels);

// What the user chose: up to five filter values ("" for none), the text and the keywords.
struct ExplorerSelection {
  QStringList choices;
  QString text;
  QString keywords;
};
// The conditions that narrow the loaded list, all of which a row meets: each chosen filter on
// its column (equal, ignoring case), the text within `expl`, the keywords within the keywords
// column. A filter whose column the list lacks (the short lists) gives none. `columns` are the
// list's column names.
QList<FilterCondition> ExplorerConditions(ExplorerKind kind, const QStringList& columns,
                                          const ExplorerSelection& selection);
// "Select with the Explorer (12)", or the user's title.
QString ExplorerCaption(const QString& title, int rows);

// ---- The browse tab ----------------------------------------------------------------------

// A category of the tree: its caption, the statement of its values, and that of its records
// (text and id), which takes the chosen value as its one bound parameter.
struct ExplorerCategory {
  QString caption;
  QString valuesSql;
  QString recordsSql;
};
// The categories of a kind; free fields whose label is empty are left out.
QList<ExplorerCategory> ExplorerCategories(ExplorerKind kind, const QStringList& labels);
// The category's values, without empty ones and without repeats, in the statement's order.
QStringList ExplorerValues(Database& db, const ExplorerCategory& category);
// A record leaf: its text, and the record it stands for (never read back from the text).
struct ExplorerRecord {
  QString text;
  qint64 id = 0;
};
QList<ExplorerRecord> ExplorerRecords(Database& db, const ExplorerCategory& category, const QString& value);

// The stored options "library|contacts|tab", "1|0|0" by default.
struct ExplorerState {
  bool contacts = false;
  int tab = 0;
  static ExplorerState Parse(const QString& text);
  QString Text() const;
};

// ---- Previews, shared with the references of a library record ------------------------------

// The record as lines "Caption        \t: value", one per filled value, a captioned line after
// the first preceded by an empty line. `labels` are the free-field labels 0 to 12.
QString LibraryPreview(Database& db, qint64 libId, const QStringList& labels);
QString ContactPreview(Database& db, qint64 conId, const QStringList& labels);

}  // namespace vilmara
