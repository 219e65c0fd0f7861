/*
 * Generates the large sample parish once per run in a temporary folder and hands out one shared
 * program connection to it, in several set-ups: plain, made current, with the library text index,
 * or with a fixed clock. Beside it sits a bare engine connection to the same file, with the
 * dialect functions registered, whose read loop and timer give each bench its baseline. The file
 * is generated lazily by the first call that needs its path, so whichever bench comes first pays
 * for it.
 */
#include "parish.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/base/clock.h"
#include "core/db/dialect.h"
#include "core/library/library_texts.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"

namespace vilmara::bench {

const QString& ParishPath() {
  static QTemporaryDir folder;
  // The lambda runs once; if it throws, the static counts as not initialised and the next call
  // tries again.
  static const QString path = [] {
    if (!folder.isValid()) throw std::runtime_error("no temporary folder for the parish");
    const QString file = folder.filePath(QStringLiteral("parish.dat"));
    SampleOptions options;
    options.size = SampleSize::Large;
    options.baseDate = ParishBaseDate();
    const auto start = std::chrono::steady_clock::now();
    CreateSampleDatabase(file, options);
    std::fprintf(stderr, "Generated the large parish in %.1f s.\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return file;
  }();
  return path;
}

QDate ParishBaseDate() { return QDate(2025, 6, 1); }

Database& Parish() {
  static const std::unique_ptr<Database> db = Database::Open(ParishPath());
  return *db;
}

Database& CurrentParish() {
  Database& db = Parish();
  SetCurrentDatabase(&db);
  return db;
}

Database& IndexedParish() {
  Database& db = CurrentParish();
  // The comma expression runs the index build only at the first call; later calls just return the
  // connection.
  [[maybe_unused]] static const bool indexed = (EnsureLibraryTextIndex(db), true);
  return db;
}

Database& ParishAtNine() {
  Database& db = CurrentParish();
  SetClockForTesting(QDateTime(ParishBaseDate(), QTime(9, 0)));
  return db;
}

Database& ParishAtNineUtc() {
  Database& db = CurrentParish();
  SetUserSettingsFile(QStringLiteral("/dev/null"));
  SetClockForTesting(QDateTime(ParishBaseDate(), QTime(9, 0), Qt::UTC));
  return db;
}

QTemporaryDir& WorkFolder() {
  static QTemporaryDir dir;
  return dir;
}

QString FreshCopy(const char* name) {
  const QString copy = WorkFolder().filePath(QString::fromLatin1(name));
  // Old journal files are removed with the copy, so the new file is not paired with a previous
  // copy's WAL.
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + QLatin1String(suffix));
  QFile::copy(ParishPath(), copy);
  return copy;
}

sqlite3* OpenBare(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails, and it must still be closed; a null
    // handle means it could not allocate one.
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error(message);
  }
  RegisterDialect(db);
  return db;
}

sqlite3* BareConnection() {
  static const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(OpenBare(ParishPath()), sqlite3_close);
  return db.get();
}

std::int64_t BareRead(sqlite3* db, const QByteArray& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  const int columns = sqlite3_column_count(stmt);
  std::int64_t bytes = 0;
  int rc;
  // Any step result other than a row ends the loop; anything but SQLITE_DONE then throws, after
  // the statement is finalised.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int i = 0; i < columns; ++i) {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      benchmark::DoNotOptimize(text);
      bytes += sqlite3_column_bytes(stmt, i);
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  return bytes;
}

double BareMs(const QByteArray& sql) {
  const auto start = std::chrono::steady_clock::now();
  BareRead(BareConnection(), sql);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Example: "a=? and b=?" with {"x", 3} gives "a='x' and b=3"; values left over once no "?" remains
// are ignored.
QByteArray LiteralQuotingTexts(QString sql, const SqlParams& params) {
  for (const QVariant& v : params) {
    const qsizetype at = sql.indexOf(QLatin1Char('?'));
    if (at < 0) break;
    const QString text = v.typeId() == QMetaType::QString ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'')
                                                            : v.toString();
    sql.replace(at, 1, text);
  }
  return sql.toUtf8();
}

}  // namespace vilmara::bench
