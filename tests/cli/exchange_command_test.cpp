/*
 * Runs the tool's --import and --export against a fixture database, feeding it vCard files and a
 * bank statement in camt.053 XML. SetUp prepares the value lists the imports need: contact type 2,
 * bank type 20 as the only bank type above 1, and tax types 20 and 21. File writes the input files
 * and Count reads the result through a fresh read-only handle. The tests check the added rows,
 * that a dry run writes nothing, that every failure leaves both tables empty, and that the lock
 * held by the window program blocks an import.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class ExchangeCommand : public ::testing::Test {
 protected:
  // The test's final counts depend on this setup: imported contacts get type 2, and booked
  // statement lines get tax type 20 and bank type 20.
  void SetUp() override {
    CreateNewDatabase(path);
    auto db = Database::Open(path);
    db->RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
    db->RunSql("delete from BankTypes where type_id > 1");
    db->RunSql("insert into BankTypes (type_id, type_val, type_srt) values (20, 'Current account', 1)");
    db->RunSql("insert into TaxTypes (type_id, type_val, type_srt) values (20, 'Gifts', 1), (21, 'Expenses', 2)");
  }
  // Failure is reported with EXPECT, not ASSERT, because gtest's ASSERT macros only work in
  // functions that return void.
  QString File(const char* name, const QByteArray& bytes) const {
    const QString file = dir.filePath(QLatin1String(name));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return file;
  }
  int Count(const char* sql) const {
    // Each count opens its own read-only handle, so it sees what the tool committed and keeps
    // nothing open between runs.
    return Database::Open(path, Database::Mode::ReadOnly)->QueryValue(QString::fromLatin1(sql))->toInt();
  }
  // dir is declared before path, so it is built first; path's initializer calls dir.filePath.
  QTemporaryDir dir;
  const QString path = dir.filePath("vilmara.dat");
};

// Two cards: Bakker has a phone line and Smit has only a name, so an import adds two contacts.
const QByteArray kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bakker;Anna;;;\r\nTEL;TYPE=HOME:038-1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smit;Jos;;;\r\nEND:VCARD\r\n";

// One statement with two booked entries: a credit of 150.00 and a debit of 12.50.
const QByteArray kStatement = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08"><BkToCstmrStmt><Stmt><Id>S1</Id>
<Ntry><Amt Ccy="EUR">150.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>
<BookgDt><Dt>2026-12-01</Dt></BookgDt><AddtlNtryInf>Gift</AddtlNtryInf></Ntry>
<Ntry><Amt Ccy="EUR">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>
<BookgDt><Dt>2026-12-02</Dt></BookgDt><AddtlNtryInf>Books</AddtlNtryInf></Ntry>
</Stmt></BkToCstmrStmt></Document>)";

// A dry run says what the import would do and writes nothing; the import then does it, in
// one go, and the export writes what the database holds.
TEST_F(ExchangeCommand, ImportsAndExportsForScripts) {
  const QString cards = File("people.vcf", kCards);
  // The dry run reports the two additions it would make, yet Contacts stays empty.
  ToolRun run = RunTool({"--import", "vcard", cards, "--dry-run", "--database", path});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Dry run: nothing was written.")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Nr of records added: 2")) << run.out.toStdString();
  EXPECT_EQ(Count("select count(*) from Contacts"), 0);

  run = RunTool({"--import", "vcard", cards, "--database", path});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Nr of records added: 2")) << run.out.toStdString();
  EXPECT_EQ(Count("select count(*) from Contacts where con_type_id = 2"), 2);

  // --class Gifts chooses tax type 20 for the statement lines.
  run = RunTool({"--import", "camt", File("s.xml", kStatement), "--class", "Gifts", "--database", path});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(Count("select count(*) from Tax where tax_type_id = 20 and tax_bank_type_id = 20"), 2);
  // Amounts are stored times 10000: (150 - 12.5) × 10000 = 1,375,000. That holds when the credit
  // is stored as 1,500,000 and the debit as -125,000.
  EXPECT_EQ(Count("select sum(tax_amount) from Tax"), (150 - 12.5) * 10000);

  const QString out = dir.filePath("out.vcf");
  run = RunTool({"--export", "vcard", out, "--database", path});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().count("BEGIN:VCARD"), 2);
}

// Every failure is said, with a status that is not 0, and leaves the database as it was.
TEST_F(ExchangeCommand, FailuresAreSaidAndWriteNothing) {
  const QString cards = File("people.vcf", kCards);
  struct Case {
    const char* name;
    QStringList args;
    int status;
    const char* error;
  };
  // Status 2 marks faults in the arguments themselves. Status 1 marks arguments that parse but
  // cannot be carried out, such as an unknown class or a bad file.
  const Case cases[] = {
      {"no kind", {"--import"}, 2, "needs a kind"},
      {"unknown kind", {"--import", "ldif", cards}, 2, "unknown kind ldif"},
      {"no export of statements", {"--export", "camt", "x.xml"}, 2, "no export of kind camt"},
      {"class of contacts", {"--import", "vcard", cards, "--class", "Gifts"}, 2, "--class goes with the kind camt"},
      {"unknown class", {"--import", "camt", File("s.xml", kStatement), "--class", "Rent"}, 1, "the class Rent"},
      {"missing file", {"--import", "vcard", dir.filePath("gone.vcf")}, 1, "The file cannot be read"},
      {"cut short", {"--import", "vcard", File("cut.vcf", kCards.left(kCards.size() - 11))}, 1, "has no end"},
      {"nothing to import", {"--import", "vcard", File("empty.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n")}, 1,
       "nothing to import"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args + QStringList{"--database", path});
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_TRUE(run.err.contains(QLatin1String(c.error))) << c.name << ": " << run.err.toStdString();
  }
  // Not one failed case may have added a contact or a tax row.
  EXPECT_EQ(Count("select count(*) from Contacts") + Count("select count(*) from Tax"), 0);

  // While the window program holds the database's lock, an import is refused.
  QLockFile window(path + ".lock");
  // tryLock(0) returns at once. The test holds the lock file the way the window program does.
  ASSERT_TRUE(window.tryLock(0));
  const ToolRun held = RunTool({"--import", "vcard", cards, "--database", path});
  EXPECT_EQ(held.status, 1);
  EXPECT_TRUE(held.err.contains("is open in the Vilmara window")) << held.err.toStdString();
  EXPECT_EQ(Count("select count(*) from Contacts"), 0);
}

}  // namespace
