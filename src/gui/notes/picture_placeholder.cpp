/*
 * Draws the frames that stand in for a picture and keeps each drawn frame in a static table keyed
 * by size and kind, so a later request of the same size and kind returns the stored pixmap without
 * painting again.
 */
#include "gui/notes/picture_placeholder.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>

namespace vilmara {

QPixmap PicturePlaceholder(QSize size, bool missing) {
  // A list of fifty pictures asks for the same few: each is drawn once.
  static QHash<QString, QPixmap> drawn;
  // The key joins width, height and a letter for the kind: a 100 by 80 frame saying the picture is
  // missing is "100x80m", the empty one "100x80w".
  const QString key = QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height()).arg(missing ? 'm' : 'w');
  if (const auto it = drawn.constFind(key); it != drawn.constEnd()) return *it;
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QPalette palette = QApplication::palette();
  painter.setPen(QPen(palette.color(QPalette::Mid), 1, Qt::DashLine));
  painter.setBrush(palette.color(QPalette::AlternateBase));
  painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 6, 6);
  if (missing) {
    painter.setPen(palette.color(QPalette::PlaceholderText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("No picture"));
  }
  painter.end();
  drawn.insert(key, pixmap);
  return pixmap;
}

}  // namespace vilmara
