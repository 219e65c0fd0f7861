#include "gui/notes/picture_placeholder.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace vilmara {

QPixmap PicturePlaceholder(QSize size, bool missing) {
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
  return pixmap;
}

}  // namespace vilmara
