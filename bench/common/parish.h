#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;

namespace vilmara::bench {

// The large sample parish, generated on first use into a temporary folder that goes when the
// bench ends. Its base date is fixed, so that runs on different days compare.
const QString& ParishPath();

// The baseline's connection: the same file and the same dialect functions, nothing else.
sqlite3* BareConnection();
// A new bare connection of that kind to any file; the caller closes it.
sqlite3* OpenBare(const QString& path);

// Every row of the statement, every column as text: the engine's own limit. Answers the number
// of text bytes, so nothing is left unread.
std::int64_t BareRead(sqlite3* db, const QByteArray& sql);

}  // namespace vilmara::bench
