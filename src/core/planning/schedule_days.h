#pragma once
#include <QDate>

// The days of the services schedule that the program adds of itself: every Sunday and the
// church holidays over the planning horizon, so that the user only has to fill them in.
namespace vilmara {

class Database;
class SettingsArray;

// Settings slot that holds the last day the schedule has been filled up to (ISO date, empty
// before the first fill). It travels with the database, so a day the user deleted is not
// brought back by another computer or after an upgrade.
inline constexpr int kScheduleFilledSlot = 15;

// Adds a day row for every Sunday and holiday after the last day filled (from `today` when
// that lies in the past or was never set) up to `today` plus the planning horizon, skipping
// every date that already has a row. A day before the last filled one is never added again,
// and no existing row is changed. The cycle year (A, B, C) is filled in when the liturgical
// years hold a matching entry ("A", "Year A", ...). Remembers the new last day in the slot.
// One transaction. Nothing happens on a database that is only read. Answers the rows added.
int FillScheduleDays(Database& db, SettingsArray& settings, const QDate& today);

}  // namespace vilmara
