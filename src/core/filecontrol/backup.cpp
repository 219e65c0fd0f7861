#include "core/filecontrol/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/base/dates.h"
#include "core/base/log.h"
#include "core/base/version.h"
#include "core/db/database.h"
#include "core/db/file_moves.h"
#include "core/notes/pictures.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

constexpr int kPagesPerStep = 512;

QString EngineText(sqlite3* db, int rc) {
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// A connection of our own to a file, closed when it goes.
class RawConnection {
 public:
  RawConnection(const QString& path, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      const QString text = EngineText(db_, rc);
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw FileControlError(text);
    }
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawConnection() { Close(); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  sqlite3* Handle() const { return db_; }
  void Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const QString text = message ? QString::fromUtf8(message) : EngineText(db_, SQLITE_ERROR);
      sqlite3_free(message);
      throw FileControlError(text);
    }
  }
  // The rows of a check pragma: {"ok"} for a healthy file.
  QStringList Check(const char* pragma) {
    QStringList lines;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, pragma, -1, &stmt, nullptr) != SQLITE_OK) return {EngineText(db_, SQLITE_ERROR)};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW && lines.size() < 20)
      lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) lines << EngineText(db_, rc);
    sqlite3_finalize(stmt);
    return lines;
  }

 private:
  sqlite3* db_ = nullptr;
};

bool IsOk(const QStringList& lines) { return lines.size() == 1 && lines.first() == QLatin1String("ok"); }

QString Canonical(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool IsFileOrJournalOf(const QString& target, const QString& databasePath) {
  const QString t = Canonical(target);
  const QString d = Canonical(databasePath);
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    if (t == d + QLatin1String(suffix)) return true;
  return false;
}

// A partial file beside `target`, readable by the user alone (a backup holds everything).
std::unique_ptr<PartialFile> PartialBeside(const QString& target) {
  auto file = std::make_unique<PartialFile>(target, PartialFile::Access::Private);
  if (!file->Create())
    throw FileControlError(QStringLiteral("The folder [%1] cannot be written: %2")
                               .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), file->ErrorString()));
  return file;
}

