// Copying an old .mdb file into SQLite: the side files and an old database are copied this way
// when they are opened or converted.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/exchange/mdb_copy.h"

namespace {

// Old files written by other programs are not kept in the repository: the bench reads the
// Jet 3 sample from the folder named by VILMARA_LEGACY_FILES.
QString Nwind() { return QDir(qEnvironmentVariable("VILMARA_LEGACY_FILES")).filePath(QStringLiteral("nwind.mdb")); }

void CopyNwindIntoSqlite(benchmark::State& state) {
  if (!qEnvironmentVariableIsSet("VILMARA_LEGACY_FILES") || !QFileInfo::exists(Nwind())) {
    state.SkipWithError("set VILMARA_LEGACY_FILES to the folder of nwind.mdb");
    return;
  }
  QTemporaryDir dir;
  int run = 0;
  for (auto _ : state) {
    vilmara::CopyLegacyFile(Nwind(), dir.filePath(QStringLiteral("nwind%1.sqlite").arg(++run)));
  }
}
BENCHMARK(CopyNwindIntoSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
