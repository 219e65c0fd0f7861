#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vilmara {

class Database;

// One entry of the settings screen's choice "Which list do you want to edit?". A separator
// line has no table.
struct ValueList {
  QString caption;
  QString table;  // a table, or the view TaxTypesInc / TaxTypesExp
  bool IsSeparator() const { return table.isEmpty(); }
};

// The lists the user may edit, in the order they are offered, separators included.
const QList<ValueList>& EditableLists();
// The same as "a;b;-;c" for FillChoices.
QString EditableListChoices();

// How the settings screen is opened: the tab (0 settings, 1 lists of values, 2 free fields) and,
// on the lists tab, the list to show first. Its text is the tab number, followed by ";" and the
// list's table when one is named ("1;PlaceTypes"); an empty text is tab 0.
struct SetupOpening {
  int tab = 0;
  QString list;
  QString Text() const;
  // Nothing for a text that is not an opening of the screen (an unknown tab or list).
  static std::optional<SetupOpening> Parse(const QString& text);
};

// True for the income and expense lists, whose rows carry a group, a taxed part and a rate.
bool IsTaxList(const QString& table);
// The table that is written for a list: TaxTypes for the income and expense views (a view
// cannot be written), else the list's own table.
QString WrittenTable(const QString& table);
// The group of a new row: 0 for income, 1 for expense, 0 for every other list.
int NewRowGroup(const QString& table);

// The rows a list shows for editing (never row 1, the empty choice), ordered as its choice
// lists order them.
QString EditableRowsSql(const QString& table);

// One line of the editor as the user typed it.
struct ListRow {
  qint64 id = 0;           // 0 until the line has been written
  QString description;
  QString sort;            // its numeric value is stored; 0 when it does not start with a number
  int group = 0;           // income and expense lists only
  QString taxed;           // "Taxed%", income and expense lists only
  QString rate;            // "Rate", an amount, income and expense lists only
};

// Why a line cannot be stored as it stands (a clear message for the user), or "".
QString ListRowProblem(const QString& table, const ListRow& row);

// Writes the line: an update when it has an id, else an insert, after which the row's id is
// the new one. Throws std::invalid_argument with ListRowProblem's message, or DbError when the
// database refuses it; nothing is written then.
void StoreListRow(Database& db, const QString& table, ListRow& row);

// Deletes a written line. Throws DbError when the database refuses (IsForeignKey: in use).
void DeleteListRow(Database& db, const QString& table, qint64 id);

// A stored rate (ten-thousandths) as the editor shows it: at least two decimals, no trailing
// zeros beyond them ("12.50", "0.0125").
QString RateText(qint64 units);

// The numeric value of what the user typed, read from its start as far as it is a number
// ("15 minutes" is 15, "12.5" is 12.5); 0 when it does not start with a number.
double LeadingValue(const QString& text);
// That value as the settings store it: "15", "12.5", "0".
QString SettingNumber(const QString& text);

}  // namespace vilmara
