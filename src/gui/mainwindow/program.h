#pragma once
#include <QString>

class QApplication;

namespace vilmara {

// Starts the window program on the app folder and runs it until the user exits.
// Answers the exit status.
int RunProgram(QApplication& app, const QString& appFolder);

}  // namespace vilmara
