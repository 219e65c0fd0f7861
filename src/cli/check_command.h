#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vilmara {

class Database;

// What a health check finds in a database.
struct HealthReport {
  QStringList problems;                  // empty when the database is healthy
  QString version;                       // settings slot 14; "0" for a database never started
  QList<QPair<QString, qint64>> rows;    // the number of rows of each main table
  bool Healthy() const { return problems.isEmpty(); }
};

// Healthy: the engine's integrity check passes, no row refers to a missing one, every main
// table can be read and the database is not newer than the program. Only reads.
HealthReport CheckDatabase(Database& db);

// vilmara --check [--database FILE] [--app-folder DIR]: prints "ok", the version and the rows
// per main table, or what is wrong (on `err`). Exit status 0 only for a healthy database.
int RunCheckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace vilmara
