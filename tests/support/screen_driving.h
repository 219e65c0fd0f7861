#pragma once
#include <QApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace vilmara::testing {

// A child of a screen by its object name (fields are named after their columns). A child that
// is not there fails the test: every caller means one that exists.
template <typename T>
T* Field(const QWidget* screen, const char* name) {
  T* child = screen->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << "no " << name << " in " << screen->objectName().toStdString();
  return child;
}

// The shown top-level window of that name as a T, or null when none is shown.
template <typename T = QWidget>
T* ShownWindow(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible())
      if (auto* window = qobject_cast<T*>(w)) return window;
  return nullptr;
}

// How many windows of that name are on the screen.
inline int VisibleWindows(const QString& name) {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) ++count;
  return count;
}

// Deletes every top-level window of that name, shown or not: what a test opened goes with it.
inline void DeleteWindows(const QString& name) {
  // A window may own another: one deleted with its owner is not deleted twice.
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) windows << w;
  for (const QPointer<QWidget>& w : windows) delete w.data();
}

// Closes every shown top-level window but `keep`, and lets the closing run.
inline void CloseWindowsBut(const QWidget* keep = nullptr) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != keep && w->isVisible()) w->close();
  QApplication::processEvents();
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