// What killed backups left beside `target`: partial files, and the hidden copies that earlier
// versions wrote (".<name>.<six letters>").
void RemoveBackupLeftOvers(const QString& target) {
  const QFileInfo info(target);
  RemovePartialFiles(info.absolutePath());
  const QRegularExpression hidden(QStringLiteral("^\\.") + QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.[A-Za-z0-9]{6}$"));
  const QDir dir(info.absolutePath());
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
    if (hidden.match(name).hasMatch()) RemoveWithJournals(dir.filePath(name));
}

// Copies the main database of `source` into a new file at `copy` with the online backup, in
// steps, and checks the copy. The copy is kept with the classic journal: it is a file to carry
// away, and a lone file is all of it. Throws FileControlError; `copy` may then be left and is
// removed by the caller.
void CopyInto(sqlite3* source, const QString& copy, const char* checkPragma, const FileProgress& progress, int from,
              int to) {
  RawConnection dest(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* backup = sqlite3_backup_init(dest.Handle(), "main", source, "main");
  if (!backup) throw FileControlError(EngineText(dest.Handle(), SQLITE_ERROR));
  int rc;
  do {
    rc = sqlite3_backup_step(backup, kPagesPerStep);
    if (progress) {
      const int total = sqlite3_backup_pagecount(backup);
      const int done = total - sqlite3_backup_remaining(backup);
      if (total > 0) progress(from + (to - from) * done / total);
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw FileControlError(EngineText(dest.Handle(), rc));
  dest.Exec("pragma journal_mode=delete");
  if (checkPragma) {
    const QStringList problems = dest.Check(checkPragma);
    if (!IsOk(problems))
      throw FileControlError(QStringLiteral("The copy did not pass the integrity check: ") + problems.join(QStringLiteral("; ")));
  }
  dest.Close();
}

void WriteCopy(sqlite3* source, const QString& target, const char* checkPragma, const FileProgress& progress, int from,
               int to, const std::function<void(const QString&)>& beforeRename) {
  const std::unique_ptr<PartialFile> copy = PartialBeside(target);
  CopyInto(source, copy->Path(), checkPragma, progress, from, to);
  if (beforeRename) beforeRename(copy->Path());
  if (!copy->Commit())
    throw FileControlError(QStringLiteral("The file [%1] cannot be replaced: %2")
                               .arg(QDir::toNativeSeparators(target), copy->ErrorString()));
}

// A byte-for-byte copy of a file the engine cannot read, written aside and synced; true only
// when every byte landed.
bool CopyBytesAside(const QString& from, const QString& to) {
  QFile source(from);
  PartialFile copy(to, PartialFile::Access::Private);
  if (!source.open(QIODevice::ReadOnly) || !copy.Create()) return false;
  QFile out(copy.Path());
  if (!out.open(QIODevice::WriteOnly)) return false;
  while (!source.atEnd()) {
    const QByteArray block = source.read(1 << 20);
    if (block.isEmpty() && source.error() != QFileDevice::NoError) return false;
    if (out.write(block) != block.size()) return false;
  }
  if (!out.flush()) return false;
  out.close();
  if (out.error() != QFileDevice::NoError || QFileInfo(copy.Path()).size() != source.size()) return false;
  return copy.Commit(false);
}

}  // namespace

void CheckBackupTarget(const QString& target, Database& db) {
  if (target.trimmed().isEmpty()) throw FileControlError(QStringLiteral("No file name was given for the backup."));
  if (IsFileOrJournalOf(target, db.Path()))
    throw FileControlError(QStringLiteral("A backup cannot be written onto the database itself. Please choose another "
                                          "file, preferably on another disk."));
  if (QFileInfo(target).isDir())
    throw FileControlError(QStringLiteral("[%1] is a folder. Please give the name of a file.").arg(QDir::toNativeSeparators(target)));
  // The copy is renamed over the target: a device or another special file would be replaced
  // by it (a user running as root could lose /dev/full or a disk's node that way).
  if (QFileInfo::exists(target) && !QFileInfo(target).isFile())
    throw FileControlError(QStringLiteral("[%1] is not a file. Please give the name of a file.").arg(QDir::toNativeSeparators(target)));
}

void BackupDatabase(Database& db, const QString& target, const BackupOptions& options) {
  CheckBackupTarget(target, db);
  if (!db.Handle()) throw FileControlError(QStringLiteral("The database is not open."));
  if (options.progress) options.progress(0);
  RemoveBackupLeftOvers(target);
  // The quick check reads every page and row of the copy; the full check would also compare
  // every index with its table, which costs as much again and finds nothing a fresh copy of
  // the program's own file could have.
  WriteCopy(db.Handle(), QFileInfo(target).absoluteFilePath(), "pragma quick_check", options.progress, 0, 95,
            options.beforeRename);
  if (options.progress) options.progress(100);
}

QStringList RestoreProblems(const QString& file, const QString& programVersion) {
  const QString shown = QDir::toNativeSeparators(file);
  QFile f(file);
  if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
    return {QStringLiteral("The file [%1] cannot be read.").arg(shown)};
  if (f.read(16) != QByteArray("SQLite format 3\0", 16))
    return {QStringLiteral("The file [%1] is not a Vilmara database.").arg(shown)};
  f.close();
  try {
    RawConnection check(file, SQLITE_OPEN_READONLY);
    // The same full check as start-up makes: a backup with a damaged index would otherwise be
    // restored, and then only be read as damaged.
    const QStringList problems = check.Check("pragma integrity_check");
    if (!IsOk(problems))
      return QStringList{QStringLiteral("The file [%1] is damaged.").arg(shown)} + problems;
    sqlite3_stmt* stmt = nullptr;
    QString version;
    bool hasSettings = false;
    if (sqlite3_prepare_v2(check.Handle(), "select type_val from Settings where type_id=14", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      hasSettings = true;
      if (sqlite3_step(stmt) == SQLITE_ROW)
        version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))).trimmed();
    }
    sqlite3_finalize(stmt);
    if (!hasSettings) return {QStringLiteral("The file [%1] is not a Vilmara database.").arg(shown)};
    if (!version.isEmpty() && CompareVersions(version, programVersion) > 0)
      return {QStringLiteral("The file [%1] was made by Vilmara %2, which is newer than this Vilmara (%3). Please "
                             "install the newer version first.")
                  .arg(shown, version, programVersion)};
  } catch (const FileControlError& e) {
    return {QStringLiteral("The file [%1] cannot be opened: %2").arg(shown, e.Reason())};
  }
  return {};
}

RestoreResult RestoreDatabase(const QString& databasePath, const QString& chosen, const QString& safetyFolder,
                              const QString& picturesFolder, const FileProgress& progress) {
  if (IsFileOrJournalOf(chosen, databasePath))
    throw FileControlError(QStringLiteral("This file is the database itself. Please choose a backup."));
  const QStringList problems = RestoreProblems(chosen, VersionCaption());
  if (!problems.isEmpty()) throw FileControlError(problems.join(QStringLiteral("\r\n")));
  if (progress) progress(5);

  // The database as it is now goes aside first. A damaged file is copied too: that is often
  // why a backup is restored, and its copy may still hold something worth having.
  RestoreResult result;
  if (QFileInfo::exists(databasePath)) {
    if (!QDir().mkpath(safetyFolder))
      throw FileControlError(QStringLiteral("The folder [%1] cannot be made.").arg(QDir::toNativeSeparators(safetyFolder)));
    result.safetyCopy = QDir(safetyFolder).filePath(
        QStringLiteral("vilmara-before-restore-%1.dat").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    std::unique_ptr<RawConnection> current;
    try {
      // A file the engine cannot read at all is not opened for writing: closing such a
      // connection could remove its write-ahead log, whose bytes are kept aside below.
      {
        RawConnection probe(databasePath, SQLITE_OPEN_READONLY);
        probe.Exec("select count(*) from sqlite_master");
      }
      current = std::make_unique<RawConnection>(databasePath, SQLITE_OPEN_READWRITE);
      WriteCopy(current->Handle(), result.safetyCopy, nullptr, progress, 5, 40, {});
      // Everything of the write-ahead log goes into the file now: a log left beside the
      // restored file would be read as part of it.
      current->Exec("pragma wal_checkpoint(truncate)");
      current.reset();
    } catch (const FileControlError&) {
      // Too damaged for the engine to read: keep the bytes as they are.
      current.reset();
      RemoveWithJournals(result.safetyCopy);
      // Its write-ahead log holds the last changes: it goes aside too, or nothing is replaced.
      const QString wal = databasePath + QStringLiteral("-wal");
      if (!CopyBytesAside(databasePath, result.safetyCopy) ||
          (QFileInfo::exists(wal) && !CopyBytesAside(wal, result.safetyCopy + QStringLiteral("-wal")))) {
        RemoveWithJournals(result.safetyCopy);
        throw FileControlError(QStringLiteral("The current database cannot be copied aside, so it was not replaced."));
      }
    }
  }

  {
    RawConnection source(chosen, SQLITE_OPEN_READONLY);
    const std::unique_ptr<PartialFile> copy = PartialBeside(databasePath);
    CopyInto(source.Handle(), copy->Path(), "pragma integrity_check", progress, 40, 90);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(databasePath + QLatin1String(suffix));
    if (!copy->Commit())
      throw FileControlError(QStringLiteral("The file [%1] cannot be replaced: %2")
                                 .arg(QDir::toNativeSeparators(databasePath), copy->ErrorString()));
  }
  if (progress) progress(92);

  // The Pictures folder is not part of the backup and may hold pictures made after it.
  try {
    auto db = Database::Open(databasePath, Database::Mode::ReadWrite);
    RaisePictureCounter(*db, picturesFolder);
    db->Close();
  } catch (const std::exception& e) {
    // A file of an earlier version gets this at its next start, after the upgrade.
    WriteLog(QStringLiteral("The picture counter is raised at the next start: ") + QString::fromUtf8(e.what()));
  }
  if (progress) progress(100);
  return result;
}

namespace {
QString StartNoteFile(const QString& appFolder) { return QDir(appFolder).filePath(QStringLiteral("start-note.txt")); }
}  // namespace

void LeaveStartNote(const QString& appFolder, int kind, const QString& text) {
  QSaveFile file(StartNoteFile(appFolder));
  const QByteArray bytes = QByteArray::number(kind) + '\n' + text.toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    WriteLog(QStringLiteral("The note for the next start cannot be written: ") + file.errorString());
}

QString TakeStartNote(const QString& appFolder, int* kind) {
  QFile file(StartNoteFile(appFolder));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.read(1 << 16);
  file.close();
  file.remove();
  const qsizetype lineEnd = bytes.indexOf('\n');
  if (lineEnd < 0) return {};
  if (kind) *kind = bytes.left(lineEnd).toInt();
  return QString::fromUtf8(bytes.mid(lineEnd + 1));
}

qint64 DatabaseSize(const QString& databasePath) {
  return QFileInfo(databasePath).size() + QFileInfo(databasePath + QStringLiteral("-wal")).size();
}

QString SizeInMegabytes(qint64 bytes) { return QString::number(static_cast<double>(bytes) / 1024.0 / 1024.0, 'f', 1); }

CompressResult CompressDatabase(Database& db, const FileProgress& progress) {
  if (!db.Handle()) throw FileControlError(QStringLiteral("The database is not open."));
  CompressResult result;
  result.sizeBefore = DatabaseSize(db.Path());
  if (progress) progress(0);
  // The engine tells nothing while it rebuilds the file, so the rebuild runs on its own thread
  // (the connection is used by nothing else meanwhile) and the progress follows the new pages
  // as they land in the write-ahead log, which takes about the size of the used pages.
  const qint64 pageSize = db.QueryValue(QStringLiteral("pragma page_count")).value_or(0).toLongLong() *
                          db.QueryValue(QStringLiteral("pragma page_size")).value_or(4096).toLongLong();
  const qint64 freePages = db.QueryValue(QStringLiteral("pragma freelist_count")).value_or(0).toLongLong() *
                           db.QueryValue(QStringLiteral("pragma page_size")).value_or(4096).toLongLong();
  const qint64 expected = std::max<qint64>(1, pageSize - freePages);
  const QString wal = db.Path() + QStringLiteral("-wal");
  const qint64 walBefore = QFileInfo(wal).size();
  QString failure;
  std::atomic<bool> done{false};
  std::thread worker([&db, &failure, &done] {
    try {
      db.RunSql(QStringLiteral("vacuum"));
    } catch (const DbError& e) {
      failure = e.Message();
    }
    done = true;
  });
  int last = 0;
  while (!done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    if (!progress) continue;
    const qint64 written = std::max<qint64>(0, QFileInfo(wal).size() - walBefore);
    const int percent = static_cast<int>(std::min<qint64>(95, 5 + 90 * written / expected));
    if (percent > last) progress(last = percent);
  }
  worker.join();
  if (!failure.isEmpty()) throw FileControlError(failure);
  // In WAL mode the smaller file only shows once the log is written back.
  try {
    db.QueryValue(QStringLiteral("pragma wal_checkpoint(truncate)"));
  } catch (const DbError&) {
  }
  result.sizeAfter = DatabaseSize(db.Path());
  if (progress) progress(100);
  return result;
}

void RecordBackup(Database& db, const QDate& today, const QString& target) {
  Settings().SetSlot(20, IsoDate(today));
  SaveSettings(db, 20, 20);
  WriteLog(QStringLiteral("Export Backup ") + QDir::toNativeSeparators(target));
}

}  // namespace vilmara
