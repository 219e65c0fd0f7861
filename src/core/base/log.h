#pragma once
#include <QString>

namespace vilmara {

// The text of one log line: date and time ("dd-mmm-yyyy hh:mm"), the version caption and the
// text, each field after the first starting at the next multiple of 14 characters.
QString LogLine(const QString& text);

// Appends one line to vilmara.log in the app folder. Never throws: a log that cannot be
// written must not stop the program.
void WriteLog(const QString& text);
void WriteLog(const QString& logPath, const QString& text);

}  // namespace vilmara
