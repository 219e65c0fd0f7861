#include "gui/framework/icons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace vilmara {
namespace {

}  // namespace

// Without a desktop (a bare X server, the offscreen platform) Qt knows no theme at all, and
// on a desktop whose theme lacks a name the Breeze theme is asked next.
void PrepareIconTheme() {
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

namespace {

// Drawing the SVG pictures of a theme costs more than the rest of start-up together, so each
// picture, once drawn, is kept as a PNG file in the user's cache. The folder is named after
// the themes and the dates of their indexes: a changed theme is drawn anew.
QString PictureCache() {
  static const QString folder = [] {
    QString stamp;
    for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
      for (const QString& path : QIcon::themeSearchPaths()) {
        const QDir dir(QDir(path).filePath(theme));
        const QFileInfo index(dir.filePath(QStringLiteral("index.theme")));
        if (!index.exists()) continue;
        const QFileInfo cache(dir.filePath(QStringLiteral("icon-theme.cache")));
        stamp += QStringLiteral("%1-%2-%3_")
                     .arg(theme)
                     .arg(index.lastModified().toSecsSinceEpoch())
                     .arg(cache.exists() ? cache.lastModified().toSecsSinceEpoch() : 0);
        break;
      }
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return stamp.isEmpty() || base.isEmpty() ? QString() : base + QStringLiteral("/pictures/") + stamp;
  }();
  return folder;
}

QIcon FromPixmap(QPixmap pixmap, qreal ratio) {
  pixmap.setDevicePixelRatio(ratio);
  QIcon icon;
  icon.addPixmap(pixmap);
  return icon;
}

}  // namespace

QString PictureCacheFile(const QString& names, int size) {
  PrepareIconTheme();
  const QString folder = PictureCache();
  if (folder.isEmpty()) return {};
  const int pixels = qRound(size * qApp->devicePixelRatio());
  QString key = names;
  key.replace(QLatin1Char(';'), QLatin1Char('+')).replace(QLatin1Char('/'), QLatin1Char('_'));
  return QStringLiteral("%1/%2-%3.png").arg(folder, key).arg(pixels);
}

QIcon ProgramIcon() {
  InitIconResources();
  // Pictures rather than the SVG, so that the icon shows also where Qt cannot draw SVG; added
  // as pixmaps, because a file makes Qt look through its icon plugins first, which costs more
  // at start-up than reading both pictures.
  static const QIcon icon = [] {
    QIcon pictures;
    pictures.addPixmap(QPixmap(QStringLiteral(":/icons/vilmara-48.png"), "PNG"));
    pictures.addPixmap(QPixmap(QStringLiteral(":/icons/vilmara-64.png"), "PNG"));
    return pictures;
  }();
  return icon;
}

QIcon ThemeIcon(const QString& names, const QString& caption, const QColor& color, int size) {
  PrepareIconTheme();
  const qreal ratio = qApp->devicePixelRatio();
  const QString file = PictureCacheFile(names, size);
  QPixmap pixmap;
  if (!file.isEmpty() && pixmap.load(file, "PNG")) return FromPixmap(pixmap, ratio);
  // Qt passes over the SVG pictures of a theme when it cannot draw them, so a name it finds
  // can be drawn.
  for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (!QIcon::hasThemeIcon(name)) continue;
    const QIcon icon = QIcon::fromTheme(name);
    pixmap = icon.pixmap(QSize(size, size), ratio);
    if (pixmap.isNull()) return icon;
    if (!file.isEmpty() && QDir().mkpath(QFileInfo(file).path())) {
      // Written whole or not at all: a second Vilmara may start at the same moment.
      QSaveFile out(file);
      if (out.open(QIODevice::WriteOnly) && pixmap.save(&out, "PNG")) out.commit();
    }
    return FromPixmap(pixmap, ratio);
  }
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
