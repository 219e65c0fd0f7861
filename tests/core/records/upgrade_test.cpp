#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/version.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/records/upgrade.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

// The schema upgrade of our own databases.

namespace {

QString Slot(Database& db, int slot) {
  return db.QueryValue("select type_val from Settings where type_id = ?", {slot}).value_or(QVariant()).toString();
}

void SetSlot14(Database& db, const QString& version) {
  db.RunSql("update Settings set type_val = ? where type_id = 14", {version});
}

QByteArray Checksum(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Every row of every table, and the definitions of tables and indexes: what a user's data and
// the schema are, apart from the version stamp.
QString Dump(Database& db) {
  QString text;
  const RowSet objects = db.OpenRecords(
      "select type, name, sql from sqlite_master where type in ('table', 'index') and name not like 'sqlite_%' "
      "order by type, name");
  for (int r = 0; r < objects.Count(); ++r) {
    text += objects.At(r, 2).toString() + "\n";
    if (objects.At(r, 0).toString() != "table") continue;
    const QString name = objects.At(r, 1).toString();
    // The full-text index keeps tables without a rowid of its own.
    const bool withoutRowid = objects.At(r, 2).toString().contains("without rowid", Qt::CaseInsensitive) ||
                              objects.At(r, 2).toString().startsWith("create virtual", Qt::CaseInsensitive);
    const RowSet rows = db.OpenRecords("select * from " + name + (withoutRowid ? " order by 1" : " order by rowid"));
    for (int i = 0; i < rows.Count(); ++i) {
      QStringList cells;
      for (int c = 0; c < rows.ColumnCount(); ++c) cells << rows.At(i, c).toString();
      if (name == "Settings" && cells.value(0) == "14") continue;
      text += name + ": " + cells.join('|') + "\n";
    }
  }
  return text;
}

// The log of a test: paths of its own app folder.
struct LogFolder {
  explicit LogFolder(const QString& folder) {
    SetPaths(ResolvePaths(folder));
  }
  ~LogFolder() { SetPaths(AppPaths()); }
  QString Text() const {
    QFile log(Paths().logPath);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
};

}  // namespace

TEST(Upgrade, ADatabaseAtZeroIsUpgradedOnceAndASecondStartChangesNothing) {
  TestDatabase t;
  LogFolder log(t.Folder());
  ScriptedDialogs dialogs;
  LoadSettings(t.db());
  ASSERT_EQ(Slot(t.db(), 14), "0");
  ASSERT_TRUE(UpgradeSchema(t.db()));
  EXPECT_EQ(Slot(t.db(), 14), VersionCaption());
  EXPECT_EQ(Settings().Slot(14), VersionCaption());
  EXPECT_TRUE(log.Text().contains("Upgrade 0 -> " + VersionCaption())) << log.Text().toStdString();
  EXPECT_FALSE(Slot(t.db(), 21).isEmpty());
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  // "0" is a database no version has used: no copy of it.
  EXPECT_TRUE(QDir(t.Folder()).entryList({"*.bak"}).isEmpty());

  // The second start: nothing to do, not a byte written.
  const QString path = t.Path();
  t->Close();
  const QByteArray before = Checksum(path);
  {
    auto db = Database::Open(path);
    EXPECT_EQ(RunUpgrade(*db).kind, UpgradeOutcome::Kind::UpToDate);
    db->Close();
  }
  EXPECT_EQ(Checksum(path), before);
}

// Every step may run again where it was done: a database upgraded from an older version and
// then made older again comes out of a second upgrade with the same rows and schema.
TEST(Upgrade, EveryStepCanRunTwice) {
  TestDatabase t;
  t->RunSql("insert into Roster (rost_date, rost_time, rost_place_type_id) values ('2026-12-24', '23.30', 1)");
  t->RunSql("insert into Agenda (ag_date, ag_start, ag_end) values ('2026-12-01', '930', '19:0')");
  SetSlot14(t.db(), "2.0.0");
  ASSERT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
  const QString first = Dump(t.db());
  SetSlot14(t.db(), "2.0.0");
  const UpgradeOutcome again = RunUpgrade(t.db());
  ASSERT_EQ(again.kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(Dump(t.db()), first);
  EXPECT_EQ(t->QueryValue("select rost_time || '-' || rost_end from Roster")->toString(), "23:30-23:59");
  EXPECT_EQ(t->QueryValue("select ag_start || '-' || ag_end from Agenda")->toString(), "09:30-19:0");
  ASSERT_EQ(again.notes.size(), 1);
  EXPECT_TRUE(again.notes[0].contains("'19:0'")) << again.notes[0].toStdString();
}

TEST(Upgrade, ANewerDatabaseIsRefusedUntouched) {
  TestDatabase t;
  // Newer than any 3.x as a number, though "10.0.0" sorts before "3.0.0" as a text.
  SetSlot14(t.db(), "10.0.0");
  const QString path = t.Path();
  t->Close();
  const QByteArray before = Checksum(path);
  {
    ScriptedDialogs dialogs;
    auto db = Database::Open(path);
    LoadSettings(*db);
    EXPECT_FALSE(UpgradeSchema(*db));
    EXPECT_EQ(dialogs.LastText(), "You are using an old version of Vilmara. Please install the latest upgrade.");
    db->Close();
  }
  EXPECT_EQ(Checksum(path), before);
  EXPECT_TRUE(QDir(QFileInfo(path).absolutePath()).entryList({"*.bak"}).isEmpty());
}

TEST(Upgrade, VersionsCompareAsNumbers) {
  EXPECT_LT(CompareVersions("3.9.0", "3.10.0"), 0);
  EXPECT_LT(CompareVersions("2.0.1", "10.0.0"), 0);
  EXPECT_EQ(CompareVersions("0", ""), 0);
  TestDatabase t;
  SetSlot14(t.db(), "2.10.0");  // older than 3.0.0, though it sorts after it in pieces of text
  EXPECT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
}

TEST(Upgrade, TheFileIsCopiedAsideBeforeTheFirstStep) {
  TestDatabase t;
  t->RunSql("insert into Actions (act_notes) values ('kept')");
  SetSlot14(t.db(), "2.5.0");
  const UpgradeOutcome outcome = RunUpgrade(t.db());
  ASSERT_EQ(outcome.kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(QFileInfo(outcome.backup).fileName(), "vilmara-2.5.0.bak");
  EXPECT_EQ(QFileInfo(outcome.backup).absolutePath(), QFileInfo(t.Path()).absolutePath());
  auto copy = Database::Open(outcome.backup, Database::Mode::ReadOnly, "Settings");
  EXPECT_EQ(copy->QueryValue("select type_val from Settings where type_id = 14")->toString(), "2.5.0");
  EXPECT_EQ(copy->QueryValue("select act_notes from Actions")->toString(), "kept");
  copy->Close();
  // A second copy of the same version does not replace the first.
  EXPECT_EQ(QFileInfo(BackupBeforeUpgrade(t.db(), "2.5.0")).fileName(), "vilmara-2.5.0-2.bak");
}

TEST(Upgrade, RowsTheUserHasInTheListsAreNeverOverwritten) {
  TestDatabase t;
  t->RunSql("update ActionTypes set type_val = 'Open' where type_id = 2");
  t->RunSql("insert into BankTypes (type_val, type_srt) values ('Savings', 5)");
  t->RunSql("update TaxTypes set type_val = 'Collections' where type_id = 2");
  const QString actions = t->QueryList("select type_id || type_val from ActionTypes order by type_id");
  const QString banks = t->QueryList("select type_id || type_val from BankTypes order by type_id");
  const QString classes = t->QueryList("select type_id || type_val from TaxTypes order by type_id");
  SetSlot14(t.db(), "1.0.0");
  ASSERT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(t->QueryList("select type_id || type_val from ActionTypes order by type_id"), actions);
  EXPECT_EQ(t->QueryList("select type_id || type_val from BankTypes order by type_id"), banks);
  EXPECT_EQ(t->QueryList("select type_id || type_val from TaxTypes order by type_id"), classes);

  // Empty lists get their fixed rows.
  t->RunSql("pragma foreign_keys = off");
  t->RunSql("delete from ActionTypes");
  t->RunSql("delete from BankTypes");
  t->RunSql("pragma foreign_keys = on");
  SetSlot14(t.db(), "1.0.0");
  ASSERT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(t->QueryList("select type_val from ActionTypes where type_id > 1 order by type_id"),
            "Pending;Waiting;Postponed;Finished;Cancelled");
  EXPECT_EQ(t->QueryList("select type_val from BankTypes where type_id > 1 order by type_id"), "Petty cash;Bank;Credit card");
}

// A step that throws: its own changes roll back, the steps after it do not run, slot 14 keeps
// the old version, the message is shown, and the copy is there.
TEST(Upgrade, AStepThatThrowsRollsBackAndKeepsTheOldVersion) {
  TestDatabase t;
  LogFolder log(t.Folder());
  SetSlot14(t.db(), "2.5.0");
  LoadSettings(t.db());
  std::vector<UpgradeStep> steps = {
      {"first", [](UpgradeContext& c) { c.db.RunSql("insert into Actions (act_notes) values ('first')"); }},
      {"second",
       [](UpgradeContext& c) {
         c.db.RunSql("insert into Actions (act_notes) values ('second')");
         throw DbError(1, "the second step broke");
       }},
      {"third", [](UpgradeContext& c) { c.db.RunSql("insert into Actions (act_notes) values ('third')"); }},
  };
  UpgradeOptions options;
  options.steps = &steps;
  ScriptedDialogs dialogs;
  EXPECT_TRUE(UpgradeSchema(t.db(), options));  // start-up goes on
  EXPECT_EQ(t->QueryList("select act_notes from Actions order by act_id"), "first");
  EXPECT_EQ(Slot(t.db(), 14), "2.5.0");
  EXPECT_EQ(Settings().Slot(14), "2.5.0");
  EXPECT_TRUE(dialogs.LastText().startsWith("The upgrade of your database has failed.\r\nThe error is: the second step broke"))
      << dialogs.LastText().toStdString();
  EXPECT_TRUE(log.Text().contains("Problem with upgrade2.5.0 -> " + VersionCaption()));
  EXPECT_TRUE(QFileInfo::exists(t.Folder() + "/vilmara-2.5.0.bak"));

  // The next start runs the list again.
  const UpgradeOutcome outcome = RunUpgrade(t.db());
  EXPECT_EQ(outcome.kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(Slot(t.db(), 14), VersionCaption());
}

// A table of an earlier version of our schema, without the type checks and a later column, is
// built anew: its rows and its counter stay.
TEST(Upgrade, ATableOfAnEarlierSchemaIsRebuiltWithItsRowsAndCounter) {
  TestDatabase t;
  t->RunScript(
      "drop view if exists view_pics;"
      "pragma foreign_keys = off;"
      "drop table Pics;"
      "create table Pics (pic_id INTEGER PRIMARY KEY AUTOINCREMENT, pic_type TEXT, pic_ref_id INTEGER, pic_desc TEXT);"
      "insert into Pics values (3, 'C', 1, 'Front door'), (4, 'L', 2, 'Cover');"
      "update sqlite_sequence set seq = 10 where name = 'Pics';"
      "pragma foreign_keys = on;");
  SetSlot14(t.db(), "2.9.0");
  const UpgradeOutcome outcome = RunUpgrade(t.db());
  ASSERT_EQ(outcome.kind, UpgradeOutcome::Kind::Upgraded) << outcome.error.toStdString();
  const QString sql = t->QueryValue("select sql from sqlite_master where name = 'Pics'")->toString();
  const QString expected = CreateTableSql(*FindTableSpec("Pics"));
  EXPECT_EQ(sql.mid(sql.indexOf('(')), expected.mid(expected.indexOf('(')));
  EXPECT_EQ(t->QueryList("select pic_id || pic_desc from Pics order by pic_id"), "3Front door;4Cover");
  t->RunSql("insert into Pics (pic_type, pic_ref_id) values ('C', 1)");
  EXPECT_EQ(t->LastInsertId(), 11);
  EXPECT_TRUE(t->QueryValue("select 1 from sqlite_master where name = 'idx_Pics_pic_type_pic_ref_id'").has_value());
  EXPECT_TRUE(t->QueryValue("select 1 from sqlite_master where name = 'view_pics'").has_value());
  // The checks hold now.
  EXPECT_THROW(t->RunSql("insert into Pics (pic_type, pic_ref_id) values ('C', 'x')"), DbError);
}

TEST(Upgrade, AMissingTableIsCreated) {
  TestDatabase t;
  t->RunScript("drop view if exists view_lending; drop view if exists search_lending; drop table Lending;");
  SetSlot14(t.db(), "2.9.0");
  ASSERT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(t->QueryValue("select count(*) from Lending")->toInt(), 0);
  EXPECT_TRUE(t->QueryValue("select 1 from sqlite_master where name = 'search_lending'").has_value());
}

// An update starts the per-user settings from their defaults, with the toolbar shown.
TEST(Upgrade, PerUserSettingsGoBackToTheirDefaults) {
  TestDatabase t;
  ClearUserSettings();
  UserSetting(UserSettingOp::Store, "tips", "0;12");
  UserSetting(UserSettingOp::Store, "switch_bible", "1");
  UserSetting(UserSettingOp::Store, "contacts_list.grid.C", "layout");
  UserSetting(UserSettingOp::Store, "contacts_list.grid.S", "sort");
  SetSlot14(t.db(), "2.0.0");
  ASSERT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "tips", "*"), "*");
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "switch_bible", "*"), "*");
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "contacts_list.grid.C", "*"), "*");
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "contacts_list.grid.S", "*"), "*");
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "toolbar"), "1;400;660;1600;2650");

  // A toolbar the user had hidden is shown again; a database already at this version changes nothing.
  UserSetting(UserSettingOp::Store, "toolbar", "0;10;10;100;100");
  SetSlot14(t.db(), "2.0.0");
  ASSERT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::Upgraded);
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "toolbar"), "1;400;660;1600;2650");
  UserSetting(UserSettingOp::Store, "tips", "0;12");
  EXPECT_EQ(RunUpgrade(t.db()).kind, UpgradeOutcome::Kind::UpToDate);
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "tips"), "0;12");
  ClearUserSettings();
}

