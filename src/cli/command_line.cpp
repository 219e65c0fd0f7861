/*
 * Decides what the command line asks for: help and version first, then each tool in a fixed order.
 * The first tool that takes the arguments ends the run with its status. Tools report -1 when the
 * arguments are not theirs. RunCommandLineTool also returns -1 when no tool took them and every
 * remaining option belongs to the window program. Option parsing always starts after the program
 * name. A missing value or an unknown option gives status 2.
 */
#include "cli/command_line.h"

#include <QFileInfo>

#include "cli/sample_tool.h"
#include "cli/check_command.h"
#include "cli/backup_command.h"
#include "cli/query_command.h"
#include "cli/legacy_command.h"
#include "cli/convert_command.h"
#include "cli/exchange_command.h"
#include "core/db/schema.h"
#include "core/records/starter_set.h"
#include "core/base/version.h"

namespace vilmara {
namespace {

// The value after `name`, or after "name=". `found` tells whether the option was given.
QString OptionValue(const QStringList& args, const QString& name, bool* found, bool* missingValue) {
  *found = false;
  *missingValue = false;
  // Only the first occurrence counts, in either form.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == name) {
      *found = true;
      // A following argument that begins with "--" is taken as the next option, not a value. For
      // "vilmara --backup --encrypt", the option is found but its value is missing.
      if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) return args[i + 1];
      *missingValue = true;
      return {};
    }
    if (args[i].startsWith(name + QLatin1Char('='))) {
      *found = true;
      const QString value = args[i].mid(name.size() + 1);
      *missingValue = value.isEmpty();
      return value;
    }
  }
  return {};
}

// Matches whole arguments only, skipping the program name: "--check=x" does not count as --check.
bool HasFlag(const QStringList& args, const QString& name) { return args.mid(1).contains(name); }

}  // namespace

QString UsageText() {
  return QStringLiteral(
      "Usage: vilmara [options]\n"
      "\n"
      "Without options Vilmara opens its window on the database of its app folder,\n"
      "and creates a new empty database there on the very first start.\n"
      "\n"
      "Options:\n"
      "  --app-folder DIR       use DIR as the app folder (also: the VILMARA_HOME variable)\n"
      "  --new-database FILE    create a new empty database at FILE and exit\n"
      "  --sample-database FILE [--size demo|large]\n"
      "                         write a new database holding a sample parish and exit\n"
      "  --sample-member-file FILE [--layout oyl|tarsin|contacts] [--households N]\n"
      "                         write a made-up member administration export (or contacts\n"
      "                         file) to try the household import with, and exit\n"
      "  --demo                 try Vilmara on a demo parish, apart from your own data\n"
      "  --exit-after-start     end as soon as the main window has shown (to time start-up)\n"
      "  --query SQL            print the rows of one statement that only reads, as CSV:\n"
      "                           vilmara --query \"select con_fullname from Contacts\"\n"
      "  --check                check the database; exit status 0 only when it is healthy:\n"
      "                           vilmara --check --database backup/vilmara.dat\n"
      "  --backup FILE          copy the database into FILE, checked, for scripts:\n"
      "                           vilmara --backup /media/stick/vilmara.dat\n"
      "  --encrypt              with --backup: seal the copy with a passphrase, asked twice at\n"
      "                         the terminal (or the next line of standard input with\n"
      "                         --password-stdin); --check and --query ask for it when\n"
      "                         --database names an encrypted backup\n"
      "  --export KIND FILE     write every contact (KIND vcard) or appointment (icalendar) to FILE\n"
      "  --import KIND FILE [--class NAME] [--type NAME] [--dry-run]\n"
      "                         import FILE as the import screen does, all of it or nothing:\n"
      "                         vcard (contacts), icalendar (appointments), camt (a bank\n"
      "                         statement; --class NAME the class of its transactions);\n"
      "                         --type NAME the type of the records (default: the first);\n"
      "                         --dry-run says what would be added and changed, writing nothing.\n"
      "                         Refused while the Vilmara window has the database open.\n"
      "  --database FILE        the database --query, --check, --backup, --export and --import\n"
      "                         use (default: the one the program would open)\n"
      "  --convert-old OLD.dat NEW.dat\n"
      "                         convert a database of an earlier Windows version of\n"
      "                         Vilmara into a new database; the old file is not changed\n"
      "  --legacy-info FILE     list the tables of an old .mdb file: rows and columns\n"
      "  --legacy-dump FILE TABLE  print the rows of a table of an old .mdb file as CSV\n"
      "  --password-stdin       read the password of a protected database from the first\n"
      "                         line of standard input instead of asking at the terminal;\n"
      "                         a passphrase is a line of its own: before the password\n"
      "                         when an encrypted backup is read, after it when one is made\n"
      "  --version              print the version and exit\n"
      "  --help                 print this text and exit\n");
}

