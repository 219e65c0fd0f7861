/*
 * Tests the import files: CSV files for actions, agenda, services and transactions, a bank file,
 * and bank statements in XML. ReadImportFile parses and checks a file into an ImportReading of
 * records, errors and notes, and RunImport writes the records marked in it under a chosen type,
 * either committing all of them or nothing. The fixture adds the list values the files name, and
 * ImportAll reads a file, marks every record, imports it and returns the result lines. The tests
 * cover the accepted date forms, matching list values by name, the signs of amounts, faults that
 * stop an import before it writes anything, cancelling, and picking the kind of import from a
 * file's control code.
 */
#include "core/exchange/import_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/db/database.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class ImportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Zwolle-Zuid" sorts first and begins like "Zwolle", which lets the agenda test tell an exact
    // name from a prefix; "100% Kampen" holds a percent sign.
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (2, 'Zwolle-Zuid', 1), (3, 'Zwolle', 2), "
           "(4, '100% Kampen', 3)");
    // Id 20, "Delegated", is the value the actions file names by its start, "Deleg".
    RunSql("insert into ActionTypes (type_id, type_val, type_srt) values (20, 'Delegated', 20)");
    RunSql("insert into CommTypes (type_id, type_val, type_srt) values (2, 'Home visit', 1)");
  }
  // Writes the bytes to a file in the temporary folder and returns its path; EXPECT rather than
  // ASSERT, since the helper returns a value.
  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Reads, marks every record and imports; the results' lines.
  QStringList ImportAll(const ImportJob& request, qint64 typeId, ImportReading* kept = nullptr) {
    ImportReading reading = ReadImportFile(CurrentDatabase(), request);
    EXPECT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
    for (ImportRecord& r : reading.records) r.marked = true;
    const ImportOutcome outcome = RunImport(CurrentDatabase(), request, reading, typeId);
    EXPECT_TRUE(outcome.committed) << outcome.error.toStdString();
    if (kept) *kept = reading;
    return outcome.counts;
  }
  TestDatabase t;
  QTemporaryDir dir;
};

TEST_F(ImportFiles, DatesAsImportFilesWriteThem) {
  struct Case {
    const char* text;
    QDate date;
    bool empty;
  };
  // Five digits read as a one-digit day: "50199" is 5 Jan 1999. "-", "" and "0" mean no date,
  // while an impossible or unreadable date is no date but not empty either.
  const Case cases[] = {{"05-01-2005", {2005, 1, 5}, false}, {"050105", {2005, 1, 5}, false},
                        {"20050105", {2005, 1, 5}, false},   {"2005-01-05", {2005, 1, 5}, false},
                        {"50199", {1999, 1, 5}, false},      {"-", {}, true},
                        {"", {}, true},                      {"0", {}, true},
                        {"31-02-2005", {}, false},           {"tomorrow", {}, false}};
  for (const Case& c : cases) {
    bool empty = false;
    EXPECT_EQ(ParseImportDate(QString::fromLatin1(c.text), &empty), c.date) << c.text;
    EXPECT_EQ(empty, c.empty) << c.text;
  }
}

