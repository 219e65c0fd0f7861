#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace vilmara {

class Database;

// The files the import reads.
enum class ImportKind {
  ActionsCsv,
  AgendaCsv,
  ServicesCsv,
  TransactionsCsv,
  TransactionsGirotel,  // a bank's own layouts, without a header line
  TransactionsRabo,
  TransactionsCamt,     // an ISO 20022 bank statement (XML)
  LibraryCsv,
  LibraryExchange,      // the exchange file another user exported (SQLite, or .mdb of old)
  ContactsCsv,          // whole households, one line per person
  ContactsTarsin,       // the member administration's two export layouts
  ContactsOyl,
  ContactsVCard,        // address cards (vCard 3.0 and 4.0)
  AgendaICalendar,      // calendar files: appointments (VEVENT)
  ActionsICalendar,     // calendar files: tasks (VTODO)
};

// The kind of file control's import code ("act_csv", "con_havrel", ...). The bank codes read a
// camt.053 statement when the file is one. Nothing for a code that is no import.
std::optional<ImportKind> ImportKindFor(const QString& code, const QString& path);
bool IsMemberAdministration(ImportKind kind);
// A bank statement in camt.053 has no class or parish: they are chosen for the whole file.
bool NeedsClassAndParish(ImportKind kind);

// One import to read and carry out: the kind (from file control's choice), the file and its
// separator. For a camt.053 statement, which has no class or parish, they are chosen once for
// the whole file.
struct ImportJob {
  ImportKind kind = ImportKind::ActionsCsv;
  QString path;
  QChar separator = QLatin1Char(';');
  qint64 classId = 1;
  qint64 parishId = 1;
  // The member administration: the passive members instead of the active ones.
  bool passiveMembers = false;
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
  // The member administration: the lines of the chosen members, and the deceased met (not
  // changed by the import, but named in its results).
  int countedLines = 0;
  QStringList deceased;
  bool Ok() const { return errors.isEmpty(); }
};
ImportReading ReadImportFile(Database& db, const ImportJob& request);

// The import phase: the marked records in one transaction, all or none. `progress` is told
// how far it is and answers false to cancel, which leaves nothing behind. `counts` are the
// lines of the results ("Nr of records added: 12"), only for what was committed; `notes` come
// before them (a person without family, a repeat rule kept as one appointment).
struct ImportOutcome {
  bool committed = false;
  bool cancelled = false;
  QString error;
  QStringList notes;
  QStringList counts;
};
ImportOutcome RunImport(Database& db, const ImportJob& request, const ImportReading& reading, qint64 typeId,
                        const std::function<bool(int done, int total)>& progress = {});

// A date as import files write it: dd-mm-yyyy, yyyy-mm-dd, ddmmyy or yyyymmdd; blank, "-",
// "--" and 0 are no date (a valid empty QDate with `empty` set). Anything else: invalid.
QDate ParseImportDate(const QString& text, bool* empty);

}  // namespace vilmara
