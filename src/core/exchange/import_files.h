#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace vilmara {

class Database;

// The files the import reads that write one row (or one row and its links) per record.
enum class ImportKind {
  ActionsCsv,
  AgendaCsv,
  ServicesCsv,
  TransactionsCsv,
  TransactionsGirotel,  // a bank's own layouts, without a header line
  TransactionsRabo,
  TransactionsCamt,     // an ISO 20022 bank statement (XML)
};

// One import to read and carry out: the kind (from file control's choice), the file and its
// separator. For a camt.053 statement, which has no class or parish, they are chosen once for
// the whole file.
struct ImportJob {
  ImportKind kind = ImportKind::ActionsCsv;
  QString path;
  QChar separator = QLatin1Char(';');
  qint64 classId = 1;
  qint64 parishId = 1;
};

QString ImportCaption(ImportKind kind);  // "CSV file -> Actions"
// The choices of the type that applies to every record: "select type_id,type_val ..."; the
// chosen id is written for agenda (ag_type_id) and transactions (tax_bank_type_id).
QString ImportTypeQuery(ImportKind kind);

// One record read and checked, with the values ready to write (dates as ISO text or null,
// list values as ids, amounts in ten-thousandths, texts cut to their columns).
struct ImportRecord {
  int line = 0;
  QString listText;
  QVariantList values;
  bool marked = false;
};

// The reading phase: every check is made here. Nothing may be written while `errors` is not
// empty; each error names its line and column. `notes` say what was changed (a text cut to
// its column).
struct ImportReading {
  QList<ImportRecord> records;
  QStringList errors;
  QStringList notes;
  int linesRead = 0;
  bool Ok() const { return errors.isEmpty(); }
};
ImportReading ReadImportFile(Database& db, const ImportJob& request);

// The import phase: the marked records in one transaction, all or none. `progress` is told
// how far it is and answers false to cancel, which leaves nothing behind. `counts` are the
// lines of the results ("Nr of records added: 12"), only for what was committed.
struct ImportOutcome {
  bool committed = false;
  bool cancelled = false;
  QString error;
  QStringList counts;
};
ImportOutcome RunImport(Database& db, const ImportJob& request, const ImportReading& reading, qint64 typeId,
                        const std::function<bool(int done, int total)>& progress = {});

// A date as import files write it: dd-mm-yyyy, yyyy-mm-dd, ddmmyy or yyyymmdd; blank, "-",
// "--" and 0 are no date (a valid empty QDate with `empty` set). Anything else: invalid.
QDate ParseImportDate(const QString& text, bool* empty);

}  // namespace vilmara
