/*
 * Reads an import file of a chosen kind into checked records, then writes the marked ones to the
 * database. ReadImportFile hands contact, library and vCard or iCalendar kinds to their own
 * readers. For the row kinds it reads each record's texts column by column, from a delimited file
 * or a camt.053 statement. CheckImportColumns turns those texts into typed values, collecting
 * notes and errors, and Record puts the values in the order of the kind's insert statement.
 * RunImport refuses a reading with errors; otherwise it inserts only the marked records inside one
 * transaction, reports progress and announces the changed table.
 */
#include "core/exchange/import_files.h"

#include "core/exchange/import_kinds.h"

#include <QFile>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <map>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/exchange/bank_statement.h"
#include "core/exchange/delimited_file.h"
#include "core/records/data_events.h"
#include "core/records/money.h"

namespace vilmara {
namespace {

using Col = ImportColumnType;
using RawRecord = RawImportRecord;

// One import kind: its caption in the list of kinds, the header used when a bank export has no
// header line of its own (semicolon-separated; names that are not among the columns, such as "x",
// are skipped), and the columns that must be found.
struct KindSpec {
  ImportKind kind;
  const char* caption;
  const char* supplied;  // the layout of a file without a header line
  std::vector<ImportColumn> columns;
};

// Shared by the CSV, Girotel and Rabo kinds, and used to check camt.053 entries. The order
// matters: Record reads the amount at 1, the bank code at 2 and the class at 5, and ReadImportFile
// overwrites 5 and 6 for camt. A width of 50 cuts the text; a width of 0 leaves it whole.
const std::vector<ImportColumn> kTransactionColumns = {
    {"Date", Col::Date},           {"Amount", Col::Amount},
    {"Trans", Col::Raw},           {"Description", Col::Text, 50},
    {"Notes", Col::Text, 0},       {"Class", Col::List, 0, "TaxTypes", "Class"},
    {"Parish", Col::List, 0, "PlaceTypes", "Parishes"}, {"Field1", Col::Text, 50},
    {"Field2", Col::Text, 50}};

// Built once, on the first call. Kinds with no columns are read by other readers; only their
// caption is used from here.
const std::vector<KindSpec>& Kinds() {
  static const std::vector<KindSpec> kinds = {
      {ImportKind::ActionsCsv, "CSV file -> Actions", nullptr,
       {{"Priority", Col::Number},
        {"Status", Col::List, 0, "ActionTypes", "Action status"},
        {"Action", Col::Text, 50},
        {"Date", Col::Date},
        {"Note", Col::Text, 0}}},
      {ImportKind::AgendaCsv, "CSV file -> Agenda", nullptr,
       {{"Date", Col::Date},
        {"From", Col::Time},
        {"To", Col::Time},
        {"Persons", Col::Text, 100},
        {"Parish", Col::List, 0, "PlaceTypes", "Parishes"},
        {"Location", Col::Text, 50},
        {"Subject", Col::Text, 50},
        {"Field1", Col::Text, 50},
        {"Field2", Col::Text, 50},
        {"Notes", Col::Text, 0}}},
      {ImportKind::ServicesCsv, "CSV file -> Services", nullptr,
       {{"Date", Col::Date},
        {"Time", Col::Time},
        {"Service", Col::List, 0, "SermonTypes", "Type of service"},
        {"LiturgicalYear", Col::List, 0, "YearTypes", "Liturgical year"},
        {"Parish", Col::List, 0, "PlaceTypes", "Parishes"},
        {"Church", Col::List, 0, "ChurchTypes", "Churches"},
        {"Subject", Col::Text, 50},
        {"Field1", Col::Text, 50},
        {"Field2", Col::Text, 50},
        {"Notes", Col::Text, 0},
        {"LibraryNr", Col::LibraryNr}}},
      {ImportKind::TransactionsCsv, "CSV file -> Transactions", nullptr, kTransactionColumns},
      {ImportKind::TransactionsGirotel, "Girotel -> Transactions",
       "Account;Date;x;x;BankAcc;Description;x;Amount;Trans;x;Notes;x;Class;Parish;Field1;Field2", kTransactionColumns},
      {ImportKind::TransactionsRabo, "Rabo -> Transactions",
       "Account;x;Date;Trans;Amount;BankAcc;Description;x;x;x;Notes;x;x;x;x;Class;Parish;Field1;Field2",
       kTransactionColumns},
      {ImportKind::TransactionsCamt, "Bank statement (camt.053) -> Transactions", nullptr, {}},
      {ImportKind::LibraryCsv, "CSV file -> Library", nullptr, {}},
      {ImportKind::LibraryExchange, "Library Exchange", nullptr, {}},
      {ImportKind::ContactsCsv, "CSV file -> Contacts", nullptr, {}},
      {ImportKind::ContactsTarsin, "Havrel -> Contacts (Tarsin)", nullptr, {}},
      {ImportKind::ContactsOyl, "Havrel -> Contacts (OYL)", nullptr, {}},
      {ImportKind::ContactsVCard, "vCard file -> Contacts", nullptr, {}},
      {ImportKind::AgendaICalendar, "iCalendar file -> Agenda", nullptr, {}},
      {ImportKind::ActionsICalendar, "iCalendar file -> Actions", nullptr, {}},
  };
  return kinds;
}

// Linear search; a kind that is not in the table gets the first entry's layout.
const KindSpec& Spec(ImportKind kind) {
  for (const KindSpec& k : Kinds())
    if (k.kind == kind) return k;
  return Kinds().front();
}

// The values written for one record, in the order of the kind's statement, and its text in
// the list of records.
ImportRecord Record(Database& db, ImportKind kind, int line, const QVariantList& v) {
  ImportRecord r;
  r.line = line;
  // `v` holds the checked values in the column order of the kind's spec; each case turns them into
  // the order its insert in RunImport expects.
  switch (kind) {
    case ImportKind::ActionsCsv:
      // Priority, Action, Date, Note, Status
      r.values = {v[0], v[2], v[3], v[4], v[1]};
      // The date is already ISO text from CheckImportColumns, so it is parsed back to show it in
      // the display form.
      r.listText = v[2].toString() + QLatin1Char(' ') + DisplayDate(QDate::fromString(v[3].toString(), Qt::ISODate));
      break;
    case ImportKind::AgendaCsv:
      r.values = v;
      // Date, start time and persons; trimming drops the blanks left at the end when the later
      // parts are empty.
      r.listText = QStringList{DisplayDate(QDate::fromString(v[0].toString(), Qt::ISODate)), v[1].toString(),
                               v[3].toString()}
                       .join(QLatin1Char(' '))
                       .trimmed();
      break;
    case ImportKind::ServicesCsv:
      r.values = v;
      r.listText = DisplayDate(QDate::fromString(v[0].toString(), Qt::ISODate)) + QLatin1Char(' ') + v[1].toString();
      break;
    default: {
      // Transactions: the bank codes A and D, and no code at all, are money paid; an amount
      // paid in an expense class is negative whatever sign the file gave it. A bank
      // statement says itself which way each amount went (credit or debit): its sign stands,
      // whatever class was chosen for the whole file, or a gift in would be booked as money out.
      qint64 amount = v[1].toLongLong();
      // Example: a file amount of 12.50 with code "A", or with no code, becomes minus 12.50; a
      // negative amount with code "A" stays negative.
      if (kind != ImportKind::TransactionsCamt) {
        const QString trans = v[2].toString().trimmed().toLower();
        if (trans.isEmpty() || trans == QLatin1String("a") || trans == QLatin1String("d")) amount = -std::abs(amount);
        // Only a class whose group is nonzero and whose id is above 1 forces the sign. If no row
        // is found, the sign is left as it is, and the id 1 that an empty class gets never forces
        // it.
        const auto group = db.QueryValue(QStringLiteral("select type_group from TaxTypes where type_id=?"), {v[5]});
        if (group && group->toInt() != 0 && v[5].toLongLong() > 1) amount = -std::abs(amount);
      }
      // The bank code is dropped here; what is left follows the Tax insert after the date and bank
      // type: amount, description, notes, class, parish, Field1, Field2.
      r.values = {v[0], amount, v[3], v[4], v[5], v[6], v[7], v[8]};
      r.listText = DisplayDate(QDate::fromString(v[0].toString(), Qt::ISODate)) + QLatin1Char(' ') + v[3].toString();
      break;
    }
  }
  return r;
}

// Gives each statement entry the texts of the transaction columns, so the CSV checks apply to it.
// The record's "line" is the entry's position in the statement, starting at 1, not a line of the
// file. An unreadable or unparsable file adds one error and reads nothing; the statement's own
// problems become notes.
void ReadCamt(const ImportJob& request, ImportReading* reading, QList<RawRecord>* raw) {
  QFile file(request.path);
  if (!file.open(QIODevice::ReadOnly)) {
    reading->errors << QStringLiteral("The file cannot be read: %1").arg(file.errorString());
    return;
  }
  QString error;
  const auto statement = ParseCamt053(file.readAll(), &error);
  if (!statement) {
    reading->errors << error;
    return;
  }
  reading->notes << statement->problems;
  int n = 0;
  for (const BankEntry& e : statement->entries) {
    ++n;
    // Description is "counterparty: description", or whichever of the two is present, without the
    // separator.
    QString description = e.counterparty;
    if (!e.description.isEmpty()) description += (description.isEmpty() ? QString() : QStringLiteral(": ")) + e.description;
    // Notes are the description, then the account on its own line when there is one.
    QString notes = e.description;
    if (!e.account.isEmpty()) notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) + e.account;
    // The texts of the delimited kinds, so that one check serves both; the sign is the
    // statement's, and class and parish were chosen for the whole file.
    raw->append({n, {IsoDate(e.date), e.amount.ToString(4), QStringLiteral("camt"), description, notes, QString(),
                     QString(), QString(), QString()}});
  }
  // The number of statement entries, shown later as the number of records in the file.
  reading->linesRead = n;
}

}  // namespace

