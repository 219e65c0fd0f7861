#include "core/db/journal_mode.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace vilmara {

bool IsNetworkFileSystem(const QByteArray& fileSystemType) {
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
  const QStorageInfo storage(QFileInfo(path).absolutePath());
  return storage.isValid() && IsNetworkFileSystem(storage.fileSystemType()) ? QStringLiteral("delete")
                                                                            : QStringLiteral("wal");
}

}  // namespace vilmara
