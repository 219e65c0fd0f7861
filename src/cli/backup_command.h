#pragma once
#include <QStringList>
#include <QTextStream>

namespace vilmara {

// vilmara --backup FILE [--database FILE] [--app-folder DIR] [--password-stdin]: copies the
// database into FILE as the backup of file control does, checked before it takes its name.
// A protected database asks for its password first. Exit status 0 when the backup was made,
// 1 when it could not be, 2 for a mistake in the arguments.
int RunBackupCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace vilmara