QString ImportWhere(int line, const QString& column) { return QStringLiteral("Line %1, %2: ").arg(line).arg(column); }

// The id of a list value: the same text first (regardless of case), else the first text that
// begins with it, in the list's own order. Wildcards in the value are only characters.
std::optional<qint64> LookUpListValue(Database& db, const QString& table, const QString& value) {
  // An empty value gives id 1 without a query.
  if (value.isEmpty()) return 1;
  // When several entries match, the first in the list's own order (type_srt, then type_val) wins.
  const QString order = QStringLiteral(" order by type_srt, type_val limit 1");
  if (const auto exact = db.QueryValue(
          QStringLiteral("select type_id from %1 where type_val = ? collate nocase").arg(table) + order,
          {value}))
    return exact->toLongLong();
  // Backslashes are doubled first, so the escapes added next are not doubled again. Example: "10%"
  // becomes the pattern "10\%%", which matches only texts that begin with "10%".
  QString pattern = value;
  pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('%'), QStringLiteral("\\%"))
      .replace(QLatin1Char('_'), QStringLiteral("\\_"));
  if (const auto prefix = db.QueryValue(
          QStringLiteral("select type_id from %1 where type_val like ? escape '\\'").arg(table) + order,
          {pattern + QLatin1Char('%')}))
    return prefix->toLongLong();
  return std::nullopt;
}