TEST_F(ImportFiles, ActionsAgendaAndServicesWithTheirLists) {
  RunSql("insert into Library (lib_type_id, lib_title) values (1, 'Sermon on hope')");
  const qint64 sermon = LastInsertId();
  // The header is matched regardless of case and order and an extra column is ignored; a quoted
  // field keeps its semicolon and its CRLF.
  const QStringList actions = ImportAll(
      {ImportKind::ActionsCsv, File("actions.csv", "Status;PRIORITY;Action;Date;Note;Extra\r\n"
                                                   "Deleg;3;\"Call the elders; all of them\";20-12-2026;\"Two\r\nlines\";x\r\n")},
      1);
  EXPECT_EQ(actions, (QStringList{"Nr of records in file: 1", "Nr of records selected: 1", "Nr of actions added: 1"}));
  RowSet action = OpenRecords("select * from Actions");
  EXPECT_EQ(action.Value("act_ranking").toInt(), 3);
  // "Deleg" picks Delegated, id 20, from the action status list.
  EXPECT_EQ(action.Value("act_status_id").toInt(), 20);
  EXPECT_EQ(action.Text("act_notes"), "Call the elders; all of them");
  EXPECT_EQ(action.Text("act_date"), "2026-12-20");
  EXPECT_EQ(action.Text("act_text"), "Two\r\nlines");

  // This file uses commas, passed as the separator; "211226" reads as 21 Dec 2026 and "9:30" is
  // stored as 09:30.
  ImportAll({ImportKind::AgendaCsv,
             File("agenda.csv", "Date,From,To,Persons,Parish,Location,Subject,Field1,Field2,Notes\n"
                                "211226,9:30,10:30,Anna,Zwolle,Kerkstraat 1,\"Visit, with coffee\",,,\n"
                                "20261222,,,,zw,,Choir,,,\n"),
             QLatin1Char(',')},
            2);
  RowSet agenda = OpenRecords("select * from Agenda order by ag_date");
  ASSERT_EQ(agenda.Count(), 2);
  EXPECT_EQ(agenda.Text("ag_date"), "2026-12-21");
  EXPECT_EQ(agenda.Text("ag_start"), "09:30");
  EXPECT_EQ(agenda.Value("ag_place_type_id").toInt(), 3);  // "Zwolle" itself, not the first that begins so
  // The type id passed to the import, 2, becomes each appointment's type.
  EXPECT_EQ(agenda.Value("ag_type_id").toInt(), 2);
  EXPECT_EQ(agenda.Text("ag_subject"), "Visit, with coffee");
  agenda.MoveNext();
  EXPECT_EQ(agenda.Value("ag_place_type_id").toInt(), 2);  // "zw": the first in the list's order

  const QStringList services = ImportAll(
      {ImportKind::ServicesCsv,
       File("services.csv", QStringLiteral("Date;Time;Service;LiturgicalYear;Parish;Church;Subject;Field1;Field2;Notes;"
                                           "LibraryNr\n24-12-2026;22:00;;;100% Kampen;;Christmas Eve;;;;%1\n")
                                .arg(sermon)
                                .toUtf8())},
      1);
  EXPECT_EQ(services.last(), "Nr of library links added: 1");
  // "100% Kampen" is found by its whole name, id 4.
  EXPECT_EQ(QueryValue("select rost_place_type_id from Roster")->toInt(), 4);
  // The LibraryNr column links the service to the sermon record.
  EXPECT_EQ(QueryValue("select libuse_lib_id from LibraryUses")->toLongLong(), sermon);
}

