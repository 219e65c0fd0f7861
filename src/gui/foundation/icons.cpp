#include "gui/foundation/icons.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace vilmara {
namespace {

// Without a desktop (a bare X server, the offscreen platform) Qt knows no theme at all, and
// on a desktop whose theme lacks a name the Breeze theme is asked next.
void PrepareTheme() {
  static const bool prepared = [] {
    if (QIcon::themeName().isEmpty()) {
      // Without a desktop Qt does not even look where the themes are installed.
      QStringList paths = QIcon::themeSearchPaths();
      for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QDir(icons).exists()) paths << icons;
      }
      QIcon::setThemeSearchPaths(paths);
      QIcon::setThemeName(QStringLiteral("breeze"));
    }
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
      QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    return true;
  }();
  (void)prepared;
}

}  // namespace

QIcon ProgramIcon() {
  InitIconResources();
  QIcon icon;
  // Pictures rather than the SVG, so that the icon shows also where Qt cannot draw SVG.
  icon.addFile(QStringLiteral(":/icons/vilmara-48.png"), QSize(48, 48));
  icon.addFile(QStringLiteral(":/icons/vilmara-256.png"), QSize(256, 256));
  return icon;
}

QIcon ThemeIcon(const QString& names, const QString& caption, const QColor& color) {
  PrepareTheme();
  // Qt passes over the SVG pictures of a theme when it cannot draw them, so a name it finds
  // can be drawn; the picture itself is only drawn when the window paints.
  for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return DrawnIcon(caption, color);
}

QIcon DrawnIcon(const QString& caption, const QColor& color) {
  QIcon icon;
  for (const int size : {32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    QPainterPath path;
    path.addRoundedRect(box, size * 0.18, size * 0.18);
    painter.fillPath(path, color);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, caption.trimmed().left(1).toUpper());
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace vilmara
