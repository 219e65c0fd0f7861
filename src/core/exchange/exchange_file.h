#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace vilmara {

class Database;

// The library exchange file: library records with their Bible references and texts, made to
// be given to another Vilmara user, who imports them ("Library Exchange"). It is a SQLite file
// with one table, lib: the columns of the view search_library followed by libdoc_rtext, one
// row per record and Bible reference, each row with the record's text when it has one.

struct ExchangeExportResult {
  int records = 0;  // library records written
  int rows = 0;     // rows of lib: a record with three Bible references has three
  int texts = 0;    // records written with their text
  bool cancelled = false;
  QString error;  // why nothing was written
  bool Ok() const { return error.isEmpty() && !cancelled; }
};

// Writes the records `libraryIds` (in that order; ids that no longer exist are passed over)
// into the exchange file at `path`, which is made when it is missing. The file then holds
// those records and nothing else: it is built apart, in one transaction, and replaces the
// previous file only when it is complete, so a failure or a cancel leaves the previous file as
// it was. A file at `path` that is not an exchange file (another database, or not a database)
// is never replaced. `progress(done, total)` counts records and answers false to cancel.
ExchangeExportResult ExportExchange(Database& db, const QList<qint64>& libraryIds, const QString& path,
                                    const std::function<bool(int done, int total)>& progress = {});

// The message after a successful export: the file's name and what it is for.
QString ExchangeExportMessage(const QString& path);

}  // namespace vilmara