TEST_F(ImportFiles, TransactionsFromACsvFileABankFileAndAStatement) {
  // Books is an expense class; Trans A or D, or none, is money paid.
  RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group) values (20, 'Books', 1, 1), (21, 'Fees', 2, 0)");
  ImportAll({ImportKind::TransactionsCsv,
             File("tax.csv", "Date;Amount;Trans;Description;Notes;Class;Parish;Field1;Field2\n"
                             "01-12-2026;150,00;B;Fee;;Fees;;;\n"
                             "02-12-2026;12.50;A;Bible;;Fees;;;\n"
                             "03-12-2026;20;B;Commentary;;Books;;;\n")},
            2);
  const RowSet csv = OpenRecords("select tax_amount, tax_bank_type_id from Tax order by tax_date");
  QList<qint64> amounts;
  for (int r = 0; r < csv.Count(); ++r) amounts << csv.At(r, 0).toLongLong();
  // Amounts are stored times 10000 and read with a comma or a dot: 150,00 gives 1500000. B is
  // money received except for the expense class Books, so the commentary of 20 comes out as
  // -200000.
  EXPECT_EQ(amounts, (QList<qint64>{1500000, -125000, -200000}));
  // The type id passed to the import is stored as tax_bank_type_id.
  EXPECT_EQ(csv.At(0, 1).toInt(), 2);

  RunSql("delete from Tax");
  ImportAll({ImportKind::TransactionsGirotel,
             File("giro.txt", "NL01;20261204;x;x;NL02;Offering;x;7,50;D;x;;x;Fees;;;\n")},
            2);
  // D is money paid, so 7,50 is stored as -75000.
  EXPECT_EQ(QueryValue("select tax_amount from Tax")->toLongLong(), -75000);
  EXPECT_EQ(QueryValue("select tax_desc from Tax")->toString(), "Offering");

  RunSql("delete from Tax");
  ImportJob camt{ImportKind::TransactionsCamt,
                     File("statement.xml", R"(<Document><BkToCstmrStmt><Stmt>
      <Ntry><Amt Ccy="EUR">150.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-12-01</Dt></BookgDt>
        <NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Parish of St. Luke</Nm></Dbtr></RltdPties>
        <RmtInf><Ustrd>Fee</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
      <Ntry><Amt Ccy="EUR">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-12-02</Dt></BookgDt>
        <AddtlNtryInf>Bookshop</AddtlNtryInf></Ntry>
      </Stmt></BkToCstmrStmt></Document>)")};
  // A statement names no class or parish, so the job supplies them; they come out as tax_type_id
  // 21 and place 2.
  camt.classId = 21;
  camt.parishId = 2;
  ImportAll(camt, 2);
  const RowSet statement = OpenRecords("select tax_amount, tax_desc, tax_type_id, tax_place_type_id from Tax order by tax_date");
  ASSERT_EQ(statement.Count(), 2);
  EXPECT_EQ(statement.At(0, 0).toLongLong(), 1500000);
  // A credit entry's description is the debtor's name followed by its remittance text; the debit
  // entry without details takes its additional information instead.
  EXPECT_EQ(statement.At(0, 1).toString(), "Parish of St. Luke: Fee");
  EXPECT_EQ(statement.At(0, 2).toInt(), 21);
  EXPECT_EQ(statement.At(0, 3).toInt(), 2);
  EXPECT_EQ(statement.At(1, 0).toLongLong(), -125000);
  EXPECT_EQ(statement.At(1, 1).toString(), "Bookshop");

  // With an expense class chosen for the file, the statement's own marks still give the signs.
  RunSql("delete from Tax");
  camt.classId = 20;
  ImportAll(camt, 2);
  EXPECT_EQ(QueryValue("select group_concat(tax_amount, ' ') from (select tax_amount from Tax order by tax_date)")
                ->toString(),
            "1500000 -125000");
}

TEST_F(ImportFiles, EveryFaultIsFoundWhileReadingAndNothingIsWritten) {
  QByteArray lines = "Priority;Status;Action;Date;Note\n";
  for (int i = 0; i < 5; ++i) lines += "1;;Fine;20-12-2026;\n";
  struct Case {
    const char* name;
    QByteArray line7;
    const char* error;
  };
  const Case cases[] = {
      {"date", "1;;Bad date;31-02-2026;\n", "Line 7, Date: \"31-02-2026\" is not a date."},
      {"number", "high;;Bad priority;20-12-2026;\n", "Line 7, Priority: \"high\" is not a whole number."},
      {"list", "1;100%;Bad status;20-12-2026;\n", "Line 7, Status: \"100%\" is not in the list Action status."},
      {"missing date", "1;;No date;;\n", "Line 7, Date: a date is needed."},
  };
  for (const Case& c : cases) {
    const ImportJob request{ImportKind::ActionsCsv, File(QString::fromLatin1(c.name), lines + c.line7)};
    ImportReading reading = ReadImportFile(CurrentDatabase(), request);
    // Exactly one error per case, naming the line, the column and the value.
    EXPECT_EQ(reading.errors, QStringList{QString::fromLatin1(c.error)}) << c.name;
    for (ImportRecord& r : reading.records) r.marked = true;
    // With errors in the reading, RunImport commits nothing, even though every record is marked.
    EXPECT_FALSE(RunImport(CurrentDatabase(), request, reading, 1).committed) << c.name;
    EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0) << c.name;
  }
  // A missing column is said by name; a long text is cut and said.
  ImportReading missing = ReadImportFile(CurrentDatabase(), {ImportKind::ActionsCsv, File("m.csv", "Priority;Action\n1;x\n")});
  // The missing columns are listed after the two lead lines, in the order the file kind expects
  // them.
  EXPECT_EQ(missing.errors, (QStringList{"Your import file does not contain all required fields.",
                                         "These are the missing fields:", "Status", "Date", "Note"}));
  ImportReading cut = ReadImportFile(
      CurrentDatabase(), {ImportKind::ActionsCsv, File("c.csv", "Priority;Status;Action;Date;Note\n1;;" + QByteArray(60, 'x') +
                                                                    ";20-12-2026;\n")});
  EXPECT_TRUE(cut.Ok());
  // A 60-character Action is cut to 50 with a note; the reading stays Ok.
  EXPECT_EQ(cut.notes, QStringList{"Line 2, Action: cut to 50 characters."});

  // A transaction whose row ends before its class would be stored without one, which the
  // transaction screen refuses: the row is refused here, with its line.
  const ImportReading shortRow = ReadImportFile(
      CurrentDatabase(), {ImportKind::TransactionsCsv,
                          File("t.csv", "Date;Amount;Trans;Description;Notes;Class;Parish;Field1;Field2\n"
                                        "20-12-2026;10,00;1;Gift;;Gifts;;;\n21-12-2026;5,00;1;Gift;thanks\n")});
  EXPECT_EQ(shortRow.errors,
            QStringList{"Line 3, Class: the row ends before this column (it has 5 of the file's 9 columns)."});
}

