/*
 * File helpers for tests: reading and writing bytes, counting PDF pages in the raw text, running
 * the command line into strings, and damaging one index page of a database file.
 */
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

int PdfPages(const QString& path) {
  const QByteArray pdf = ReadFile(path);
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
    if (pdf.mid(at + 11, 1) != "s") ++pages;  // not "/Type /Pages"
  return pages;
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
  // Flushing moves the buffered text into run.out and run.err before run is returned.
  out.flush();
  err.flush();
  return run;
}

}  // namespace vilmara::testing

namespace vilmara::testing {

void DamageAnIndexPage(const QString& path) {
  QByteArray bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 100);
  const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  int pageSize = (byteAt(16) << 8) | byteAt(17);
  // A stored value of 1 stands for 65536, which does not fit in two bytes.
  if (pageSize == 1) pageSize = 65536;
  qsizetype fullest = -1;
  int mostCells = 0;
  for (qsizetype page = pageSize; page + pageSize <= bytes.size(); page += pageSize) {
    if (byteAt(page) != 0x0a) continue;  // an index leaf
    const int cells = (byteAt(page + 3) << 8) | byteAt(page + 4);
    if (cells > mostCells) {
      mostCells = cells;
      fullest = page;
    }
  }
  ASSERT_GE(fullest, 0) << "no index leaf page in " << path.toStdString();
  // Zeros 200 bytes from the middle of that page: for a 4096-byte page, offsets 2048 to 2247
  // within it.
  bytes.replace(fullest + pageSize / 2, 200, QByteArray(200, '\0'));
  WriteFile(path, bytes);
}

}  // namespace vilmara::testing
