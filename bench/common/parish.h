#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

#include "core/db/database.h"

class QTemporaryDir;
struct sqlite3;

namespace vilmara::bench {

// The large sample parish, generated on first use into a temporary folder that goes when the
// bench ends. Its base date is fixed, so that runs on different days compare.
const QString& ParishPath();
// That base date: the sample's own "today", around which its agenda and services lie.
QDate ParishBaseDate();

// The program's connection to the parish, as start-up opens it: one for the whole run, shared
// by every bench.
Database& Parish();
// The same connection as the current database, for code that finds its database there. It is
// made current at every call, as a bench with a database of its own may have replaced it.
Database& CurrentParish();
// The current parish with the library's full-text index made (once, before any timing), as the
// search and the library's own text search need it.
Database& IndexedParish();

// The current parish with the clock at 9:00 local time on the base date, so that the screens'
// "today" is the sample's.
Database& ParishAtNine();
// As ParishAtNine, but with the clock at 9:00 UTC and no user settings file: the screens neither
// read a layout from a real one nor leave theirs in it.
Database& ParishAtNineUtc();

// A folder for the files a bench writes, gone when the bench ends.
QTemporaryDir& WorkFolder();
// A copy of the parish in that folder under `name`, made anew (without an old copy's journal)
// for a bench that changes it; callers make it outside the timing.
QString FreshCopy(const char* name);

// The baseline's connection: the same file and the same dialect functions, nothing else.
sqlite3* BareConnection();
// A new bare connection of that kind to any file; the caller closes it.
sqlite3* OpenBare(const QString& path);

// Every row of the statement, every column as text: the engine's own limit. Answers the number
// of text bytes, so nothing is left unread.
std::int64_t BareRead(sqlite3* db, const QByteArray& sql);
// The time BareRead takes over the statement on the bare connection, in milliseconds.
double BareMs(const QByteArray& sql);

// The statement with its values written in, for the bare loop: each "?" in turn takes the next
// value; texts are quoted as they are, every other value is written as its text.
QByteArray LiteralQuotingTexts(QString sql, const SqlParams& params);

}  // namespace vilmara::bench
