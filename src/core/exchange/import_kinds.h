#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "core/exchange/import_files.h"

namespace vilmara {

// What the import kinds share. The kinds that write one row per record live in
// import_files.cpp; the households, the library and the address-book and calendar files have
// files of their own, reached through ReadImportFile and RunImport.

enum class ImportColumnType {
  Text,          // cut to `width` (0: a memo) and the cut noted
  Date,          // required
  OptionalDate,  // blank, "-" or 0 give null
  Time,          // "hh:mm" or blank
  Number,        // a whole number, blank 0
  Amount,        // exact, in ten-thousandths
  Raw,           // trimmed, unchecked
  List,          // a list of values (`table`, named `label` in messages): its id
  LibraryNr,     // a whole number that names an existing library record, or blank/0
};

struct ImportColumn {
  const char* name;
  ImportColumnType type;
  int width = 0;
  const char* table = nullptr;
  const char* label = nullptr;
};

// A record's raw texts per required column, in the order of the columns.
struct RawImportRecord {
  int line;
  QStringList texts;
};

// "Line 7, Date: "
QString ImportWhere(int line, const QString& column);

// The id of a list value: the same text first (regardless of case), else the first text that
// begins with it, in the list's own order. Wildcards in the value are only characters. An
// empty value is the empty choice, 1.
std::optional<qint64> LookUpListValue(Database& db, const QString& table, const QString& value);

// Reads a delimited file and finds the columns by name in its header line (or in `supplied`,
// the layout of a file without one, ";"-separated). False, with the missing names in
// `reading->errors`, when a column is missing or the file cannot be read.
bool ReadImportColumns(const ImportJob& job, const std::vector<ImportColumn>& columns, const char* supplied,
                       QList<RawImportRecord>* raw, ImportReading* reading);

// Every value checked and typed, one list per record in the order of `columns`; what is wrong
// goes to `reading->errors` with its line and column, what was cut to `reading->notes`.
QList<QVariantList> CheckImportColumns(Database& db, const std::vector<ImportColumn>& columns,
                                       const QList<RawImportRecord>& raw, ImportReading* reading);

using ImportProgress = std::function<bool(int done, int total)>;

// How many records are marked for the import.
int MarkedCount(const ImportReading& reading);

// The Run...Import functions below are reached through RunImport, which has already refused a
// reading with errors.

// Households: the contacts file and the member administration's two layouts.
ImportReading ReadContactImport(Database& db, const ImportJob& job);
ImportOutcome RunContactImport(Database& db, const ImportJob& job, const ImportReading& reading, qint64 typeId,
                               const ImportProgress& progress);

// Library records: the library file and the exchange file.
ImportReading ReadLibraryImport(Database& db, const ImportJob& job);
ImportOutcome RunLibraryImport(Database& db, const ImportJob& job, const ImportReading& reading, qint64 typeId,
                               const ImportProgress& progress);

// Address cards and calendar files.
ImportReading ReadCardImport(Database& db, const ImportJob& job);
ImportOutcome RunCardImport(Database& db, const ImportJob& job, const ImportReading& reading, qint64 typeId,
                            const ImportProgress& progress);

}  // namespace vilmara
