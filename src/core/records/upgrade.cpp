/*
 * Brings a database up to the program's version: RunUpgrade reads slot 14, leaves an equal or
 * newer database alone, copies an older one aside with BackupBeforeUpgrade, then runs the steps of
 * BuildSteps in order, each in a transaction of its own, and writes the program's version to slot
 * 14 only after the last one. The steps share an UpgradeContext whose notes collect the data they
 * left as it was. The order matters: views are dropped before tables are added or rebuilt and made
 * anew near the end, and times are repaired before services get a default end.
 */
#include "core/records/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include "core/base/dialogs.h"
#include "core/base/log.h"
#include "core/library/library_texts.h"
#include "core/base/version.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/views.h"
#include "core/records/settings.h"
#include "core/records/starter_set.h"

namespace vilmara {
namespace {

QString SlotValue(Database& db, int slot) {
  const auto value = db.QueryValue(QStringLiteral("select type_val from Settings where type_id = ?"), {slot});
  return value ? value->toString() : QString();
}

// Updates the slot's row when one exists and otherwise inserts it with the slot number as its id,
// so the call also works on a Settings table that lacks the row.
void StoreSlot(Database& db, int slot, const QString& value) {
  if (db.QueryValue(QStringLiteral("select type_id from Settings where type_id = ?"), {slot}))
    db.RunSql(QStringLiteral("update Settings set type_val = ? where type_id = ?"), {value, slot});
  else
    db.RunSql(QStringLiteral("insert into Settings (type_id, type_val) values (?, ?)"), {slot, value});
}

// Matches the name without regard to case; also used for sqlite_sequence, which the engine makes
// only once a table with an autoincrement counter exists.
bool HasTable(Database& db, const QString& name) {
  return db.QueryValue(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ? collate nocase"),
                       {name})
      .has_value();
}

// The settings. A new version starts from its own defaults: every per-user setting goes (list
// layouts that describe the previous version's columns, remembered choices, the toolbar's place),
// and the toolbar is shown at its default place at the next start. The database settings stay.
void SettingsStep(UpgradeContext& context) {
  for (const QString& key : UserSettingKeys()) UserSetting(UserSettingOp::Delete, key);
  // The leading "1" is the show flag that ShowFlagOn reads, so the toolbar is shown; the rest is
  // stored as given.
  UserSetting(UserSettingOp::Store, QStringLiteral("toolbar"), QStringLiteral("1;400;660;1600;2650"));
  // The free-field labels are written only when slot 21 is blank, so labels the user gave survive
  // the upgrade.
  if (SlotValue(context.db, 21).trimmed().isEmpty()) StoreSlot(context.db, 21, DefaultFreeFieldLabels());
}

// The Pictures folder.
void PicturesStep(UpgradeContext& context) {
  if (!context.picturesFolder.isEmpty()) QDir().mkpath(context.picturesFolder);
}

// Every view goes first: a table cannot be renamed while a view reads a table that is gone.
void DropViewsStep(UpgradeContext& context) {
  const RowSet views = context.db.OpenRecords(QStringLiteral("select name from sqlite_master where type = 'view'"));
  for (int r = 0; r < views.Count(); ++r)
    context.db.RunSql(QStringLiteral("drop view if exists \"%1\"").arg(views.At(r, 0).toString()));
}

// The tables that came later, with the empty choice in a new list.
void MissingTablesStep(UpgradeContext& context) {
  for (const TableSpec& table : SchemaTables()) {
    const QString name = QLatin1String(table.name);
    if (HasTable(context.db, name)) continue;
    context.db.RunSql(CreateTableSql(table));
    // Only the choice lists get a row: the empty choice with id 1, which the starter set and the
    // repairs rely on, sorted by -32000 before any real entry.
    if (!ListTables().contains(name)) continue;
    if (name == QLatin1String("TaxTypes"))
      context.db.RunSql(QStringLiteral("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) "
                                       "values (1, '', -32000, 0, 0)"));
    else
      context.db.RunSql(QStringLiteral("insert into %1 (type_id, type_val, type_srt) values (1, '', -32000)").arg(name));
  }
}

// The column definitions of a create statement: what follows the table's name.
QString Body(const QString& createSql) { return createSql.mid(createSql.indexOf(QLatin1Char('('))); }

// A table whose definition is not this version's (a column missing, a check that came later)
// is built anew: create, copy, drop, rename. Its counter keeps its place, so a deleted row's id
// (a picture's file name) is never given again.
void RebuildTable(Database& db, const TableSpec& table) {
  const QString name = QLatin1String(table.name);
  const QString building = name + QStringLiteral("_upgrade");
  db.RunSql(QStringLiteral("drop table if exists %1").arg(building));
  db.RunSql(CreateTableSql(table, building));
  QStringList present;
  const RowSet info = db.OpenRecords(QStringLiteral("pragma table_info(%1)").arg(name));
  for (int r = 0; r < info.Count(); ++r) present << info.At(r, info.ColumnIndex(QStringLiteral("name"))).toString();
  QStringList common;
  // Only columns both in this version's definition and in the stored table are copied, matched
  // without regard to case; a new column gets what the new definition gives it, and a column the
  // definition no longer has is lost with the old table.
  for (const ColumnSpec& column : table.columns)
    if (present.contains(QLatin1String(column.name), Qt::CaseInsensitive)) common << QLatin1String(column.name);
  // The counter is read before the drop, which removes the table's row in sqlite_sequence; it
  // stays empty when the table has no such row.
  std::optional<QVariant> counter;
  if (HasTable(db, QStringLiteral("sqlite_sequence")))
    counter = db.QueryValue(QStringLiteral("select seq from sqlite_sequence where name = ?"), {name});
  const QString columns = common.join(QStringLiteral(", "));
  db.RunSql(QStringLiteral("insert into %1 (%2) select %2 from %3").arg(building, columns, name));
  db.RunSql(QStringLiteral("drop table %1").arg(name));
  db.RunSql(QStringLiteral("alter table %1 rename to %2").arg(building, name));
  // The copy may already have written a counter as high as the largest id left, and max keeps the
  // higher one: old counter 120 and largest remaining id 95 give 95 after the copy, the update
  // restores 120, and the next row gets 121.
  if (counter && HasTable(db, QStringLiteral("sqlite_sequence"))) {
    if (db.QueryValue(QStringLiteral("select 1 from sqlite_sequence where name = ?"), {name}))
      db.RunSql(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = ?"), {*counter, name});
    else
      db.RunSql(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"), {name, *counter});
  }
}

void TableDefinitionsStep(UpgradeContext& context) {
  Database& db = context.db;
  for (const TableSpec& table : SchemaTables()) {
    const auto stored = db.QueryValue(
        QStringLiteral("select sql from sqlite_master where type = 'table' and name = ? collate nocase"),
        {QLatin1String(table.name)});
    // A table that does not exist is skipped, and one whose stored text after its name equals what
    // this version would create is left alone; any other difference in that text, even of spacing,
    // rebuilds the table.
    if (!stored || Body(stored->toString()) == Body(CreateTableSql(table))) continue;
    RebuildTable(db, table);
  }
  // Foreign keys are off during this step, so the copies are checked here in one pass over the
  // database; the first broken row is reported by its table and row id, and the throw rolls the
  // whole step back.
  const RowSet broken = db.OpenRecords(QStringLiteral("pragma foreign_key_check"));
  if (broken.Count() > 0)
    throw DbError(SQLITE_CONSTRAINT_FOREIGNKEY,
                  QStringLiteral("The table %1 refers to rows that do not exist (row %2).")
                      .arg(broken.At(0, 0).toString(), broken.At(0, 1).toString()));
}

void IndexesStep(UpgradeContext& context) {
  for (const QString& statement : IndexStatements()) context.db.RunSql(statement);
}

// Repairs of old data. The earlier versions' statements for the times are not copied: they pad
// and cut by position, so 1930 became 01:30 and 930 became 00:30. A time of one of the known forms is
// written as hh:mm; anything else is left as it was and listed.
void RepairsStep(UpgradeContext& context) {
  Database& db = context.db;
  db.RunSql(QStringLiteral("update Actions set act_status_id = 1 where act_status_id is null"));
  db.RunSql(QStringLiteral("update Agenda set ag_place_type_id = 1 where ag_place_type_id is null"));
  const struct {
    const char* table;
    const char* id;
    const char* column;
  } times[] = {{"Agenda", "ag_id", "ag_start"},
               {"Agenda", "ag_id", "ag_end"},
               {"Roster", "rost_id", "rost_time"},
               {"Roster", "rost_id", "rost_end"}};
  for (const auto& t : times) {
    // Selects only values not yet of the form hh:mm with an hour below 24, compared as text:
    // "19:30" is skipped, while "1930", "9:30" and "24:00" are read.
    const RowSet rows = db.OpenRecords(
        QStringLiteral("select %1, %2 from %3 where %2 is not null and %2 <> '' and "
                       "not (%2 glob '[0-2][0-9]:[0-5][0-9]' and %2 < '24')")
            .arg(QLatin1String(t.id), QLatin1String(t.column), QLatin1String(t.table)));
    for (int r = 0; r < rows.Count(); ++r) {
      const QString stored = rows.At(r, 1).toString();
      // RepairedTime makes "1930" into "19:30" and "9.30" into "09:30"; "24:00" or "half past
      // nine" gives nothing, is kept, and becomes a note for the log.
      if (const auto time = RepairedTime(stored)) {
        db.RunSql(QStringLiteral("update %1 set %2 = ? where %3 = ?")
                      .arg(QLatin1String(t.table), QLatin1String(t.column), QLatin1String(t.id)),
                  {*time, rows.At(r, 0)});
      } else {
        context.notes << QStringLiteral("%1 %2, %3: the time '%4' is not a time of day and was left as it was.")
                             .arg(QLatin1String(t.table), rows.At(r, 0).toString(), QLatin1String(t.column), stored);
      }
    }
  }
  // Runs after the time repair, so a start that was just made hh:mm also gets its end; only starts
  // already in that form reach DefaultServiceEnd, which reads the hour and the minutes by
  // position.
  const RowSet open = db.OpenRecords(
      QStringLiteral("select rost_id, rost_time from Roster where (rost_end is null or rost_end = '') and "
                     "rost_time glob '[0-2][0-9]:[0-5][0-9]' and rost_time < '24'"));
  for (int r = 0; r < open.Count(); ++r)
    db.RunSql(QStringLiteral("update Roster set rost_end = ? where rost_id = ?"),
              {DefaultServiceEnd(open.At(r, 1).toString()), open.At(r, 0)});
}

// The fixed rows of the action states, income and expense classes and cash accounts, only in a list that is empty.
void ListsStep(UpgradeContext& context) {
  Database& db = context.db;
  // Counts every row, the empty one too: a list that has even its empty row is left as it is, and
  // the fixed ids below go only into a table with none.
  const auto empty = [&](const char* table) {
    return db.QueryValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))->toLongLong() == 0;
  };
  if (empty("ActionTypes"))
    db.RunSql(QStringLiteral(
        "insert into ActionTypes (type_id, type_val, type_srt) values (1, '', -32000), (2, 'Pending', 0), "
        "(3, 'Waiting', 1), (4, 'Postponed', 2), (5, 'Finished', 3), (6, 'Cancelled', 4)"));
  if (empty("TaxTypes"))
    db.RunSql(QStringLiteral("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) values "
                             "(1, '', -32000, 0, 0), (2, 'Income', 1, 0, 100), (3, 'Expenses', 10, 1, 100)"));
  if (empty("BankTypes"))
    db.RunSql(QStringLiteral("insert into BankTypes (type_id, type_val, type_srt) values (1, '', -32000), "
                             "(2, 'Petty cash', 0), (3, 'Bank', 0), (4, 'Credit card', 0)"));
}

// What a database of this generation may lack: the lists and settings a new one starts with.
void StarterSetStep(UpgradeContext& context) { WriteStarterSet(context.db); }

// The views, made anew.
void ViewsStep(UpgradeContext& context) { CreateViews(context.db); }

// The full-text index of the library's texts, with the words of every text.
void LibraryTextIndexStep(UpgradeContext& context) { EnsureLibraryTextIndex(context.db); }

std::vector<UpgradeStep> BuildSteps() {
  return {
      {QStringLiteral("settings"), SettingsStep},
      {QStringLiteral("pictures folder"), PicturesStep},
      {QStringLiteral("drop views"), DropViewsStep},
      {QStringLiteral("missing tables"), MissingTablesStep},
      {QStringLiteral("table definitions"), TableDefinitionsStep, true},
      {QStringLiteral("indexes"), IndexesStep},
      {QStringLiteral("repairs"), RepairsStep},
      {QStringLiteral("lists"), ListsStep},
      {QStringLiteral("starter set"), StarterSetStep},
      {QStringLiteral("views"), ViewsStep},
      {QStringLiteral("library text index"), LibraryTextIndexStep},
  };
}

}  // namespace

const std::vector<UpgradeStep>& UpgradeSteps() {
  static const std::vector<UpgradeStep> steps = BuildSteps();
  return steps;
}

std::optional<QString> RepairedTime(const QString& stored) {
  // The first alternative takes a ':' or '.' between hour and minutes, the second takes plain
  // digits, where the last two are always the minutes: "930" is 9 and 30, "1930" is 19 and 30,
  // "123" is 1 and 23.
  static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[:.](\\d{2})$|^(\\d{1,2})(\\d{2})$"));
  const auto match = form.match(stored.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  const bool separated = !match.captured(1).isEmpty();
  const int hour = match.captured(separated ? 1 : 3).toInt();
  const int minute = match.captured(separated ? 2 : 4).toInt();
  if (hour > 23 || minute > 59) return std::nullopt;
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString DefaultServiceEnd(const QString& start) {
  const int hour = start.left(2).toInt();
  if (hour >= 23) return QStringLiteral("23:59");
  // Keeps the start's minutes by position and adds one to its hour: "09:30" gives "10:30", "22:15"
  // gives "23:15", and any start from 23:00 on gives "23:59", so the end stays on the same day.
  return QStringLiteral("%1:%2").arg(hour + 1, 2, 10, QLatin1Char('0')).arg(start.mid(3, 2));
}

QString BackupBeforeUpgrade(Database& db, const QString& version) {
  const QFileInfo file(db.Path());
  const QDir folder = file.absoluteDir();
  // An empty version is written as "0", so the name always has a version part: "vilmara.db"
  // upgraded from 2.5.0 gives "vilmara-2.5.0.bak".
  const QString stem = file.completeBaseName() + QLatin1Char('-') + (version.isEmpty() ? QStringLiteral("0") : version);
  QString target = folder.filePath(stem + QStringLiteral(".bak"));
  // An existing copy is never overwritten: the first free name of "vilmara-2.5.0-2.bak", "-3" and
  // so on is taken.
  for (int n = 2; QFileInfo::exists(target); ++n) target = folder.filePath(QStringLiteral("%1-%2.bak").arg(stem).arg(n));
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(target.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db.Handle(), "main");
    if (backup) {
      rc = sqlite3_backup_step(backup, -1);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      sqlite3_backup_finish(backup);
    }
    // When sqlite3_backup_init fails it leaves its error on the destination connection, and this
    // line picks it up as rc.
    if (rc == SQLITE_OK) rc = sqlite3_errcode(copy);
  }
  // The message is taken before the connection is closed; sqlite3_errstr serves only when opening
  // gave no connection at all.
  const QString message = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
  sqlite3_close_v2(copy);
  if (rc != SQLITE_OK) {
    QFile::remove(target);
    throw DbError(rc, QStringLiteral("The copy before the upgrade cannot be written to %1: %2").arg(target, message));
  }
  return target;
}

UpgradeOutcome RunUpgrade(Database& db, const UpgradeOptions& options) {
  UpgradeOutcome outcome;
  try {
    // Reading slot 14 can itself fail, on a file without a Settings table for one; that is
    // reported as Failed with no step named.
    outcome.from = SlotValue(db, 14).trimmed();
  } catch (const std::exception& e) {
    outcome.kind = UpgradeOutcome::Kind::Failed;
    outcome.error = QString::fromUtf8(e.what());
    return outcome;
  }
  if (outcome.from.isEmpty()) outcome.from = QStringLiteral("0");
  const int order = CompareVersions(outcome.from, VersionCaption());
  // Equal versions keep the default UpToDate; a newer database returns before anything is written.
  if (order == 0) return outcome;
  if (order > 0) {
    outcome.kind = UpgradeOutcome::Kind::Newer;
    return outcome;
  }
  const std::vector<UpgradeStep>& steps = options.steps ? *options.steps : UpgradeSteps();
  UpgradeContext context{db, options.picturesFolder, {}};
  // Names the work in progress, so a failure is reported against it: "backup" until the first step
  // starts and "version" for the final write.
  QString current = QStringLiteral("backup");
  try {
    // A database at "0" was never used by any version: nothing in it is worth a copy.
    if (options.backup && outcome.from != QLatin1String("0")) outcome.backup = BackupBeforeUpgrade(db, outcome.from);
    for (const UpgradeStep& step : steps) {
      current = step.name;
      // The step's index is its distance from the vector's start: 0 for the first of eleven, 10
      // for the last.
      if (options.beforeStep) options.beforeStep(static_cast<int>(&step - steps.data()), static_cast<int>(steps.size()));
      if (step.foreignKeysOff) db.RunSql(QStringLiteral("pragma foreign_keys = off"));
      try {
        Transaction transaction(db);
        step.run(context);
        transaction.Commit();
      } catch (...) {
        // Foreign keys are turned back on before the error goes on, so a failed rebuild does not
        // leave the connection without them.
        if (step.foreignKeysOff) db.RunSql(QStringLiteral("pragma foreign_keys = on"));
        throw;
      }
      if (step.foreignKeysOff) db.RunSql(QStringLiteral("pragma foreign_keys = on"));
    }
    current = QStringLiteral("version");
    Transaction transaction(db);
    StoreSlot(db, 14, VersionCaption());
    transaction.Commit();
  } catch (const std::exception& e) {
    outcome.kind = UpgradeOutcome::Kind::Failed;
    outcome.failedStep = current;
    outcome.error = QString::fromUtf8(e.what());
    outcome.notes = context.notes;
    return outcome;
  }
  outcome.kind = UpgradeOutcome::Kind::Upgraded;
  outcome.notes = context.notes;
  return outcome;
}

bool UpgradeSchema(Database& db, const UpgradeOptions& options) {
  const UpgradeOutcome outcome = RunUpgrade(db, options);
  switch (outcome.kind) {
    // Up to date answers at once; failed and upgraded go on to reload the settings below.
    case UpgradeOutcome::Kind::UpToDate: return true;
    case UpgradeOutcome::Kind::Newer:
      ShowMessage(kProblem, QStringLiteral("You are using an old version of Vilmara. Please install the latest upgrade."));
      return false;
    case UpgradeOutcome::Kind::Failed:
      WriteLog(QStringLiteral("Problem with upgrade") + outcome.from + QStringLiteral(" -> ") + VersionCaption());
      ShowMessage(kProblem, QStringLiteral("The upgrade of your database has failed.") + QStringLiteral("\r\n") +
                                QStringLiteral("The error is: ") + outcome.error + QStringLiteral("\r\n\r\n") +
                                QStringLiteral("Please contact us via email."));
      break;
    case UpgradeOutcome::Kind::Upgraded:
      if (!outcome.backup.isEmpty()) WriteLog(QStringLiteral("Copy before the upgrade: ") + outcome.backup);
      for (const QString& note : outcome.notes) WriteLog(note);
      WriteLog(QStringLiteral("Upgrade ") + outcome.from + QStringLiteral(" -> ") + VersionCaption());
      break;
  }
  LoadSettings(db);
  return true;
}

}  // namespace vilmara
