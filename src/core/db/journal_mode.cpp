/*
 * Chooses SQLite's journal mode from the file system that holds a database: "delete" on network
 * file systems, "wal" elsewhere. It also checks whether a database header's bytes 18 and 19
 * already match that mode, and rolls back a leftover journal by opening the file and reading its
 * catalogue.
 */
#include "core/db/journal_mode.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <sqlite3.h>

namespace vilmara {

bool IsNetworkFileSystem(const QByteArray& fileSystemType) {
  // Lower-cased so "NFS4" matches; names must match whole, except the FUSE prefixes below.
  const QByteArray type = fileSystemType.toLower();
  static const char* const kNetwork[] = {"nfs",  "nfs4",      "cifs",      "smb",      "smb2",   "smb3",
                                         "smbfs", "9p",       "afs",       "ceph",     "glusterfs", "davfs",
                                         "ncpfs", "coda",     "lustre",    "gpfs",     "beegfs", "fuse.sshfs",
                                         "fuse.glusterfs", "fuse.cephfs", "fuse.davfs", "fuse.rclone"};
  for (const char* network : kNetwork)
    if (type == network) return true;
  // Windows shares and the like, mounted through FUSE helpers named after their protocol.
  return type.startsWith("fuse.smb") || type.startsWith("fuse.nfs");
}

QString JournalModeFor(const QString& path) {
  // The folder is asked, not the file, so a database not yet made still gets a mode; an invalid
  // storage gives WAL.
  const QStorageInfo storage(QFileInfo(path).absolutePath());
  return storage.isValid() && IsNetworkFileSystem(storage.fileSystemType()) ? QStringLiteral("delete")
                                                                            : QStringLiteral("wal");
}

bool OpeningWritesHeader(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = file.read(100);
  // Bytes 18 and 19: 1 for the rollback journal, 2 for WAL.
  if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16))) return false;
  // For example, a WAL file (bytes 2 and 2) on NFS wants 1, so this gives true.
  const char wanted = JournalModeFor(path) == QLatin1String("wal") ? 2 : 1;
  return header[18] != wanted || header[19] != wanted;
}

// An empty or absent journal does not count.
bool HasHotJournal(const QString& path) { return QFileInfo(path + QStringLiteral("-journal")).size() > 0; }

bool RollBackHotJournal(const QString& path) {
  if (!HasHotJournal(path)) return true;
  sqlite3* db = nullptr;
  // Reading the catalogue takes the lock under which the engine rolls a hot journal back.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  }
  // A failed open can still hand back a handle, and closing a null one does nothing.
  sqlite3_close_v2(db);
  // False when a lock held past the two-second timeout left the journal in place.
  return !HasHotJournal(path);
}

}  // namespace vilmara
