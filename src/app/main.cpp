/*
 * Starts the program by first offering the arguments to the tools without a window, which run on a
 * short-lived core application, and ends with their status when one ran. A status of -1 means no
 * tool took the arguments. In that case the window application is set up, the dialogs are
 * installed, the app folder is chosen (or a demo one is prepared) and the program runs on it.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/command_line.h"
#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "cli/sample_tool.h"
#include "gui/mainwindow/exit_after_start.h"
#include "gui/framework/application.h"
#include "gui/framework/icons.h"
#include "gui/mainwindow/program.h"
#include "gui/framework/widget_dialogs.h"

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  {
    // The tools without a window run on a plain core application.
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = -1;
    {
      // Scoped so that this application object is gone before the window application is made,
      // because Qt allows only one at a time.
      QCoreApplication tool(argc, argv);
      QCoreApplication::setOrganizationName(QStringLiteral("Vilmara"));
      QCoreApplication::setApplicationName(QStringLiteral("Vilmara"));
      status = vilmara::RunCommandLineTool(arguments, out, err);
    }
    if (status >= 0) {
      // Output that could not be written (a full disk, a closed pipe) is a failure, not a
      // result: a script must not take a cut-off list for the whole.
      out.flush();
      // A tool that already failed keeps its own status; only a success becomes 1 when writing
      // failed.
      if (status == 0 && (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout))) {
        err << "vilmara: the output could not be written.\n";
        err.flush();
        return 1;
      }
      return status;
    }
  }

  vilmara::Application app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Vilmara"));
  QApplication::setApplicationName(QStringLiteral("Vilmara"));
  QApplication::setApplicationVersion(QStringLiteral(VILMARA_VERSION));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(vilmara::ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("vilmara"));
  if (vilmara::ExitAfterStartRequested(arguments)) vilmara::ExitAfterFirstPaint(QStringLiteral("mainmenu"));
  // SetDialogs is handed this object's address, so it stays in scope until RunProgram returns.
  vilmara::WidgetDialogs dialogs;
  vilmara::SetDialogs(&dialogs);
  QString appFolder;
  // A demo that cannot be made ends the program with status 1 after the message, before any window
  // appears.
  if (vilmara::DemoRequested(arguments)) {
    try {
      appFolder = vilmara::PrepareDemo();
    } catch (const std::exception& e) {
      vilmara::ShowMessage(vilmara::kProblem, QStringLiteral("Vilmara cannot make the demo database.\r\n\r\n%f"),
                           QString::fromUtf8(e.what()));
      return 1;
    }
  } else {
    appFolder = vilmara::ChooseAppFolder(vilmara::AppFolderArgument(arguments));
  }
  return vilmara::RunProgram(app, appFolder);
}
