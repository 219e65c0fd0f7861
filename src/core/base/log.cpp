/*
 * Formats and appends log lines. LogLine puts the date and time, the version caption and the text
 * into 14-character columns. WriteLog appends that line as UTF-8 to a file, and returns without a
 * word when the file cannot be opened.
 */
#include "core/base/log.h"

#include <QFile>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/version.h"

namespace vilmara {
namespace {
void AppendField(QString& line, const QString& field) {
  const int width = 14;
  // This is always the next multiple of 14 above the current length: 17 characters pad to 28, and
  // exactly 14 also pad to 28, so two fields never touch.
  const auto next = (line.size() / width + 1) * width;
  line = line.leftJustified(next, QLatin1Char(' ')) + field;
}
}  // namespace

QString LogLine(const QString& text) {
  const QDateTime now = Now();
  QString line = DisplayDate(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm"));
  AppendField(line, VersionCaption());
  AppendField(line, text);
  return line;
}

void WriteLog(const QString& logPath, const QString& text) {
  QFile log(logPath);
  // The log names people and files: a new one is the user's alone.
  const bool isNew = !QFile::exists(logPath);
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  if (isNew) log.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  log.write((LogLine(text) + QLatin1Char('\n')).toUtf8());
}

void WriteLog(const QString& text) {
  if (Paths().logPath.isEmpty()) return;
  WriteLog(Paths().logPath, text);
}

}  // namespace vilmara
