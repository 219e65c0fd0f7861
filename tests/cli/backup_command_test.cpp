/*
 * Runs the tool's --backup on a temporary database and judges each run by its exit status, its
 * output and the files left behind. The Typed guard replaces the password source for its scope, so
 * each block answers the tool's question for a password or passphrase with a fixed text or with
 * none. A plain backup asks for the database's password before anything is written. With
 * --encrypt, a passphrase seals the copy, and --check and --query open it again only with that
 * passphrase. Status 0 is success, 1 a refused or failed run, 2 a mistake in the arguments.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/tool_password.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/filecontrol/encrypted_backup.h"
#include "core/mainwindow/password.h"
#include "core/records/settings.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Scope guard: while it lives, every password question gets `typed`, with nullopt meaning no
// answer at all.
struct Typed {
  explicit Typed(std::optional<QString> typed) {
    // The lambda ignores its bool argument, so every kind of question gets the same answer.
    SetPasswordSourceForTesting([typed](bool) { return typed; });
  }
  // Passing an empty function clears the test source, so a later test does not inherit this
  // answer.
  ~Typed() { SetPasswordSourceForTesting({}); }
};

}  // namespace

TEST(BackupCommand, CopiesTheDatabaseForAScriptAndAsksThePasswordFirst) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.dat");
  CreateNewDatabase(path);
  {
    auto db = Database::Open(path);
    db->RunSql("insert into Contacts (con_fullname) values ('Jansen')");
    SettingsArray settings;
    LoadSettings(*db, settings);
    SetPassword(*db, settings, "Secret");
  }
  const QString target = dir.filePath("copy.dat");

  {
    Typed wrong(QStringLiteral("guess"));
    const ToolRun run = RunTool({"--backup", target, "--database", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(QFileInfo::exists(target));
  }
  {
    // The password was set as "Secret", and the test expects "secret" to be accepted, so the
    // comparison ignores case.
    Typed right(QStringLiteral("secret"));
    const ToolRun run = RunTool({"--backup", target, "--database", path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Backup made")) << run.out.toStdString();
    auto copy = Database::Open(target, Database::Mode::ReadOnly);
    EXPECT_EQ(copy->QueryValue("select con_fullname from Contacts")->toString(), "Jansen");

    // Onto the database itself: refused, and the file is still the database.
    const ToolRun self = RunTool({"--backup", path, "--database", path});
    EXPECT_EQ(self.status, 1);
    EXPECT_TRUE(self.err.contains("database itself")) << self.err.toStdString();
    EXPECT_EQ(Database::Open(path, Database::Mode::ReadOnly)->QueryValue("select count(*) from Contacts")->toInt(), 1);
  }
  // With no target after --backup, the arguments are wrong, so the status is 2.
  EXPECT_EQ(RunTool({"--backup"}).status, 2);
}

TEST(BackupCommand, AnEncryptedBackupOpensOnlyWithItsPassphrase) {
  UseQuickBackupKeysForTesting(true);
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.dat");
  CreateNewDatabase(path);
  Database::Open(path)->RunSql("insert into Contacts (con_fullname) values ('Jansen')");
  const QString sealed = dir.filePath("stick.vbk");
  {
    Typed passphrase(QStringLiteral("Psalm 23"));
    const ToolRun run = RunTool({"--backup", sealed, "--encrypt", "--database", path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(IsEncryptedBackup(sealed));
    QFile file(sealed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The sealed file's raw bytes must not hold the name in plain text.
    EXPECT_FALSE(file.readAll().contains("Jansen"));
    // Both --check and --query take the encrypted backup as their --database and ask for the
    // passphrase through the same source.
    EXPECT_EQ(RunTool({"--check", "--database", sealed}).status, 0);
    const ToolRun query = RunTool({"--query", "select con_fullname from Contacts", "--database", sealed});
    EXPECT_TRUE(query.out.contains("Jansen")) << query.err.toStdString();
  }
  {
    Typed wrong(QStringLiteral("Psalm 24"));
    const ToolRun run = RunTool({"--check", "--database", sealed});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("passphrase is wrong")) << run.err.toStdString();
  }
  {
    // With no passphrase offered, --encrypt is refused before any file is made.
    Typed none(std::nullopt);
    const ToolRun run = RunTool({"--backup", dir.filePath("other.vbk"), "--encrypt", "--database", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("needs a passphrase")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other.vbk")));
  }
  UseQuickBackupKeysForTesting(false);
}
