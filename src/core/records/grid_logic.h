#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vilmara {

// One entry of a list screen's column list ("Bible book", "&Notes" or "" for a hidden column).
struct ColumnEntry {
  QString tag;     // the entry as given, "&" included: rebuilds the standard layout
  QString header;  // the entry without any "&"
  bool hidden = true;
  bool stretch = false;
};

// Splits a column list for a query with `columnCount` columns: missing entries are hidden
// columns, extra entries are ignored. An empty list shows every column under its own name.
QList<ColumnEntry> ParseColumnList(const QString& columnList, const QStringList& columnNames);

// Shares the difference between the available width and the columns' total equally among
// the stretch columns; a column never shrinks to zero or below (it then keeps its width).
QList<int> StretchWidths(const QList<int>& widths, const QList<bool>& stretch, const QList<bool>& visible,
                         int available);

// The text a grid shows for a stored value: ISO dates as "dd-mmm-yyyy" (with "hh:mm" when a
// time is part of it), everything else as it is.
QString GridText(const QVariant& value);

// A condition of a list filter. Values are matched as they are: a "%" or "'" in them is just
// a character.
struct FilterCondition {
  enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains, StartsWith };
  int column = 0;  // 0-based column of the query
  Op op = Op::Equal;
  QVariant value;
};

// True when the value meets the condition: numbers compare as numbers, dates as dates,
// text without regard to case (every letter, not only A-Z).
bool Matches(const QVariant& cell, const FilterCondition& condition);

// Orders two cell values as a grid sorts them: null first, numbers as numbers, text without
// regard to case. Negative, zero or positive.
int CompareCells(const QVariant& a, const QVariant& b);

}  // namespace vilmara
