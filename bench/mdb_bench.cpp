// Copying an old .mdb file into SQLite: the side files and an old database are copied this way
// when they are opened or converted.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/exchange/mdb_copy.h"

// The tests' parish file and the writer of such files.
#include "../tests/support/legacy_fixtures.h"

namespace {

using vilmara::testing::JetTable;

// The tests' parish file with six times its households: 5,100 of them over some 180 pages.
QString WriteLargeParish(const QTemporaryDir& dir) {
  std::vector<JetTable> tables = vilmara::testing::LegacyParishTables();
  JetTable& households = tables.front();
  const std::vector<std::vector<QVariant>> once = households.rows;
  for (int copy = 1; copy < 6; ++copy)
    for (std::vector<QVariant> row : once) {
      row[0] = row[0].toLongLong() + copy * 1000;
      households.rows.push_back(row);
    }
  const QString path = dir.filePath(QStringLiteral("parish.mdb"));
  vilmara::testing::WriteJetFile(path, tables);
  return path;
}

void CopyOldParishIntoSqlite(benchmark::State& state) {
  QTemporaryDir dir;
  const QString source = WriteLargeParish(dir);
  int run = 0;
  for (auto _ : state) {
    vilmara::CopyLegacyFile(source, dir.filePath(QStringLiteral("parish%1.sqlite").arg(++run)));
  }
}
BENCHMARK(CopyOldParishIntoSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