// Reads the file's records and matches the required columns; false with the report when
// one is missing.
bool ReadImportColumns(const ImportJob& request, const std::vector<ImportColumn>& columns, const char* supplied,
                       QList<RawImportRecord>* raw, ImportReading* reading) {
  // Returns false only when the file cannot be read or a column is missing; rows that end early
  // still return true, with their errors in `reading`.
  QString error;
  auto records = ReadDelimitedFile(request.path, request.separator, &error);
  if (!records) {
    reading->errors << QStringLiteral("The file cannot be read: %1").arg(error);
    return false;
  }
  QStringList header;
  // A bank export's fixed layout replaces the header, so the file's first record is kept as data.
  // Otherwise the first record is the header; an empty file gives an empty header, so every column
  // is reported missing.
  if (supplied) {
    header = QString::fromLatin1(supplied).split(QLatin1Char(';'));
  } else if (!records->isEmpty()) {
    header = records->takeFirst().fields;
  }
  QList<int> positions;
  QStringList missing;
  // A column takes the first header field equal to its name, ignoring case and blanks at the ends;
  // positions stays parallel to columns.
  for (const ImportColumn& c : columns) {
    int at = -1;
    for (int i = 0; i < header.size(); ++i) {
      if (header[i].trimmed().compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
        at = i;
        break;
      }
    }
    if (at < 0) missing << QLatin1String(c.name);
    positions << at;
  }
  if (!missing.isEmpty()) {
    reading->errors << QStringLiteral("Your import file does not contain all required fields.")
                    << QStringLiteral("These are the missing fields:") << missing;
    return false;
  }
  // A transaction whose row ends early would be written without its class, which the
  // transaction screen refuses; the row is refused here with its line instead.
  const bool wholeRows = request.kind == ImportKind::TransactionsCsv;
  for (const DelimitedRecord& r : *records) {
    RawRecord out{r.line, {}};
    for (qsizetype i = 0; i < positions.size(); ++i) {
      const int at = positions[i];
      // The error is recorded and the rest of that row's columns are not read.
      if (wholeRows && at >= r.fields.size()) {
        reading->errors << ImportWhere(r.line, QLatin1String(columns[static_cast<size_t>(i)].name)) +
                               QStringLiteral("the row ends before this column (it has %1 of the file's %2 columns).")
                                   .arg(r.fields.size())
                                   .arg(header.size());
        break;
      }
      // QList::value gives an empty string for a position past the row's end.
      out.texts << r.fields.value(at);
    }
    raw->append(out);
  }
  // Counts data records only: the header line, when the file had one, was taken off above.
  reading->linesRead = static_cast<int>(records->size());
  return true;
}

