#pragma once
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace vilmara {

// The reading side of a .mdb file, run only inside the reader child program (MdbFile starts
// it): opens `path` with libmdb and writes the list of tables, then every row of each table
// named in `tables`, on `out` as mdb_protocol.h describes. Answers the exit status.
int RunMdbReader(const QString& path, const QStringList& tables, QIODevice& out);

}  // namespace vilmara
