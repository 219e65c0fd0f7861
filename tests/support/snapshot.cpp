#include "snapshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace vilmara::testing {

void SaveSnapshot(QWidget* widget, const QString& name) {
  const QString folder = qEnvironmentVariable("VILMARA_SNAPSHOT_DIR");
  if (folder.isEmpty() || !widget) return;
  QApplication::processEvents();  // laid out and painted as the user would see it
  widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace vilmara::testing
