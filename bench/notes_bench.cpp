// The notes on the large parish: the notepad's own search in subjects and keywords, and one
// camera photo read at the size of a thumbnail.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/notes/notes.h"
#include "core/notes/picture_image.h"

namespace {

using vilmara::Database;

// A word that is in some notes and one that is in none (every row is read either way).
void BM_NotesSearchSubjectsAndKeywords(benchmark::State& state) {
  Database& db = vilmara::bench::Parish();
  const QString word = state.range(0) == 0 ? QStringLiteral("light") : QStringLiteral("zzyzx");
  qsizetype found = 0;
  for (auto _ : state) found = vilmara::NoteIdsMatching(db, word).size();
  state.counters["found"] = static_cast<double>(found);
  state.counters["notes"] = db.QueryValue(QStringLiteral("select count(*) from Notes"))->toDouble();
}
BENCHMARK(BM_NotesSearchSubjectsAndKeywords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 4000 x 3000 JPEG, as a phone takes it, read into a thumbnail box.
void BM_PictureThumbnailOfAPhoto(benchmark::State& state) {
  static QTemporaryDir dir;
  static const QString file = [] {
    // Smooth light with fine grain, a file of a few megabytes, as a phone's photo is.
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
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    image.save(path, "JPEG", 90);
    return path;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(vilmara::LoadPicture(file, QSize(112, 112)));
}
BENCHMARK(BM_PictureThumbnailOfAPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
