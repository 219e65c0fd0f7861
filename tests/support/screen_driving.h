#pragma once
#include <QApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <QWidget>
#include <functional>

namespace vilmara::testing {

// A child of a screen by its object name (fields are named after their columns).
template <typename T>
T* Field(const QWidget* screen, const char* name) {
  return screen->findChild<T*>(QString::fromLatin1(name));
}

// How many windows of that name are on the screen.
inline int VisibleWindows(const QString& name) {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) ++count;
  return count;
}

// Lets the event loop run until `condition` holds; false when it did not within the time.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace vilmara::testing
