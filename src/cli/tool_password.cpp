#include "cli/tool_password.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "core/db/database.h"
#include "cli/tool_database.h"
#include "core/mainwindow/password.h"

namespace vilmara {
namespace {

PasswordSource& Source() {
  static PasswordSource source;
  return source;
}

std::optional<QString> ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromStdString(line);
}

// Prompts on standard error and reads one line with the echo off, so the password never shows.
std::optional<QString> ReadFromTerminal() {
  if (!isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs("Password: ", stderr);
  std::fflush(stderr);
  termios old{};
  const bool canHide = tcgetattr(STDIN_FILENO, &old) == 0;
  if (canHide) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const std::optional<QString> line = ReadLine();
  if (canHide) tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
  std::fputs("\n", stderr);
  return line;
}

std::optional<QString> ReadPassword(bool fromStdin) {
  if (Source()) return Source()(fromStdin);
  return fromStdin ? ReadLine() : ReadFromTerminal();
}

}  // namespace

bool ToolPasswordAccepted(Database& db, bool fromStdin, QTextStream& err) {
  QString stored;
  try {
    // No slot row: no password was ever set.
    stored = db.QueryValue(QStringLiteral("select type_val from Settings where type_id=25")).value_or(QString()).toString();
  } catch (const DbError& e) {
    // Without the slot nobody can tell whether a password guards the data: refuse.
    err << "vilmara: " << DamagedDatabaseMessage(e.Message()) << "\n";
    return false;
  }
  if (!PasswordIsSet(stored)) return true;
  const std::optional<QString> typed = ReadPassword(fromStdin);
  if (!typed) {
    err << "vilmara: this database is protected with a password. Type it at a terminal, or give it on "
           "standard input with --password-stdin.\n";
    return false;
  }
  if (!PasswordMatches(stored, *typed)) {
    err << "vilmara: the password is not correct.\n";
    return false;
  }
  return true;
}

void SetPasswordSourceForTesting(PasswordSource source) { Source() = std::move(source); }

ToolStart StartTool(const QStringList& arguments, const QString& option, bool takesValue, QTextStream& err) {
  ToolStart start;
  start.args = ParseToolArguments(arguments, option, takesValue);
  if (!start.args.error.isEmpty()) {
    err << "vilmara: " << start.args.error << "\n";
    start.status = 2;
    return start;
  }
  start.db = OpenToolDatabase(ToolDatabasePath(start.args), err);
  if (start.db && !ToolPasswordAccepted(*start.db, start.args.passwordStdin, err)) start.db.reset();
  if (!start.db) start.status = 1;
  return start;
}

}  // namespace vilmara
