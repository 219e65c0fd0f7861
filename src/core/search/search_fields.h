#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/search/found_records.h"

namespace vilmara {

class Database;

// What the search screen offers for a kind of record: its title, the view it searches and the
// fields a criterion or a result column can name.

enum class FieldType {
  kText,       // one text box: contains
  kTextRange,  // two text boxes: contains, or a range when both are filled
  kNumber,     // two small boxes: equals, or a range; compared as numbers
  kDate,       // two dates: a range
  kList,       // the values of a list, several may be chosen
  kBible,      // a Bible passage: overlaps
};

struct SearchField {
  QString caption;
  QString column;  // as listed: "type*" shows `type` and sorts by `type_srt`
  FieldType type = FieldType::kText;
  int list = 0;  // the value list of a kList field (ValueListQuery)

  // The column a condition and a result column use: without the "*".
  QString ValueColumn() const;
  // The columns a sort on this field orders by.
  QStringList SortColumns() const;
};

struct SearchKindInfo {
  SearchKind kind = SearchKind::kAdHoc;
  bool extra = false;  // the view with the services (library) or the family members (contacts)
  QString name;        // "library", "library_extra", ...: the key of the remembered presentation
  QString title;       // "My library"
  QString view;        // "search_library"
  QString idColumn;    // "lib_id": the first field, the record's number
  QList<SearchField> fields;

  bool IsLibrary() const { return kind == SearchKind::kLibrary; }
  bool IsContacts() const { return kind == SearchKind::kContacts; }
  // The columns of "All fields": every field's column, once.
  QStringList AllFieldsColumns() const;
};

// The kind's fields; free fields are captioned with the user's labels (index 0 to 12), or
// "Free field n" when a label is blank. Only library and contacts have an extra view.
SearchKindInfo SearchKindFor(SearchKind kind, bool extra, const QStringList& freeFieldLabels);
// Parses "library", "contacts_extra", ...; kAdHoc for an unknown name.
SearchKindInfo SearchKindFor(const QString& name, const QStringList& freeFieldLabels);

// The number of fields of the kind without its extra view's: the fields that belong to the
// record itself come first.
int BaseFieldCount(const SearchKindInfo& kind);

// The statement whose first column gives the choices of value list n (1 to 22), "" otherwise.
QString ValueListQuery(int list);
QStringList ValueListChoices(Database& db, int list);

// The columns a sort asks for that the view does not have are dropped by the statement
// builder; this reads the view's columns once.
QStringList ViewColumns(Database& db, const QString& view);

// Columns that hold long notes: never shown as result columns.
bool IsNotesColumn(const QString& column);

}  // namespace vilmara
