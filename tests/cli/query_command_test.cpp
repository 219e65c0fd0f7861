/*
 * Runs the --query tool end to end through RunTool. The tool runs one read-only statement against
 * a database, named with --database or found the way start-up finds it through --app-folder, and
 * writes the rows as CSV. MakeQuotingParish builds a small database whose texts need quoting.
 * ProgramsCsv renders what the program itself reads for the same statement, so the tool's output
 * can be compared with it. Other tests check that writes are refused without changing a byte, that
 * missing or damaged files give start-up's own message with status 1, and that engine errors and
 * bad arguments give status 2.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "cli/command_line.h"
#include "core/base/csv.h"
#include "core/db/database.h"
#include "cli/query_command.h"
#include "core/db/schema.h"
#include "core/db/sql_rewriter.h"
#include "core/mainwindow/startup.h"
#include "core/db/views.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;
using vilmara::testing::ScriptedDialogs;

namespace {

ToolRun Tool(const QStringList& args) { return RunTool(args); }

// A database with a few households and appointments whose texts need quoting, with everything
// checkpointed into the main file so that its bytes tell the whole story.
void MakeQuotingParish(const QString& path) {
  // The inserts below rely on the tables that CreateNewDatabase makes.
  CreateNewDatabase(path);
  auto db = Database::Open(path);
  // The first contact's name holds an apostrophe, a comma and double quotes. The agenda subject
  // gets a CRLF from char(13, 10). The second contact has no birthday, initials or partner, so
  // those fields come out empty.
  db->RunScript(QStringLiteral(
      "insert into Contacts (con_fullname, con_initials, con_firstname, con_birthday, con_part_fullname, "
      "  con_part_birthday) values ('O''Neill, \"Jr\"', 'A.', 'Ann', '1970-03-01', 'Müller', '1972-12-31');"
      "insert into Contacts (con_fullname, con_firstname) values ('Smith', 'Bob');"
      "insert into Family (fam_con_id, fam_fullname, fam_birthday) values (1, 'Bäcker', '2001-06-15');"
      "insert into Agenda (ag_date, ag_start, ag_end, ag_con_id, ag_persons, ag_subject) "
      "  values ('2024-05-06', '09:00', '10:30', 1, 'Bob', 'Visit' || char(13, 10) || 'second line');"
      "insert into Agenda (ag_date, ag_start, ag_end, ag_free) values ('2024-05-07', '13:00', '14:00', -1);"
      "insert into Tax (tax_type_id, tax_date, tax_amount, tax_desc) values (2, '2025-01-31', 123450, 'Gift');"
      "insert into Tax (tax_type_id, tax_date, tax_amount, tax_desc) values (3, '2025-02-01', -3, 'Stamps');"));
  // A truncate checkpoint copies the WAL into the main file and empties it. The refusal test
  // relies on this when it compares file bytes and expects a WAL of size 0.
  db->RunSql(QStringLiteral("pragma wal_checkpoint(truncate)"));
}

// The rows as the program reads them, written the way the tool writes them.
QString ProgramsCsv(Database& db, const QString& sql) {
  // The header is written only when the statement has columns. Each value goes through
  // QVariant::toString, the same way the tool turns values into text.
  const RowSet rows = db.OpenRecords(sql);
  QString csv;
  if (rows.ColumnCount() > 0) csv += CsvRecord(rows.Columns());
  for (int r = 0; r < rows.Count(); ++r) {
    QStringList fields;
    for (int c = 0; c < rows.ColumnCount(); ++c) fields << rows.At(r, c).toString();
    csv += CsvRecord(fields);
  }
  return csv;
}

}  // namespace

TEST(QueryCommand, ViewsAndEngineFunctionsGiveTheProgramsOwnRows) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  MakeQuotingParish(path);
  auto program = Database::Open(path);

  QStringList statements;
  // Every view the program defines is run. So are statements in the program's dialect (format,
  // datediff, dateadd, iif, & and #date# literals), which RewriteDialect must translate before the
  // engine can run them.
  for (const ViewDefinition& view : ViewDefinitions()) statements << "select * from " + view.name;
  statements << "select ag_id, format(ag_date, 'dd-mmm-yyyy') as shown, format(ag_date, 'ww') as week, "
                "datediff('d', ag_date, #12/25/2024#) as days, dateadd('m', 1, ag_date) as later, "
                "iif(ag_free <> 0, 'free', 'busy') as kind, left(ag_subject, 5) & '|' & ag_place as head "
                "from Agenda order by ag_id"
             << "select top 1 fam_name, len(fam_name) as n, ucase(fam_name) as up from view_contacts_all "
                "where fam_name like '%BÄCKER%'"
             << "select type_group, sum(tax_amount) as total from view_tax group by type_group";
  // Guards against an empty view list, which would make the loop check almost nothing.
  ASSERT_GT(ViewDefinitions().size(), 40u);

  for (const QString& sql : statements) {
    SCOPED_TRACE(sql.toStdString());
    const ToolRun run = Tool({"--query", sql, "--database", path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The expected rows come from the rewritten SQL run through Database::OpenRecords, so the tool
    // has to match what the program shows, not merely run without error.
    const RewriteResult rewritten = RewriteDialect(sql);
    ASSERT_TRUE(rewritten.Ok());
    EXPECT_EQ(run.out, ProgramsCsv(*program, rewritten.sql));
  }
  // The comparison means something only when the rows are there.
  EXPECT_EQ(Tool({"--query", "select count(*) from view_agenda", "--database", path}).out, "count(*)\r\n2\r\n");
}

TEST(QueryCommand, ValuesAreWrittenAsStored) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  MakeQuotingParish(path);
  // Expected output: the alias with a comma gets a quoted header, and inner quotes are doubled.
  // 0.1 + 0.2 is printed at full precision as 0.30000000000000004, not rounded. The blob x'00ff'
  // is printed as hex. A NULL is printed as an empty field.
  const ToolRun run = Tool({"--query",
                            "select con_fullname as \"name, full\", con_birthday, con_initials, con_part_fullname, "
                            "0.1 + 0.2 as f, 2.5 as g, x'00ff' as b from Contacts order by con_id",
                            "--database", path});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out,
            "\"name, full\",con_birthday,con_initials,con_part_fullname,f,g,b\r\n"
            "\"O'Neill, \"\"Jr\"\"\",1970-03-01,A.,Müller,0.30000000000000004,2.5,00ff\r\n"
            "Smith,,,,0.30000000000000004,2.5,00ff\r\n");
  // The CRLF stored in the subject is kept inside a quoted field.
  const ToolRun lines = Tool({"--query", "select ag_subject from Agenda where ag_id = 1", "--database", path});
  EXPECT_EQ(lines.out, "ag_subject\r\n\"Visit\r\nsecond line\"\r\n");
  // A statement without rows still names its columns.
  EXPECT_EQ(Tool({"--query", "select con_id, con_city from Contacts where 0", "--database", path}).out,
            "con_id,con_city\r\n");
}

TEST(QueryCommand, EveryWriteIsRefusedAndLeavesTheFileByteIdentical) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  MakeQuotingParish(path);
  // The bytes before any attempt. Each refused statement must leave them exactly as they are.
  const QByteArray before = ReadFile(path);
  ASSERT_FALSE(before.isEmpty());

  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      {"insert into Contacts (con_fullname) values ('Intruder')", "only statements that read"},
      {"update Contacts set con_fullname = 'Changed'", "only statements that read"},
      {"delete * from Contacts", "only statements that read"},
      {"delete from Agenda where ag_id = 1", "only statements that read"},
      {"replace into Settings (type_id, type_val) values (14, '99')", "only statements that read"},
      {"drop table Agenda", "only statements that read"},
      {"drop view view_agenda", "only statements that read"},
      {"create table Extra (x)", "only statements that read"},
      {"create temp table Scratch (x)", "only statements that read"},
      {"create index idx_extra on Contacts (con_city)", "only statements that read"},
      {"alter table Contacts add column con_extra text", "only statements that read"},
      {"analyze", "only statements that read"},
      {"reindex", "only statements that read"},
      {"vacuum", "only statements that read"},
      {"vacuum into 'copy.dat'", "only statements that read"},
      {"begin immediate", "only statements that read"},
      {"attach 'other.dat' as other", "attaching or detaching"},
      {"attach ':memory:' as scratch", "attaching or detaching"},
      {"detach other", "attaching or detaching"},
      {"pragma user_version = 7", "pragma user_version cannot be given a value"},
      {"pragma journal_mode = delete", "pragma journal_mode cannot be given a value"},
      {"pragma main.application_id = 1", "pragma application_id cannot be given a value"},
      {"pragma foreign_keys = off", "pragma foreign_keys cannot be given a value"},
      {"pragma wal_checkpoint(truncate)", "pragma wal_checkpoint"},
      {"pragma wal_checkpoint", "pragma wal_checkpoint"},
      {"pragma optimize", "pragma optimize"},
      {"pragma writable_schema = 1", "pragma writable_schema"},
      {"pragma incremental_vacuum", "pragma incremental_vacuum"},
      {"select * from pragma_user_version(5)", ""},  // the engine refuses the value itself
      {"select 1; delete from Contacts", "only one statement"},
      {"select 1; select 2", "only one statement"},
      {"select * from Contacts; drop table Contacts; --", "only one statement"},
  };
  // Each refusal exits with status 2, prints no rows, and leaves the file and the folder as they
  // were.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const ToolRun run = Tool({"--query", QString::fromUtf8(c.sql), "--database", path});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("vilmara: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message), Qt::CaseInsensitive)) << run.err.toStdString();
    EXPECT_EQ(ReadFile(path), before);
    // Nothing was made beside it but the engine's own WAL files, and they hold nothing.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    for (const QString& file : files)
      EXPECT_TRUE(file == "vilmara.dat" || file == "vilmara.dat-wal" || file == "vilmara.dat-shm") << file.toStdString();
    // A refused statement may leave the engine's -wal and -shm files beside the database, but the
    // WAL must stay empty.
    EXPECT_EQ(QFileInfo(path + "-wal").size(), 0);
  }
  // And the rows are still there for the next reader.
  EXPECT_EQ(Tool({"--query", "select count(*) as n from Contacts", "--database", path}).out, "n\r\n2\r\n");
}

TEST(QueryCommand, RunsOnTheDatabaseStartUpWouldOpenButNeverCreatesOne) {
  QTemporaryDir app;
  const QString query = "select format('2005-12-31','ww'), left('abc',2)";

  // An empty app folder: start-up would make a database here, the tool must not.
  ScriptedDialogs dialogs;  // catches start-up's messages, for comparing texts below
  // With no database in the app folder the tool gives status 1. It uses start-up's wording with
  // the path in native separators.
  ToolRun run = Tool({"--query", query, "--app-folder", app.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vilmara: Vilmara cannot find the database [" +
                         QDir::toNativeSeparators(app.path() + "/vilmara.dat") + "].\n");
  // Directories are listed too, so not even an empty subfolder may be made.
  EXPECT_TRUE(QDir(app.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

  MakeQuotingParish(app.path() + "/vilmara.dat");
  run = Tool({"--query", query, "--app-folder", app.path()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // format('2005-12-31', 'ww') gives week 53 and left('abc', 2) gives ab, which shows the dialect
  // functions run here as well.
  EXPECT_TRUE(run.out.endsWith("\r\n53,ab\r\n")) << run.out.toStdString();

  // vilmara.net moves the database elsewhere; a missing one there reads as start-up reports it.
  QTemporaryDir data;
  // vilmara.net holds the path of another folder. With it in the app folder, the database is
  // looked for in that folder instead.
  WriteFile(app.path() + "/vilmara.net", data.path().toUtf8() + "\n");
  run = Tool({"--query=" + query, "--app-folder=" + app.path()});
  EXPECT_EQ(run.status, 1);
  // ConnectDatabase runs after the tool so that ScriptedDialogs catches start-up's message for the
  // same missing file. The tool must print exactly that text.
  EXPECT_FALSE(ConnectDatabase(ResolvePaths(app.path())));
  EXPECT_EQ(run.err, "vilmara: " + dialogs.LastText() + "\n");
  // The tool must not create the database in the redirected folder either.
  EXPECT_FALSE(QFile::exists(data.path() + "/vilmara.dat"));

  // Once the database is copied to the redirected folder, the tool finds it there and reads both
  // contacts.
  QFile::copy(app.path() + "/vilmara.dat", data.path() + "/vilmara.dat");
  run = Tool({"--query", "select count(*) from Contacts", "--app-folder", app.path()});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "count(*)\r\n2\r\n");
}

TEST(QueryCommand, DamagedFilesGiveStartUpsMessageAndStatusOne) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  MakeQuotingParish(path);
  const QByteArray good = ReadFile(path);
  // These values are read through a read-only connection in their own block, so the connection is
  // closed before the file is overwritten.
  int contactsPage = 0;
  int pageSize = 0;
  {
    auto db = Database::Open(path, Database::Mode::ReadOnly);
    contactsPage = db->QueryValue("select rootpage from sqlite_master where name = 'Contacts'")->toInt();
    pageSize = db->QueryValue("pragma page_size")->toInt();
  }
  QByteArray cut = good.left(good.size() / 2);
  // The first 16 bytes of an SQLite file are its header string. Filling them with 'x' breaks the
  // header as well as the length.
  cut.replace(0, 16, QByteArray(16, 'x'));
  QByteArray trampled = good;
  // Page numbers start at 1, so page n begins at byte (n - 1) * pageSize. Only the Contacts table
  // is trampled, so the damage shows up only when that table is read.
  trampled.replace((contactsPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\xff'));
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"cut in half with a broken header", cut},
      {"a table's page overwritten: found only when it is read", trampled},
      {"not a database at all", "Dear parish,\nthis is a letter.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The -wal and -shm files from the previous case are removed so that each case is read from
    // its own bytes alone.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    WriteFile(path, c.bytes);
    const ToolRun run = Tool({"--query", "select * from Contacts", "--database", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("vilmara: The database contains an error.\n\nThe message is: ")) << run.err.toStdString();
    // Even a failed open must leave the damaged file untouched.
    EXPECT_EQ(ReadFile(path), c.bytes);
  }

  // Start-up says the same about the same file.
  ScriptedDialogs dialogs;
  WriteFile(path, cut);
  EXPECT_FALSE(ConnectDatabase(ResolvePaths(dir.path())));
  QString startup = dialogs.LastText();
  // Start-up's dialog text uses CRLF, while the tool writes LF, so the line ends are changed
  // before comparing.
  startup.replace("\r\n", "\n");
  EXPECT_EQ(Tool({"--query", "select 1", "--database", path}).err, "vilmara: " + startup + "\n");
}

TEST(QueryCommand, EngineErrorsAndBadArgumentsExitWithTwo) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  MakeQuotingParish(path);
  const struct {
    QStringList args;
    const char* err;
  } cases[] = {
      {{"--query", "selec * from Contacts", "--database", path}, "vilmara: near \"selec\": syntax error\n"},
      {{"--query", "select * from Nowhere", "--database", path}, "vilmara: no such table: Nowhere\n"},
      {{"--query", "select nope from Contacts", "--database", path}, "vilmara: no such column: nope\n"},
      {{"--query", "select #31/31/2024#", "--database", path}, nullptr},  // the rewriter's own message
      {{"--query", "  ;  -- nothing", "--database", path}, "vilmara: There is no statement to run.\n"},
      {{"--query"}, "vilmara: --query needs a value.\n"},
      {{"--query", "select 1", "--database"}, "vilmara: --database needs the name of a database file.\n"},
      {{"--query", "select 1", "--query", "select 2", "--database", path}, "vilmara: --query is given twice.\n"},
      {{"--query", "select 1", "--database", path, "--check"}, "vilmara: unknown option --check\n"},
      {{"--query", "select 1", "--database", path, "extra"}, "vilmara: unexpected argument extra\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // A null err means the message comes from the rewriter and is not fixed here. It must have the
    // prefix plus at least four more characters, since "vilmara: " is 9 long.
    if (c.err)
      EXPECT_EQ(run.err, c.err);
    else
      EXPECT_TRUE(run.err.startsWith("vilmara: ") && run.err.size() > 12) << run.err.toStdString();
  }
  // A statement may begin with a comment, which looks like an option.
  EXPECT_EQ(Tool({"--query", "-- the count\nselect count(*) as n from Contacts", "--database", path}).out,
            "n\r\n2\r\n");
}

// The help text names both tools, --query and --check, each with an example command line.
TEST(QueryCommand, HelpListsBothToolsWithAnExample) {
  const QString help = Tool({"--help"}).out;
  EXPECT_TRUE(help.contains("--query SQL"));
  EXPECT_TRUE(help.contains("vilmara --query \"select"));
  EXPECT_TRUE(help.contains("--check"));
  EXPECT_TRUE(help.contains("vilmara --check"));
}