bool ExitAfterStartRequested(const QStringList& arguments) {
  return HasFlag(arguments, QStringLiteral("--exit-after-start"));
}

// Empty when the option is absent or has no value; RunCommandLineTool reports the missing value.
QString AppFolderArgument(const QStringList& arguments) {
  bool found = false;
  bool missing = false;
  return OptionValue(arguments, QStringLiteral("--app-folder"), &found, &missing);
}

int RunCommandLineTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // Help and version answer before any tool looks at the arguments, so "--help" with any other
  // option only prints the usage.
  if (HasFlag(arguments, QStringLiteral("--help")) || HasFlag(arguments, QStringLiteral("-h"))) {
    out << UsageText();
    return 0;
  }
  if (HasFlag(arguments, QStringLiteral("--version"))) {
    out << "Vilmara " << VersionCaption() << "\n";
    return 0;
  }
  // The sample tools come before the database commands, so their options win when both are given.
  if (const int status = RunSampleDatabaseTool(arguments, out, err); status >= 0) return status;
  if (const int status = RunSampleMemberFileTool(arguments, out, err); status >= 0) return status;
  bool wantsQuery = false;
  bool noStatement = false;
  // Only whether --query was given matters here: a missing statement still goes to
  // RunQueryCommand, which receives all the arguments.
  OptionValue(arguments, QStringLiteral("--query"), &wantsQuery, &noStatement);
  if (wantsQuery) return RunQueryCommand(arguments, out, err);
  if (HasFlag(arguments, QStringLiteral("--check"))) return RunCheckCommand(arguments, out, err);
  bool wantsBackup = false;
  bool noBackupFile = false;
  // As with --query, a --backup without a file still goes to its command.
  OptionValue(arguments, QStringLiteral("--backup"), &wantsBackup, &noBackupFile);
  if (wantsBackup) return RunBackupCommand(arguments, out, err);
  if (const int status = RunConvertCommand(arguments, out, err); status >= 0) return status;
  if (const int status = RunExchangeCommand(arguments, out, err); status >= 0) return status;
  const int legacyStatus = RunLegacyCommand(arguments, out, err);
  if (legacyStatus >= 0) return legacyStatus;
  bool found = false;
  bool missing = false;
  const QString file = OptionValue(arguments, QStringLiteral("--new-database"), &found, &missing);
  if (found) {
    if (missing) {
      err << "vilmara: --new-database needs the name of the file to create.\n";
      return 2;
    }
    // An existing file is never overwritten: the result is status 1 and the file is left as it is.
    if (QFileInfo::exists(file)) {
      err << "vilmara: the file " << file << " already exists; it was left as it is.\n";
      return 1;
    }
    try {
      // Any exception from creating the database, not only a database error, is reported as status
      // 1.
      CreateNewDatabase(file, WriteStarterSet);
    } catch (const std::exception& e) {
      err << "vilmara: the database " << file << " could not be created: " << e.what() << "\n";
      return 1;
    }
    out << "Created a new database: " << file << "\n";
    return 0;
  }
  // Checked only now, when no tool took the arguments. "--app-folder --demo" or "--app-folder="
  // give status 2; otherwise the window program would get an empty folder.
  OptionValue(arguments, QStringLiteral("--app-folder"), &found, &missing);
  if (found && missing) {
    err << "vilmara: --app-folder needs the name of a folder.\n";
    return 2;
  }
  // Every remaining argument must be one the window program accepts; arguments that do not start
  // with '-' pass unchecked.
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--app-folder")) {
      // Skips the folder's name, which may itself begin with a single '-'.
      ++i;
      continue;
    }
    if (a.startsWith(QLatin1String("--app-folder="))) continue;
    if (a == QLatin1String("--demo") || a == QLatin1String("--exit-after-start")) continue;
    // Options Qt itself understands are passed on to the window program.
    if (a == QLatin1String("-platform") || a == QLatin1String("-style") || a == QLatin1String("-qwindowgeometry")) {
      ++i;
      continue;
    }
    if (a.startsWith(QLatin1Char('-'))) {
      err << "vilmara: unknown option " << a << "\n\n" << UsageText();
      return 2;
    }
  }
  // -1 means no tool ran, and main goes on to start the window program.
  return -1;
}

}  // namespace vilmara
