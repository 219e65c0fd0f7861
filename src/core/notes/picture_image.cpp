#include "core/notes/picture_image.h"

#include <QFile>
#include <QImageReader>

namespace vilmara {

QSize FitInto(QSize image, QSize box) {
  if (image.isEmpty() || box.isEmpty()) return image;
  if (image.width() <= box.width() && image.height() <= box.height()) return image;
  return image.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage LoadPicture(const QString& file, QSize box, QString* problem) {
  auto fail = [problem](const QString& why) {
    if (problem) *problem = why;
    return QImage();
  };
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("The file cannot be opened."));
  QImageReader reader(&in);
  reader.setAutoTransform(true);
  // Pictures are not expected to be larger than this; a bomb is refused, not read.
  QImageReader::setAllocationLimit(512);
  QSize size = reader.size();
  if (!size.isValid()) return fail(reader.errorString());
  // The stored size is before the turn: a portrait photo is stored lying on its side.
  const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
  const QSize upright = turned ? size.transposed() : size;
  if (!box.isEmpty()) {
    const QSize fitted = FitInto(upright, box);
    if (fitted != upright) reader.setScaledSize(turned ? fitted.transposed() : fitted);
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) return fail(reader.errorString());
  if (!box.isEmpty() && (image.width() > box.width() || image.height() > box.height()))
    image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace vilmara
