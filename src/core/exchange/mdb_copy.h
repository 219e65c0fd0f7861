#pragma once
#include <QString>
#include <functional>

#include "core/exchange/mdb_file.h"
#include "core/db/database.h"

namespace vilmara {

// How far a long copy has come, 0 to 100.
using CopyProgress = std::function<void(int percent)>;

// Copies every table of `source` into `schema` of `target` ("main", or the name of an attached
// database), so that the program's own SQL can run on it: each table and column under its own
// name, with every row. One transaction: all of it lands or none of it.
//   integers, Yes/No (0 / -1) and currency (ten-thousandths, as Money keeps it): INTEGER
//   Single and Double: REAL;   dates (ISO), texts, memos, replication ids: TEXT;   decimals: NUMERIC
// Binary columns are left out, and a table that has nothing else is left out whole.
// Throws LegacyFileError, or DbError (also when a table of that name is there already).
void CopyLegacyTables(const MdbFile& source, Database& target, const QString& schema = QStringLiteral("main"),
                      const CopyProgress& progress = {});

// Copies the file at `source` into a new SQLite database file at `target`, which must not exist
// yet (DbError when it does). When the copy fails, no new file is left behind.
void CopyLegacyFile(const QString& source, const QString& target, const CopyProgress& progress = {});

// Copies the file at `source` into a new in-memory database attached to `db` as `schema`, for
// statements such as: select * from legacy."Order Details". When it fails, nothing stays attached.
void AttachLegacyFile(Database& db, const QString& source, const QString& schema,
                      const CopyProgress& progress = {});

// A name as an SQL identifier: between double quotes, inner double quotes doubled.
QString QuotedName(const QString& name);

}  // namespace vilmara
