#pragma once
#include <QStringList>
#include <functional>

namespace vilmara {

// 1 while every window is being closed without questions (before a restart); the main
// window then closes without its exit question.
int ClosingFlag();
void SetClosingFlag(int flag);

// Mode 0 asks first and keeps the main window, the toolbar and the file-control window;
// mode 1 closes every window without asking. Answers false when the user refused.
bool CloseAllWindows(int mode);

// Starts a new instance of the program with the same app folder and ends this one. The
// database's lock is let go first, so the new program takes it over.
void Restart();
// Tests see the start of the next program instead of a real one; an empty function ends it.
void SetRestartStarterForTesting(std::function<void(const QString& program, const QStringList& args)> starter);

// Asks the exit question; true when the user confirmed.
bool ConfirmExit();

}  // namespace vilmara
