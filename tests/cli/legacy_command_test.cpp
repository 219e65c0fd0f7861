/*
 * Covers the two legacy-file commands and how they fail. --legacy-info lists each table with its
 * row count and column types. --legacy-dump writes one table as CSV, with CRLF line ends and ISO
 * dates. LegacyValueText turns a single value into text. Every run goes through Command, which
 * captures both output streams into strings. Fixture files are built in a temporary folder by
 * LegacyParishFile and TruncatedCopy.
 */
#include "cli/legacy_command.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/records/money.h"

#include "legacy_fixtures.h"

namespace vilmara {
namespace {

using testing::LegacyParishFile;
using testing::TruncatedCopy;

// Holds the exit status and the text written to each stream during one run.
struct CommandRun {
  int status = 0;
  QString out;
  QString err;
};

// RunLegacyCommand takes the whole argument list, program name included, so "vilmara" is put in
// front. The streams are flushed so the strings hold everything written before run is returned.
CommandRun Command(const QStringList& arguments) {
  CommandRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  run.status = RunLegacyCommand(QStringList{"vilmara"} + arguments, out, err);
  out.flush();
  err.flush();
  return run;
}

TEST(LegacyCommand, InfoListsTablesWithCountsAndColumns) {
  QTemporaryDir dir;
  const CommandRun parish = Command({"--legacy-info", LegacyParishFile(dir)});
  EXPECT_EQ(parish.status, 0) << parish.err.toStdString();
  // The "\n" at the start of each expected piece ties it to the start of a line, so a name cannot
  // match inside a longer line. This also checks that a table with no rows is still listed and
  // that a column type that is not read is named as such.
  for (const QString& line : {QStringLiteral("(Jet 4): 4 tables\n"), QStringLiteral("\nHouseholds: 850 rows\n"),
                              QStringLiteral("\nUmsätze: 40 rows\n"), QStringLiteral("\nDay Types: 3 rows\n"),
                              QStringLiteral("\nArchive: 0 rows\n"), QStringLiteral("\n  Contribution  Currency\n"),
                              QStringLiteral("\n  Photo         OLE Object, not read\n")})
    EXPECT_TRUE(parish.out.contains(line)) << line.toStdString() << parish.out.toStdString();

  // The "--option=value" spelling must give exactly the same output as passing the value as its
  // own argument.
  const CommandRun joined = Command({"--legacy-info=" + LegacyParishFile(dir)});
  EXPECT_EQ(joined.status, 0);
  EXPECT_EQ(joined.out, parish.out);
}

TEST(LegacyCommand, DumpPrintsCsvWithIsoDates) {
  QTemporaryDir dir;
  const CommandRun run = Command({"--legacy-dump", LegacyParishFile(dir), "households"});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // These are lines, not records: a quoted note holding its own CRLF spans records[1] and
  // records[2].
  const QStringList records = run.out.split("\r\n");
  // Every household starts a record; a note holds a line break of its own.
  EXPECT_EQ(run.out.count(QRegularExpression("(^|\r\n)1\\d{3},(Family \\d+|Mère Paillarde),")), 850);
  // The last record ends with CRLF too, so no record is left unterminated.
  EXPECT_TRUE(run.out.endsWith("\r\n"));
  EXPECT_EQ(records[0], "HouseholdID,Name,Street,City,Region,Members,Floor,Member,Contribution,Since,Distance,"
                        "Latitude,Notes");
  // Dates come out as yyyy-MM-dd and currency with at least two decimals (2.50). The Member values
  // -1 and 0 are printed as plain numbers.
  EXPECT_EQ(records[1], "1001,Family 1,Kerkstraat 1,Kampen,,2,0,-1,2.50,1994-11-17,0.05,52.001,\"Visited after the move.");
  EXPECT_EQ(records[2], "Asks for \"\"the small hymn book\"\".\"");
  // An address holding a comma is quoted. An empty note leaves the line ending right after the
  // final comma.
  EXPECT_TRUE(run.out.contains("\r\n1331,Family 331,\"12, rue des Bouchers\",Kampen,,3,0,-1,827.50,1995-10-13,0.05,"
                               "52.331,\r\n"));
  EXPECT_TRUE(run.out.contains(QStringLiteral("\r\n1332,Mère Paillarde,Kerkstraat 332,Montréal,Québec,4,1,0,12.75,"
                                              "1995-10-14,0.05,52.332,\r\n")));
  // The Photo column, which --legacy-info reports as not read, is left out of the dump, header
  // included.
  EXPECT_FALSE(run.out.contains("Photo"));

  // The table was asked for as "households" above but is listed as "Households", so names match
  // without regard to case. A non-ASCII name is found as well. Here the currency keeps four
  // decimals, -1.2345.
  const CommandRun amounts = Command({"--legacy-dump", LegacyParishFile(dir), QStringLiteral("Umsätze")});
  EXPECT_TRUE(amounts.out.contains("\r\n8,1160,1995-03-14 10:30:00,-1.2345,Gift 8\r\n")) << amounts.out.toStdString();
}

// Money::FromUnits(140000) prints as 14.00, so one unit is a ten-thousandth. Trailing zeros are
// trimmed down to two decimals: 5900 gives 0.59, while -12345 keeps all four, giving -1.2345. A
// null QVariant prints as empty text.
TEST(LegacyCommand, ValueText) {
  EXPECT_EQ(LegacyValueText(QVariant()), "");
  EXPECT_EQ(LegacyValueText(QVariant::fromValue(Money::FromUnits(140000))), "14.00");
  EXPECT_EQ(LegacyValueText(QVariant::fromValue(Money::FromUnits(-12345))), "-1.2345");
  EXPECT_EQ(LegacyValueText(QVariant::fromValue(Money::FromUnits(5900))), "0.59");
  EXPECT_EQ(LegacyValueText(0.15), "0.15");
  EXPECT_EQ(LegacyValueText(QVariant(qlonglong(-1))), "-1");
}

TEST(LegacyCommand, FailuresGiveAMessageAndAnExitStatus) {
  QTemporaryDir dir;
  // Cut in the middle, the tables are still listed but their rows are not all there; cut
  // after the header, not even the list of tables is.
  const QString damaged = TruncatedCopy(dir, "damaged.mdb", 0.5);
  const QString headOnly = TruncatedCopy(dir, "head.mdb", 0.02);
  const struct {
    QStringList arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"--legacy-info", headOnly}, 1, "head.mdb"},
      {{"--legacy-dump", damaged, "Households"}, 1, "should hold 850 rows"},
      {{"--legacy-info", dir.filePath("none.mdb")}, 1, "does not exist"},
      {{"--legacy-dump", LegacyParishFile(dir), "Nowhere"}, 1, "has no table Nowhere"},
      {{"--legacy-info"}, 2, "needs the name"},
      {{"--legacy-dump", LegacyParishFile(dir)}, 2, "needs the name"},
  };
  // Each failure writes nothing to out and one message beginning with "vilmara: ". The status is 1
  // when a file or table cannot be read or found, and 2 when a required name is missing.
  for (const auto& c : cases) {
    const CommandRun run = Command(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.startsWith("vilmara: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  }
  // An option that is not a legacy one gives -1 instead of a failure status.
  EXPECT_EQ(Command({"--version"}).status, -1);
}

}  // namespace
}  // namespace vilmara
