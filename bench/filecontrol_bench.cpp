// Backup and compression of the large parish, each beside what the engine alone needs for the
// same work: a backup in one step with no check, and a VACUUM with no progress.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/filecontrol/backup.h"
#include "core/filecontrol/encrypted_backup.h"

namespace {

using vilmara::Database;

// The program's backup: online backup in steps with progress, integrity check, rename.
void BM_BackupLargeParish(benchmark::State& state) {
  Database& db = vilmara::bench::Parish();
  const QString target = vilmara::bench::WorkFolder().filePath(QStringLiteral("backup.dat"));
  int steps = 0;
  vilmara::BackupOptions options;
  options.progress = [&steps](int) { ++steps; };
  for (auto _ : state) vilmara::BackupDatabase(db, target, options);
  state.counters["MB"] = static_cast<double>(QFile(target).size()) / 1024.0 / 1024.0;
  state.counters["progress_calls"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackupLargeParish)->Unit(benchmark::kMillisecond);

// The baseline: the engine's backup of every page in one step, nothing checked.
void BM_BackupLargeParishBare(benchmark::State& state) {
  const QByteArray target = QFile::encodeName(vilmara::bench::WorkFolder().filePath(QStringLiteral("bare.dat")));
  for (auto _ : state) {
    QFile::remove(QString::fromLocal8Bit(target));
    sqlite3* dest = nullptr;
    sqlite3_open(target.constData(), &dest);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", vilmara::bench::BareConnection(), "main");
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(dest);
  }
}
BENCHMARK(BM_BackupLargeParishBare)->Unit(benchmark::kMillisecond);

// An encrypted backup as the command line makes it: the checked plain copy, then sealed into the
// target. The key is derived once outside the timing, as the automatic backup does once per start;
// BM_DeriveBackupKey times that derivation alone.
void BM_EncryptedBackupLargeParish(benchmark::State& state) {
  Database& db = vilmara::bench::Parish();
  const QDir work = vilmara::bench::WorkFolder().path();
  const vilmara::BackupKey key = vilmara::BackupKey::Derive(QStringLiteral("Psalm 23"));
  for (auto _ : state) {
    vilmara::BackupDatabase(db, work.filePath(QStringLiteral("plain.dat")));
    vilmara::EncryptBackupFile(work.filePath(QStringLiteral("plain.dat")), work.filePath(QStringLiteral("sealed.vbk")), key);
  }
  state.counters["MB"] = static_cast<double>(QFile(work.filePath(QStringLiteral("sealed.vbk"))).size()) / 1024.0 / 1024.0;
}
BENCHMARK(BM_EncryptedBackupLargeParish)->Unit(benchmark::kMillisecond);

// Opening the sealed backup again (its key derivation included, as a restore does it).
void BM_DecryptBackupLargeParish(benchmark::State& state) {
  const QDir work = vilmara::bench::WorkFolder().path();
  vilmara::BackupDatabase(vilmara::bench::Parish(), work.filePath(QStringLiteral("plain.dat")));
  vilmara::EncryptBackupFile(work.filePath(QStringLiteral("plain.dat")), work.filePath(QStringLiteral("sealed.vbk")),
                             vilmara::BackupKey::Derive(QStringLiteral("Psalm 23")));
  for (auto _ : state)
    vilmara::DecryptBackupFile(work.filePath(QStringLiteral("sealed.vbk")), work.filePath(QStringLiteral("opened.dat")),
                               QStringLiteral("Psalm 23"));
}
BENCHMARK(BM_DecryptBackupLargeParish)->Unit(benchmark::kMillisecond);

void BM_DeriveBackupKey(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vilmara::BackupKey::Derive(QStringLiteral("Psalm 23")));
}
BENCHMARK(BM_DeriveBackupKey)->Unit(benchmark::kMillisecond);

// The program's compression of a fresh copy of the parish, made for every round outside the timing.
void BM_CompressLargeParish(benchmark::State& state) {
  int calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = Database::Open(vilmara::bench::FreshCopy("compress.dat"));
    state.ResumeTiming();
    vilmara::CompressDatabase(*db, [&calls](int) { ++calls; });
    state.PauseTiming();
    db->Close();
    state.ResumeTiming();
  }
  state.counters["progress_calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompressLargeParish)->Unit(benchmark::kMillisecond);

void BM_CompressLargeParishBare(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = vilmara::bench::OpenBare(vilmara::bench::FreshCopy("bare-compress.dat"));
    state.ResumeTiming();
    sqlite3_exec(db, "vacuum", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CompressLargeParishBare)->Unit(benchmark::kMillisecond);

}  // namespace
