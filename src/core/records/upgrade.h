#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vilmara {

class Database;

// The schema upgrade of our own SQLite databases.
//
// Settings slot 14 holds the version of the program that last upgraded the database. At every
// start it is compared with the program's version, number by number (3.10.0 is newer than
// 3.9.0). A newer database is refused untouched. An older one is first copied next to itself
// through the engine's backup (vilmara-<old version>.bak), then brought up to date by an
// ordered list of steps: each step is a function, runs in a transaction of its own and may run
// again on a database where it was done already without changing anything. When a step fails
// its transaction rolls back, the steps after it do not run and slot 14 keeps the old version,
// so the next start runs the whole list again; the backup copy stays where it is.

// What a step works with.
struct UpgradeContext {
  Database& db;
  QString picturesFolder;  // the Pictures folder to create; empty: none
  QStringList notes;       // lines for the log: data the steps left as they were, and why
};

struct UpgradeStep {
  QString name;
  std::function<void(UpgradeContext&)> run;
  // Rebuilding a table drops it, which the engine's foreign keys would take for deleting every
  // row: such a step runs with them off and checks them itself before its commit.
  bool foreignKeysOff = false;
};

// The steps of this version, in order.
const std::vector<UpgradeStep>& UpgradeSteps();

struct UpgradeOptions {
  QString picturesFolder;
  bool backup = true;                             // copy the file aside before the first step
  const std::vector<UpgradeStep>* steps = nullptr;  // null: UpgradeSteps() (tests give others)
  // Told before each step: its number from 0 and how many there are (a progress bar).
  std::function<void(int step, int count)> beforeStep;
};

struct UpgradeOutcome {
  enum class Kind { UpToDate, Upgraded, Newer, Failed };
  Kind kind = Kind::UpToDate;
  QString from;        // slot 14 before, "0" when it was empty
  QString backup;      // the copy made before the first step, or ""
  QString failedStep;  // the step that failed, or ""
  QString error;       // its error text
  QStringList notes;   // what the steps left as they were
};

// Runs the upgrade without any message or log line: the caller tells the user. Never throws.
UpgradeOutcome RunUpgrade(Database& db, const UpgradeOptions& options = {});

// The upgrade of start-up: RunUpgrade with its messages and log lines, and the settings
// array reloaded afterwards. Answers false only when the database is newer than the program
// (after telling the user): the program must end. A failed upgrade is told and start-up goes on.
bool UpgradeSchema(Database& db, const UpgradeOptions& options = {});

// Copies the database through the engine's backup to "<name>-<version>.bak" next to it
// ("vilmara-2.5.0.bak"; numbered "-2", "-3" when that exists). Answers the copy's path. Throws
// DbError when it cannot be written.
QString BackupBeforeUpgrade(Database& db, const QString& version);

// A stored time of day as "hh:mm" when it has one of the forms H:MM, HH:MM, H.MM, HH.MM, HMM and
// HHMM with an hour up to 23 and minutes up to 59; nothing for anything else.
std::optional<QString> RepairedTime(const QString& stored);

// The end of a service that has none: an hour after its start, and 23:59 from 23:00 on.
QString DefaultServiceEnd(const QString& start);

}  // namespace vilmara
