#pragma once
#include <QString>

namespace vilmara {

// The progress window of long work: (text, 0) starts it, (text or "", n) advances it,
// ("", 100) closes it. It is painted at once, without waiting for the event loop.
void ShowProgress(const QString& text, int percent);
bool ProgressShown();
QString ProgressLabel();

}  // namespace vilmara
