#include "core/planning/recurrence.h"

#include "core/base/dates.h"

namespace vilmara {

std::optional<RepeatInterval> IntervalFromDigit(int digit) {
  if (digit < 0 || digit > 3) return std::nullopt;
  return static_cast<RepeatInterval>(digit);
}

int IntervalDigit(RepeatInterval interval) { return static_cast<int>(interval); }

RepeatMarker ParseRepeatMarker(const QString& marker, const QDate& ownDate) {
  RepeatMarker result;
  if (marker.startsWith(QLatin1Char('A'))) {
    result.kind = RepeatMarker::Kind::Repetition;
    result.headId = marker.mid(1).trimmed().toLongLong();
    return result;
  }
  if (!marker.startsWith(QLatin1Char('R'))) return result;
  result.kind = RepeatMarker::Kind::Head;
  if (marker.size() >= 2 && marker.at(1).isDigit()) result.interval = IntervalFromDigit(marker.at(1).digitValue());
  // Old files wrote the date in the user's own language; ParseDate reads Dutch names too.
  result.lastDate = marker.size() < 4 ? ownDate : ParseDate(marker.mid(2));
  return result;
}

QString HeadMarker(RepeatInterval interval, const QDate& lastDate) {
  return QLatin1Char('R') + QString::number(IntervalDigit(interval)) + DisplayDate(lastDate);
}

QString RepetitionMarker(qint64 headId) { return QLatin1Char('A') + QString::number(headId); }

bool SameSeriesSettings(const RepeatMarker& a, const RepeatMarker& b) {
  if (!a.IsHead() || !b.IsHead()) return a.IsHead() == b.IsHead();
  return a.interval == b.interval && a.lastDate == b.lastDate;
}

qint64 IntervalBoundaries(RepeatInterval interval, const QDate& from, const QDate& to) {
  switch (interval) {
    case RepeatInterval::Day: return from.daysTo(to);
    case RepeatInterval::Week: return SundayWeekBoundaries(from, to);
    case RepeatInterval::Month:
      return (to.year() * 12LL + to.month()) - (from.year() * 12LL + from.month());
    case RepeatInterval::Year: return static_cast<qint64>(to.year()) - from.year();
  }
  return 0;
}

QDate AddIntervals(const QDate& start, RepeatInterval interval, qint64 n) {
  switch (interval) {
    case RepeatInterval::Day: return start.addDays(n);
    case RepeatInterval::Week: return start.addDays(7 * n);
    // Qt clamps a missing day to the month's last day, as the old engine's dateadd did.
    case RepeatInterval::Month: return start.addMonths(static_cast<int>(n));
    case RepeatInterval::Year: return start.addYears(static_cast<int>(n));
  }
  return {};
}

QList<QDate> RepetitionDates(const QDate& start, RepeatInterval interval, const QDate& last) {
  QList<QDate> dates;
  if (!start.isValid() || !last.isValid()) return dates;
  // Calendar boundaries can put the final step past the last date (a weekly series from a
  // Saturday to the next Sunday, 31 January monthly to 1 March): the series stops before it.
  const qint64 count = IntervalBoundaries(interval, start, last);
  if (count <= 0) return dates;
  dates.reserve(static_cast<qsizetype>(count));
  for (qint64 i = 1; i <= count; ++i) {
    const QDate date = AddIntervals(start, interval, i);
    if (!date.isValid() || date > last) break;
    dates << date;
  }
  return dates;
}

}  // namespace vilmara
