/*
 * Works out where the program's files live. ChooseAppFolder picks the app folder from the command
 * line, else VILMARA_HOME, else the per-user data location. ResolvePaths builds every fixed path
 * beneath that folder, and the first line of vilmara.net may move the database elsewhere. The
 * resolved set sits in one function-local static that SetPaths replaces and Paths reads; until
 * SetPaths runs, Paths answers empty strings.
 */
#include "core/base/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace vilmara {
namespace {
// Backslashes become slashes and exactly one trailing slash is ensured, so "C:\data" gives
// "C:/data/" and names can be joined by plain concatenation.
QString WithSlash(QString folder) {
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

AppPaths& Current() {
  static AppPaths paths;
  return paths;
}
}  // namespace

QString ChooseAppFolder(const QString& fromCommandLine) {
  QString folder = fromCommandLine;
  if (folder.isEmpty()) folder = qEnvironmentVariable("VILMARA_HOME");
  if (folder.isEmpty())
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vilmara");
  // cleanPath strips a trailing slash and any "." or ".." parts before WithSlash adds one slash
  // back. A relative folder is made absolute against the current directory.
  return WithSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

AppPaths ResolvePaths(const QString& appFolderIn) {
  AppPaths p;
  p.appFolder = WithSlash(appFolderIn);
  p.picturesFolder = p.appFolder + QStringLiteral("Pictures/");
  p.tipsPath = p.appFolder + QStringLiteral("vilmara.idx");
  p.logPath = p.appFolder + QStringLiteral("vilmara.log");
  const QString schedules = p.appFolder + QStringLiteral("leesroosters.mdb");
  const QString classification = p.appFolder + QStringLiteral("palster.mdb");
  p.readingSchedulePath = QFileInfo::exists(schedules) ? schedules : QString();
  p.classificationPath = QFileInfo::exists(classification) ? classification : QString();

  p.databasePath = p.appFolder + QStringLiteral("vilmara.dat");
  p.databaseIsDefault = true;
  QFile net(p.appFolder + QStringLiteral("vilmara.net"));
  if (net.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&net);
    QString line = in.readLine();
    // Only the lower-case file name is removed, so the line "data/vilmara.dat" leaves "data/".
    line.remove(QStringLiteral("vilmara.dat"));  // exactly this letter case, as before
    line = line.trimmed();
    if (!line.isEmpty()) {
      p.dataFolderLine = WithSlash(line);
      // A relative folder is taken from the app folder; a Windows drive path stays as written
      // and names no existing folder here.
      const bool windowsDrive = line.size() >= 2 && line[1] == QLatin1Char(':');
      QString folder = p.dataFolderLine;
      // With app folder "/home/u/Vilmara/" and the line "shared", the database becomes
      // "/home/u/Vilmara/shared/vilmara.dat". The line "D:\x" gives "D:/x/vilmara.dat" unchanged.
      if (!windowsDrive && QDir::isRelativePath(folder)) folder = p.appFolder + folder;
      p.databasePath = folder + QStringLiteral("vilmara.dat");
      p.databaseIsDefault = false;
    }
  }
  return p;
}

const AppPaths& Paths() { return Current(); }
void SetPaths(const AppPaths& paths) { Current() = paths; }

}  // namespace vilmara
