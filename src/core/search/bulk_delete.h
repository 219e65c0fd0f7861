#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/search/found_records.h"

namespace vilmara {

class Database;

// Deleting the records a search found, all in one transaction: each record goes with what its
// own delete takes with it (clipboard notes, pictures, references, texts with their index
// entries, links, uses, family and communication rows). When the delete of any one of them
// would be refused (a contact with appointments, a day of the schedule with transactions...),
// nothing is deleted. Picture files are removed only after the commit.
struct BulkDeleteResult {
  int deleted = 0;
  QString refusal;  // why nothing was deleted; "" on success
};

BulkDeleteResult DeleteFoundRecords(Database& db, SearchKind kind, const QList<qint64>& ids,
                                    const QString& picturesFolder);

}  // namespace vilmara
