#include "core/exchange/jet_date.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace vilmara {
namespace {

constexpr double kFirstDay = -657434.0;  // 1 January 100
constexpr double kLastDay = 2958465.0;   // 31 December 9999
constexpr qint64 kSecondsPerDay = 86400;

}  // namespace

QString JetDateToIso(double serial) {
  if (!std::isfinite(serial) || serial < kFirstDay || serial >= kLastDay + 1.0) return {};
  // Before the base day the whole part counts back but the fraction still counts forward from
  // midnight: -1.25 is 29 December 1899 at 06:00, not 28 December at 18:00.
  const double whole = std::trunc(serial);
  qint64 days = static_cast<qint64>(whole);
  qint64 seconds = std::llround(std::fabs(serial - whole) * kSecondsPerDay);
  if (seconds == kSecondsPerDay) {  // 23:59:59.6 rounds to the next midnight
    seconds = 0;
    ++days;
  }
  const QDate date = QDate(1899, 12, 30).addDays(days);
  if (date.year() > 9999) return {};
  // Date and time are joined by hand: a QDateTime would move a time that the local zone skips.
  QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
  if (seconds != 0)
    text += QLatin1Char(' ') + QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"));
  return text;
}

}  // namespace vilmara
