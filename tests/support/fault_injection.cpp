/*
 * Makes writes fail on purpose in tests, in three ways: temporary SQLite triggers that abort
 * inserts into a table, a QIODevice that takes only a fixed number of bytes, and a scope object
 * that lowers the process file size limit. The triggers and counter tables live in the temp
 * schema, so they last only as long as that connection. FailInsertsAfter builds on
 * FailInsertsWhen, and RemoveInjectedFaults drops the failing triggers but keeps the counters.
 */
#include "fault_injection.h"

#include <csignal>
#include <sys/resource.h>

#include "core/db/database.h"
#include "core/db/sql_text.h"

namespace vilmara::testing {

void FailInsertsWhen(Database& db, const QString& table, const QString& when, const QString& message) {
  // A counter kept across calls gives each trigger a unique name. The table and condition are
  // pasted into the SQL as given; only the message is quoted.
  static int made = 0;
  db.RunSql(QStringLiteral("create temp trigger injected_fault_%1 before insert on main.%2 when %3 "
                           "begin select raise(abort, %4); end")
                .arg(++made)
                .arg(table, when, SqlQuoted(message)));
}

// For example, with rows = 2, the first two inserts land and bring n to 2, and the third sees 2 >=
// 2 and is aborted. Each call resets n to 0.
void FailInsertsAfter(Database& db, const QString& table, int rows, const QString& message) {
  // The count goes up with every insert that lands; the refused one is rolled back with it.
  const QString counter = QStringLiteral("injected_count_") + table;
  db.RunSql(QStringLiteral("create temp table if not exists %1 (n integer)").arg(counter));
  db.RunSql(QStringLiteral("delete from %1").arg(counter));
  db.RunSql(QStringLiteral("insert into %1 values (0)").arg(counter));
  db.RunSql(QStringLiteral("create temp trigger if not exists count_%1 after insert on main.%1 "
                           "begin update %2 set n = n + 1; end")
                .arg(table, counter));
  FailInsertsWhen(db, table, QStringLiteral("(select n from %1) >= %2").arg(counter).arg(rows), message);
}

// Only triggers named injected_fault_ are dropped. The counting triggers and their tables stay.
void RemoveInjectedFaults(Database& db) {
  const RowSet triggers =
      db.OpenRecords(QStringLiteral("select name from sqlite_temp_master where type = 'trigger' and name like 'injected_fault_%'"));
  for (int r = 0; r < triggers.Count(); ++r) db.RunSql(QStringLiteral("drop trigger temp.") + triggers.At(r, 0).toString());
}

FailingDevice::FailingDevice(qint64 room, const QString& reason) : room_(room), reason_(reason) {
  // The device is unbuffered, so each write reaches writeData directly.
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FailingDevice::readData(char*, qint64) { return -1; }

// The device takes at most room_ bytes in all. For example, with room 10 and 8 bytes held, a
// 5-byte write takes 2. Once full, a nonempty write returns -1 with the given reason, and an empty
// one returns 0.
qint64 FailingDevice::writeData(const char* data, qint64 size) {
  const qint64 left = room_ - written_.size();
  if (left <= 0 && size > 0) {
    ++refusals_;
    setErrorString(reason_);
    return -1;
  }
  const qint64 taken = qMin(size, left);
  written_.append(data, taken);
  return taken;
}

}  // namespace vilmara::testing

namespace vilmara::testing {

// The file size limit of the process: a write past it fails with "File too large" instead of
// raising its signal, which is ignored meanwhile.
FullDisk::FullDisk(qint64 room) {
  signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  before_ = limit.rlim_cur;
  limit.rlim_cur = static_cast<rlim_t>(room);
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The file size limit is restored first and the signal handler after it, the reverse of the
// constructor.
FullDisk::~FullDisk() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(before_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, signalBefore_);
}

}  // namespace vilmara::testing
