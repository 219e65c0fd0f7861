// The notepad and the pictures offscreen: opening the notepad on the large parish, and the
// thumbnails of fifty camera photos (4000 x 3000 JPEGs the bench makes) filling the picture
// list, with the longest time the window's thread was held up meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/parish.h"
#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/notes/pictures.h"
#include "gui/notes/notes.h"
#include "gui/notes/pic_list.h"
#include "gui/notes/thumbnail_loader.h"

namespace {

using vilmara::Database;

// From the main menu: the notepad made, its notes listed newest first, the newest shown.
void BM_NotepadOpen(benchmark::State& state) {
  vilmara::bench::ParishAtNine();
  for (auto _ : state) {
    vilmara::Notes screen;
    screen.SetOpeningText(QStringLiteral("*"));
    screen.Open();
    screen.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(screen.ShownId());
  }
}
BENCHMARK(BM_NotepadOpen)->Unit(benchmark::kMillisecond);

struct PhotoAlbum {
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QStringList files;
  double bytesPerPhoto = 0;

  PhotoAlbum() {
    vilmara::AppPaths paths = vilmara::ResolvePaths(dir.path());
    vilmara::SetPaths(paths);
    QDir().mkpath(paths.picturesFolder);
    const QString path = dir.filePath(QStringLiteral("album.dat"));
    vilmara::CreateNewDatabase(path);
    db = Database::Open(path);
    // Like a photo: smooth light over the frame with fine grain on it, which makes a file of
    // a few megabytes, as a phone's is.
    QImage image(4000, 3000, QImage::Format_RGB32);
    quint32 grain = 12345;
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        grain = grain * 1664525u + 1013904223u;
        const int noise = static_cast<int>(grain >> 28) - 8;
        line[x] = qRgb(std::clamp(x / 16 + noise, 0, 255), std::clamp(y / 12 + noise, 0, 255),
                       std::clamp((x + y) / 28 + noise, 0, 255));
      }
    }
    QByteArray jpeg;
    {
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "JPEG", 90);
    }
    for (int i = 0; i < 50; ++i) {
      const qint64 id = vilmara::AddPicture(*db, QStringLiteral("C"), 1, QStringLiteral("Photo %1").arg(i + 1),
                                            QStringLiteral("photo.jpg"), jpeg, paths.picturesFolder);
      files << vilmara::PictureFile(paths.picturesFolder, id);
    }
    bytesPerPhoto = static_cast<double>(jpeg.size());
  }
};

void BM_PictureListFiftyPhotos(benchmark::State& state) {
  static PhotoAlbum album;
  vilmara::SetCurrentDatabase(album.db.get());
  double longestBlockMs = 0;
  double longestOpen = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const QString& file : album.files) vilmara::ThumbnailLoader::Forget(file);
    vilmara::PicList screen;
    screen.show();
    QApplication::processEvents();
    QElapsedTimer gap;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longest = std::max(longest, static_cast<double>(gap.nsecsElapsed()) / 1e6);
      gap.restart();
    });
    state.ResumeTiming();
    gap.start();
    ticker.start();
    screen.SetOpeningText(QStringLiteral("*1;C"));
    QElapsedTimer opening;
    opening.start();
    screen.Open();
    longestOpen = std::max(longestOpen, static_cast<double>(opening.nsecsElapsed()) / 1e6);
    while (screen.ThumbnailsShown() < 50 || screen.ShownPicture() == 0)
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    state.PauseTiming();
    ticker.stop();
    longestBlockMs = std::max(longestBlockMs, longest);
    state.ResumeTiming();
  }
  state.counters["longest_block_ms"] = longestBlockMs;
  state.counters["open_ms"] = longestOpen;
  state.counters["photo_bytes"] = album.bytesPerPhoto;
}
BENCHMARK(BM_PictureListFiftyPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
