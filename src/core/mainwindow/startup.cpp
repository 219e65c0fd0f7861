#include "core/mainwindow/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <sqlite3.h>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/db/file_moves.h"
#include "core/db/journal_mode.h"
#include "core/mainwindow/startup_check.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/log.h"
#include "core/db/schema.h"
#include "core/exchange/old_database.h"
#include "core/records/settings.h"
#include "core/records/starter_set.h"
#include "core/base/version.h"

namespace vilmara {

std::unique_ptr<Database> ConnectDatabase(const AppPaths& paths) {
  const QString path = paths.databasePath;
  // What killed writes left beside the database and among the backups (partial files no
  // running program holds).
  RemovePartialFiles(QFileInfo(path).absolutePath());
  RemovePartialFiles(BackupFolder(paths));
  if (!QFileInfo::exists(path)) {
    if (!paths.databaseIsDefault) {
      ShowMessage(kProblem, QStringLiteral("Vilmara cannot find the database [%f]."), QDir::toNativeSeparators(path));
      return nullptr;
    }
    // The app folder's own database is made on the very first start.
    try {
      QDir().mkpath(QFileInfo(path).absolutePath());
      CreateNewDatabase(path, WriteStarterSet);
    } catch (const std::exception& e) {
      ShowMessage(kProblem,
                  QStringLiteral("Vilmara cannot create a new database [%f].") + QStringLiteral("\r\n\r\n") +
                      QStringLiteral("The message is: ") + QString::fromUtf8(e.what()),
                  QDir::toNativeSeparators(path));
      return nullptr;
    }
  }
  try {
    // A write that was cut short is rolled back first, as any opening does: that puts the file
    // back as it was before that write.
    RollBackHotJournal(path);
    // Opening for writing switches the file to the journal mode of its folder, which writes its
    // header. A file not yet in that mode (a restored backup, a copy from elsewhere) is checked
    // first, and a damaged one is only read: it keeps every byte, and the check of start-up
    // tells the user.
    if (OpeningWritesHeader(path) && !CheckFileBeforeWrites(path).isEmpty())
      return Database::Open(path, Database::Mode::ReadOnly, QStringLiteral("Settings"));
    // A database file of another program has no settings: it is not ours, and is refused
    // before anything is written to it.
    return Database::Open(path, Database::Mode::ReadWrite, QStringLiteral("Settings"));
  } catch (const std::exception& e) {
    ShowMessage(kProblem, OpenFailureMessage(e, path));
    return nullptr;
  }
}

QString OpenFailureMessage(const std::exception& e, const QString& path) {
  const QString message = QStringLiteral("The message is: ") + QString::fromUtf8(e.what());
  // A full disk shows itself as the engine's "disk is full", or as an I/O error of a side file
  // that could not grow: neither is damage to the file.
  const auto* engine = dynamic_cast<const DbError*>(&e);
  const QStorageInfo disk(QFileInfo(path).absolutePath());
  const bool full = (engine && (engine->Code() & 0xff) == SQLITE_FULL) ||
                    (engine && (engine->Code() & 0xff) == SQLITE_IOERR && disk.isValid() && disk.isReady() &&
                     disk.bytesAvailable() >= 0 && disk.bytesAvailable() < (1 << 20));
  if (full)
    return QStringLiteral("The disk is full: Vilmara cannot open the database [%1].")
               .arg(QDir::toNativeSeparators(path)) +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("Please make room on the disk, then start Vilmara again. The database was not changed.") +
           QStringLiteral("\r\n\r\n") + message;
  return QStringLiteral("The database contains an error.") + QStringLiteral("\r\n\r\n") + message;
}

bool PrepareOldDatabase(const AppPaths& paths, const StartProgress& progress) {
  const QString path = paths.databasePath;
  if (FinishInterruptedConversion(path))
    WriteLog(QStringLiteral("The conversion of the old database, interrupted at the last start, was finished"));
  if (!IsOldDatabaseFile(path)) return true;
  const QString native = QDir::toNativeSeparators(path);
  if (!ShowMessage(kConfirm,
                   QStringLiteral("The database [%f] was made by an earlier version of Vilmara.") +
                       QStringLiteral("\r\n\r\n") +
                       QStringLiteral("Vilmara can convert it into a database of this version. Every household, "
                                      "appointment, sermon and transaction is carried over; the old file is kept, "
                                      "unchanged, beside the new one.") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("Convert the database now?"),
                   native))
    return false;
  ConversionOptions options;
  options.picturesFolder = paths.picturesFolder;
  options.progress = [&progress](int percent, const QString&) {
    if (progress) progress(percent, QStringLiteral("Converting database ..."));
  };
  try {
    const ConversionReport report = ConvertOldDatabase(path, path, options);
    for (const QString& line : report.Lines()) WriteLog(line);
    WriteLog(QStringLiteral("Upgrade ") + (report.oldVersion.isEmpty() ? QStringLiteral("0") : report.oldVersion) +
             QStringLiteral(" -> ") + VersionCaption());
    QStringList shown = report.Lines();
    if (shown.size() > 40) shown = shown.mid(0, 40) << QStringLiteral("...");
    ShowMessage(kNote, QStringLiteral("The old database was converted.") + QStringLiteral("\r\n\r\n") +
                           shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") +
                           QStringLiteral("The whole report is in the log, vilmara.log."));
    return true;
  } catch (const ConversionError& e) {
    WriteLog(QStringLiteral("Problem with the conversion: ") + e.Message());
    if (!e.Report().tables.empty())
      for (const QString& line : e.Report().Lines()) WriteLog(line);
    ShowMessage(kProblem, QStringLiteral("The old database could not be converted.") + QStringLiteral("\r\n\r\n") +
                              e.Message() + QStringLiteral("\r\n\r\n") +
                              QStringLiteral("The old file was not changed."));
    return false;
  }
}

bool FirstStartCheck(Database& db) {
  if (Settings().Slot(14) != QLatin1String("0")) return false;
  WriteLog(QStringLiteral("First installation"));
  Settings().SetSlot(20, IsoDate(Today()));
  SaveSettings(db, 20, 20);
  return true;
}

QString BackupReminderText(const QString& lastBackup, const QDate& today) {
  const QDate last = ParseDate(lastBackup);
  if (!last.isValid()) return {};
  if (SundayWeekBoundaries(last, today) <= 4) return {};
  return QStringLiteral("The last time you made a backup was on: ") + DisplayDate(last) + QStringLiteral("\r\n\r\n") +
         QStringLiteral("It is important that you do this regularly. Please keep the backup somewhere else - not on "
                        "the same computer!") +
         QStringLiteral("\r\n") + QStringLiteral("Please make a backup as soon as possible via: File control - Export.");
}

void ReportStartupFailure(const QString& error) {
  WriteLog(QStringLiteral("Problem with starting") + Settings().Slot(14) + QStringLiteral(" -> ") + VersionCaption());
  ShowMessage(kProblem, QStringLiteral("An error has occurred while starting Vilmara.") + QStringLiteral("\r\n") +
                            QStringLiteral("The error is: ") + error + QStringLiteral("\r\n\r\n") +
                            QStringLiteral("Please contact us via email."));
}

}  // namespace vilmara
