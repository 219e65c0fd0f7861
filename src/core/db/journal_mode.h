#pragma once
#include <QByteArray>
#include <QString>

namespace vilmara {

// WAL needs shared memory that every program on the file can see, which a network folder does
// not give: over NFS or SMB two computers would each keep their own view, and the file can be
// damaged. The database in a folder of another computer (vilmara.net may point there) is
// therefore kept with the classic rollback journal; on a local disk WAL is used.
bool IsNetworkFileSystem(const QByteArray& fileSystemType);

// "wal" or "delete", for the folder of `path`.
QString JournalModeFor(const QString& path);

}  // namespace vilmara
