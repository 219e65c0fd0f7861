#include "gui/mainwindow/exit_after_start.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "gui/mainwindow/app_control.h"

namespace vilmara {
namespace {

class FirstPaintWatcher : public QObject {
 public:
  explicit FirstPaintWatcher(QString name) : QObject(qApp), name_(std::move(name)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() && watched->objectName() == name_) {
      qApp->removeEventFilter(this);
      QTimer::singleShot(0, this, &FirstPaintWatcher::Exit);
    }
    return false;
  }

 private:
  void Exit() {
    // Only the program's own loop may end it: quitting inside a dialog's loop would leave the
    // main loop to run on for ever.
    if (QThread::currentThread()->loopLevel() > 1) {
      QTimer::singleShot(10, this, &FirstPaintWatcher::Exit);
      return;
    }
    SetClosingFlag(1);
    QCoreApplication::exit(0);
  }

  QString name_;
};

}  // namespace

void ExitAfterFirstPaint(const QString& windowName) { qApp->installEventFilter(new FirstPaintWatcher(windowName)); }

}  // namespace vilmara
