#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vilmara {

// The times offered in a time list: every interval from the first hour of the working day,
// ending with the last hour itself ("08:00" ... "21:45", "22:00"). An interval of 0 or
// less uses 15 minutes.
QStringList TimeListItems(int firstHour, int lastHour, int intervalMinutes);

// A typed time made "hh:mm": the hour is the number in the first two characters and the
// minute the number in the last two. Empty stays empty; anything that is not an hour from
// 1 to 23 with minutes below 60 gives nullopt ("930", "00:30").
std::optional<QString> NormalizeTime(const QString& text);

// The until time after the from time was entered: it follows the from time when it is
// empty or earlier.
QString FollowUntil(const QString& from, const QString& until);

}  // namespace vilmara
