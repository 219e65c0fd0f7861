#pragma once
#include <QStringList>

namespace vilmara {

// 1 while every window is being closed without questions (before a restart); the main
// window then closes without its exit question.
int ClosingFlag();
void SetClosingFlag(int flag);

// Mode 0 asks first and keeps the main window, the toolbar and the file-control window;
// mode 1 closes every window without asking. Answers false when the user refused.
bool CloseAllWindows(int mode);

// Starts a new instance of the program with the same app folder and ends this one.
void Restart();

// Asks the exit question; true when the user confirmed.
bool ConfirmExit();

}  // namespace vilmara
