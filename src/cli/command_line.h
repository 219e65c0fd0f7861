#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vilmara {

// The command-line tools that need no window: --version, --help, --new-database FILE.
// Answers the exit status, or -1 when the arguments ask for the window program.
int RunCommandLineTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The folder given with --app-folder DIR (or --app-folder=DIR), or "".
QString AppFolderArgument(const QStringList& arguments);

// True when the program is to end once its main window has shown (--exit-after-start).
bool ExitAfterStartRequested(const QStringList& arguments);

QString UsageText();

}  // namespace vilmara
