#pragma once
#include <QString>

namespace vilmara {

// The folders and files the program works with, fixed at start-up.
struct AppPaths {
  QString appFolder;         // always ends in "/"
  QString picturesFolder;    // app folder + "Pictures/"
  QString dataFolderLine;    // the first line of vilmara.net, cleaned; empty without the file
  QString databasePath;      // where vilmara.dat is
  bool databaseIsDefault = true;  // true when the path is the app folder's own vilmara.dat
  QString tipsPath;                  // app folder + "vilmara.idx"
  QString readingSchedulePath;       // app folder + "leesroosters.mdb" when present, else ""
  QString classificationPath;        // app folder + "palster.mdb" when present, else ""
  QString logPath;                   // app folder + "vilmara.log"
};

// The app folder: the given folder when not empty, else $VILMARA_HOME, else the per-user
// data location. Not created here.
QString ChooseAppFolder(const QString& fromCommandLine = QString());

// Works out every path from the app folder, reading vilmara.net when it is there.
// Its first line names the data folder; "vilmara.dat" in it is ignored, "/" and "\" both
// separate folders, and an empty line means the app folder itself.
AppPaths ResolvePaths(const QString& appFolder);

// The program's paths, set by start-up.
const AppPaths& Paths();
void SetPaths(const AppPaths& paths);

}  // namespace vilmara
