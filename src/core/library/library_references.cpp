/*
 * Gathers what one library record points to, for its references screen. Web addresses and file
 * names are parsed from text the caller passes in. Bible references, services, linked records and
 * records sharing a value are read from the database. The lists that carry an id go through Lines,
 * which removes duplicate ids. SimilarCriteria supplies the column names that SimilarLines splices
 * into its SQL.
 */
#include "core/library/library_references.h"

#include <QRegularExpression>
#include <QSet>

#include "core/db/views.h"

namespace vilmara {
namespace {

// The first two select columns of a record line: display text such as "Book: Title Author Source
// (Nr.12)", then the id that Lines reads from column 1; a null type makes the whole text null, so
// Lines skips that row.
const QString kLine = QStringLiteral(
    "type || ': ' || coalesce(lib_title,'') || ' ' || coalesce(lib_author,'') || ' ' || coalesce(lib_source,'') || "
    "' (Nr.' || lib_id || ')', lib_id");

// Keeps query order, drops rows whose text simplifies to empty, and keeps only the first line per
// id, so a record reached through two rows is listed once.
QList<ReferenceLine> Lines(Database& db, const QString& sql, const SqlParams& params) {
  QList<ReferenceLine> lines;
  QSet<qint64> seen;
  const RowSet rows = db.OpenRecords(sql, params);
  for (int r = 0; r < rows.Count(); ++r) {
    const QString text = rows.At(r, 0).toString().simplified();
    const qint64 id = rows.At(r, 1).toLongLong();
    if (text.isEmpty() || seen.contains(id)) continue;
    seen.insert(id);
    lines.push_back({text, id});
  }
  return lines;
}

}  // namespace

QStringList FindWebAddresses(const QStringList& texts) {
  static const QRegularExpression address(QStringLiteral("(?:^|[\\s,;])((?:https?:|www\\.)[^\\s,;]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList found;
  for (const QString& text : texts) {
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
      QString url = it.next().captured(1).trimmed();
      if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) url.prepend(QStringLiteral("http://"));
      // A piece that is only the scheme points nowhere.
      if (url.endsWith(QLatin1Char(':')) || url.endsWith(QLatin1String("//"))) continue;
      if (!found.contains(url)) found << url;
    }
  }
  return found;
}

// "a;;b;" gives "a" and "b"; an empty string gives an empty list.
QStringList SplitFileNames(const QString& files) {
  QStringList names;
  for (const QString& part : files.split(QLatin1Char(';'))) {
    const QString name = part.trimmed();
    if (!name.isEmpty()) names << name;
  }
  return names;
}

// Rows come in book order (bible_srt), then by reference. Identical lines are kept once, and a
// null book makes the line null and empty.
QStringList BibleReferenceLines(Database& db, qint64 libId) {
  QStringList lines;
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select bible || ' ' || coalesce(bible_ref,'') || ' ' || coalesce(bible_notes,'') from view_biblerefs "
                     "where bible_lib_id=? order by bible_srt, bible_ref"),
      {libId});
  for (int r = 0; r < rows.Count(); ++r) {
    const QString line = rows.At(r, 0).toString().simplified();
    if (!line.isEmpty() && !lines.contains(line)) lines << line;
  }
  return lines;
}

// Newest service first, with the service id as the line's id; several uses of one service collapse
// into one line in Lines.
QList<ReferenceLine> ServiceLines(Database& db, qint64 libId) {
  return Lines(db,
               QStringLiteral("select ") + ShownDateSql("rost_date") +
                   QStringLiteral(" || ' ' || coalesce(rost_time,'') || ' ' || coalesce(place,'') || ' ' || "
                                  "coalesce(church,'') || ' ' || coalesce(rost_notes,''), libuse_rost_id from view_libuse "
                                  "where libuse_lib_id=? order by rost_date desc"),
               {libId});
}

// The record may stand on either side of a view_librefs row. The single numbered ?1 binds the one
// id to all three places, and lib_id<>?1 drops rows naming the record itself.
QList<ReferenceLine> LinkedLines(Database& db, qint64 libId) {
  return Lines(db,
               QStringLiteral("select ") + kLine +
                   QStringLiteral(" from view_librefs where (libref_lib_id=?1 or libref_ref_id=?1) and lib_id<>?1 "
                                  "order by lib_title, lib_author"),
               {libId});
}

// After the nine fixed criteria, one is added per non-blank label among the first four, numbered
// by position: labels {"", "Shelf"} add only "Shelf" with column lib_spec2.
QList<SimilarCriterion> SimilarCriteria(const QStringList& labels) {
  QList<SimilarCriterion> criteria = {
      {QStringLiteral("Type of document"), QStringLiteral("type")},
      {QStringLiteral("Author(s)"), QStringLiteral("lib_author")},
      {QStringLiteral("Title"), QStringLiteral("lib_title")},
      {QStringLiteral("Place/source"), QStringLiteral("lib_source")},
      {QStringLiteral("Publisher"), QStringLiteral("lib_publisher")},
      {QStringLiteral("Edition"), QStringLiteral("lib_edition")},
      {QStringLiteral("Subject"), QStringLiteral("lib_subject")},
      {QStringLiteral("Type of service"), QStringLiteral("sermon")},
      {QStringLiteral("Liturgical year"), QStringLiteral("year")},
  };
  for (int i = 0; i < 4; ++i) {
    const QString label = labels.value(i).trimmed();
    if (!label.isEmpty()) criteria.push_back({label, QStringLiteral("lib_spec%1").arg(i + 1)});
  }
  return criteria;
}

// A missing row or a blank value gives no lines, so records are not matched on an empty value.
QList<ReferenceLine> SimilarLines(Database& db, qint64 libId, const SimilarCriterion& criterion) {
  // The column comes from the fixed list above, never from the user; the value is bound.
  const auto value = db.QueryValue(QStringLiteral("select %1 from search_library where lib_id=? limit 1").arg(criterion.column),
                                   {libId});
  if (!value || value->toString().trimmed().isEmpty()) return {};
  return Lines(db,
               QStringLiteral("select ") + kLine +
                   QStringLiteral(" from search_library where %1=? and lib_id<>? order by type, lib_title, lib_author")
                       .arg(criterion.column),
               {value->toString(), libId});
}

}  // namespace vilmara