TEST_F(ImportFiles, ACancelledImportLeavesNothing) {
  QByteArray lines = "Priority;Status;Action;Date;Note\n";
  for (int i = 0; i < 20; ++i) lines += "1;;Task;20-12-2026;\n";
  const ImportJob request{ImportKind::ActionsCsv, File("many.csv", lines)};
  ImportReading reading = ReadImportFile(CurrentDatabase(), request);
  for (ImportRecord& r : reading.records) r.marked = true;
  const ImportOutcome outcome =
      RunImport(CurrentDatabase(), request, reading, 1, [](int done, int total) { return done < total / 2; });
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(outcome.committed);
  EXPECT_TRUE(outcome.counts.isEmpty());
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
}

TEST_F(ImportFiles, FileControlCodesNameTheirKindAndABankStatementInXmlIsRead) {
  const QString csv = File("bank.csv", "01-02-2025;12,50;B;Gift\r\n");
  // A byte order mark and leading spaces before <?xml still mark the file as XML.
  const QString xml = File("bank.xml", "\xEF\xBB\xBF  <?xml version=\"1.0\"?><Document/>");
  struct Case {
    const char* code;
    QString path;
    std::optional<ImportKind> kind;
  };
  const Case cases[] = {
      {"act_csv", csv, ImportKind::ActionsCsv},
      {"tax_giro", csv, ImportKind::TransactionsGirotel},
      {"tax_rabo", xml, ImportKind::TransactionsCamt},
      {"tax_csv", xml, ImportKind::TransactionsCamt},
      {"ag_csv", xml, ImportKind::AgendaCsv},  // only the bank kinds read statements
      {"con_oyl", csv, ImportKind::ContactsOyl},
      {"lib_exch", csv, ImportKind::LibraryExchange},
      {"ag_ical", csv, ImportKind::AgendaICalendar},
      {"backup", csv, std::nullopt},
      {"", csv, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportKindFor(QString::fromLatin1(c.code), c.path), c.kind) << c.code;
  EXPECT_TRUE(IsMemberAdministration(ImportKind::ContactsTarsin));
  EXPECT_FALSE(IsMemberAdministration(ImportKind::ContactsCsv));
  // A statement needs a class and a parish, which is why the CAMT job above sets classId and
  // parishId.
  EXPECT_TRUE(NeedsClassAndParish(ImportKind::TransactionsCamt));
  EXPECT_FALSE(NeedsClassAndParish(ImportKind::TransactionsRabo));
}

}  // namespace
