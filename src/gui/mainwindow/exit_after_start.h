#pragma once
#include <QString>

namespace vilmara {

// For timing start-up as a whole process (--exit-after-start): ends the program as soon as the
// window of that name has painted once, without the exit question. A dialog that start-up
// shows is still waited for, so the event loop that ends is the program's own.
void ExitAfterFirstPaint(const QString& windowName);

}  // namespace vilmara
