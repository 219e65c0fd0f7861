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

// Whether opening `path` for writing changes its header: the switch to the journal mode of its
// folder writes the mode into the file. A file already in that mode is not written by opening.
bool OpeningWritesHeader(const QString& path);

// A rollback journal that a write cut short left beside `path` ("hot"): the file is only whole
// again once the engine has put the journal back, and a read-only connection cannot do that (it
// then reads a healthy file as "attempt to write a readonly database"). Lets the engine roll it
// back on a connection of its own, opened for writing just for that. Answers false when a hot
// journal is still there afterwards (the file or its folder cannot be written).
bool RollBackHotJournal(const QString& path);

// True while a rollback journal with content lies beside `path`.
bool HasHotJournal(const QString& path);

}  // namespace vilmara
