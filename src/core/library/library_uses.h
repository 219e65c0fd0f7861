#pragma once
#include <QString>

#include "core/db/database.h"

// Where a library record was used: links between library records and services of the
// schedule, made from either side. Deleting a use deletes the link only.
namespace vilmara {

struct UsesQuery {
  QString sql;
  SqlParams params;
};

// "My services": the services a record was used in, newest first (view_libuse).
UsesQuery ServicesOfRecordQuery(qint64 libId);
QString ServicesOfRecordColumns();  // ";;;Date;Time;Parish;Church;&Notes"
QString ServicesOfRecordCaption(const QString& title, int rows);

// The services to choose from when linking a record: every service with a parish, oldest first,
// as rost_id and "date time parish"; with the type of service or liturgical year of the record
// when asked and the record has one.
UsesQuery ServiceChoiceQuery(const QString& sermon, bool sameSermon, const QString& year, bool sameYear);

// Why the use of `libId` in `serviceId` cannot be stored, or "": a record is used in a service
// once. `useId` is the use being edited (0 for a new one).
QString UseRefusal(Database& db, qint64 libId, qint64 serviceId, qint64 useId = 0);
// Links a record to a service; answers the new use's id, or 0 when it is there already.
qint64 AddLibraryUse(Database& db, qint64 libId, qint64 serviceId);
// Deletes the links of the record with the service (never the record or the service).
void DeleteLibraryUse(Database& db, qint64 libId, qint64 serviceId);

// The service's library screen, opened with "id;date place;type of service;liturgical year".
struct ServiceLibraryOpening {
  qint64 serviceId = 0;
  QString service;
  QString sermon;
  QString year;
  static ServiceLibraryOpening Parse(const QString& text);
  QString Caption() const;  // "My library for 13-Dec-2026 Zwolle (Morning service / Year B)"
};
struct ServiceLibraryOptions {
  bool sameSermon = true;
  bool sameYear = true;
  bool onlyServices = false;
};
// The records used in the service, and the others that may be relevant to it.
UsesQuery UsedInServiceQuery(qint64 serviceId);
UsesQuery OtherForServiceQuery(const ServiceLibraryOpening& service, const ServiceLibraryOptions& options);
QString ServiceLibraryColumns();

// A new library record for the service, linked to it, in one transaction: its type is the first
// type whose name holds "service" (else the first type), its author `author`, its title
// "Information on service dd-mmm-yyyy", and the service's type, liturgical year, subject and
// notes. Answers the new record's id; 0 when the service is not there. Throws DbError.
qint64 NewLibraryRecordForService(Database& db, qint64 serviceId, const QString& author);

}  // namespace vilmara
