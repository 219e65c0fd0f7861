#pragma once
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "cli/tool_database.h"

namespace vilmara {

class Database;

// The password check of the command-line tools. A database protected with a password is read
// only when the password is given: typed at the terminal without echo, or (with
// --password-stdin) as the first line of standard input. Without it, or when it is wrong, the
// tool refuses on `err` and the answer is false. The password guards the program, not the
// file: the file itself is not encrypted.
bool ToolPasswordAccepted(Database& db, bool fromStdin, QTextStream& err);

// The start every tool shares: its arguments read, its database opened and the password
// checked. On a failure it has said why on `err`, `db` is null and `status` is the exit status
// (2 for a mistake in the arguments, 1 otherwise).
// An encrypted backup named with --database is opened with its passphrase into a private
// temporary folder first, which lives as long as the start.
struct ToolStart {
  ToolArguments args;
  std::shared_ptr<QTemporaryDir> opened;
  std::unique_ptr<Database> db;
  int status = 0;
};
ToolStart StartTool(const QStringList& arguments, const QString& option, bool takesValue, QTextStream& err);

// The passphrase of an encrypted backup, typed at the terminal without echo (twice when `twice`,
// for a new one) or read as the next line of standard input. nullopt, said on `err`, when there is
// none or the two differ.
std::optional<QString> ToolPassphrase(bool fromStdin, bool twice, QTextStream& err);

// Where the typed password comes from: `fromStdin` chooses standard input, else the terminal.
// Answers nullopt when there is nothing to read from (no terminal, end of input).
using PasswordSource = std::function<std::optional<QString>(bool fromStdin)>;
// Tests replace the terminal and standard input; an empty function restores them.
void SetPasswordSourceForTesting(PasswordSource source);

}  // namespace vilmara
