#pragma once
#include <QStringList>
#include <QTextStream>

namespace vilmara {

// vilmara --export KIND FILE and vilmara --import KIND FILE, for scripts and checks, through the
// same code as file control's imports and exports:
//   KIND  vcard (contacts), icalendar (appointments), camt (bank statements, import only)
//   --class NAME    the class of the imported transactions (camt)
//   --type NAME     the type of the imported records, as the import screen offers them (default:
//                   the first of its list)
//   --dry-run       read and check the file and say what would be added and changed; nothing
//                   is written
//   --database FILE, --app-folder DIR, --password-stdin as for the other tools.
// An import is one transaction: all of the file or nothing. It refuses a database that the
// window program has open, which holds its lock file. Exit status 0 on success, 1 when the file
// or the database refuses, 2 for a mistake in the arguments; -1 when the arguments ask for
// neither.
int RunExchangeCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace vilmara
