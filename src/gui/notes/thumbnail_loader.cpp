#include "gui/notes/thumbnail_loader.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>

#include "core/notes/picture_image.h"

namespace vilmara {
namespace {

// Thumbnails of some 100 pixels take some 40 kB each: a few thousand fit.
QCache<QString, QImage>& Cache() {
  static QCache<QString, QImage> cache(96 * 1024);  // in kB
  return cache;
}

QString KeyOf(const QString& file, QSize box) {
  const QFileInfo info(file);
  return QStringLiteral("%1|%2|%3|%4x%5")
      .arg(info.absoluteFilePath())
      .arg(info.size())
      .arg(info.lastModified().toMSecsSinceEpoch())
      .arg(box.width())
      .arg(box.height());
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {
  // The workers mostly wait for the disk and the decoder; the window's thread only sets icons.
  pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
  // Below the window's thread: on a busy machine the window still answers first.
  pool_.setThreadPriority(QThread::LowPriority);
}

ThumbnailLoader::~ThumbnailLoader() {
  pool_.clear();
  pool_.waitForDone();
}

void ThumbnailLoader::Request(const QString& file, QSize box, qint64 tag) {
  const QString key = KeyOf(file, box);
  if (const QImage* cached = Cache().object(key)) {
    emit Loaded(tag, *cached);
    return;
  }
  const quint64 generation = generation_;
  pool_.start([this, file, box, tag, key, generation] {
    const QImage image = LoadPicture(file, box);
    // Back on the window's thread; a loader that goes first waits for its workers.
    QMetaObject::invokeMethod(
        this,
        [this, tag, key, image, generation] {
          if (!image.isNull())
            Cache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
          if (generation == generation_) emit Loaded(tag, image);
        },
        Qt::QueuedConnection);
  });
}

void ThumbnailLoader::CancelPending() {
  pool_.clear();
  ++generation_;
}

void ThumbnailLoader::WaitForDone() { pool_.waitForDone(); }

void ThumbnailLoader::Forget(const QString& file) {
  const QString prefix = QFileInfo(file).absoluteFilePath() + QLatin1Char('|');
  for (const QString& key : Cache().keys())
    if (key.startsWith(prefix)) Cache().remove(key);
}

}  // namespace vilmara
