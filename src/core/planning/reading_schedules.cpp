/*
 * Makes a reading-schedule side file usable as SQLite and attaches it to a connection.
 * PrepareReadingSchedules returns a SQLite side file as it is. Otherwise it copies the file into a
 * ".sqlite" beside it, with a vilmara_source table that records the source's size and time. The
 * copy is reused while both still match. AttachReadingSchedules then attaches the result read-only
 * under kReadingScheduleSchema, and the day and list queries read through that schema. Preparing
 * must therefore come first, as OpenReadingSchedules does.
 */
#include "core/planning/reading_schedules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

#include "core/base/dates.h"
#include "core/exchange/mdb_copy.h"
#include "core/exchange/mdb_file.h"

namespace vilmara {
namespace {

const char kStampTable[] = "vilmara_source";

bool IsSqliteFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The check compares the 16-byte header that every SQLite database starts with. A file that
  // cannot be opened counts as not SQLite and goes on to be copied.
  return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

struct Stamp {
  qint64 size = -1;
  qint64 modified = -1;
  // Both size and time must match for a copy to count as current.
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& path) {
  const QFileInfo info(path);
  return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The side file's size and time the copy was made from; nothing when there is no good copy.
std::optional<Stamp> StampOfCopy(const QString& copy) {
  if (!QFileInfo::exists(copy)) return std::nullopt;
  try {
    auto db = Database::Open(copy, Database::Mode::ReadOnly, QLatin1String(kStampTable));
    const RowSet row = db->OpenRecords(QStringLiteral("select size, modified from %1").arg(QLatin1String(kStampTable)));
    // Anything other than exactly one stamp row makes the copy count as stale.
    if (row.Count() != 1) return std::nullopt;
    return Stamp{row.ValueAt(0, 0).toLongLong(), row.ValueAt(0, 1).toLongLong()};
  } catch (const DbError&) {
    return std::nullopt;  // not ours, or damaged: made again
  }
}

void RequireScheduleTable(Database& db, const QString& schema, const QString& path) {
  // LIKE compares ASCII letters without regard to case in SQLite, so a table or view named
  // "vilmara" passes too.
  const auto found = db.QueryValue(
      QStringLiteral("select count(*) from %1.sqlite_master where type in ('table','view') and name like 'Vilmara'")
          .arg(QuotedName(schema)));
  // No result, or a count of zero, both throw.
  if (!found || found->toInt() == 0)
    throw DbError(SQLITE_NOTADB, QStringLiteral("The reading schedules in %1 lack the table Vilmara.").arg(path));
}

}  // namespace

// These two lists pair up by position, and ReadingScheduleSource indexes the codes with choice-1.
QStringList LectionaryNames() {
  return {QStringLiteral("Luthers Klassiek"), QStringLiteral("Missale Romanum 1570"),
          QStringLiteral("Ordo Lectionum Missae 1981"), QStringLiteral("Gemeenschappelijk Leesrooster"),
          QStringLiteral("Driejarig Thora Leesrooster")};
}

QStringList LectionaryCodes() {
  return {QStringLiteral("LKL"), QStringLiteral("MR"), QStringLiteral("OLM"), QStringLiteral("GL"), QStringLiteral("THL")};
}

QString ReadingScheduleSource(int choice) {
  const QStringList codes = LectionaryCodes();
  // For example, choice 3 gives "VilmaraOLM", while 0 or any number out of range gives "Vilmara".
  return choice >= 1 && choice <= codes.size() ? QStringLiteral("Vilmara") + codes[choice - 1]
                                               : QStringLiteral("Vilmara");
}

QString ReadingScheduleCopyPath(const QString& path) {
  const QFileInfo info(path);
  // completeBaseName drops only the last suffix, so "leesroosters.mdb" becomes
  // "leesroosters.sqlite" in the same folder.
  return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".sqlite"));
}

QString PrepareReadingSchedules(const QString& path) {
  if (IsSqliteFile(path)) return path;
  const QString copy = ReadingScheduleCopyPath(path);
  const Stamp source = StampOf(path);
  if (const auto made = StampOfCopy(copy); made && *made == source) return copy;

  // A new copy beside the old one; it takes the old one's place only once it is complete.
  const QString fresh = copy + QStringLiteral(".new");
  // A ".new" file left behind by an earlier failed run is removed first.
  QFile::remove(fresh);
  try {
    CopyLegacyFile(path, fresh);
    auto db = Database::Open(fresh, Database::Mode::ReadWrite);
    RequireScheduleTable(*db, QStringLiteral("main"), path);
    db->RunSql(QStringLiteral("create table %1 (size INTEGER, modified INTEGER)").arg(QLatin1String(kStampTable)));
    db->RunSql(QStringLiteral("insert into %1 values (?, ?)").arg(QLatin1String(kStampTable)),
               {source.size, source.modified});
    // The database is closed so that the file is finished before it is renamed.
    db->Close();
  } catch (...) {
    QFile::remove(fresh);
    throw;
  }
  // The old copy is removed first, because QFile::rename does not replace an existing file.
  QFile::remove(copy);
  if (!QFile::rename(fresh, copy)) {
    QFile::remove(fresh);
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The copy of the reading schedules cannot be written beside %1.").arg(path));
  }
  return copy;
}

