#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vilmara::testing {

// A file's bytes; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Writes the bytes, replacing the file; fails the running test when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);
// The pages of a PDF file we wrote (Qt's writer leaves its objects uncompressed); none when
// there is no file (a writer that started no page may leave none).
int PdfPages(const QString& path);

// What a command-line tool printed and answered.
struct ToolRun {
  int status = 0;
  QString out;
  QString err;
};
// Runs the command-line tools as "vilmara <args>" would.
ToolRun RunTool(const QStringList& args);

}  // namespace vilmara::testing

namespace vilmara::testing {

// Damage that opens and reads but that the engine's quick check finds: the fullest leaf page
// of an index gets 200 bytes of zeros in the middle of its cells. The file must hold an index
// of a few pages (a few thousand Pics rows, say) and have no -wal file.
void DamageAnIndexPage(const QString& path);

}  // namespace vilmara::testing
