/*
 * Runs the tool's --convert-old on old-format files made by WriteJetFile and checks what it prints
 * and which files exist afterwards. A successful run prints the rows per table for the old and the
 * new file and never writes over an existing new file. Any failure exits with 1 and leaves neither
 * the new file nor the in-progress file that ConvertingFile names. Argument mistakes exit with 2.
 * TypedPassword answers a protected file's password question for its scope.
 */
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "cli/tool_password.h"
#include "core/db/database.h"
#include "core/exchange/old_database.h"
#include "../core/exchange/old_vilmara_files.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

// vilmara --convert-old OLD.dat NEW.dat

namespace {

struct TypedPassword {
  // While the guard lives, every password question gets `typed`; nullopt means the user gave no
  // password.
  explicit TypedPassword(std::optional<QString> typed) {
    SetPasswordSourceForTesting([typed](bool) { return typed; });
  }
  ~TypedPassword() { SetPasswordSourceForTesting({}); }
};

}  // namespace

TEST(ConvertCommand, ConvertsAndPrintsTheRowsPerTable) {
  QTemporaryDir dir;
  const QString old = dir.filePath("old.dat");
  WriteJetFile(old, OldFormatTables());
  const QString target = dir.filePath("new.dat");
  const ToolRun run = RunTool({"--convert-old", old, target, "--app-folder", dir.path()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Contacts: 3 rows in the old file, 3 in the new one")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Every row of the old file is in the new one."));
  auto db = Database::Open(target, Database::Mode::ReadOnly, "Settings");
  EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "10;11;12");
  // The read-only handle is closed before the tool runs again on the same target.
  db->Close();

  // The new file is never written over.
  const ToolRun again = RunTool({"--convert-old", old, target});
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();
}

TEST(ConvertCommand, MistakesInTheArgumentsExitWithTwo) {
  EXPECT_EQ(RunTool({"--convert-old"}).status, 2);
  EXPECT_EQ(RunTool({"--convert-old", "old.dat"}).status, 2);
  EXPECT_TRUE(RunTool({"--help"}).out.contains("--convert-old OLD.dat NEW.dat"));
}

TEST(ConvertCommand, ADamagedFileExitsWithOneAndLeavesNothing) {
  QTemporaryDir dir;
  const QString old = dir.filePath("old.dat");
  WriteJetFile(old, OldFormatTables());
  QFile file(old);
  // Cutting the file to a third of its size damages it partway through, so the conversion has to
  // fail after it has begun.
  file.resize(file.size() / 3);
  const QString target = dir.filePath("new.dat");
  const ToolRun run = RunTool({"--convert-old", old, target});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.err.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(ConvertingFile(target)));
}

// A database protected with a password is converted only for who knows it, as --query reads.
TEST(ConvertCommand, AProtectedDatabaseAsksForItsPassword) {
  QTemporaryDir dir;
  const QString old = dir.filePath("old.dat");
  // The old file is protected with the password "geheim".
  WriteJetFile(old, LateFormatTables("geheim"));
  const QString target = dir.filePath("new.dat");
  {
    TypedPassword typed(QStringLiteral("wrong"));
    const ToolRun run = RunTool({"--convert-old", old, target});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("the password is not correct")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(ConvertingFile(target)));
  }
  {
    // Giving no password fails like a wrong one and leaves no new file.
    TypedPassword typed(std::nullopt);
    EXPECT_EQ(RunTool({"--convert-old", old, target}).status, 1);
    EXPECT_FALSE(QFileInfo::exists(target));
  }
  {
    // The source ignores its bool argument, so this run gets "Geheim" whatever that argument is.
    // The test expects the change of case to be accepted.
    TypedPassword typed(QStringLiteral("Geheim"));
    const ToolRun run = RunTool({"--convert-old", old, target, "--password-stdin"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target));
  }
}