// Gives one value list per raw record, in the order and number of the columns. A value that fails
// stays a null QVariant and its error is recorded, so the caller must check the reading before
// using the lists.
QList<QVariantList> CheckImportColumns(Database& db, const std::vector<ImportColumn>& columns,
                                       const QList<RawImportRecord>& raw, ImportReading* reading) {
  QList<QVariantList> checked;
  // The values of the lists, looked up once each.
  std::map<std::pair<QString, QString>, std::optional<qint64>> lists;
  for (const RawRecord& r : raw) {
    QVariantList c;
    for (size_t i = 0; i < columns.size(); ++i) {
      const ImportColumn& col = columns[i];
      const QString text = r.texts.value(static_cast<int>(i)).trimmed();
      QVariant value;
      switch (col.type) {
        case Col::Text: {
          QString cut = text;
          // Example: width 50 and a 63-character text keeps the first 50 characters and adds a
          // note for that line.
          if (col.width > 0 && cut.size() > col.width) {
            cut.truncate(col.width);
            reading->notes << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("cut to %1 characters.").arg(col.width);
          }
          value = cut;
          break;
        }
        case Col::Raw:
          value = text;
          break;
        case Col::Date:
        case Col::OptionalDate: {
          bool empty = false;
          const QDate date = ParseImportDate(text, &empty);
          // An empty optional date becomes a null string; a required one is an error. A valid date
          // is stored as ISO text.
          if (empty && col.type == Col::OptionalDate) value = QVariant(QMetaType::fromType<QString>());
          else if (empty) reading->errors << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("a date is needed.");
          else if (!date.isValid()) reading->errors << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("\"%1\" is not a date.").arg(text);
          else value = IsoDate(date);
          break;
        }
        case Col::Time: {
          // An empty time stays an empty string and is not an error.
          if (text.isEmpty()) {
            value = QString();
            break;
          }
          // "9:30" has four characters and is padded to "09:30"; the format needs two-digit hours,
          // so "930" is refused. Valid times are stored as "HH:mm".
          const QTime time = QTime::fromString(text.size() == 4 ? QLatin1Char('0') + text : text, QStringLiteral("HH:mm"));
          if (!time.isValid()) reading->errors << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("\"%1\" is not a time.").arg(text);
          else value = time.toString(QStringLiteral("HH:mm"));
          break;
        }
        case Col::Number:
        case Col::LibraryNr: {
          bool ok = true;
          // An empty text counts as 0. A library number of 0 or below is not looked up, and
          // RunImport adds no link for it.
          const qint64 number = text.isEmpty() ? 0 : text.toLongLong(&ok);
          if (!ok) {
            reading->errors << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("\"%1\" is not a whole number.").arg(text);
            break;
          }
          if (col.type == Col::LibraryNr && number > 0 &&
              !db.QueryValue(QStringLiteral("select lib_id from Library where lib_id=?"), {number})) {
            reading->errors << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("there is no library record %1.").arg(number);
            break;
          }
          value = number;
          break;
        }
        case Col::Amount: {
          const auto amount = Money::Parse(text);
          if (!amount) reading->errors << ImportWhere(r.line, QLatin1String(col.name)) + QStringLiteral("\"%1\" is not an amount.").arg(text);
          else value = amount->Units();
          break;
        }
        case Col::List: {
          // Appending an empty QString turns the table name into a QString for the key.
          auto key = std::make_pair(QLatin1String(col.table) + QString(), text);
          auto found = lists.find(key);
          if (found == lists.end()) found = lists.emplace(key, LookUpListValue(db, key.first, text)).first;
          if (!found->second)
            reading->errors << ImportWhere(r.line, QLatin1String(col.name)) +
                                   QStringLiteral("\"%1\" is not in the list %2.").arg(text, QLatin1String(col.label));
          else value = *found->second;
          break;
        }
      }
      c << value;
    }
    checked.append(c);
  }
  return checked;
}