TEST(Upgrade, TimesAreRepairedAsDecided) {
  const struct {
    const char* stored;
    const char* repaired;  // nullptr: left as it was
  } cases[] = {
      {"9:30", "09:30"},  {"09:30", "09:30"}, {"19.00", "19:00"}, {"9.05", "09:05"}, {"1930", "19:30"},
      {"930", "09:30"},   {"0000", "00:00"},  {" 8:15 ", "08:15"}, {"19:0", nullptr},  {"24:00", nullptr},
      {"12:60", nullptr}, {"7 uur", nullptr}, {"19", nullptr},     {"12345", nullptr},
  };
  for (const auto& c : cases) {
    const auto repaired = RepairedTime(c.stored);
    if (c.repaired)
      EXPECT_EQ(repaired.value_or("none"), c.repaired) << c.stored;
    else
      EXPECT_FALSE(repaired.has_value()) << c.stored;
  }
  EXPECT_EQ(DefaultServiceEnd("19:00"), "20:00");
  EXPECT_EQ(DefaultServiceEnd("09:45"), "10:45");
  EXPECT_EQ(DefaultServiceEnd("22:59"), "23:59");
  EXPECT_EQ(DefaultServiceEnd("23:00"), "23:59");
  EXPECT_EQ(DefaultServiceEnd("23:30"), "23:59");
}
