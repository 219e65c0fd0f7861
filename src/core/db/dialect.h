#pragma once
#include <QString>
#include <QVariant>

struct sqlite3;

// The functions of the old SQL dialect, registered on every connection so that stored views
// and users' own statements keep their meaning: iif, int, left, right, mid, len, year, month,
// day, now, date(), datediff, dateadd, dateserial, datepart, weekday, format, ucase, lcase,
// instr, nz, val, and a like that folds case for every letter (é = É).
namespace vilmara {

void RegisterDialect(sqlite3* db);

// The same computations, callable from C++ (and tested directly).
// Dates are read with ParseDateTime; an unreadable date gives a null QVariant.
QVariant DateDiff(const QString& interval, const QVariant& from, const QVariant& to);
QVariant DateAdd(const QString& interval, double number, const QVariant& date);
QVariant DatePart(const QString& interval, const QVariant& date);
QString FormatValue(const QVariant& value, const QString& pattern);
bool LikeMatch(const QString& text, const QString& pattern, QChar escape = QChar());

}  // namespace vilmara
