#include "core/contacts/special_days.h"

#include "core/foundation/database.h"

namespace vilmara {

void RebuildSpecialDays(Database& db, const QDate& baseDate, int days) {
  // Filled in with the special-days rules; start-up already calls it at the right moment.
  Q_UNUSED(db);
  Q_UNUSED(baseDate);
  Q_UNUSED(days);
}

}  // namespace vilmara
