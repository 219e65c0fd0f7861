#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the program stores, shows and reads them. Stored: ISO "YYYY-MM-DD", with
// " HH:MM:SS" when a time belongs to it. Shown and typed: "dd-mmm-yyyy" with English
// month names, whatever the system language.
namespace vilmara {

// Reads the date forms the program meets: ISO date and date-time (also with a "T"),
// "dd-mmm-yyyy" (English or Dutch month abbreviations), "d-m-yyyy", and "m/d/yyyy" as in
// the old "#...#" literals. Two-digit years follow the old engine: 00-29 -> 20xx, 30-99 -> 19xx.
// Answers an invalid QDateTime when the text is not a date. Times are wall-clock times of no
// particular zone (the value carries Qt::UTC so that no zone rules shift them).
QDateTime ParseDateTime(const QString& text);
QDate ParseDate(const QString& text);

// A date as a user types it: day first ("31-12-2026", "31/12/2026", "31.12.26",
// "31-Dec-2026") or ISO. Invalid QDate when it is not a date.
QDate ParseUserDate(const QString& text);

// Reads an ISO date from an opening text ("*2026-12-12"); invalid when there is none.
QDate ParseOpeningDate(const QString& text);

// True when the parsed text carried a time of day.
bool HasTimePart(const QString& text);

QString IsoDate(const QDate& date);                 // 2026-12-12
QString IsoDateTime(const QDateTime& moment);       // 2026-12-12 21:58:00
QString DisplayDate(const QDate& date);             // 12-Dec-2026

QString EnglishMonthShort(int month);               // Jan .. Dec
QString EnglishMonthLong(int month);                // January .. December
QString EnglishDayShort(int dayOfWeek);             // Qt numbering: 1 Mon .. 7 Sun
QString EnglishDayLong(int dayOfWeek);

// Week number with weeks starting on Sunday, the week holding 1 January being week 1.
int SundayWeekNumber(const QDate& date);

// Number of Sunday-start week boundaries crossed from `from` to `to` (negative backwards).
qint64 SundayWeekBoundaries(const QDate& from, const QDate& to);

// Whole years from one date to another, counted from anniversary to anniversary: an age on a
// birthday is one more than the day before. A 29 February counts from 1 March in other years.
// Every age and every "years since" of the program is counted this way.
int WholeYearsBetween(const QDate& from, const QDate& to);

// Calendar month arithmetic that clamps to the last day of the month (31 Jan + 1 month -> 28/29 Feb).
QDate AddMonthsClamped(const QDate& date, int months);

// The old engine's dateserial: month and day overflow roll over (29 Feb in a non-leap year
// gives 1 March; month 13 is January of the next year; day 0 is the last day of the month before).
QDate DateSerial(int year, int month, int day);

}  // namespace vilmara
