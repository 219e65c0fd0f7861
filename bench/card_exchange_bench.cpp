// The exchange with address books, calendars and banks on the large sample parish: every
// contact written to a vCard file and read into an empty database, every appointment written to
// an iCalendar file (its series as rules) and read into an empty database, and a camt.053
// statement of 10,000 entries read and imported.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/exchange/card_export.h"
#include "core/exchange/import_files.h"
#include "core/records/starter_set.h"

namespace {

using namespace vilmara;

QList<qint64> AllIds(Database& db, const char* sql) {
  QList<qint64> ids;
  const RowSet rows = db.OpenRecords(QString::fromLatin1(sql));
  for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, 0).toLongLong();
  return ids;
}

// A new database with the starter lists, to read a file into.
std::unique_ptr<Database> EmptyDatabase(const char* name) {
  const QString path = bench::WorkFolder().filePath(QString::fromLatin1(name));
  QFile::remove(path);
  CreateNewDatabase(path, WriteStarterSet);
  return Database::Open(path);
}

// Reads the file, marks every record and imports it; the number of records.
int ImportWhole(Database& db, const ImportJob& job, const char* typeTable) {
  ImportReading reading = ReadImportFile(db, job);
  if (!reading.Ok()) throw std::runtime_error(reading.errors.first().toStdString());
  for (ImportRecord& r : reading.records) r.marked = true;
  const qint64 type =
      db.QueryValue(QStringLiteral("select coalesce(max(type_id), 1) from %1").arg(QLatin1String(typeTable)))
          ->toLongLong();
  const ImportOutcome outcome = RunImport(db, job, reading, type);
  if (!outcome.committed) throw std::runtime_error(outcome.error.toStdString());
  return static_cast<int>(reading.records.size());
}

// range(0): 0 contacts through vCard, 1 appointments through iCalendar. The export and the
// import are timed together; the empty database is made outside the timing.
void BM_CardRoundTrip(benchmark::State& state) {
  try {
    const bool agenda = state.range(0) == 1;
    Database& parish = bench::Parish();
    const QList<qint64> ids = agenda ? AllIds(parish, "select ag_id from Agenda order by ag_date, ag_id")
                                     : AllIds(parish, "select con_id from Contacts order by con_id");
    const QString path = bench::WorkFolder().filePath(agenda ? QStringLiteral("all.ics") : QStringLiteral("all.vcf"));
    const ImportJob job{agenda ? ImportKind::AgendaICalendar : ImportKind::ContactsVCard, path};
    int written = 0, read = 0;
    for (auto _ : state) {
      state.PauseTiming();
      auto empty = EmptyDatabase("cards.dat");
      state.ResumeTiming();
      const CardExportResult result =
          ExportCards(parish, agenda ? SearchKind::kAgenda : SearchKind::kContacts, ids, path);
      if (!result.ok) throw std::runtime_error(result.error.toStdString());
      written = result.written;
      read = ImportWhole(*empty, job, agenda ? "CommTypes" : "ContactTypes");
      state.PauseTiming();
      empty->Close();
      state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(ids.size());
    state.counters["written"] = written;
    state.counters["read"] = read;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_CardRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A statement of `entries` booked entries, credits and debits in turn.
QString CamtFile(int entries) {
  const QString path = bench::WorkFolder().filePath(QStringLiteral("statement.xml"));
  if (QFile::exists(path)) return path;
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt>"
      "<GrpHdr><MsgId>1</MsgId><CreDtTm>2026-12-02T06:00:00</CreDtTm></GrpHdr><Stmt><Id>S1</Id>"
      "<Acct><Id><IBAN>NL91ABNA0417164300</IBAN></Id></Acct>\n";
  for (int i = 0; i < entries; ++i) {
    const QDate date = QDate(2026, 1, 1).addDays(i % 365);
    xml += QStringLiteral("<Ntry><Amt Ccy=\"EUR\">%1.%2</Amt><CdtDbtInd>%3</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
                          "<BookgDt><Dt>%4</Dt></BookgDt><NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>Giver %5</Nm>"
                          "</Pty></Dbtr></RltdPties><RmtInf><Ustrd>Gift for the parish, %6</Ustrd></RmtInf>"
                          "</TxDtls></NtryDtls></Ntry>\n")
               .arg(10 + i % 500)
               .arg(i % 100, 2, 10, QLatin1Char('0'))
               .arg(i % 3 == 0 ? QStringLiteral("DBIT") : QStringLiteral("CRDT"), date.toString(Qt::ISODate))
               .arg(i)
               .arg(i)
               .toUtf8();
  }
  xml += "</Stmt></BkToCstmrStmt></Document>\n";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) throw std::runtime_error("statement");
  return path;
}

// A camt.053 statement of 10,000 entries read, checked and imported into the parish.
void BM_Camt053Import(benchmark::State& state) {
  try {
    const ImportJob probe{ImportKind::TransactionsCamt, CamtFile(10000)};
    int records = 0;
    for (auto _ : state) {
      state.PauseTiming();
      auto db = Database::Open(bench::FreshCopy("camt.dat"));
      ImportJob job = probe;
      job.classId = db->QueryValue(QStringLiteral("select coalesce(max(type_id), 1) from TaxTypes"))->toLongLong();
      state.ResumeTiming();
      records = ImportWhole(*db, job, "BankTypes");
      state.PauseTiming();
      db->Close();
      state.ResumeTiming();
    }
    state.counters["entries"] = records;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_Camt053Import)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
