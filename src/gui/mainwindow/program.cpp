#include "gui/mainwindow/program.h"

#include <QApplication>
#include <QDir>
#include <memory>

#include "core/contacts/special_days.h"
#include "core/filecontrol/auto_backup.h"
#include "core/filecontrol/backup.h"
#include "core/filecontrol/tips.h"
#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/library/library_texts.h"
#include "core/notes/pictures.h"
#include "core/planning/schedule_days.h"
#include "core/records/settings.h"
#include "core/mainwindow/startup.h"
#include "core/mainwindow/startup_check.h"
#include "core/base/log.h"
#include "core/base/version.h"
#include "core/records/data_events.h"
#include "core/records/upgrade.h"
#include <sqlite3.h>
#include "gui/framework/progress.h"
#include "core/base/screen_names.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/start_window.h"
#include "gui/mainwindow/main_menu.h"
#include "gui/mainwindow/single_instance.h"
#include "gui/mainwindow/startup_screens.h"

namespace vilmara {
namespace {

// The full-text index of the library's texts: made when missing (a file of an earlier
// version, or one another program wrote to), with the progress shown while texts are read.
void BringLibraryIndexInStep(Database& db) {
  try {
    if (!LibraryTextIndexNeedsRepair(db)) return;
    const QString label = QStringLiteral("The texts of the library are made searchable");
    ShowProgress(label, 0);
    EnsureLibraryTextIndex(db, [&label](int done, int total) { ShowProgress(label, total > 0 ? done * 99 / total : 99); });
    ShowProgress(QString(), 100);
  } catch (const std::exception& e) {
    ShowProgress(QString(), 100);
    ShowMessage(kProblem, QStringLiteral("The texts of the library cannot be made searchable.\r\n\r\nThe error is: ") +
                              QString::fromUtf8(e.what()));
  }
}

}  // namespace

int RunProgram(QApplication& app, const QString& appFolder) {
  auto start = std::make_unique<StartWindow>();
  start->show();
  start->SetMessage(start->Message());

  const AppPaths paths = ResolvePaths(appFolder);
  SetPaths(paths);
  QDir().mkpath(paths.appFolder);

  // One window program per database: a second start brings the first one's window forward.
  std::unique_ptr<MainMenu> mainMenu;
  SingleInstance instance(paths.databasePath);
  switch (instance.ClaimDatabase()) {
    case SingleInstance::Claim::First: break;
    case SingleInstance::Claim::Shown: return 0;
    case SingleInstance::Claim::Refused:
      ShowMessage(kProblem, QStringLiteral("Vilmara is already open on the database [%f].") +
                                QStringLiteral("\r\n\r\n") +
                                QStringLiteral("Please use the window that is open, or close it first."),
                  QDir::toNativeSeparators(paths.databasePath));
      return 1;
  }
  instance.SetShowWindow([&mainMenu, &start] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window && mainMenu) window = mainMenu.get();
    if (!window && start) window = start.get();
    if (!window) return;
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
  });

  // An old database of the Windows versions is converted before anything opens it; one whose
  // conversion was interrupted between its two renames is finished first, so that its folder
  // is never taken for a first installation.
  if (!PrepareOldDatabase(paths, [&start](int percent, const QString& what) {
        if (!start) return;
        if (start->Message() != what) start->SetMessage(what);
        start->SetProgress(percent);
      }))
    return 1;
  if (start) start->SetMessage(QStringLiteral("Vilmara is starting . . ."));

  std::unique_ptr<Database> db = ConnectDatabase(paths);
  if (!db) return 1;
  SetCurrentDatabase(db.get());

  // Start-up's routine writes wait for the check of the file, which runs beside the building
  // of the main window; a damaged file is then only read.
  std::unique_ptr<MainMenu>* shownMenu = &mainMenu;
  // What start-up writes itself (special days, the schedule) is no change of the user's; an
  // automatic backup at the end is made only when more than that was written.
  sqlite3_int64 routineChanges = 0;
  bool announced = false;
  bool routineRunning = false;
  QObject changeWatch;  // ends the connection below when this start ends
  QObject::connect(&DataEvents::Instance(), &DataEvents::DataChanged, &changeWatch, [&announced, &routineRunning] {
    if (!routineRunning) announced = true;
  });
  StartupCheck check;
  QObject::connect(&check, &StartupCheck::Finished, &check, [&paths, &db, shownMenu, &routineChanges, &routineRunning](const QStringList& problems) {
    if (!problems.isEmpty()) {
      WriteLog(QStringLiteral("The start-up check found damage: ") + problems.first());
      SwitchToReadOnly(*db, QStringLiteral("The database is damaged; Vilmara only reads it until a backup is put in "
                                           "its place."));
      ShowMessage(kProblem, DamagedStartMessage(paths.databasePath, problems, BackupFolder(paths)));
      return;
    }
    routineRunning = true;
    try {
      RecoverPictureFiles(*db, paths.picturesFolder);
      RaisePictureCounter(*db, paths.picturesFolder);
      RebuildSpecialDays(*db, Today(), SpecialDaysAhead(Settings()));
      FillScheduleDays(*db, Settings(), Today());
      if (*shownMenu) (*shownMenu)->Refresh();
    } catch (const std::exception& e) {
      ShowMessage(kProblem, QStringLiteral("The special days cannot be brought up to date.\r\n\r\nThe error is: ") +
                                QString::fromUtf8(e.what()));
    }
    BringLibraryIndexInStep(*db);
    if (db->Handle()) routineChanges = sqlite3_total_changes64(db->Handle());
    routineRunning = false;
  });

  try {
    LoadSettings(*db);
    // An upgrade, and the first start of a file made elsewhere, write before anything else:
    // the file is checked first, and a file of an earlier version is copied aside.
    if (CompareVersions(Settings().Slot(14).trimmed(), VersionCaption()) < 0) {
      const QStringList problems = CheckFileBeforeWrites(paths.databasePath);
      if (!problems.isEmpty()) {
        ShowMessage(kProblem, DamagedStartMessage(paths.databasePath, problems, BackupFolder(paths)));
        return 1;
      }
    }
    FirstStartCheck(*db);
    if (CompareVersions(Settings().Slot(14).trimmed(), VersionCaption()) != 0)
      start->SetMessage(QStringLiteral("Upgrading database ..."));
    // The upgrade copies the file aside (vilmara-<old version>.bak) before its first step.
    UpgradeOptions upgrade;
    upgrade.picturesFolder = paths.picturesFolder;
    if (!UpgradeSchema(*db, upgrade)) return 1;
    LoadSettings(*db);
    QDir().mkpath(paths.picturesFolder);
    start->close();
    start.reset();

    check.Start(paths.databasePath);

    RegisterAllScreens();
    // Welcome and password come before the main window: nothing of the data shows until the
    // right password was typed.
    if (!RunStartupScreens()) {
      check.Stop();
      db->Close();
      SetCurrentDatabase(nullptr);
      return 1;
    }
    mainMenu = std::make_unique<MainMenu>();
    mainMenu->show();

    // What the run before asked to be told at this start (the result of a restore).
    int noteKind = kMessage;
    const QString note = TakeStartNote(paths.appFolder, &noteKind);
    if (!note.isEmpty()) ShowMessage(noteKind, note);

    // The backup reminder, toolbar and tips follow here, in this order.
    const QString reminder = BackupReminderText(Settings().Slot(20), Today());
    if (!reminder.isEmpty()) ShowMessage(kNote, reminder);
    if (ParseToolbarState(UserSetting(UserSettingOp::Read, QStringLiteral("toolbar"))).open)
      OpenScreen(QString::fromLatin1(screen::kToolbar));
    if (ParseTipsState(UserSetting(UserSettingOp::Read, QStringLiteral("tips"))).showAtStart)
      OpenScreen(QString::fromLatin1(screen::kTips), QStringLiteral("start"));
  } catch (const std::exception& e) {
    ReportStartupFailure(QString::fromUtf8(e.what()));
    return 1;
  }

  if (db->Handle()) routineChanges = std::max(routineChanges, sqlite3_total_changes64(db->Handle()));
  const int status = app.exec();
  mainMenu.reset();
  // A restore or a restart has closed the connection; a damaged file is never copied over the
  // good backups.
  if (db->Handle() && db->WritesRefused().isEmpty() && AutomaticBackupsOn() &&
      (announced || sqlite3_total_changes64(db->Handle()) > routineChanges)) {
    try {
      check.Stop();
      const QString made = MakeAutomaticBackup(*db, BackupFolder(paths), QDateTime::currentDateTime());
      WriteLog(QStringLiteral("Automatic backup ") + QDir::toNativeSeparators(made));
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("The automatic backup failed: ") + QString::fromUtf8(e.what()));
    }
  }
  // The check's connection goes first: closing last, the program's own folds the log back
  // into the file and removes it.
  check.Stop();
  db->Close();
  SetCurrentDatabase(nullptr);
  return status;
}

}  // namespace vilmara
