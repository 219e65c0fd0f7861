#include "gui/mainwindow/program.h"

#include <QApplication>
#include <QDir>
#include <memory>

#include "core/contacts/special_days.h"
#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/notes/pictures.h"
#include "core/records/settings.h"
#include "core/mainwindow/startup.h"
#include "core/records/upgrade.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/start_window.h"
#include "gui/mainwindow/main_menu.h"
#include "gui/mainwindow/single_instance.h"
#include "gui/mainwindow/startup_screens.h"

namespace vilmara {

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

  std::unique_ptr<Database> db = ConnectDatabase(paths);
  if (!db) return 1;
  SetCurrentDatabase(db.get());

  try {
    LoadSettings(*db);
    FirstStartCheck(*db);
    if (!UpgradeSchema(*db)) return 1;
    LoadSettings(*db);
    QDir().mkpath(paths.picturesFolder);
    RecoverPictureFiles(*db, paths.picturesFolder);
    start->close();
    start.reset();

    RebuildSpecialDays(*db, Today(), SpecialDaysAhead(Settings()));

    RegisterAllScreens();
    // Welcome and password come before the main window: nothing of the data shows until the
    // right password was typed.
    if (!RunStartupScreens()) {
      db->Close();
      SetCurrentDatabase(nullptr);
      return 1;
    }
    mainMenu = std::make_unique<MainMenu>();
    mainMenu->show();

    // The backup reminder, toolbar and tips follow here, in this order.
    const QString reminder = BackupReminderText(Settings().Slot(20), Today());
    if (!reminder.isEmpty()) ShowMessage(kNote, reminder);
  } catch (const std::exception& e) {
    ReportStartupFailure(QString::fromUtf8(e.what()));
    return 1;
  }

  const int status = app.exec();
  mainMenu.reset();
  db->Close();
  SetCurrentDatabase(nullptr);
  return status;
}

}  // namespace vilmara
