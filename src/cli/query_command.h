#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vilmara {

class Database;

// vilmara --query "SQL" [--database FILE] [--app-folder DIR]: runs one statement that only
// reads and writes its rows to `out` as CSV. Exit status 0 on success, 1 when the database is
// missing or damaged, 2 for a statement that is refused or that the engine rejects.
int RunQueryCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The same on an open database, which must be open read-only. The statement may be written in
// the old dialect. Answers the exit status.
int WriteQueryCsv(Database& db, const QString& sql, QTextStream& out, QTextStream& err);

}  // namespace vilmara
