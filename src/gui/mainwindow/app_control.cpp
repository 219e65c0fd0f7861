#include "gui/mainwindow/app_control.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>

#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"

namespace vilmara {
namespace {
int g_closing = 0;
}

int ClosingFlag() { return g_closing; }
void SetClosingFlag(int flag) { g_closing = flag; }

bool CloseAllWindows(int mode) {
  if (mode == 1) {
    SetClosingFlag(1);
  } else if (!ShowMessage(kConfirm, QStringLiteral("Vilmara has to close all open windows first.") +
                                        QStringLiteral("\r\n") + QStringLiteral("Can Vilmara do this now?"))) {
    return false;
  }
  static const QString keep = QStringLiteral("toolbar;mainmenu;filecontrol;");
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (mode == 0 && keep.contains(window->objectName() + QLatin1Char(';'))) continue;
    window->close();
  }
  return true;
}

void Restart() {
  CloseAllWindows(1);
  if (HasCurrentDatabase()) CurrentDatabase().Close();
  QStringList args = {QStringLiteral("--app-folder"), Paths().appFolder};
  QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
  QCoreApplication::exit(0);
}

bool ConfirmExit() {
  return ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to exit Vilmara?") + QStringLiteral("\r\n\r\n") +
                                   QStringLiteral("Any windows that are still open") + QStringLiteral("\r\n") +
                                   QStringLiteral("will be closed without saving the changes."));
}

}  // namespace vilmara
