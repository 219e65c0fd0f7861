#include "cli/check_command.h"

#include <QMap>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "cli/tool_database.h"
#include "cli/tool_password.h"
#include "core/base/version.h"

namespace vilmara {
namespace {

// The tables that hold the user's records: every table but the lists of values and the settings.
QStringList MainTables() {
  const QStringList lists = ListTables();
  QStringList tables;
  for (const TableSpec& t : SchemaTables()) {
    const QString name = QString::fromLatin1(t.name);
    if (!lists.contains(name) && name != QLatin1String("Settings")) tables << name;
  }
  return tables;
}

// The engine's message, in start-up's words when the file itself is damaged.
QString Problem(const DbError& e) {
  return IsDamagedFileCode(e.Code()) ? DamagedDatabaseMessage(e.Message()) : e.Message();
}

}  // namespace

HealthReport CheckDatabase(Database& db) {
  HealthReport report;
  try {
    const RowSet integrity = db.OpenRecords(QStringLiteral("pragma integrity_check"));
    if (!(integrity.Count() == 1 && integrity.At(0, 0).toString() == QLatin1String("ok"))) {
      for (int row = 0; row < integrity.Count(); ++row)
        report.problems << QStringLiteral("Integrity check: ") + integrity.At(row, 0).toString();
    }
  } catch (const DbError& e) {
    // Nothing further can be trusted when the check itself cannot read the file.
    report.problems << Problem(e);
    return report;
  }

  try {
    // Columns: table, rowid, parent, foreign key number. One line per pair of tables.
    const RowSet orphans = db.OpenRecords(QStringLiteral("pragma foreign_key_check"));
    QMap<QPair<QString, QString>, int> counts;
    for (int row = 0; row < orphans.Count(); ++row)
      ++counts[qMakePair(orphans.At(row, 0).toString(), orphans.At(row, 2).toString())];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      report.problems << QStringLiteral("Foreign key check: %1 row(s) of %2 refer to a missing row of %3.")
                             .arg(it.value())
                             .arg(it.key().first, it.key().second);
  } catch (const DbError& e) {
    report.problems << Problem(e);
  }

  try {
    QString version = db.QueryValue(QStringLiteral("select type_val from Settings where type_id = 14"))->toString().trimmed();
    // As the upgrade reads it: a missing or empty slot is a database that was never started.
    if (version.isEmpty() || version == QLatin1String("-1")) version = QStringLiteral("0");
    report.version = version;
    if (CompareVersions(version, VersionCaption()) > 0)
      report.problems << QStringLiteral("The database is of version %1, newer than this program (%2). "
                                        "Please install the latest upgrade.")
                             .arg(version, VersionCaption());
  } catch (const DbError& e) {
    report.problems << Problem(e);
  }

  for (const QString& table : MainTables()) {
    try {
      report.rows << qMakePair(table, db.QueryValue(QStringLiteral("select count(*) from \"%1\"").arg(table))->toLongLong());
    } catch (const DbError& e) {
      report.problems << QStringLiteral("The table %1 cannot be read: %2").arg(table, Problem(e));
    }
  }
  return report;
}

int RunCheckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const ToolStart start = StartTool(arguments, QStringLiteral("--check"), false, err);
  if (!start.db) return start.status;
  const HealthReport report = CheckDatabase(*start.db);
  if (!report.Healthy()) {
    for (const QString& problem : report.problems) err << "vilmara: " << problem << "\n";
    return 1;
  }
  out << "ok\n";
  out << "version " << report.version << "\n";
  for (const auto& [table, count] : report.rows) out << table << " " << count << "\n";
  return 0;
}

}  // namespace vilmara
