#pragma once
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vilmara {

// Reads pictures for the screen away from the window's thread: a list of fifty camera
// photos fills in while the window stays responsive. What was read is kept in a cache shared
// by every loader, under the file's name, size, time of change and the size asked for, so
// showing the same pictures again reads nothing.
class ThumbnailLoader : public QObject {
  Q_OBJECT
 public:
  explicit ThumbnailLoader(QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  // Asks for the picture in `file` at most `box` large. `Loaded` answers with `tag`, at once
  // from the cache (before this returns) or later from a worker. A picture that cannot be
  // read answers a null image.
  void Request(const QString& file, QSize box, qint64 tag);
  // Forgets the requests not yet started (the list was filled anew).
  void CancelPending();
  // Waits for the requests under way (a test, or the window closing).
  void WaitForDone();

  // Forgets what the cache holds of a file (its picture was replaced).
  static void Forget(const QString& file);

 signals:
  void Loaded(qint64 tag, const QImage& image);

 private:
  QThreadPool pool_;
  quint64 generation_ = 0;
};

}  // namespace vilmara