bool ReadingSchedulesAttached(Database& db) {
  const auto found = db.QueryValue(QStringLiteral("select count(*) from pragma_database_list where name=?"),
                                   {QString::fromLatin1(kReadingScheduleSchema)});
  return found && found->toInt() > 0;
}

void AttachReadingSchedules(Database& db, const QString& sqlitePath) {
  const QString schema = QString::fromLatin1(kReadingScheduleSchema);
  // Attached afresh each time, so that a copy made again since is the one read.
  if (ReadingSchedulesAttached(db)) db.RunSql(QStringLiteral("detach database %1").arg(schema));
  // Read-only: the side file belongs to the user, and the program only reads it.
  const QString uri = QStringLiteral("file:") +
                      QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(sqlitePath).absoluteFilePath(), "/")) +
                      QStringLiteral("?mode=ro");
  db.RunSql(QStringLiteral("attach database ? as %1").arg(schema), {uri});
  try {
    RequireScheduleTable(db, schema, sqlitePath);
  } catch (...) {
    // A file without the table is detached again, so the schema name stays free.
    db.RunSql(QStringLiteral("detach database %1").arg(schema));
    throw;
  }
}

void OpenReadingSchedules(Database& db, const QString& path) {
  AttachReadingSchedules(db, PrepareReadingSchedules(path));
}

QList<ReadingRow> ReadingDayRows() {
  auto row = [](const char* caption, std::initializer_list<const char*> columns) {
    ReadingRow r{QString::fromUtf8(caption), {}};
    for (const char* c : columns) r.columns << QString::fromUtf8(c);
    return r;
  };
  // Each column list follows the order of LectionaryCodes: LKL, MR, OLM, GL, THL.
  return {
      row("Sunday/holiday", {"NaamLKL", "NaamMR", "NaamOLM", "NaamGL", ""}),
      row("Cycle", {"", "", "JaarOLM", "JaarGL", "JaarTHL"}),
      row("Zondagskleur", {"KleurLKL", "KleurMR", "KleurOLM", "KleurGL", ""}),
      row("Introïtuspsalm", {"IntroïtusLKL", "IntroïtuspsalmMR", "", "", ""}),
      row("Antifoon", {"AntifoonLKL", "AntifoonMR", "", "", ""}),
      row("Profetenlezing", {"ProfetenlezingLKL", "ProfetenlezingMR", "OT-lezingOLM", "OT-lezingGL", "LezingTHL"}),
      row("Gradualepsalm", {"GradualepsalmLKL", "GradualepsalmMR", "AntwoordpsalmOLM", "AntwoordPsalmGL", "PsalmTHL"}),
      row("Epistellezing", {"EpistellezingLKL", "EpistellezingMR", "EpistellezingOLM", "EpistellezingGL", ""}),
      row("Zondagslied", {"ZondagsliedLKL", "", "", "", ""}),
      row("Evangelielezing",
          {"EvangelielezingLKL", "EvangelielezingMR", "EvangelielezingOLM", "EvangelielezingGL", ""}),
  };
}

RowSet ReadingDay(Database& db, const QDate& date) {
  // Dates may carry a time of day (00:00:00) in a copied file.
  return db.OpenRecords(QStringLiteral("select * from %1.Vilmara where substr(DatumLR,1,10)=? order by DatumLR limit 1")
                            .arg(QLatin1String(kReadingScheduleSchema)),
                        {IsoDate(date)});
}

ReadingQuery ReadingListQuery(int choice, const QDate& from, const QDate& until) {
  // The source is one of six fixed names, never the user's text.
  return {QStringLiteral("select * from %1.%2 where DatumLR>=? and DatumLR<? order by DatumLR")
              .arg(QLatin1String(kReadingScheduleSchema), QuotedName(ReadingScheduleSource(choice))),
          {IsoDate(from), IsoDate(until.addDays(1))}};
}

QString ReadingListCaption(const QDate& from, const QDate& until, int rows) {
  return QStringLiteral("Leesroosters van %1 until %2 (%3)").arg(DisplayDate(from), DisplayDate(until), QString::number(rows));
}

QString ReadingDayText(const RowSet& day) {
  // Only the first row is written out, and each line starts with a CRLF, so the text begins with a
  // line break.
  if (day.Count() == 0) return {};
  QString text;
  for (int c = 0; c < day.ColumnCount(); ++c)
    text += QStringLiteral("\r\n") + day.Columns()[c] + QStringLiteral(":\t\t") + day.ValueAt(0, c).toString();
  return text;
}

QString ReadingDayPicture(const RowSet& day, const QString& folder) {
  if (day.Count() == 0) return {};
  const int column = day.ColumnIndex(QStringLiteral("LKLV-id"));
  if (column < 0) return {};
  const QVariant id = day.ValueAt(0, column);
  // A null id or one of only spaces gives no picture. An id of " 12 " gives "pic12.gif".
  if (id.isNull() || id.toString().trimmed().isEmpty()) return {};
  return QDir(folder).filePath(QStringLiteral("pic") + id.toString().trimmed() + QStringLiteral(".gif"));
}

}  // namespace vilmara
