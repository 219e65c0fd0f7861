#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace vilmara {

class Database;
class SettingsArray;

// Progress of a rebuild as ShowProgress takes it: ("Special days", 0) opens the window,
// ("", 100) closes it. Closing is reported also when the rebuild fails.
using SpecialDaysProgress = std::function<void(const QString& text, int percent)>;

// Fills SpecialDays anew with the birthdays (type 2), days of death (3) and anniversaries (4)
// of the contacts that want reminders, their partners and their unlinked family members, in
// the window of `days` days from `baseDate` (both ends included). A window of 365 days or more
// takes the whole calendar year of the base date instead, each day dated in that year.
//
// The rules come from the settings: slot 3 the age from which birthdays are reminded, slot 4
// the whole years after a death during which its day is reminded, slot 5 the anniversaries in
// years ("12.5;25;40"). A 29 February falls on 1 March in a year without one.
//
// All of it is one transaction: when a statement fails, the previous days stay as they were
// and the error reaches the caller.
void RebuildSpecialDays(Database& db, const QDate& baseDate, int days, const SpecialDaysProgress& progress = {});

// The days a rebuild covers, both ends included: the base date and `days` after it, or for a
// year or more the calendar year of the base date. What the list's caption names.
struct SpecialDaysWindow {
  QDate first;
  QDate last;
};
SpecialDaysWindow SpecialDaysWindowOf(const QDate& baseDate, int days);
void RebuildSpecialDays(Database& db, const QDate& baseDate, int days, const SettingsArray& settings,
                        const SpecialDaysProgress& progress = {});

// The window length for a choice of the special days list's period: "My setting" is slot 6,
// then a week (7), a month (31), three months (90); a year and anything else 365.
int SpecialDaysPeriod(const QString& choice, const SettingsArray& settings);

// Slot 6 as a whole number of days (0 when blank).
int SpecialDaysAhead(const SettingsArray& settings);

}  // namespace vilmara