QString ImportCaption(ImportKind kind) { return QString::fromLatin1(Spec(kind).caption); }

namespace {
// Routes each kind to its reader and runner; Rows are the kinds handled in this file, camt
// included.
enum class Part { Rows, Contacts, Library, Cards };
Part PartOf(ImportKind kind) {
  switch (kind) {
    case ImportKind::LibraryCsv:
    case ImportKind::LibraryExchange:
      return Part::Library;
    case ImportKind::ContactsCsv:
    case ImportKind::ContactsTarsin:
    case ImportKind::ContactsOyl:
      return Part::Contacts;
    case ImportKind::ContactsVCard:
    case ImportKind::AgendaICalendar:
    case ImportKind::ActionsICalendar:
      return Part::Cards;
    default:
      return Part::Rows;
  }
}

// A camt.053 statement is XML: its first characters, past a byte order mark and blanks, are "<".
bool IsXmlFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Only the first 512 bytes are looked at. A file that cannot be opened counts as not XML, so the
  // chosen kind stands.
  QByteArray head = file.read(512);
  // The UTF-8 byte order mark.
  if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
  return head.trimmed().startsWith('<');
}
}  // namespace

// An unknown code gives no kind. For any of the three transaction codes, a file whose content
// starts with "<" is read as a camt.053 statement, whichever of the three was chosen.
std::optional<ImportKind> ImportKindFor(const QString& code, const QString& path) {
  static const std::map<QString, ImportKind> kinds = {
      {QStringLiteral("act_csv"), ImportKind::ActionsCsv},
      {QStringLiteral("ag_csv"), ImportKind::AgendaCsv},
      {QStringLiteral("rost_csv"), ImportKind::ServicesCsv},
      {QStringLiteral("tax_csv"), ImportKind::TransactionsCsv},
      {QStringLiteral("tax_giro"), ImportKind::TransactionsGirotel},
      {QStringLiteral("tax_rabo"), ImportKind::TransactionsRabo},
      {QStringLiteral("lib_csv"), ImportKind::LibraryCsv},
      {QStringLiteral("lib_exch"), ImportKind::LibraryExchange},
      {QStringLiteral("con_csv"), ImportKind::ContactsCsv},
      {QStringLiteral("con_havrel"), ImportKind::ContactsTarsin},
      {QStringLiteral("con_oyl"), ImportKind::ContactsOyl},
      {QStringLiteral("con_vcard"), ImportKind::ContactsVCard},
      {QStringLiteral("ag_ical"), ImportKind::AgendaICalendar},
      {QStringLiteral("act_ical"), ImportKind::ActionsICalendar},
  };
  const auto found = kinds.find(code);
  if (found == kinds.end()) return std::nullopt;
  const ImportKind kind = found->second;
  const bool bank = kind == ImportKind::TransactionsCsv || kind == ImportKind::TransactionsGirotel ||
                    kind == ImportKind::TransactionsRabo;
  if (bank && IsXmlFile(path)) return ImportKind::TransactionsCamt;
  return kind;
}

bool IsMemberAdministration(ImportKind kind) {
  return kind == ImportKind::ContactsTarsin || kind == ImportKind::ContactsOyl;
}

// Only a statement has no columns for class and parish; ReadImportFile writes the chosen ones into
// each of its records.
bool NeedsClassAndParish(ImportKind kind) { return kind == ImportKind::TransactionsCamt; }

