/*
 * Keeps one pinned moment in a function-local static; Now and Today answer it while it is valid,
 * else the system clock.
 */
#include "core/base/clock.h"

namespace vilmara {
namespace {
QDateTime& Pinned() {
  static QDateTime pinned;
  return pinned;
}
}  // namespace

QDateTime Now() {
  const QDateTime& pinned = Pinned();
  return pinned.isValid() ? pinned : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

void SetClockForTesting(const QDateTime& moment) { Pinned() = moment; }

}  // namespace vilmara
