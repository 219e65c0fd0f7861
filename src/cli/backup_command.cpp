/*
 * Makes a backup from the command line. StartTool parses the arguments and opens the database, and
 * its status is returned when it cannot. The target is made absolute, so the message names the
 * full path. With --encrypt, a passphrase is asked for and turned into a key. A FileControlError
 * from either kind of copy becomes status 1 with its reason.
 */
#include "cli/backup_command.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "cli/tool_password.h"
#include "core/db/database.h"
#include "core/filecontrol/backup.h"
#include "core/filecontrol/encrypted_backup.h"

namespace vilmara {

int RunBackupCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const ToolStart start = StartTool(arguments, QStringLiteral("--backup"), true, err);
  if (!start.db) return start.status;
  const QString target = QFileInfo(start.args.value).absoluteFilePath();
  try {
    if (start.args.encrypt) {
      const std::optional<QString> passphrase = ToolPassphrase(start.args.passwordStdin, true, err);
      if (!passphrase) return 1;
      EncryptedBackupDatabase(*start.db, target, BackupKey::Derive(*passphrase));
    } else {
      // The tool only reads the database: the program may be open on it at the same time.
      BackupDatabase(*start.db, target);
    }
  } catch (const FileControlError& e) {
    err << "vilmara: the backup was not made: " << e.Reason() << "\n";
    return 1;
  }
  out << "Backup made: " << QDir::toNativeSeparators(target) << "\n";
  return 0;
}

}  // namespace vilmara
