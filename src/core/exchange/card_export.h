#pragma once
#include <QList>
#include <QString>

#include "core/search/found_records.h"

namespace vilmara {

class Database;

// What an export of found records to an address book or calendar file came to.
struct CardExportResult {
  bool ok = false;
  int written = 0;  // cards, appointments or tasks in the file
  int skipped = 0;  // records the file format cannot hold: a contact without any name, an
                    // appointment without a date
  QString error;    // why no file was written
};

// True for the kinds that go to these files: contacts (vCard), appointments and actions
// (iCalendar).
bool IsCardExportKind(SearchKind kind);
// "vCard file" or "iCalendar file".
QString CardExportFormat(SearchKind kind);

// Writes the records `ids` of `kind`, in that order, to `path`: contacts as a vCard 3.0
// file, appointments as an iCalendar file of events, actions as one of tasks (the states 3
// and 4, which calendar files lack, as NEEDS-ACTION). The file appears whole or not at all:
// it is written beside its place and renamed into it, so a failure leaves no half file and
// an earlier file as it was. A database error is reported the same way, never thrown.
CardExportResult ExportCards(Database& db, SearchKind kind, const QList<qint64>& ids, const QString& path);

}  // namespace vilmara
