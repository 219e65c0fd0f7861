#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/exchange/legacy_table.h"
#include "core/db/database.h"
#include "core/records/money.h"

namespace vilmara {

// A .mdb or .accdb file that cannot be read: missing, not an Access database, or damaged.
// what() is a sentence for the user that names the file.
class LegacyFileError : public std::runtime_error {
 public:
  explicit LegacyFileError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString Message() const { return message_; }

 private:
  QString message_;
};

// An old Access database, read-only: the earlier versions' own data file and the side files
// (reading schedules, classification, exchange file, tips). Jet 3 and Jet 4 files, and .accdb
// files as far as libmdb reads them. A database password does not stop the reading.
//
// libmdb runs in a child program (vilmara-mdb-reader, next to the program), so that a file
// that makes it crash gives a LegacyFileError instead of ending Vilmara.
class MdbFile {
 public:
  // Reads the list of user tables with their columns and row counts. Throws LegacyFileError.
  static MdbFile Open(const QString& path);

  const QString& Path() const { return path_; }
  const QString& Format() const { return format_; }  // "Jet 3", "Jet 4", "Access 2007", ...
  const std::vector<LegacyTable>& Tables() const { return tables_; }
  // The table of that name; as in the old engine, case does not matter. Null when absent.
  const LegacyTable* FindTable(const QString& name) const;

  // One row: a value for each column of the table, in the column order, a null QVariant for
  // NULL and for the columns that are not read (IsReadable). The value types are listed with
  // LegacyType; currency comes as Money. A date outside the years 100 to 9999 (a damaged
  // value) comes as its day number, a double, so that a caller can name it.
  using RowHandler = std::function<void(const LegacyTable& table, const std::vector<QVariant>& row)>;
  // Every row of the named tables, table after table, in the file's own order of rows. Throws
  // LegacyFileError, also when the file proves damaged after some rows were handed over; an
  // exception from onRow stops the reading and passes through.
  void ReadRows(const QStringList& tables, const RowHandler& onRow) const;

  // The rows of one table with the columns that are read, in a RowSet. Throws LegacyFileError.
  RowSet ReadTable(const QString& table) const;

 private:
  QString path_;
  QString format_;
  std::vector<LegacyTable> tables_;
};

}  // namespace vilmara
