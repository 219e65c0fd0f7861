/*
 * Offers the times of a time list and turns a typed time into two-digit "hh:mm", which FollowUntil
 * can then compare as plain text.
 */
#include "core/records/time_list.h"

namespace vilmara {
namespace {
QString Two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// The number at the start of the text, as the old Val() read it: "9:" is 9.
std::optional<int> LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  while (end < t.size() && t[end].isDigit()) ++end;
  if (end == 0) return std::nullopt;
  return t.left(end).toInt();
}
}  // namespace

QStringList TimeListItems(int firstHour, int lastHour, int intervalMinutes) {
  if (intervalMinutes <= 0) intervalMinutes = 15;
  QStringList items;
  // Every hour up to lastHour - 1 gets all its steps: 8, 22 and 25 give 08:00, 08:25, 08:50 …
  // 21:50, then 22:00 alone.
  for (int h = firstHour; h <= lastHour - 1; ++h)
    for (int m = 0; m <= 59; m += intervalMinutes) items << Two(h) + QLatin1Char(':') + Two(m);
  items << Two(lastHour) + QStringLiteral(":00");
  return items;
}

std::optional<QString> NormalizeTime(const QString& input) {
  const QString text = input.trimmed();
  if (text.isEmpty()) return QString();
  // Typed "9:30": the hour comes from "9:" (9) and the minute from "30", giving "09:30".
  const auto hour = LeadingNumber(text.left(2));
  QString last = text.right(2);
  if (last.startsWith(QLatin1Char(':'))) last.remove(0, 1);
  const auto minute = LeadingNumber(last);
  if (!hour || !minute || *hour < 1 || *hour > 23 || *minute > 59) return std::nullopt;
  return Two(*hour) + QLatin1Char(':') + Two(*minute);
}

QString FollowUntil(const QString& from, const QString& until) {
  if (from.isEmpty()) return until;
  // From "10:00" and until "09:30" give "10:00".
  if (until.isEmpty() || until < from) return from;
  return until;
}

}  // namespace vilmara
