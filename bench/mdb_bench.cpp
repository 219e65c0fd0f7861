// Copying an old .mdb file into SQLite: the side files and an old database are copied this way
// when they are opened or converted.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/exchange/mdb_copy.h"

namespace {

// The bench has no fixture path of its own; the test fixtures sit beside it in the source tree.
QString Nwind() {
  return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/fixtures/legacy/nwind.mdb"));
}

void CopyNwindIntoSqlite(benchmark::State& state) {
  QTemporaryDir dir;
  int run = 0;
  for (auto _ : state) {
    vilmara::CopyLegacyFile(Nwind(), dir.filePath(QStringLiteral("nwind%1.sqlite").arg(++run)));
  }
}
BENCHMARK(CopyNwindIntoSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
