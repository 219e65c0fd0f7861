/*
 * Gives every command-line tool the same start. StartTool parses the arguments and, when the path
 * names an encrypted backup, decrypts it into a temporary folder. It then opens the database
 * read-only and lets ToolPasswordAccepted compare the stored password slot with what the user
 * types. Typed secrets reach ReadPassword and ToolPassphrase from a function set by
 * SetPasswordSourceForTesting when one is set, else from standard input or from the terminal with
 * echo off. That function lives in a function-local static, so a replacement lasts until it is set
 * again.
 */
#include "cli/tool_password.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "core/db/database.h"
#include "cli/tool_database.h"
#include "core/filecontrol/encrypted_backup.h"
#include "core/mainwindow/password.h"

namespace vilmara {
namespace {

// An empty std::function here means the real terminal and standard input are used.
PasswordSource& Source() {
  static PasswordSource source;
  return source;
}

std::optional<QString> ReadLine() {
  std::string line;
  // End of input answers nullopt, which callers report as no password given. A trailing CR is
  // dropped so that a line ended by CR LF still matches.
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromStdString(line);
}

// Prompts on standard error and reads one line with the echo off, so the password never shows.
std::optional<QString> ReadFromTerminal(const char* prompt = "Password: ") {
  // Without a terminal there is nobody to prompt, so nullopt is answered before anything is
  // written to stderr.
  if (!isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios old{};
  // When the terminal settings cannot be read, the line is still read but stays visible.
  const bool canHide = tcgetattr(STDIN_FILENO, &old) == 0;
  if (canHide) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const std::optional<QString> line = ReadLine();
  // The old settings are put back even when the read failed, so the shell is not left without
  // echo.
  if (canHide) tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
  // With echo off the typed Enter does not show, so this newline ends the prompt line.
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
  // When PasswordIsSet finds no password in the slot, the tool goes on without asking for one.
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

std::optional<QString> ToolPassphrase(bool fromStdin, bool twice, QTextStream& err) {
  std::optional<QString> typed;
  if (Source()) {
    typed = Source()(fromStdin);
  } else if (fromStdin) {
    typed = ReadLine();
  } else {
    typed = ReadFromTerminal("Passphrase: ");
    if (typed && twice) {
      const std::optional<QString> again = ReadFromTerminal("The passphrase again: ");
      // Comparing the optionals also catches a second read that failed, since nullopt never equals
      // the first, present, passphrase.
      if (again != typed) {
        err << "vilmara: the two passphrases differ.\n";
        return std::nullopt;
      }
    }
  }
  // An empty passphrase is refused as if none were given, whichever source it came from.
  if (!typed || typed->isEmpty()) {
    err << "vilmara: an encrypted backup needs a passphrase. Type it at a terminal, or give it on standard "
           "input with --password-stdin.\n";
    return std::nullopt;
  }
  return typed;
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
  QString path = ToolDatabasePath(start.args);
  if (IsEncryptedBackup(path)) {
    const std::optional<QString> passphrase = ToolPassphrase(start.args.passwordStdin, false, err);
    if (!passphrase) {
      start.status = 1;
      return start;
    }
    start.opened = std::make_shared<QTemporaryDir>();
    const QString plain = start.opened->filePath(QStringLiteral("opened.dat"));
    try {
      DecryptBackupFile(path, plain, *passphrase);
    } catch (const FileControlError& e) {
      err << "vilmara: " << e.Reason() << "\n";
      start.status = 1;
      return start;
    }
    // From here on, OpenToolDatabase and the password check see only the plain copy. Keeping
    // start.opened alive keeps that file on disk, because QTemporaryDir removes its folder when
    // destroyed.
    path = plain;
  }
  start.db = OpenToolDatabase(path, err);
  // A wrong or missing password drops the opened database, so a null db is the one sign of failure
  // from here on, and status becomes 1.
  if (start.db && !ToolPasswordAccepted(*start.db, start.args.passwordStdin, err)) start.db.reset();
  if (!start.db) start.status = 1;
  return start;
}

}  // namespace vilmara
