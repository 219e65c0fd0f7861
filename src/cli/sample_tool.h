#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vilmara {

// --sample-database FILE [--size demo|large]: writes a new database holding a sample parish.
// Answers the exit status, or -1 when the arguments do not ask for it. Also refuses --size
// without --sample-database, and --demo together with --app-folder.
int RunSampleDatabaseTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// --sample-member-file FILE [--layout oyl|tarsin|contacts] [--households N]: writes a made-up
// export of a member administration (or a contacts file) to try the household import with.
// Answers the exit status, or -1 when the arguments do not ask for it.
int RunSampleMemberFileTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// True when the arguments ask for the demo (--demo).
bool DemoRequested(const QStringList& arguments);

// The demo's own app folder, "Vilmara Demo" beside the user's own app folder.
QString DemoAppFolder();

// Gets the demo ready to open: its app folder with a demo database (made when missing), and
// a per-user settings file of its own in that folder, so that trying the program touches
// neither the user's data nor their layouts and choices. Answers the app folder; throws when
// the database cannot be made.
QString PrepareDemo();

}  // namespace vilmara
