#include "core/mainwindow/startup.h"

#include <QDir>
#include <QFileInfo>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/log.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/records/starter_set.h"
#include "core/base/version.h"

namespace vilmara {

std::unique_ptr<Database> ConnectDatabase(const AppPaths& paths) {
  const QString path = paths.databasePath;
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
    // A database file of another program has no settings: it is not ours, and is refused
    // before anything is written to it.
    return Database::Open(path, Database::Mode::ReadWrite, QStringLiteral("Settings"));
  } catch (const std::exception& e) {
    ShowMessage(kProblem, QStringLiteral("The database contains an error.") + QStringLiteral("\r\n\r\n") +
                              QStringLiteral("The message is: ") + QString::fromUtf8(e.what()));
    return nullptr;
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
