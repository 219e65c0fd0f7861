#pragma once
#include <QDate>

namespace vilmara {

class Database;

// Rebuilds the special days (birthdays, days of death, anniversaries) that fall in the
// window of `days` days from `baseDate`.
void RebuildSpecialDays(Database& db, const QDate& baseDate, int days);

}  // namespace vilmara
