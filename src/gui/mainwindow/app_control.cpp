/*
 * Handles program-wide window control: a shared closing flag, closing all top-level windows with
 * or without a question, restarting the program, and the exit question. CloseAllWindows(1) and
 * Restart set the flag, and the main window then closes without asking. Restart keeps a strict
 * order: close the windows, then the database and the single-instance lock, then start the new
 * process, then leave the event loop.
 */
#include "gui/mainwindow/app_control.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>

#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "gui/mainwindow/single_instance.h"

namespace vilmara {
namespace {
int g_closing = 0;
// When a test sets it, Restart calls this instead of starting a real process.
std::function<void(const QString&, const QStringList&)> g_starter;
}

int ClosingFlag() { return g_closing; }
void SetClosingFlag(int flag) { g_closing = flag; }

bool CloseAllWindows(int mode) {
  // Mode 1 closes silently. Any other mode asks first, and a refusal closes nothing.
  if (mode == 1) {
    SetClosingFlag(1);
  } else if (!ShowMessage(kConfirm, QStringLiteral("Vilmara has to close all open windows first.") +
                                        QStringLiteral("\r\n") + QStringLiteral("Can Vilmara do this now?"))) {
    return false;
  }
  static const QString keep = QStringLiteral("toolbar;mainmenu;filecontrol;");
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // Each kept name is listed with a trailing ';', and the window's name plus ';' is looked for
    // in that list. Only mode 0 spares these windows.
    if (mode == 0 && keep.contains(window->objectName() + QLatin1Char(';'))) continue;
    window->close();
  }
  return true;
}

void Restart() {
  CloseAllWindows(1);
  // The database is closed before the new program starts, so that program can open it.
  if (HasCurrentDatabase()) CurrentDatabase().Close();
  // The next program must find the database free, or it would only bring this one's window
  // forward and end, and no Vilmara would be left running.
  if (SingleInstance* instance = SingleInstance::Current()) instance->Release();
  QStringList args = {QStringLiteral("--app-folder"), Paths().appFolder};
  if (g_starter)
    g_starter(QCoreApplication::applicationFilePath(), args);
  else
    QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
  // The event loop ends only after the new process has been started.
  QCoreApplication::exit(0);
}

void SetRestartStarterForTesting(std::function<void(const QString&, const QStringList&)> starter) {
  g_starter = std::move(starter);
}

bool ConfirmExit() {
  return ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to exit Vilmara?") + QStringLiteral("\r\n\r\n") +
                                   QStringLiteral("Any windows that are still open") + QStringLiteral("\r\n") +
                                   QStringLiteral("will be closed without saving the changes."));
}

}  // namespace vilmara
