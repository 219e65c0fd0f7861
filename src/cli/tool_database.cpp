#include "cli/tool_database.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "core/db/journal_mode.h"

namespace vilmara {
namespace {

// Reads the value of `name` at position *i ("--name value" or "--name=value"), moving *i past
// it. Answers false when the argument is not this option. A verbatim value may begin with "--".
bool TakeOption(const QStringList& args, int* i, const QString& name, bool verbatim, const QString& missing,
                QString* value, bool* seen, QString* error) {
  const QString& a = args[*i];
  bool matched = false;
  if (a == name) {
    matched = true;
    if (*i + 1 < args.size() && (verbatim || !args[*i + 1].startsWith(QLatin1String("--")))) {
      *value = args[++*i];
    } else {
      *error = name + QLatin1Char(' ') + missing;
    }
  } else if (a.startsWith(name + QLatin1Char('='))) {
    matched = true;
    *value = a.mid(name.size() + 1);
  }
  if (!matched) return false;
  if (*seen && error->isEmpty()) *error = name + QStringLiteral(" is given twice.");
  *seen = true;
  return true;
}

}  // namespace

ToolArguments ParseToolArguments(const QStringList& arguments, const QString& option, bool takesValue) {
  ToolArguments result;
  bool seenOwn = false;
  bool seenDatabase = false;
  bool seenFolder = false;
  for (int i = 1; i < arguments.size() && result.error.isEmpty(); ++i) {
    const QString& a = arguments[i];
    if (!takesValue && a == option) {
      if (seenOwn) result.error = option + QStringLiteral(" is given twice.");
      seenOwn = true;
      continue;
    }
    if (takesValue && TakeOption(arguments, &i, option, true, QStringLiteral("needs a value."), &result.value,
                                 &seenOwn, &result.error))
      continue;
    if (a == QLatin1String("--password-stdin")) {
      result.passwordStdin = true;
      continue;
    }
    if (a == QLatin1String("--encrypt") && option == QLatin1String("--backup")) {
      result.encrypt = true;
      continue;
    }
    if (TakeOption(arguments, &i, QStringLiteral("--database"), false,
                   QStringLiteral("needs the name of a database file."), &result.database, &seenDatabase,
                   &result.error)) {
      if (result.error.isEmpty() && result.database.isEmpty())
        result.error = QStringLiteral("--database needs the name of a database file.");
      continue;
    }
    if (TakeOption(arguments, &i, QStringLiteral("--app-folder"), false, QStringLiteral("needs the name of a folder."),
                   &result.appFolder, &seenFolder, &result.error))
      continue;
    result.error = (a.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option ")
                                                   : QStringLiteral("unexpected argument ")) +
                   a;
  }
  return result;
}

QString ToolDatabasePath(const ToolArguments& args) {
  if (!args.database.isEmpty()) return args.database;
  return ResolvePaths(ChooseAppFolder(args.appFolder)).databasePath;
}

QString DamagedDatabaseMessage(const QString& message) {
  return QStringLiteral("The database contains an error.\n\nThe message is: ") + message;
}

bool IsDamagedFileCode(int engineCode) {
  const int primary = engineCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::unique_ptr<Database> OpenToolDatabase(const QString& path, QTextStream& err) {
  // Unlike start-up, a tool never makes the app folder's database: a script that names the
  // wrong folder should hear so, not find an empty parish.
  if (!QFileInfo::exists(path)) {
    err << "vilmara: Vilmara cannot find the database [" << QDir::toNativeSeparators(path) << "].\n";
    return nullptr;
  }
  // A write that was cut short left a journal that the engine must put back before the file
  // can be read; a read-only connection cannot, and would call the healthy file damaged.
  RollBackHotJournal(path);
  try {
    return Database::Open(path, Database::Mode::ReadOnly, QStringLiteral("Settings"));
  } catch (const std::exception& e) {
    if (HasHotJournal(path)) {
      err << "vilmara: The database [" << QDir::toNativeSeparators(path)
          << "] has an unfinished write that must be rolled back first, and this tool cannot write to it or to its "
             "folder. Please open it once with the Vilmara window program, or run the tool as a user who may write "
             "there.\n";
      return nullptr;
    }
    err << "vilmara: " << DamagedDatabaseMessage(QString::fromUtf8(e.what())) << "\n";
    return nullptr;
  }
}

}  // namespace vilmara
