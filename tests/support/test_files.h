#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vilmara::testing {

// A file's bytes; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Writes the bytes, replacing the file; fails the running test when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);

// What a command-line tool printed and answered.
struct ToolRun {
  int status = 0;
  QString out;
  QString err;
};
// Runs the command-line tools as "vilmara <args>" would.
ToolRun RunTool(const QStringList& args);

}  // namespace vilmara::testing
