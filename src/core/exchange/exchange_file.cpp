/*
 * Writes library records into a SQLite exchange file that has one table, lib. The target is
 * checked first, and the file is built under the target's name plus ".new" in one transaction. The
 * records are copied chunk by chunk from search_library, each row with the record's first text,
 * and the finished file is then renamed over the target. A cancel or a DbError removes the partly
 * built file and gives zero counts.
 */
#include "core/exchange/exchange_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/db/database.h"
#include "core/db/file_moves.h"

namespace vilmara {
namespace {

// Ids go to SQL as a JSON array, one query per chunk, and progress is reported after each chunk.
// For example, 250 ids take three queries and report 100, 200 and 250.
constexpr int kChunk = 100;  // records read per statement

// Inner quotes are doubled so that any column name works as an SQL identifier: a"b becomes "a""b".
QString Quoted(const QString& name) {
  QString inner = name;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

// A file at the export's place may be replaced when it is an exchange file: an empty file, or
// a database that holds the table lib and nothing else.
QString RefusedTarget(const QString& path) {
  const QFileInfo info(path);
  // A missing file or a zero-byte file may be replaced.
  if (!info.exists() || (info.isFile() && info.size() == 0)) return {};
  const QString refusal =
      QStringLiteral("The file %1 is not an exchange file; it has been left as it was.").arg(QDir::toNativeSeparators(path));
  if (!info.isFile()) return refusal;
  try {
    // Any DbError while opening or querying, as with a file that is not SQLite, leads to a
    // refusal.
    const auto file = Database::Open(path, Database::Mode::ReadOnly, QStringLiteral("lib"));
    const auto others = file->QueryValue(
        QStringLiteral("select count(*) from sqlite_master where type in ('table', 'view') and name <> 'lib' "
                       "collate nocase and name not like 'sqlite\\_%' escape '\\'"));
    if (others && others->toInt() > 0) return refusal;
  } catch (const DbError&) {
    return refusal;
  }
  return {};
}

struct ExchangeColumn {
  QString name;
  QString type;
};

// The columns of search_library followed by the text, with the types the database declares.
QList<ExchangeColumn> ExchangeColumns(Database& db) {
  QList<ExchangeColumn> columns;
  // The columns come in the view's declared order with their declared types, and lib copies both.
  const RowSet view = db.OpenRecords(QStringLiteral("select name, type from pragma_table_info('search_library')"));
  for (int r = 0; r < view.Count(); ++r) columns.append({view.At(r, 0).toString(), view.At(r, 1).toString()});
  if (columns.isEmpty()) throw DbError(1, QStringLiteral("The view search_library is missing."));
  const auto text = db.QueryValue(
      QStringLiteral("select type from pragma_table_info('LibraryDocs') where name = 'libdoc_rtext'"));
  // When LibraryDocs lacks libdoc_rtext, the type is empty and only the quoted name is used,
  // through the trimmed() call in the definition below.
  columns.append({QStringLiteral("libdoc_rtext"), text.value_or(QVariant()).toString()});
  return columns;
}

}  // namespace

ExchangeExportResult ExportExchange(Database& db, const QList<qint64>& libraryIds, const QString& path,
                                    const std::function<bool(int, int)>& progress) {
  ExchangeExportResult result;
  QList<qint64> ids;
  QSet<qint64> seen;
  // Duplicates are dropped and the first occurrence keeps its place: 5, 3, 5 gives 5, 3.
  for (qint64 id : libraryIds)
    if (!seen.contains(id)) {
      seen.insert(id);
      ids << id;
    }
  const QString refusal = RefusedTarget(path);
  if (!refusal.isEmpty()) {
    result.error = refusal;
    return result;
  }
  const QFileInfo target(path);
  if (!target.absoluteDir().exists()) {
    result.error = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target.absolutePath()));
    return result;
  }
  // Built under another name and put in place when complete.
  const QString building = target.absoluteDir().filePath(target.fileName() + QStringLiteral(".new"));
  // This removes a leftover build of an earlier export that was interrupted.
  RemoveWithJournals(building);
  try {
    const QList<ExchangeColumn> columns = ExchangeColumns(db);
    QStringList definitions;
    for (const ExchangeColumn& c : columns) definitions << (Quoted(c.name) + QLatin1Char(' ') + c.type).trimmed();
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    {
      const auto file = Database::Open(building, Database::Mode::Create);
      Transaction transaction(*file);
      file->RunSql(QStringLiteral("create table lib (%1)").arg(definitions.join(QStringLiteral(", "))));
      PreparedStatement insert(*file, QStringLiteral("insert into lib values (%1)").arg(marks));
      // The text is the last column, because the query adds it after s.*.
      const int textAt = static_cast<int>(columns.size()) - 1;
      for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        QJsonArray chunk;
        for (qint64 id : ids.mid(from, kChunk)) chunk.append(id);
        // One row per record and Bible reference, the records in the order asked, each row with
        // the record's (first) text.
        const RowSet rows = db.OpenRecords(
            QStringLiteral("select s.*, (select d.libdoc_rtext from LibraryDocs d where d.libdoc_lib_id = s.lib_id "
                           "order by d.libdoc_id limit 1) from json_each(?) j join search_library s "
                           "on s.lib_id = j.value order by j.key, s.bible_srt, s.bible_from, s.bible_to"),
            {QString::fromUtf8(QJsonDocument(chunk).toJson(QJsonDocument::Compact))});
        // This check stops the insert when the view's columns differ from those lib was created
        // with.
        if (rows.ColumnCount() != columns.size())
          throw DbError(1, QStringLiteral("The view search_library does not give the columns of the exchange file."));
        qint64 previous = -1;
        for (int r = 0; r < rows.Count(); ++r) {
          SqlParams values;
          values.reserve(rows.ColumnCount());
          for (int c = 0; c < rows.ColumnCount(); ++c) values << rows.ValueAt(r, c);
          insert.Run(values);
          ++result.rows;
          // Rows are ordered first by the ids' positions, so one record's rows are adjacent. A
          // change in the first column therefore counts a new record and its text once.
          const qint64 id = values.value(0).toLongLong();
          if (id != previous) {
            ++result.records;
            // A text counts only when it is not NULL and not blank.
            if (!values[textAt].isNull() && !values[textAt].toByteArray().trimmed().isEmpty()) ++result.texts;
            previous = id;
          }
        }
        if (progress && !progress(static_cast<int>(std::min<qsizetype>(from + kChunk, ids.size())),
                                  static_cast<int>(ids.size()))) {
          result.cancelled = true;
          break;
        }
      }
      // A cancelled build is left uncommitted, and the file is removed just below.
      if (!result.cancelled) transaction.Commit();
    }
    if (result.cancelled) {
      RemoveWithJournals(building);
      result.records = result.rows = result.texts = 0;
      return result;
    }
    // std::rename replaces an existing target, and errno explains a failure.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0)
      throw DbError(1, QStringLiteral("The file %1 cannot be replaced: %2")
                           .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno))));
    SyncFolder(target.absolutePath());
  } catch (const DbError& e) {
    RemoveWithJournals(building);
    // The counts are cleared so that they never describe a file that was thrown away.
    result = ExchangeExportResult{};
    result.error = e.Message();
  }
  return result;
}

QString ExchangeExportMessage(const QString& path) {
  return QStringLiteral("The file [%1] has been created.").arg(QFileInfo(path).fileName()) +
         QStringLiteral("\r\nYou can send it to another Vilmara user, who can import it with \"Library Exchange\".");
}

}  // namespace vilmara
