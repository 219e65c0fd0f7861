/*
 * Makes the thesaurus side file readable as SQLite and answers queries on it. PrepareThesaurus
 * passes a SQLite file through unchanged, or else builds a converted copy beside it. That copy is
 * stamped with the source's size and modification time, so later calls reuse it until the source
 * changes. OpenThesaurus prepares the file and attaches it read-only under the schema
 * kThesaurusSchema. The query functions then read its Classificaties and Trefwoorden tables
 * through that attachment.
 */
#include "core/library/thesaurus.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QUrl>
#include <optional>
#include <sqlite3.h>

#include "core/exchange/mdb_copy.h"

namespace vilmara {
namespace {

const char kStampTable[] = "vilmara_source";

// A SQLite database starts with the 16 bytes "SQLite format 3" and a zero byte. A file that cannot
// be opened counts as not SQLite.
bool IsSqliteFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Two stamps match only when both the size and the modification time, in milliseconds, are equal.
struct Stamp {
  qint64 size = -1;
  qint64 modified = -1;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& path) {
  const QFileInfo info(path);
  return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The copy is built again whenever this answers nothing: the copy is missing or cannot be opened,
// or it does not hold exactly one stamp row.
std::optional<Stamp> StampOfCopy(const QString& copy) {
  if (!QFileInfo::exists(copy)) return std::nullopt;
  try {
    auto db = Database::Open(copy, Database::Mode::ReadOnly, QLatin1String(kStampTable));
    const RowSet row = db->OpenRecords(QStringLiteral("select size, modified from %1").arg(QLatin1String(kStampTable)));
    if (row.Count() != 1) return std::nullopt;
    return Stamp{row.ValueAt(0, 0).toLongLong(), row.ValueAt(0, 1).toLongLong()};
  } catch (const DbError&) {
    return std::nullopt;  // not ours, or damaged: made again
  }
}

void RequireTables(Database& db, const QString& schema, const QString& path) {
  // SQLite's LIKE ignores ASCII case, so differently cased names pass. Both names must be present,
  // as tables or views, for the count to reach 2.
  const auto found = db.QueryValue(QStringLiteral("select count(*) from %1.sqlite_master where type in ('table','view') "
                                                  "and (name like 'Classificaties' or name like 'Trefwoorden')")
                                       .arg(QuotedName(schema)));
  if (!found || found->toInt() < 2)
    throw DbError(SQLITE_NOTADB, QStringLiteral("The thesaurus %1 lacks the tables Classificaties and Trefwoorden.").arg(path));
}

QString Schema() { return QString::fromLatin1(kThesaurusSchema); }

// "Groep1=? and Groep2=?" for a path of two values; the levels are numbered from 1.
QString PathCondition(int levels) {
  QStringList parts;
  for (int i = 1; i <= levels; ++i) parts << QStringLiteral("Groep%1=?").arg(i);
  return parts.join(QStringLiteral(" and "));
}

SqlParams PathParams(const QStringList& path) {
  SqlParams params;
  for (const QString& value : path) params.push_back(value);
  return params;
}

}  // namespace

QString ThesaurusCopyPath(const QString& path) {
  // "/app/palster.mdb" gives "/app/palster.sqlite". completeBaseName drops only the last suffix,
  // so "palster.old.mdb" gives "palster.old.sqlite".
  const QFileInfo info(path);
  return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".sqlite"));
}

QString PrepareThesaurus(const QString& path) {
  if (IsSqliteFile(path)) return path;
  const QString copy = ThesaurusCopyPath(path);
  const Stamp source = StampOf(path);
  if (const auto made = StampOfCopy(copy); made && *made == source) return copy;

  // A new copy beside the old one; it takes the old one's place only once it is complete.
  const QString fresh = copy + QStringLiteral(".new");
  QFile::remove(fresh);
  try {
    CopyLegacyFile(path, fresh);
    auto db = Database::Open(fresh, Database::Mode::ReadWrite);
    RequireTables(*db, QStringLiteral("main"), path);
    db->RunSql(QStringLiteral("create table %1 (size INTEGER, modified INTEGER)").arg(QLatin1String(kStampTable)));
    db->RunSql(QStringLiteral("insert into %1 values (?, ?)").arg(QLatin1String(kStampTable)),
               {source.size, source.modified});
    db->Close();
  } catch (...) {
    // Any failure in the copy, the table check or the stamp removes the partial file and passes
    // the error on. The last good copy stays as it was.
    QFile::remove(fresh);
    throw;
  }
  // QFile::rename does not replace an existing file, so the old copy is removed first.
  QFile::remove(copy);
  if (!QFile::rename(fresh, copy)) {
    QFile::remove(fresh);
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The copy of the thesaurus cannot be written beside %1.").arg(path));
  }
  return copy;
}

