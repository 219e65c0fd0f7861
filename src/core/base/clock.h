#pragma once
#include <QDate>
#include <QDateTime>

// The one source of "now" for the program and for the SQL functions now() and date().
// Tests pin it to a fixed moment so that ages, week numbers and reminders are repeatable.
namespace vilmara {

QDateTime Now();
QDate Today();

// Pins the clock; an invalid value returns it to the system clock.
void SetClockForTesting(const QDateTime& moment);

}  // namespace vilmara
