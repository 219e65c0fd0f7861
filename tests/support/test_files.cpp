#include "test_files.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace vilmara::testing {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

ToolRun RunTool(const QStringList& args) {
  ToolRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  run.status = RunCommandLineTool(QStringList{QStringLiteral("vilmara")} + args, out, err);
  out.flush();
  err.flush();
  return run;
}

}  // namespace vilmara::testing
