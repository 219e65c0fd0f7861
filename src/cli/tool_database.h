#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace vilmara {

class Database;

// The arguments of a command-line tool that works on a database: its own option, plus
// --database FILE and --app-folder DIR. Both "--name value" and "--name=value" are read.
struct ToolArguments {
  QString value;          // the value of the tool's own option (the statement of --query)
  QString database;       // --database, or ""
  QString appFolder;      // --app-folder, or ""
  bool passwordStdin = false;  // --password-stdin: the password is the first line of standard input
  bool encrypt = false;        // --encrypt: the backup is sealed with a passphrase
  QString error;          // a mistake in the arguments, or ""
};

// `option` is the tool's own; `takesValue` tells whether a value follows it. Its value is taken
// as it stands, so a statement may begin with "--" (a comment).
ToolArguments ParseToolArguments(const QStringList& arguments, const QString& option, bool takesValue);

// The database a tool works on: the --database file, else the one start-up would open (the app
// folder's own, or the one vilmara.net names).
QString ToolDatabasePath(const ToolArguments& args);

// Opens the database read-only, never creating one. A missing, damaged or foreign file is
// reported on `err` with start-up's own message, and the answer is null.
std::unique_ptr<Database> OpenToolDatabase(const QString& path, QTextStream& err);

// Start-up's message for a database that cannot be read; `message` is the engine's text.
QString DamagedDatabaseMessage(const QString& message);

// True for the engine's codes of a file that is damaged or is not a database at all.
bool IsDamagedFileCode(int engineCode);

}  // namespace vilmara