bool ThesaurusAttached(Database& db) {
  const auto found =
      db.QueryValue(QStringLiteral("select count(*) from pragma_database_list where name=?"), {Schema()});
  return found && found->toInt() > 0;
}

void OpenThesaurus(Database& db, const QString& path) {
  const QString file = PrepareThesaurus(path);
  // Detaching first means the attach below reads a copy that may just have been rebuilt, not a
  // stale attachment under the same name.
  if (ThesaurusAttached(db)) db.RunSql(QStringLiteral("detach database ") + Schema());
  // Read-only: the side file belongs to the user, and the program only reads it.
  const QString uri = QStringLiteral("file:") +
                      QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/")) +
                      QStringLiteral("?mode=ro");
  // The absolute path is percent-encoded, with slashes kept, into a SQLite URI whose mode=ro opens
  // it read-only.
  db.RunSql(QStringLiteral("attach database ? as ") + Schema(), {uri});
  try {
    RequireTables(db, Schema(), file);
  } catch (...) {
    db.RunSql(QStringLiteral("detach database ") + Schema());
    throw;
  }
}

QStringList ClassValues(Database& db, const QStringList& path) {
  // There are five levels, so a path of five values has no level under it.
  if (path.size() >= 5) return {};
  const int level = static_cast<int>(path.size()) + 1;
  // Example: the path {"A", "B"} selects distinct Groep3 where Groep1=? and Groep2=?, bound to "A"
  // and "B".
  QString sql = QStringLiteral("select distinct Groep%1 from palster.Classificaties").arg(level);
  if (!path.isEmpty()) sql += QStringLiteral(" where ") + PathCondition(static_cast<int>(path.size()));
  sql += QStringLiteral(" order by 1");
  QStringList values;
  const RowSet rows = db.OpenRecords(sql, PathParams(path));
  for (int r = 0; r < rows.Count(); ++r) {
    const QString value = rows.At(r, 0).toString();
    if (!value.trimmed().isEmpty()) values << value;
  }
  return values;
}

QString ClassNote(Database& db, const QStringList& path) {
  if (path.isEmpty()) return {};
  const RowSet rows = db.OpenRecords(QStringLiteral("select MainTip, Tip from palster.Classificaties where ") +
                                         PathCondition(static_cast<int>(path.size())) + QStringLiteral(" limit 1"),
                                     PathParams(path));
  if (rows.Count() == 0) return {};
  const QString main = rows.At(0, 0).toString().trimmed();
  QString tip = rows.At(0, 1).toString();
  // Every occurrence of MainTip inside Tip is removed. So Tip "Prayer: for the sick" under MainTip
  // "Prayer" gives "Prayer", a line break and ": for the sick".
  if (!main.isEmpty()) tip.remove(main);
  return main + QLatin1Char('\n') + tip.trimmed();
}

QStringList KeywordsFrom(Database& db, const QString& letter) {
  QStringList words;
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select distinct Trefwoord from palster.Trefwoorden where substr(Trefwoord,1,1) like ? order by 1"),
      {letter.left(1)});
  for (int r = 0; r < rows.Count(); ++r) {
    const QString word = rows.At(r, 0).toString();
    if (!word.trimmed().isEmpty()) words << word;
  }
  return words;
}

ThesaurusKeyword KeywordInfo(Database& db, const QString& keyword) {
  const RowSet rows =
      db.OpenRecords(QStringLiteral("select Tip, Vervang from palster.Trefwoorden where Trefwoord=? limit 1"), {keyword});
  // A keyword that is not in the thesaurus has no note and is used as given.
  if (rows.Count() == 0) return {{}, keyword};
  const QString preferred = rows.At(0, 1).toString().trimmed();
  // A non-empty Vervang names the preferred keyword, and the note then only points to it.
  if (!preferred.isEmpty()) return {QStringLiteral("Neem: ") + preferred, preferred};
  return {rows.At(0, 0).toString(), keyword};
}

}  // namespace vilmara
