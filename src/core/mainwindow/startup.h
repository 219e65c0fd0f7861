#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <exception>
#include <memory>

#include "core/base/app_paths.h"

namespace vilmara {

class Database;

// Finds and opens the database at start-up. When the app folder's own database is missing a
// new one is created; a database named by vilmara.net that is missing, a damaged file, or one
// that cannot be written is reported through the message dialogs, and the answer is null:
// the program must end.
std::unique_ptr<Database> ConnectDatabase(const AppPaths& paths);

// What start-up says when the database at `path` cannot be opened: a full disk as a full
// disk, anything else as an error in the database, with the engine's message.
QString OpenFailureMessage(const std::exception& e, const QString& path);

// Before the database is opened: finishes a conversion of an old database that was
// interrupted between its two renames, and when the database is a file of an earlier Windows
// version, says so and offers to convert it, reporting progress 0 to 100. The report
// goes to the log and, in short, to a message. Answers false when the program must end: the
// user declined, or the conversion failed (the old file is unchanged then).
using StartProgress = std::function<void(int percent, const QString& what)>;
bool PrepareOldDatabase(const AppPaths& paths, const StartProgress& progress = {});

// The first start of a new database (slot 14 "0"): log "First installation" and set the date
// of the last backup (slot 20) to today. Answers true when it was the first start.
bool FirstStartCheck(Database& db);

// The backup reminder of start-up: the message when more than four week boundaries lie
// between the last backup and today, else the empty text.
QString BackupReminderText(const QString& lastBackup, const QDate& today);

// The log line and message of a start-up that failed after the connection was made.
void ReportStartupFailure(const QString& error);

}  // namespace vilmara
