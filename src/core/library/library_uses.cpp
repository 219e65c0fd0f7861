/*
 * Builds the queries and captions of the screens that link library records to services, and writes
 * those links in LibraryUses. Each query comes back as SQL with its parameters, in placeholder
 * order, for the caller to run. UseRefusal guards AddLibraryUse. NewLibraryRecordForService
 * creates a record filled in from a service and links it, in one transaction.
 */
#include "core/library/library_uses.h"

#include <QDate>
#include <QStringList>

#include "core/base/dates.h"
#include "core/db/views.h"

namespace vilmara {

UsesQuery ServicesOfRecordQuery(qint64 libId) {
  return {QStringLiteral("select * from view_libuse where libuse_lib_id=? order by rost_date desc, rost_time desc"),
          {libId}};
}

QString ServicesOfRecordColumns() { return QStringLiteral(";;;Date;Time;Parish;Church;&Notes"); }

QString ServicesOfRecordCaption(const QString& title, int rows) {
  return QStringLiteral("My services about [%1] (%2)").arg(title).arg(rows);
}

// Only services with a place are offered. The sermon and year filters are added only when asked
// for and not blank, and each parameter is pushed right after its placeholder.
UsesQuery ServiceChoiceQuery(const QString& sermon, bool sameSermon, const QString& year, bool sameYear) {
  UsesQuery q{QStringLiteral("select rost_id, ") + ShownDateSql("rost_date") +
                  QStringLiteral(" || ' ' || coalesce(rost_time,'') || ' ' || place as rost_name "
                                 "from view_roster where place<>''"),
              {}};
  if (sameSermon && !sermon.trimmed().isEmpty()) {
    q.sql += QStringLiteral(" and sermon=?");
    q.params.push_back(sermon);
  }
  if (sameYear && !year.trimmed().isEmpty()) {
    q.sql += QStringLiteral(" and year=?");
    q.params.push_back(year);
  }
  q.sql += QStringLiteral(" order by rost_date, rost_time");
  return q;
}

// Answers the message to show, or an empty string when the link may be made. useId leaves the link
// being edited out of the duplicate count, so saving it again with the same service is not
// refused.
QString UseRefusal(Database& db, qint64 libId, qint64 serviceId, qint64 useId) {
  if (libId <= 0 || serviceId <= 0) return QStringLiteral("Please select the service.");
  const auto there = db.QueryValue(
      QStringLiteral("select count(*) from LibraryUses where libuse_lib_id=? and libuse_rost_id=? and libuse_id<>?"),
      {libId, serviceId, useId});
  if (there && there->toInt() > 0) return QStringLiteral("This library record is already linked to this service.");
  return {};
}

// Answers 0 without inserting when UseRefusal refuses.
qint64 AddLibraryUse(Database& db, qint64 libId, qint64 serviceId) {
  if (!UseRefusal(db, libId, serviceId).isEmpty()) return 0;
  db.RunSql(QStringLiteral("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (?, ?)"), {libId, serviceId});
  return db.LastInsertId();
}

// Removes every link between the record and the service, duplicates included.
void DeleteLibraryUse(Database& db, qint64 libId, qint64 serviceId) {
  db.RunSql(QStringLiteral("delete from LibraryUses where libuse_lib_id=? and libuse_rost_id=?"), {libId, serviceId});
}

ServiceLibraryOpening ServiceLibraryOpening::Parse(const QString& text) {
  // The appended ";;;" ensures at least four parts, even for empty text: "12;Easter" gives id 12,
  // "Easter" and two empty strings. A non-numeric id gives 0.
  const QStringList parts = (text + QStringLiteral(";;;")).split(QLatin1Char(';'));
  return {parts[0].trimmed().toLongLong(), parts[1], parts[2], parts[3]};
}

QString ServiceLibraryOpening::Caption() const {
  return QStringLiteral("My library for %1 (%2 / %3)").arg(service, sermon, year);
}

namespace {
const char kLibraryOrder[] = " order by type, lib_author, lib_title";
const QString kServicePattern = QStringLiteral("%service%");
}  // namespace

UsesQuery UsedInServiceQuery(qint64 serviceId) {
  return {QStringLiteral("select * from view_library where lib_id in "
                         "(select libuse_lib_id from LibraryUses where libuse_rost_id=?)") +
              QLatin1String(kLibraryOrder),
          {serviceId}};
}

// Each optional filter appends "cond and ", so the fixed lib_id clause always closes the where,
// and its service id is pushed last. SQLite's like ignores ASCII case.
UsesQuery OtherForServiceQuery(const ServiceLibraryOpening& service, const ServiceLibraryOptions& options) {
  UsesQuery q{QStringLiteral("select * from view_library where "), {}};
  if (options.sameSermon && !service.sermon.isEmpty()) {
    q.sql += QStringLiteral("sermon=? and ");
    q.params.push_back(service.sermon);
  }
  if (options.sameYear && !service.year.isEmpty()) {
    q.sql += QStringLiteral("year=? and ");
    q.params.push_back(service.year);
  }
  if (options.onlyServices) {
    q.sql += QStringLiteral("type like ? and ");
    q.params.push_back(kServicePattern);
  }
  q.sql += QStringLiteral("lib_id not in (select libuse_lib_id from LibraryUses where libuse_rost_id=?)") +
           QLatin1String(kLibraryOrder);
  q.params.push_back(service.serviceId);
  return q;
}

QString ServiceLibraryColumns() {
  return QStringLiteral(
      "Number;Type of document;Author(s);Title;Subtitle;Place/source;Publisher;Edition;Page;Remarks;Subject;"
      "Type of service;Liturgical year;Keywords;Notes;File names");
}

// Answers 0 when the service does not exist. The type is the first by type_srt whose name contains
// "service", else the first type above 1; 1 is used only when neither exists. An empty author is
// stored as null. The title shows the date read from the first ten characters of rost_date.
qint64 NewLibraryRecordForService(Database& db, qint64 serviceId, const QString& author) {
  Transaction transaction(db);
  const RowSet service = db.OpenRecords(
      QStringLiteral("select rost_date, rost_sermon_type_id, rost_year_type_id, rost_subject, rost_notes "
                     "from Roster where rost_id=?"),
      {serviceId});
  if (service.Count() == 0) return 0;
  auto type = db.QueryValue(QStringLiteral("select type_id from LibraryTypes where type_val like ? and type_id>1 "
                                           "order by type_srt, type_id limit 1"),
                            {kServicePattern});
  if (!type)
    type = db.QueryValue(QStringLiteral("select type_id from LibraryTypes where type_id>1 order by type_srt, type_id limit 1"));
  const QDate date = QDate::fromString(service.ValueAt(0, 0).toString().left(10), Qt::ISODate);
  db.RunSql(QStringLiteral("insert into Library (lib_type_id, lib_author, lib_title, lib_sermon_type_id, "
                           "lib_year_type_id, lib_subject, lib_notes) values (?, ?, ?, ?, ?, ?, ?)"),
            {type ? *type : QVariant(1), author.left(100).isEmpty() ? QVariant() : QVariant(author.left(100)),
             QStringLiteral("Information on service ") + DisplayDate(date), service.ValueAt(0, 1), service.ValueAt(0, 2),
             service.ValueAt(0, 3), service.ValueAt(0, 4)});
  const qint64 id = db.LastInsertId();
  db.RunSql(QStringLiteral("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (?, ?)"), {id, serviceId});
  transaction.Commit();
  return id;
}

}  // namespace vilmara
