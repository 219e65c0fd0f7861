#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Recurring series, as appointments and transactions keep them. A series is one head row
// whose repeat marker holds the interval and the last date, and one row per repetition whose
// marker names the head. This module knows the markers and the dates; the tables are the
// caller's business.
namespace vilmara {

// The positions of the interval list "Day;Week;Month;Year"; the digit in a head's marker.
enum class RepeatInterval { Day = 0, Week = 1, Month = 2, Year = 3 };

std::optional<RepeatInterval> IntervalFromDigit(int digit);
int IntervalDigit(RepeatInterval interval);

// A repeat marker read back.
struct RepeatMarker {
  enum class Kind {
    Single,      // empty (or not a marker at all)
    Head,        // "R", the interval digit, the last date "dd-mmm-yyyy"
    Repetition,  // "A" and the head's id
  };
  Kind kind = Kind::Single;
  std::optional<RepeatInterval> interval;  // head: empty when the digit is missing or unknown
  QDate lastDate;                          // head: invalid when the text is not a date
  qint64 headId = 0;                       // repetition

  bool IsHead() const { return kind == Kind::Head; }
  bool IsRepetition() const { return kind == Kind::Repetition; }
};

// Reads a marker. A head marker shorter than four characters carries no last date: the
// series then ends on the row's own date. The last date may be written with English or, as
// older files have it, Dutch month abbreviations ("31-mrt-2005", "1-okt-2005").
RepeatMarker ParseRepeatMarker(const QString& marker, const QDate& ownDate);

// "R2" + "31-Dec-2005". Always English month names, whatever the user's language, so a file
// reads the same everywhere.
QString HeadMarker(RepeatInterval interval, const QDate& lastDate);
// "A" + the head's id.
QString RepetitionMarker(qint64 headId);

// True when two head markers describe the same series settings (interval and last date),
// however the date was written. Markers that are not heads compare equal only to each other
// when both are not heads.
bool SameSeriesSettings(const RepeatMarker& a, const RepeatMarker& b);

// The number of interval boundaries from `from` to `to`: days; Sunday-start calendar weeks
// (the Sundays after `from` up to and including `to`); calendar months (days ignored);
// calendar years. Negative when `to` lies before `from`.
qint64 IntervalBoundaries(RepeatInterval interval, const QDate& from, const QDate& to);

// `start` plus n intervals. A day that the target month lacks becomes its last day; it is
// always counted from `start`, so 31 January monthly gives 28/29 February, then 31 March.
QDate AddIntervals(const QDate& start, RepeatInterval interval, qint64 n);

// The dates of the repetitions after the head's own date `start`, up to and including
// `last`: never a date after the last date the user gave, and none when it lies on or
// before the start.
QList<QDate> RepetitionDates(const QDate& start, RepeatInterval interval, const QDate& last);

}  // namespace vilmara