// The query for the type chosen with the import. The lists leave out id 1; actions and services
// offer only id 1 with a fixed name; every other kind, transactions included, uses BankTypes.
// RunImport writes the chosen id as ag_type_id or tax_bank_type_id.
QString ImportTypeQuery(ImportKind kind) {
  switch (kind) {
    case ImportKind::LibraryCsv:
    case ImportKind::LibraryExchange:
      return QStringLiteral("select type_id,type_val from LibraryTypes where type_id>1 order by type_srt,type_val");
    case ImportKind::ContactsCsv:
    case ImportKind::ContactsTarsin:
    case ImportKind::ContactsOyl:
    case ImportKind::ContactsVCard:
      return QStringLiteral("select type_id,type_val from ContactTypes where type_id>1 order by type_srt,type_val");
    case ImportKind::AgendaICalendar:
    case ImportKind::AgendaCsv:
      return QStringLiteral("select type_id,type_val from CommTypes where type_id>1 order by type_srt,type_val");
    case ImportKind::ActionsCsv:
    case ImportKind::ActionsICalendar:
      return QStringLiteral("select type_id,'Actions' as type_val from ActionTypes where type_id=1");
    case ImportKind::ServicesCsv:
      return QStringLiteral("select type_id,'Services' as type_val from ActionTypes where type_id=1");
    default:
      return QStringLiteral("select type_id,type_val from BankTypes where type_id>1 order by type_srt,type_val");
  }
}

QDate ParseImportDate(const QString& text, bool* empty) {
  const QString t = text.trimmed();
  bool isNumber = false;
  const qint64 number = t.toLongLong(&isNumber);
  *empty = t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("--") || (isNumber && number == 0);
  if (*empty) return {};
  // Dashed dates need exactly three parts. A first part of four characters is read as the year
  // (yyyy-mm-dd), any other as the day (dd-mm-yyyy); parts that are not numbers give an invalid
  // date.
  if (t.contains(QLatin1Char('-'))) {
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() != 3) return {};
    if (parts[0].size() == 4) return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());  // yyyy-mm-dd
    return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());                             // dd-mm-yyyy
  }
  // Text that has no dashes and is not a number of zero or more is not a date.
  if (!isNumber || number < 0) return {};
  // Up to six digits are ddmmyy, padded with zeros on the left. Example: "50329" becomes "050329":
  // day 5, month 3, and year 29 gives 2029. A year of 30 or more goes to the 1900s.
  if (t.size() <= 6) {
    const QString d = t.rightJustified(6, QLatin1Char('0'));
    const int yy = d.mid(4, 2).toInt();
    return QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.mid(2, 2).toInt(), d.left(2).toInt());
  }
  // Seven or eight digits are yyyymmdd, padded on the left. Longer text is not cut, so digits past
  // the eighth are not read.
  const QString d = t.rightJustified(8, QLatin1Char('0'));
  return QDate(d.left(4).toInt(), d.mid(4, 2).toInt(), d.mid(6, 2).toInt());
}

ImportReading ReadImportFile(Database& db, const ImportJob& request) {
  switch (PartOf(request.kind)) {
    case Part::Contacts: return ReadContactImport(db, request);
    case Part::Library: return ReadLibraryImport(db, request);
    case Part::Cards: return ReadCardImport(db, request);
    case Part::Rows: break;
  }
  ImportReading reading;
  const KindSpec& spec = Spec(request.kind);
  QList<RawRecord> raw;
  // A statement reports its failures only in `reading`, so the Ok check below stops it; a
  // delimited file can also stop here on a false return.
  if (request.kind == ImportKind::TransactionsCamt) {
    ReadCamt(request, &reading, &raw);
  } else if (!ReadImportColumns(request, spec.columns, spec.supplied, &raw, &reading)) {
    return reading;
  }
  // Also catches the short-row errors that ReadImportColumns reports while still returning true.
  if (!reading.Ok()) return reading;
  // The camt entry in Kinds has no columns, so its texts are checked with the CSV transaction
  // columns they were laid out for.
  const QList<QVariantList> checked = CheckImportColumns(
      db, (request.kind == ImportKind::TransactionsCamt ? Spec(ImportKind::TransactionsCsv) : spec).columns, raw,
      &reading);
  if (!reading.Ok()) return reading;
  // `checked` has one entry per raw record, in the same order.
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QVariantList values = checked[i];
    if (request.kind == ImportKind::TransactionsCamt) {
      // Replaces the id 1 that the empty class and parish texts were given, before Record builds
      // the values.
      values[5] = request.classId;
      values[6] = request.parishId;
    }
    reading.records << Record(db, request.kind, raw[i].line, values);
  }
  return reading;
}

