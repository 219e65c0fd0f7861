#pragma once
#include <QStringList>
#include <QTextStream>

namespace vilmara {

// vilmara --convert-old OLD.dat NEW.dat [--password-stdin] [--app-folder DIR]: converts a
// database of an earlier Windows version into a new database of this version, and
// prints the rows per table in the old file and in the new one. When the converted database
// is protected with a password it is asked for, as --query does, before the new file takes its
// name. Answers -1 when the option is not there, else the exit status: 0 when every row came
// along, 1 when the conversion failed or was refused (nothing new is left behind), 2 for a
// mistake in the arguments.
int RunConvertCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace vilmara
