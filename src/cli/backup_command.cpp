#include "cli/backup_command.h"

#include <QDir>
#include <QFileInfo>

#include "cli/tool_password.h"
#include "core/db/database.h"
#include "core/filecontrol/backup.h"

namespace vilmara {

int RunBackupCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const ToolStart start = StartTool(arguments, QStringLiteral("--backup"), true, err);
  if (!start.db) return start.status;
  const QString target = QFileInfo(start.args.value).absoluteFilePath();
  try {
    // The tool only reads the database: the program may be open on it at the same time.
    BackupDatabase(*start.db, target);
  } catch (const FileControlError& e) {
    err << "vilmara: the backup was not made: " << e.Reason() << "\n";
    return 1;
  }
  out << "Backup made: " << QDir::toNativeSeparators(target) << "\n";
  return 0;
}

}  // namespace vilmara
