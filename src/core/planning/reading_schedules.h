#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/db/database.h"

// The reading schedules: for every Sunday and holiday the liturgical information of five
// lectionaries, from the optional side file leesroosters.mdb in the app folder. The file is an
// old Access database; it is copied once into a SQLite file beside it (leesroosters.sqlite),
// copied again when the file changes, and the copy is attached read-only to the connection as
// the schema "leesrooster". A side file that is SQLite already is attached as it is.
namespace vilmara {

inline constexpr char kReadingScheduleFile[] = "leesroosters.mdb";
inline constexpr char kReadingScheduleSchema[] = "leesrooster";

// The lectionaries in the order of the screens: their names and the codes of their tables.
QStringList LectionaryNames();  // "Luthers Klassiek", "Missale Romanum 1570", ...
QStringList LectionaryCodes();  // "LKL", "MR", "OLM", "GL", "THL"
// The table of the list for a choice: "Vilmara" for 0 (all), "Vilmara" + code for 1 to 5.
QString ReadingScheduleSource(int choice);

// The SQLite file that serves the side file at `path`: the file itself when it is SQLite,
// else its copy beside it, made or made again when the side file's size or time differs from
// those the copy was made from. Throws LegacyFileError when the side file cannot be read, and
// DbError when a SQLite side file lacks the table Vilmara. A failed copy leaves the last good
// copy, if any, in its place.
QString PrepareReadingSchedules(const QString& path);
// The copy that PrepareReadingSchedules makes of `path`.
QString ReadingScheduleCopyPath(const QString& path);

// Attaches the prepared file read-only as "leesrooster" (once; a second call with the same file
// does nothing, with another file it attaches that one instead).
void AttachReadingSchedules(Database& db, const QString& sqlitePath);
bool ReadingSchedulesAttached(Database& db);

// Makes the file at `path` ready and attaches it: PrepareReadingSchedules, then
// AttachReadingSchedules.
void OpenReadingSchedules(Database& db, const QString& path);

// The rows of the day screen's table of lectionaries: a caption and, for each of the five
// lectionaries, the column of table Vilmara it shows ("" where a lectionary has none).
struct ReadingRow {
  QString caption;
  QStringList columns;
};
QList<ReadingRow> ReadingDayRows();

// The row of table Vilmara for a date; no rows when the file does not hold the date.
RowSet ReadingDay(Database& db, const QDate& date);
// The list's query: the rows of the chosen source from `from` to `until`, both included, in date
// order.
struct ReadingQuery {
  QString sql;
  SqlParams params;
};
ReadingQuery ReadingListQuery(int choice, const QDate& from, const QDate& until);
// "Leesroosters van 13-Dec-2026 until 13-Jun-2027 (27)".
QString ReadingListCaption(const QDate& from, const QDate& until, int rows);
// The text "&Copy" puts on the clipboard: for every column, a line break, the column's name,
// ":", two tabs and the value.
QString ReadingDayText(const RowSet& day);
// The shown row's picture: "pic" + LKLV-id + ".gif" in `folder`; empty when there is no id.
QString ReadingDayPicture(const RowSet& day, const QString& folder);

}  // namespace vilmara
