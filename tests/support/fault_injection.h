#pragma once
#include <QString>

namespace vilmara {
class Database;
}

namespace vilmara::testing {

// Makes the engine refuse the inserts into `table` for which the SQL condition `when` (on
// new.*) holds, as a full disk would: the way to test how each write fails.
void FailInsertsWhen(Database& db, const QString& table, const QString& when,
                     const QString& message = QStringLiteral("database or disk is full"));

// Lets `rows` more inserts into `table` land, then refuses every further one.
void FailInsertsAfter(Database& db, const QString& table, int rows,
                      const QString& message = QStringLiteral("database or disk is full"));

// The disk has room again: every refusal made above is lifted.
void RemoveInjectedFaults(Database& db);

}  // namespace vilmara::testing
