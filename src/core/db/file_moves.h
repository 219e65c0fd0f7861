#pragma once
#include <QString>

namespace vilmara {

// The steps by which a database file is made apart and then takes its name, so that a kill at
// any point leaves either the old file or the new one whole.

// Removes the file and the journals SQLite keeps beside it.
void RemoveWithJournals(const QString& file);

// Makes a rename or a new file in `folder` itself durable.
void SyncFolder(const QString& folder);

// Moves `from` to `to` only when `to` does not exist: a file that appeared meanwhile is never
// replaced. False when it was not moved.
bool RenameNoReplace(const QString& from, const QString& to);

}  // namespace vilmara
