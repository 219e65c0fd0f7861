/*
 * Tests start-up on an app folder that holds an old-format Jet database. Each test builds an
 * AppFolder, writes the old file with WriteJetFile, queues dialog answers, and then checks the
 * dialogs, the log and the folder's files. PrepareOldDatabase offers the conversion, converts the
 * file and reports row counts, keeping the old file under another name. When the offer is declined
 * or the conversion fails, it leaves the file as it was. The last test throws from the
 * betweenRenames hook to leave a conversion half done, and checks that the next PrepareOldDatabase
 * finishes it silently.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/version.h"
#include "core/db/database.h"
#include "core/exchange/old_database.h"
#include "core/mainwindow/startup.h"
#include "core/records/settings.h"
#include "../exchange/old_vilmara_files.h"
#include "scripted_dialogs.h"

using namespace vilmara;
using namespace vilmara::testing;

// Start-up on a folder that holds a database of an earlier Windows version.

namespace {

// Makes a temporary folder the application's paths for the test's lifetime; dir is declared first,
// so it exists when the constructor resolves paths from it.
struct AppFolder {
  QTemporaryDir dir;
  AppPaths paths;
  AppFolder() {
    paths = ResolvePaths(dir.path());
    SetPaths(paths);
  }
  // Resets the global paths to an empty AppPaths, so later tests do not use this folder.
  ~AppFolder() { SetPaths(AppPaths()); }
  // Gives an empty string when the log cannot be opened.
  QString Log() const {
    QFile log(paths.logPath);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
};

}  // namespace

TEST(OldDatabaseStart, AnOldDatabaseIsOfferedConvertedAndReported) {
  AppFolder folder;
  WriteJetFile(folder.paths.databasePath, OldFormatTables());
  ScriptedDialogs dialogs;
  // The offer to convert, the first dialog, is answered Yes.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  std::vector<int> progress;
  ASSERT_TRUE(PrepareOldDatabase(folder.paths, [&](int percent, const QString& what) {
    progress.push_back(percent);
    EXPECT_EQ(what, "Converting database ...");
  }));
  // At least the offer and the final report.
  ASSERT_GE(dialogs.Messages().size(), 2);
  EXPECT_TRUE(dialogs.Messages()[0].text.contains("was made by an earlier version of Vilmara"));
  EXPECT_TRUE(dialogs.LastText().startsWith("The old database was converted."));
  EXPECT_TRUE(dialogs.LastText().contains("Contacts: 3 rows in the old file, 3 in the new one"));
  EXPECT_TRUE(folder.Log().contains("Agenda: 7 rows in the old file, 7 in the new one")) << folder.Log().toStdString();
  EXPECT_TRUE(folder.Log().contains("Upgrade 1.5.2 -> " + VersionCaption()));
  // The new database takes the old path; the old file stays beside it as vilmara-old.mdb.
  EXPECT_TRUE(QFileInfo::exists(folder.dir.filePath("vilmara-old.mdb")));
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);

  // Then the program opens it as any database of this version.
  auto db = ConnectDatabase(folder.paths);
  ASSERT_TRUE(db);
  LoadSettings(*db);
  // Slot 14 holds this version's caption, so the database is not taken for a first start.
  EXPECT_EQ(Settings().Slot(14), VersionCaption());
  EXPECT_FALSE(FirstStartCheck(*db));
  db->Close();
}

TEST(OldDatabaseStart, DecliningTheConversionEndsTheProgramAndChangesNothing) {
  AppFolder folder;
  WriteJetFile(folder.paths.databasePath, OldFormatTables());
  QFile file(folder.paths.databasePath);
  file.open(QIODevice::ReadOnly);
  const QByteArray before = file.readAll();
  file.close();
  ScriptedDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::No);
  EXPECT_FALSE(PrepareOldDatabase(folder.paths));
  file.open(QIODevice::ReadOnly);
  EXPECT_EQ(file.readAll(), before);
  // Declining leaves only the database in the folder: no copy and no converting file.
  EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"vilmara.dat"});
}

TEST(OldDatabaseStart, AFailedConversionIsToldAndTheOldFileStays) {
  AppFolder folder;
  WriteJetFile(folder.paths.databasePath, OldFormatTables());
  QFile file(folder.paths.databasePath);
  // Cuts the file to half its size, so the conversion fails partway.
  file.resize(file.size() / 2);
  ScriptedDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  EXPECT_FALSE(PrepareOldDatabase(folder.paths));
  EXPECT_TRUE(dialogs.LastText().startsWith("The old database could not be converted."));
  EXPECT_TRUE(dialogs.LastText().endsWith("The old file was not changed."));
  EXPECT_TRUE(IsOldDatabaseFile(folder.paths.databasePath));
  // No converting file is left behind after the failure.
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(folder.paths.databasePath)));
  EXPECT_TRUE(folder.Log().contains("Problem with the conversion"));
}

// Interrupted between the two renames: the next start finishes it, and it is not taken for a
// first installation (which would make a new, empty database).
TEST(OldDatabaseStart, AnInterruptedConversionIsFinishedNotTakenForAFirstInstallation) {
  AppFolder folder;
  const QString path = folder.paths.databasePath;
  WriteJetFile(path, LateFormatTables());
  struct Interrupted {};
  ConversionOptions options;
  // Throwing after the first rename leaves no file at the database path.
  options.betweenRenames = [] { throw Interrupted{}; };
  EXPECT_THROW(ConvertOldDatabase(path, path, options), Interrupted);
  ASSERT_FALSE(QFileInfo::exists(path));

  ScriptedDialogs dialogs;
  ASSERT_TRUE(PrepareOldDatabase(folder.paths));
  // Finishing an interrupted conversion asks and reports nothing.
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  auto db = ConnectDatabase(folder.paths);
  ASSERT_TRUE(db);
  EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "3;7;120");
  LoadSettings(*db);
  EXPECT_FALSE(FirstStartCheck(*db));
  db->Close();
  EXPECT_FALSE(folder.Log().contains("First installation"));
  EXPECT_TRUE(folder.Log().contains("interrupted at the last start, was finished"));
}
