#pragma once
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

// The church year: Easter by the Gregorian computus, the holidays that follow from it and the
// fixed ones, and the three-year cycle of readings (A, B, C) that begins at Advent.
namespace vilmara {

// Easter Sunday of a year of the Gregorian calendar (1583 on).
QDate EasterSunday(int year);

// A day the services schedule shows of itself, with its English name.
struct ChurchHoliday {
  QDate date;
  QString name;
};
// The holidays of one calendar year in date order: New Year's Day, Epiphany, Ash Wednesday,
// Maundy Thursday, Good Friday, Easter, Easter Monday, Ascension Day, Pentecost, Whit
// Monday, Trinity Sunday, Reformation Day, All Saints, Christmas Eve, Christmas Day, the day
// after Christmas and Old Year's Eve.
QList<ChurchHoliday> ChurchHolidays(int year);

// The first Sunday of Advent in a calendar year: the Sunday from 27 November to 3 December.
QDate FirstSundayOfAdvent(int year);

// The letter of the cycle year a date falls in: the church year that begins at Advent 2022
// is year A, the next B, then C, and so on.
QChar CycleYear(const QDate& date);

}  // namespace vilmara