int MarkedCount(const ImportReading& reading) {
  return static_cast<int>(
      std::count_if(reading.records.begin(), reading.records.end(), [](const ImportRecord& r) { return r.marked; }));
}

ImportOutcome RunImport(Database& db, const ImportJob& request, const ImportReading& reading, qint64 typeId,
                        const std::function<bool(int, int)>& progress) {
  // Checked again here, so a reading with errors is never written even if the caller skipped the
  // check.
  if (!reading.Ok()) {
    ImportOutcome refused;
    refused.error = QStringLiteral("The file has errors; nothing was imported.");
    return refused;
  }
  switch (PartOf(request.kind)) {
    case Part::Contacts: return RunContactImport(db, request, reading, typeId, progress);
    case Part::Library: return RunLibraryImport(db, request, reading, typeId, progress);
    case Part::Cards: return RunCardImport(db, request, reading, typeId, progress);
    case Part::Rows: break;
  }
  ImportOutcome outcome;
  // Only marked records are written; their count is the total passed to progress.
  const int selected = MarkedCount(reading);
  int added = 0, links = 0, done = 0;
  try {
    // All inserts share one transaction; nothing is committed until the loop ends.
    Transaction transaction(db);
    for (const ImportRecord& r : reading.records) {
      if (!r.marked) continue;
      const QVariantList& v = r.values;
      switch (request.kind) {
        case ImportKind::ActionsCsv:
          db.RunSql(QStringLiteral("insert into Actions (act_ranking, act_notes, act_date, act_text, act_status_id) "
                                   "values (?, ?, ?, ?, ?)"),
                    v);
          break;
        case ImportKind::AgendaCsv:
          db.RunSql(QStringLiteral("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_persons, "
                                   "ag_place_type_id, ag_place, ag_subject, ag_spec1, ag_spec2, ag_notes) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{typeId} + v);
          break;
        case ImportKind::ServicesCsv: {
          db.RunSql(QStringLiteral("insert into Roster (rost_date, rost_time, rost_sermon_type_id, rost_year_type_id, "
                                   "rost_place_type_id, rost_church_type_id, rost_subject, rost_spec1, rost_spec2, "
                                   "rost_notes) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v.mid(0, 10));
          // Read straight after the Roster insert, before the link insert could change it.
          const qint64 service = db.LastInsertId();
          if (v[10].toLongLong() > 0) {
            db.RunSql(QStringLiteral("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (?, ?)"),
                      {v[10], service});
            ++links;
          }
          break;
        }
        default:
          db.RunSql(QStringLiteral("insert into Tax (tax_date, tax_bank_type_id, tax_amount, tax_desc, tax_notes, "
                                   "tax_type_id, tax_place_type_id, tax_spec1, tax_spec2) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{v[0], typeId} + v.mid(1));
          break;
      }
      ++added;
      ++done;
      // A progress callback that returns false stops the import; returning here skips the commit
      // below.
      if (progress && !progress(done, selected)) {
        outcome.cancelled = true;
        return outcome;  // the transaction rolls back
      }
    }
    transaction.Commit();
    // The name of the table that was written: every transaction kind, camt included, goes to Tax.
    const char* table = request.kind == ImportKind::ActionsCsv   ? "Actions"
                        : request.kind == ImportKind::AgendaCsv  ? "Agenda"
                        : request.kind == ImportKind::ServicesCsv ? "Roster"
                                                                   : "Tax";
    // Announced only after the commit, so anything listening sees the new rows.
    DataEvents::Instance().Announce(QLatin1String(table), 0);
  } catch (const DbError& e) {
    outcome.error = e.Message();
    return outcome;
  }
  outcome.committed = true;
  // The counts shown after a committed import: records in the file, records selected, and what
  // each kind added.
  outcome.counts << QStringLiteral("Nr of records in file: %1").arg(reading.linesRead)
                 << QStringLiteral("Nr of records selected: %1").arg(selected);
  switch (request.kind) {
    case ImportKind::ActionsCsv:
      outcome.counts << QStringLiteral("Nr of actions added: %1").arg(added);
      break;
    case ImportKind::ServicesCsv:
      outcome.counts << QStringLiteral("Nr of schedule records added: %1").arg(added)
                     << QStringLiteral("Nr of library links added: %1").arg(links);
      break;
    default:
      outcome.counts << QStringLiteral("Nr of records added: %1").arg(added);
      break;
  }
  return outcome;
}

}  // namespace vilmara
