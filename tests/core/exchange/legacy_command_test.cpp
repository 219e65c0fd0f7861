/*
 * Tests the command mode that reads old database files. --legacy-info lists the tables with their
 * row counts and column types, --legacy-dump prints one table as CSV with \r\n records and ISO
 * dates, and LegacyValueText formats a single value. Command runs RunLegacyCommand and captures
 * both streams. Tests that need the fixture files skip when those files are not at hand. The
 * expected statuses are 0 on success, 1 when a file or table fails, 2 when an argument is missing,
 * and -1 for --version.
 */
#include "core/exchange/legacy_command.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/foundation/money.h"

#include "legacy_fixtures.h"

namespace vilmara {
namespace {

using testing::LegacyFixture;
using testing::TruncatedCopy;

// The exit status and everything written to standard output and standard error.
struct CommandRun {
  int status = 0;
  QString out;
  QString err;
};

// The streams write into run's strings. They are flushed before returning, so buffered text is not
// lost from the strings being compared.
CommandRun Command(const QStringList& arguments) {
  CommandRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  // The program name is placed first, as it would be in the process's own argument list.
  run.status = RunLegacyCommand(QStringList{"vilmara"} + arguments, out, err);
  out.flush();
  err.flush();
  return run;
}

TEST(LegacyCommand, InfoListsTablesWithCountsAndColumns) {
  SKIP_WITHOUT_LEGACY_FILES();
  const CommandRun nwind = Command({"--legacy-info", LegacyFixture("nwind.mdb")});
  EXPECT_EQ(nwind.status, 0) << nwind.err.toStdString();
  // Most expected lines carry a newline on both sides, so each must match a whole line and not
  // part of a longer one. The column lines show the padded name, then the type; OLE objects are
  // listed but not read.
  for (const QString& line : {QStringLiteral("(Jet 3): 9 tables"), QStringLiteral("\nOrder Details: 2155 rows\n"),
                              QStringLiteral("\nUmsätze: 830 rows\n"), QStringLiteral("\nShippers: 3 rows\n"),
                              QStringLiteral("\n  Freight         Currency\n"),
                              QStringLiteral("\n  Picture       OLE Object, not read\n")})
    EXPECT_TRUE(nwind.out.contains(line)) << line.toStdString();

  // The option is also accepted in the --option=value form.
  const CommandRun sample = Command({"--legacy-info=" + LegacyFixture("ASampleDatabase.accdb")});
  EXPECT_EQ(sample.status, 0);
  EXPECT_TRUE(sample.out.contains("(Access 2007): 1 table\n\nAsset Items: 65 rows\n  Asset No "));
}

TEST(LegacyCommand, DumpPrintsCsvWithIsoDates) {
  SKIP_WITHOUT_LEGACY_FILES();
  const CommandRun run = Command({"--legacy-dump", LegacyFixture("nwind.mdb"), "Orders"});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // Splitting on \r\n gives records only up to the first field that holds a line break of its own.
  // That is why the order count below uses a pattern instead of the split.
  const QStringList records = run.out.split("\r\n");
  // Every order starts a record; some addresses hold a line break of their own.
  EXPECT_EQ(run.out.count(QRegularExpression("\r\n1[01]\\d{3},[A-Z]{5},")), 830);
  EXPECT_TRUE(run.out.endsWith("\r\n"));
  EXPECT_EQ(records[0], "OrderID,CustomerID,EmployeeID,OrderDate,RequiredDate,ShippedDate,ShipVia,Freight,ShipName,"
                        "ShipAddress,ShipCity,ShipRegion,ShipPostalCode,ShipCountry");
  // A value containing a comma is quoted; an apostrophe needs no quoting.
  EXPECT_EQ(records[2], "10331,BONAP,9,1994-11-16,1994-12-28,1994-11-21,1,10.19,Bon app',\"12, rue des Bouchers\","
                        "Marseille,,13008,France");
  EXPECT_TRUE(run.out.contains(QStringLiteral("\r\n10332,MEREP,3,1994-11-17,1994-12-29,1994-11-21,2,52.84,"
                                              "Mère Paillarde,43 rue St. Laurent,Montréal,Québec,H1J 1C3,Canada\r\n")));

  // The table name is matched regardless of case. Fields holding line breaks are quoted, inner
  // quotes are doubled, and the OLE column Photo is left out.
  const CommandRun employees = Command({"--legacy-dump", LegacyFixture("nwind.mdb"), "employees"});
  EXPECT_TRUE(employees.out.contains("\"507 - 20th Ave. E.\r\nApt. 2A\""));
  EXPECT_TRUE(employees.out.contains("\"Education includes a BA in psychology from Colorado State University in "
                                     "1970.  She also completed \"\"The Art of the Cold Call.\"\"  Nancy"));
  EXPECT_FALSE(employees.out.contains("Photo"));
}

// Money is kept in units of 1/10000 and printed with at least two decimals. For example 140000
// gives 14.00 and -12345 gives -1.2345. A null value prints as empty text.
TEST(LegacyCommand, ValueText) {
  EXPECT_EQ(LegacyValueText(QVariant()), "");
  EXPECT_EQ(LegacyValueText(QVariant::fromValue(Money::FromUnits(140000))), "14.00");
  EXPECT_EQ(LegacyValueText(QVariant::fromValue(Money::FromUnits(-12345))), "-1.2345");
  EXPECT_EQ(LegacyValueText(QVariant::fromValue(Money::FromUnits(5900))), "0.59");
  EXPECT_EQ(LegacyValueText(0.15), "0.15");
  EXPECT_EQ(LegacyValueText(QVariant(qlonglong(-1))), "-1");
}

TEST(LegacyCommand, FailuresGiveAMessageAndAnExitStatus) {
  SKIP_WITHOUT_LEGACY_FILES();
  QTemporaryDir dir;
  // Half the file is cut away, so reading it fails, and the message names the file.
  const QString damaged = TruncatedCopy(dir, "nwind.mdb", 0.5);
  const struct {
    QStringList arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"--legacy-info", damaged}, 1, "nwind.mdb"},
      {{"--legacy-dump", damaged, "Orders"}, 1, "nwind.mdb"},
      {{"--legacy-info", dir.filePath("none.mdb")}, 1, "does not exist"},
      {{"--legacy-dump", LegacyFixture("nwind.mdb"), "Nowhere"}, 1, "has no table Nowhere"},
      {{"--legacy-info"}, 2, "needs the name"},
      {{"--legacy-dump", LegacyFixture("nwind.mdb")}, 2, "needs the name"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Command(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
    // Every failure starts its message with the program name, and nothing reaches standard output.
    EXPECT_TRUE(run.err.startsWith("vilmara: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  }
  EXPECT_EQ(Command({"--version"}).status, -1);
}

}  // namespace
}  // namespace vilmara
