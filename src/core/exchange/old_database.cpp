/*
 * Converts an old Access database into a new database file of the program's own schema, and turns
 * that into a report. ConvertOldDatabase opens the old file through MdbFile, builds the new one
 * under a "-converting" name, and lets Converter copy every row in one transaction: Plan matches
 * schema tables and columns to old ones, Convert adapts each value and reports what it had to
 * change, and old tables the schema does not know are copied as they stand. The indexes and the
 * upgrade follow, then counts and an integrity check, a mark in user_version, a sync and the
 * renames. FinishInterruptedConversion completes the renames after a run was killed between them,
 * but only for a marked file that passes its check.
 */
#include "core/exchange/old_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "core/base/version.h"
#include "core/db/database.h"
#include "core/db/file_moves.h"
#include "core/db/schema.h"
#include "core/exchange/mdb_copy.h"
#include "core/exchange/mdb_file.h"
#include "core/records/money.h"
#include "core/records/upgrade.h"

namespace vilmara {
namespace {

// Written into the temporary file as its last change, after every check: only a file that
// carries it may take the database's name at the next start.
constexpr int kConvertedMark = 0x564d4356;

// Progress while reading runs from kReadStart to kReadShare; the index statements then take 85 to
// 93, the upgrade 93 to 97, the check 98 and the end 100.
constexpr int kReadStart = 3;   // of the progress: the old file opened and the new one made
// Copy spreads the rows over the 82 points in between: after 500 of 1000 rows it shows 3 + 500 *
// 82 / 1000 = 44.
constexpr int kReadShare = 85;  // of the progress: reading and writing the rows; then indexes and upgrade


// Makes the file's contents durable.
bool SyncFile(const QString& path) {
  // A read-only descriptor is enough for fsync. The result is false when the file cannot be opened
  // or the sync fails, and ConvertOldDatabase then refuses to rename the file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Answers an empty array when the file cannot be opened, and fewer than `size` bytes for a shorter
// file; callers check the length they get.
QByteArray Header(const QString& path, int size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(size);
}

// Access 2007 and later keep a file with real encryption inside a compound document.
bool IsEncryptedContainer(const QByteArray& header) {
  return header.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"));
}

// What a column of the schema takes.
enum class Kind { Integer, Bit, Currency, Date, Text, Memo };

// How one column of the schema is filled from the old row. Plan keeps only the targets that found
// an old column, in the order of the insert's columns.
struct Target {
  QString column;
  Kind kind = Kind::Integer;
  int limit = 0;          // Text: the most characters
  bool notNull = false;
  QVariant fallback;      // for a null in a column that refuses it
  bool listFallback = false;  // a null there is a value the old file should not have had
  int source = -1;        // the old column
  int alternative = -1;   // taken when the source is null (ag_ref beside ag_repeat)
};

// Reads the type text of a schema column. "ref:<list>" is a not-null integer whose fallback 1 is
// the empty choice that RepairReferences makes sure of. "bit" and "currency" are not null with
// fallback 0. Any other type may end in "!" and a default, which makes it not null. For example
// "text(40)!" gives Text, limit 40, fallback "", and an unknown name such as "long!5" gives
// Integer, not null, fallback 5.
Target TargetOf(const ColumnSpec& spec) {
  Target target;
  target.column = QLatin1String(spec.name);
  QString type = QLatin1String(spec.type);
  if (type.startsWith(QLatin1String("ref:"))) {
    target.notNull = true;
    target.fallback = 1;
    return target;
  }
  if (type == QLatin1String("bit")) {
    target.kind = Kind::Bit;
    target.notNull = true;
    target.fallback = 0;
    return target;
  }
  if (type == QLatin1String("currency")) {
    target.kind = Kind::Currency;
    target.notNull = true;
    target.fallback = 0;
    return target;
  }
  // Only the integer branch below uses the default after "!"; for text and date the fallback is
  // fixed.
  const int bang = type.indexOf(QLatin1Char('!'));
  QString def;
  if (bang >= 0) {
    target.notNull = true;
    def = type.mid(bang + 1);
    type = type.left(bang);
  }
  static const QRegularExpression text(QStringLiteral("^text\\((\\d+)\\)$"));
  if (const auto m = text.match(type); m.hasMatch()) {
    target.kind = Kind::Text;
    target.limit = m.captured(1).toInt();
    target.fallback = QString(QLatin1String(""));
  } else if (type == QLatin1String("memo")) {
    target.kind = Kind::Memo;
  } else if (type == QLatin1String("date")) {
    target.kind = Kind::Date;
    target.fallback = QStringLiteral("1899-12-30");
    // A null date that must be filled is worth a line in the report; the other fallbacks are
    // filled without one.
    target.listFallback = true;
  } else {
    target.fallback = def.isEmpty() ? QVariant(0) : QVariant(def.toLongLong());
  }
  return target;
}

// Checks only the shape: "2001-02-03" or "2001-02-03 04:05:06", with a leading digit range for
// month, day and time fields.
bool IsIsoDate(const QString& text) {
  static const QRegularExpression iso(QStringLiteral("^\\d{4}-[01]\\d-[0-3]\\d( [0-2]\\d:[0-5]\\d:[0-5]\\d)?$"));
  return iso.match(text).hasMatch();
}

// One table of the schema as it is filled from the old file.
struct TableFill {
  // The schema's description of the table; RowName takes its name and Plan its first column as the
  // id.
  const TableSpec* spec = nullptr;
  const LegacyTable* legacy = nullptr;
  std::vector<Target> targets;
  std::unique_ptr<PreparedStatement> insert;
  // Rows stored so far; RowName numbers a row as copied + 1 when it has no id.
  qint64 copied = 0;
  // -1 when the row has no usable id, so that reports name it by its ordinal.
  int idSource = -1;  // the old column that names a row in the report
};

// A table of the old file that the schema does not know: copied as it stands.
struct ExtraFill {
  const LegacyTable* legacy = nullptr;
  // Indexes of the readable old columns, in the order of the insert's columns.
  std::vector<int> columns;
  std::unique_ptr<PreparedStatement> insert;
};

// One conversion into an open database. Copy must run inside a transaction that the caller
// commits; the prepared statements in fills_ and extras_ live as long as the Converter.
class Converter {
 public:
  Converter(const MdbFile& file, Database& db, ConversionReport& report, const ConversionOptions& options)
      : file_(file), db_(db), report_(report), options_(options) {}

  // Plan has to come first: it fills fills_ and extras_, whose tables are the only ones read. Both
  // maps are keyed by pointers into the vector of tables that MdbFile keeps, so the names are
  // listed in the file's table order, schema tables before the others.
  void Copy() {
    Plan();
    qint64 total = 0;
    QStringList names;
    for (const auto& [legacy, fill] : fills_) {
      names << legacy->name;
      total += legacy->rowCount;
    }
    for (const auto& [legacy, extra] : extras_) {
      names << legacy->name;
      total += legacy->rowCount;
    }
    qint64 done = 0;
    int shown = -1;
    Progress(kReadStart, QStringLiteral("Reading the old database"));
    SqlParams values;
    // MdbFile hands back its own LegacyTable, the same address Plan stored, so the lookup by
    // pointer finds it. A table is in exactly one of the two maps, so at() does not miss.
    file_.ReadRows(names, [&](const LegacyTable& table, const std::vector<QVariant>& row) {
      if (auto it = fills_.find(&table); it != fills_.end())
        CopyRow(it->second, row, values);
      else
        CopyExtraRow(extras_.at(&table), row, values);
      ++done;
      const int percent =
          total > 0 ? kReadStart + static_cast<int>(done * (kReadShare - kReadStart) / total) : kReadShare;
      // Reports only when the whole percentage changes: at most some 83 calls, however many rows
      // there are.
      if (percent != shown) {
        shown = percent;
        Progress(percent, QStringLiteral("Converting %1").arg(table.name));
      }
    });
    // Both run inside the caller's transaction, after every row is in: Count needs the final rows
    // and RepairReferences needs every list filled.
    Count();
    RepairReferences();
  }

  void Progress(int percent, const QString& what) {
    if (options_.progress) options_.progress(percent, what);
  }

 private:
  // For each schema table: a report entry, an emptied table and a TableFill; then each old table
  // the schema lacks becomes an ExtraFill with a table of its own.
  void Plan() {
    for (const TableSpec& spec : SchemaTables()) {
      const QString name = QLatin1String(spec.name);
      const LegacyTable* legacy = file_.FindTable(name);
      ConvertedTable entry;
      entry.name = name;
      // The entry keeps ConversionReport's default oldRows; a negative oldRows is what Count,
      // CountsMatch and Lines read as "not in the old file". The new table keeps the rows it
      // starts with.
      if (!legacy) {
        report_.tables.push_back(entry);
        continue;
      }
      entry.oldRows = legacy->rowCount;
      report_.tables.push_back(entry);
      // The rows a new database starts with make way for the old file's own.
      db_.RunSql(QStringLiteral("delete from %1").arg(name));
      TableFill fill;
      fill.spec = &spec;
      fill.legacy = legacy;
      // Case does not matter, as in the old engine; a column that MdbFile does not read counts as
      // missing.
      const auto find = [&](const char* column) {
        for (size_t i = 0; i < legacy->columns.size(); ++i)
          if (legacy->columns[i].name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0 &&
              IsReadable(legacy->columns[i].type))
            return static_cast<int>(i);
        return -1;
      };
      // An old column that feeds no target is listed in droppedColumns.
      std::vector<bool> used(legacy->columns.size(), false);
      // A Postit table without post_ref_id is of the older layout: its post_id goes into
      // post_ref_id, and post_id is left to the new database.
      const bool oldPostit = name == QLatin1String("Postit") && find("post_ref_id") < 0;
      for (const ColumnSpec& column : spec.columns) {
        Target target = TargetOf(column);
        const QString columnName = QLatin1String(column.name);
        target.source = find(column.name);
        if (oldPostit && columnName == QLatin1String("post_id")) continue;  // a new key
        if (oldPostit && columnName == QLatin1String("post_ref_id")) target.source = find("post_id");
        // When both ag_repeat and ag_ref exist, ag_repeat is read and ag_ref is taken only for its
        // nulls; with ag_repeat absent, ag_ref is the source. Either way ag_ref is not reported as
        // dropped.
        if (columnName == QLatin1String("ag_repeat")) {
          // The first versions kept the repeat marker in ag_ref.
          const int ref = find("ag_ref");
          if (target.source < 0)
            target.source = ref;
          else
            target.alternative = ref;
          if (ref >= 0) used[static_cast<size_t>(ref)] = true;
        }
        // Left out of the insert, so the column takes the schema's default.
        if (target.source < 0) continue;  // came later: its default
        used[static_cast<size_t>(target.source)] = true;
        fill.targets.push_back(target);
      }
      if (oldPostit)
        report_.upgradeNotes << QStringLiteral(
            "Postit: the old key post_id, the id of the record, became post_ref_id; the notes got new numbers.");
      for (size_t i = 0; i < legacy->columns.size(); ++i)
        if (!used[i]) report_.droppedColumns << name + QLatin1Char('.') + legacy->columns[i].name;
      // The id of a report line is the old value of the schema's first column; in the older Postit
      // layout that column was moved elsewhere, so those rows are named by ordinal.
      fill.idSource = find(spec.columns.front().name);
      if (oldPostit) fill.idSource = -1;
      QStringList columns;
      QStringList marks;
      for (const Target& target : fill.targets) {
        columns << target.column;
        marks << QStringLiteral("?");
      }
      // With no column to fill, CopyRow inserts default values, so each old row still gives a new
      // one and the counts still match.
      if (!columns.isEmpty())
        fill.insert = std::make_unique<PreparedStatement>(
            db_, QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
      fills_.emplace(legacy, std::move(fill));
    }
    for (const LegacyTable& legacy : file_.Tables()) {
      if (FindTableSpec(legacy.name)) continue;
      if (legacy.name.compare(QLatin1String("Prefs"), Qt::CaseInsensitive) == 0) {
        // The old table of preferences is no longer used.
        ConvertedTable entry;
        entry.name = legacy.name;
        entry.oldRows = legacy.rowCount;
        entry.dropped = true;
        report_.tables.push_back(entry);
        continue;
      }
      ExtraFill extra;
      extra.legacy = &legacy;
      QStringList definitions;
      QStringList columns;
      QStringList marks;
      for (size_t i = 0; i < legacy.columns.size(); ++i) {
        const LegacyColumn& column = legacy.columns[i];
        if (!IsReadable(column.type)) {
          report_.droppedColumns << legacy.name + QLatin1Char('.') + column.name;
          continue;
        }
        // Single and Double become REAL; dates, texts, memos, replication ids and decimals TEXT;
        // booleans, integers, bytes and currency INTEGER.
        const bool real = column.type == LegacyType::Single || column.type == LegacyType::Double;
        const bool text = column.type == LegacyType::DateTime || column.type == LegacyType::Text ||
                          column.type == LegacyType::Memo || column.type == LegacyType::ReplicationId ||
                          column.type == LegacyType::Decimal;
        definitions << QuotedName(column.name) + (real ? QStringLiteral(" REAL") : text ? QStringLiteral(" TEXT")
                                                                                        : QStringLiteral(" INTEGER"));
        columns << QuotedName(column.name);
        marks << QStringLiteral("?");
        extra.columns.push_back(static_cast<int>(i));
      }
      ConvertedTable entry;
      entry.name = legacy.name;
      entry.oldRows = legacy.rowCount;
      report_.tables.push_back(entry);
      // The entry is still made, but no table: Count finds none in sqlite_master and leaves
      // newRows unset.
      if (extra.columns.empty()) continue;
      db_.RunSql(QStringLiteral("create table %1 (%2)").arg(QuotedName(legacy.name), definitions.join(QStringLiteral(", "))));
      extra.insert = std::make_unique<PreparedStatement>(
          db_, QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(QuotedName(legacy.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
      extras_.emplace(&legacy, std::move(extra));
    }
  }

  // "Contacts 42" when the id is there, "Contacts row 7" otherwise.
  QString RowName(const TableFill& fill, const std::vector<QVariant>& row, qint64 ordinal) const {
    if (fill.idSource >= 0 && !row[static_cast<size_t>(fill.idSource)].isNull())
      return QStringLiteral("%1 %2").arg(QLatin1String(fill.spec->name), row[static_cast<size_t>(fill.idSource)].toString());
    return QStringLiteral("%1 row %2").arg(QLatin1String(fill.spec->name)).arg(ordinal);
  }

  void Changed(const TableFill& fill, const std::vector<QVariant>& row, const Target& target, const QString& what) {
    report_.changedValues << QStringLiteral("%1, %2: %3")
                                 .arg(RowName(fill, row, fill.copied + 1), target.column, what);
  }

  // The value comes from the source column, or from the alternative when the source is null; its
  // old type is always taken from the source column. Values that cannot be made to fit are
  // reported through nullOrFallback: left null in a nullable column, set to the fallback
  // otherwise.
  QVariant Convert(const TableFill& fill, const std::vector<QVariant>& row, const Target& target) {
    QVariant value = row[static_cast<size_t>(target.source)];
    if (value.isNull() && target.alternative >= 0) value = row[static_cast<size_t>(target.alternative)];
    const LegacyType type = fill.legacy->columns[static_cast<size_t>(target.source)].type;
    const auto nullOrFallback = [&](const QString& what) {
      if (!target.notNull) {
        Changed(fill, row, target, what + QStringLiteral("; left empty"));
        return QVariant();
      }
      Changed(fill, row, target, what + QStringLiteral("; set to %1").arg(target.fallback.toString()));
      return target.fallback;
    };
    // A null is no error: a nullable column keeps it and a not-null column takes its fallback,
    // with a report line only for dates.
    if (value.isNull()) {
      if (!target.notNull) return {};
      if (target.listFallback) Changed(fill, row, target, QStringLiteral("empty, which the column refuses; set to %1").arg(target.fallback.toString()));
      return target.fallback;
    }
    switch (target.kind) {
      case Kind::Integer:
      case Kind::Bit: {
        qlonglong number = 0;
        bool ok = true;
        // Currency as an integer only when it is a whole amount: 30000 units give 3, while 25000
        // units (2.5) are refused.
        if (value.metaType() == QMetaType::fromType<Money>()) {
          const qint64 units = value.value<Money>().Units();
          ok = units % 10000 == 0;
          number = units / 10000;
        } else if (value.typeId() == QMetaType::Double) {
          const double d = value.toDouble();
          // A whole double below 9e15 in size converts to an integer exactly; 2.5, NaN and
          // infinities are refused.
          ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15;
          number = ok ? static_cast<qlonglong>(d) : 0;
        } else if (value.typeId() == QMetaType::QString) {
          number = value.toString().trimmed().toLongLong(&ok);
        } else {
          number = value.toLongLong();
        }
        if (!ok) return nullOrFallback(QStringLiteral("'%1' is no whole number").arg(value.toString()));
        // Yes is stored as -1 and No as 0, whatever non-zero number the old column held.
        if (target.kind == Kind::Bit) return number != 0 ? -1 : 0;
        return number;
      }
      case Kind::Currency: {
        // Money's units are already ten-thousandths. A double 12.34 gives llround(123400.0) =
        // 123400; the 9e14 limit keeps the product below 9e18, inside 64 bits.
        if (value.metaType() == QMetaType::fromType<Money>()) return static_cast<qlonglong>(value.value<Money>().Units());
        if (value.typeId() == QMetaType::Double) {
          const double d = value.toDouble();
          if (std::isfinite(d) && std::fabs(d) < 9.0e14) return static_cast<qlonglong>(std::llround(d * 10000));
          return nullOrFallback(QStringLiteral("'%1' is no amount").arg(value.toString()));
        }
        if (value.typeId() == QMetaType::QString) {
          bool ok = false;
          const double d = value.toString().trimmed().toDouble(&ok);
          if (ok && std::fabs(d) < 9.0e14) return static_cast<qlonglong>(std::llround(d * 10000));
          return nullOrFallback(QStringLiteral("'%1' is no amount").arg(value.toString()));
        }
        // Whole numbers become ten-thousandths: 5 gives 50000.
        return value.toLongLong() * 10000;
      }
      case Kind::Date: {
        // A double in a DateTime column is the day number MdbFile gives for a date outside the
        // years 100 to 9999.
        if (type == LegacyType::DateTime && value.typeId() == QMetaType::Double)
          return nullOrFallback(
              QStringLiteral("the date with day number %1 lies outside the years 100 to 9999").arg(value.toDouble(), 0, 'f'));
        const QString text = value.toString().trimmed();
        if (IsIsoDate(text)) return text;
        return nullOrFallback(QStringLiteral("'%1' is no date").arg(text));
      }
      case Kind::Text: {
        // Money shows its four decimals; an out-of-range date keeps its day number as fixed-point
        // text. A text longer than the limit is cut and reported: 15 characters into text(10) keep
        // the first 10.
        QString text = value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>().ToString(4) : value.toString();
        if (type == LegacyType::DateTime && value.typeId() == QMetaType::Double) text = QString::number(value.toDouble(), 'f');
        if (text.size() > target.limit) {
          Changed(fill, row, target,
                  QStringLiteral("'%1' is longer than %2 characters; the first %2 were kept").arg(text).arg(target.limit));
          text.truncate(target.limit);
        }
        return text;
      }
      case Kind::Memo:
        return value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>().ToString(4) : value.toString();
    }
    return value;
  }

  // A failed insert is reported and not thrown, so the copy goes on. The row is missing,
  // fill.copied does not grow, and the count check in ConvertOldDatabase then fails the
  // conversion.
  void CopyRow(TableFill& fill, const std::vector<QVariant>& row, SqlParams& values) {
    values.clear();
    for (const Target& target : fill.targets) values << Convert(fill, row, target);
    try {
      if (fill.insert)
        fill.insert->Run(values);
      else
        db_.RunSql(QStringLiteral("insert into %1 default values").arg(QLatin1String(fill.spec->name)));
      ++fill.copied;
    } catch (const DbError& e) {
      // The row is missing from the new file: the row counts will tell, and so does this line.
      report_.changedValues << QStringLiteral("%1: the row could not be stored (%2)")
                                   .arg(RowName(fill, row, fill.copied + 1), e.Message());
    }
  }

  // Extra tables take values unchanged, except currency as its units and an out-of-range date as
  // null.
  void CopyExtraRow(ExtraFill& extra, const std::vector<QVariant>& row, SqlParams& values) {
    values.clear();
    for (int i : extra.columns) {
      const QVariant& value = row[static_cast<size_t>(i)];
      const LegacyType type = extra.legacy->columns[static_cast<size_t>(i)].type;
      if (type == LegacyType::Currency && !value.isNull())
        values << static_cast<qlonglong>(value.value<Money>().Units());
      else if (type == LegacyType::DateTime && value.typeId() == QMetaType::Double)
        values << QVariant();
      else
        values << value;
    }
    try {
      extra.insert->Run(values);
    } catch (const DbError& e) {
      report_.changedValues << QStringLiteral("%1: a row could not be stored (%2)").arg(extra.legacy->name, e.Message());
    }
  }

  // Schema tables are counted under their bare names; the others are quoted, since their names
  // come from the old file.
  void Count() {
    for (ConvertedTable& entry : report_.tables) {
      if (entry.oldRows < 0 || entry.dropped) continue;
      const bool known = FindTableSpec(entry.name) != nullptr;
      const QString name = known ? entry.name : QuotedName(entry.name);
      if (!known && !db_.QueryValue(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"),
                                    {entry.name}))
        continue;  // a table of binary columns only
      entry.newRows = db_.QueryValue(QStringLiteral("select count(*) from %1").arg(name))->toLongLong();
    }
  }

  // Every list reference names a row of its list: a list without its empty choice gets it, and
  // a reference to a row that is gone points at the empty choice.
  void RepairReferences() {
    // For each "ref:<list>" column: the rows whose value names no row of the list. If there are
    // any, the list gets its empty choice (type_id 1, sorted first by -32000) when it has none,
    // and every such value is set to 1.
    for (const TableSpec& spec : SchemaTables()) {
      for (const ColumnSpec& column : spec.columns) {
        const QString type = QLatin1String(column.type);
        if (!type.startsWith(QLatin1String("ref:"))) continue;
        const QString list = type.mid(4);
        const QString table = QLatin1String(spec.name);
        const QString name = QLatin1String(column.name);
        const QString id = QLatin1String(spec.columns.front().name);
        const RowSet lost = db_.OpenRecords(
            QStringLiteral("select %1, %2 from %3 where %2 not in (select type_id from %4)").arg(id, name, table, list));
        if (lost.Count() == 0) continue;
        if (!db_.QueryValue(QStringLiteral("select 1 from %1 where type_id = 1").arg(list))) {
          // TaxTypes needs values for its further columns as well.
          if (list == QLatin1String("TaxTypes"))
            db_.RunSql(QStringLiteral("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) "
                                      "values (1, '', -32000, 0, 0)"));
          else
            db_.RunSql(QStringLiteral("insert into %1 (type_id, type_val, type_srt) values (1, '', -32000)").arg(list));
        }
        for (int r = 0; r < lost.Count(); ++r) {
          // A value of 1 was only missing the empty choice, which now exists; it is not reported.
          if (lost.At(r, 1).toLongLong() == 1) continue;
          report_.changedValues << QStringLiteral("%1 %2, %3: %4 is not in the list %5; set to the empty choice")
                                       .arg(table, lost.At(r, 0).toString(), name, lost.At(r, 1).toString(), list);
        }
        db_.RunSql(QStringLiteral("update %1 set %2 = 1 where %2 not in (select type_id from %3)").arg(table, name, list));
      }
    }
  }

  const MdbFile& file_;
  Database& db_;
  ConversionReport& report_;
  const ConversionOptions& options_;
  // Keyed by the addresses of the file's own LegacyTable objects; valid as long as the MdbFile is.
  std::map<const LegacyTable*, TableFill> fills_;
  std::map<const LegacyTable*, ExtraFill> extras_;
};

// Raises the picture counter above the highest picture file name in the folder, so a new
// picture never takes the name of a file that is there.
void RaiseCounterAbovePictures(Database& db, const QString& folder) {
  // File stems of 1 to 15 digits count: "120.jpg" and "7.png" give 120, "a120.jpg" nothing. The
  // highest pic_id counts too. seq only rises: max(seq, ?) keeps a higher counter that is there.
  qint64 highest = 0;
  if (!folder.isEmpty()) {
    static const QRegularExpression number(QStringLiteral("^\\d{1,15}$"));
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      const QString stem = QFileInfo(name).completeBaseName();
      if (number.match(stem).hasMatch()) highest = std::max(highest, stem.toLongLong());
    }
  }
  const qint64 rows = db.QueryValue(QStringLiteral("select coalesce(max(pic_id), 0) from Pics"))->toLongLong();
  highest = std::max(highest, rows);
  // No picture and no row: the counter is left alone.
  if (highest == 0) return;
  if (db.QueryValue(QStringLiteral("select 1 from sqlite_sequence where name = 'Pics'")))
    db.RunSql(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = 'Pics'"), {highest});
  else
    db.RunSql(QStringLiteral("insert into sqlite_sequence (name, seq) values ('Pics', ?)"), {highest});
}

// A file counts as finished only with the mark that the conversion writes last and a clean
// quick_check; a file that cannot be opened or queried counts as unfinished.
bool FinishedConversion(const QString& file) {
  try {
    auto db = Database::Open(file, Database::Mode::ReadOnly, QStringLiteral("Settings"));
    const bool marked = db->QueryValue(QStringLiteral("pragma user_version"))->toInt() == kConvertedMark;
    const bool healthy = db->QueryValue(QStringLiteral("pragma quick_check"))->toString() == QLatin1String("ok");
    db->Close();
    return marked && healthy;
  } catch (const std::exception&) {
    return false;
  }
}

// Beside the database, its stem with "-old": "data.db" becomes "data-old.mdb", then
// "data-old-2.mdb", "data-old-3.mdb" while the earlier names are taken.
QString OldFileName(const QString& databasePath) {
  const QFileInfo info(databasePath);
  const QDir folder = info.absoluteDir();
  const QString stem = info.completeBaseName() + QStringLiteral("-old");
  QString name = folder.filePath(stem + QStringLiteral(".mdb"));
  for (int n = 2; QFileInfo::exists(name); ++n) name = folder.filePath(QStringLiteral("%1-%2.mdb").arg(stem).arg(n));
  return name;
}

}  // namespace

// Tables absent from the old file and dropped tables are not compared.
bool ConversionReport::CountsMatch() const {
  for (const ConvertedTable& table : tables)
    if (table.oldRows >= 0 && !table.dropped && table.oldRows != table.newRows) return false;
  return true;
}

QStringList ConversionReport::Lines() const {
  QStringList lines;
  lines << QStringLiteral("Conversion of the old database %1 (%2, version %3) into %4.")
               .arg(QDir::toNativeSeparators(oldFile), format, oldVersion.isEmpty() ? QStringLiteral("0") : oldVersion,
                    QDir::toNativeSeparators(newFile));
  for (const ConvertedTable& table : tables) {
    QString line;
    if (table.dropped)
      line = QStringLiteral("%1: %2 rows in the old file, left behind (no longer used)").arg(table.name).arg(table.oldRows);
    else if (table.oldRows < 0)
      line = QStringLiteral("%1: not in the old file").arg(table.name);
    else
      line = QStringLiteral("%1: %2 rows in the old file, %3 in the new one%4")
                 .arg(table.name)
                 .arg(table.oldRows)
                 .arg(table.newRows)
                 .arg(table.oldRows == table.newRows ? QString() : QStringLiteral(" - DIFFERENT"));
    // Rows the upgrade added beyond the copied ones, set in ConvertOldDatabase's final check.
    if (table.upgradeRows > 0) line += QStringLiteral(" (and %1 added by the upgrade)").arg(table.upgradeRows);
    lines << line;
  }
  lines << (CountsMatch() ? QStringLiteral("Every row of the old file is in the new one.")
                          : QStringLiteral("The rows differ: the conversion failed."));
  if (!keptOldFile.isEmpty())
    lines << QStringLiteral("The old file is kept, unchanged, as %1.").arg(QDir::toNativeSeparators(keptOldFile));
  if (!droppedColumns.isEmpty())
    lines << QStringLiteral("Columns no longer used, left behind: %1").arg(droppedColumns.join(QStringLiteral(", ")));
  if (!changedValues.isEmpty())
    lines << QStringLiteral("%1 values that the new database refuses:").arg(changedValues.size());
  for (const QString& value : changedValues) lines << QStringLiteral("  ") + value;
  for (const QString& note : upgradeNotes) lines << note;
  return lines;
}

// Reads 32 bytes and needs at least 20; the 15 bytes from offset 4 must name the Jet or ACE
// engine. An encrypted container also counts, so that the conversion can explain why it refuses
// it.
bool IsOldDatabaseFile(const QString& path) {
  const QByteArray header = Header(path, 32);
  if (header.size() < 20) return false;
  const QByteArray name = header.mid(4, 15);
  return name == "Standard Jet DB" || name == "Standard ACE DB" || IsEncryptedContainer(header);
}

// The temporary name both ConvertOldDatabase and FinishInterruptedConversion use; they must agree
// on it.
QString ConvertingFile(const QString& databasePath) { return databasePath + QStringLiteral("-converting"); }

// In place when both paths name the same file: the old file is then kept under OldFileName before
// the new one takes the name.
ConversionReport ConvertOldDatabase(const QString& oldPath, const QString& newPath, const ConversionOptions& options) {
  const bool inPlace = QFileInfo(oldPath).absoluteFilePath() == QFileInfo(newPath).absoluteFilePath();
  ConversionReport report;
  report.oldFile = oldPath;
  report.newFile = newPath;
  if (!QFileInfo(oldPath).isFile())
    throw ConversionError(QStringLiteral("The file %1 does not exist.").arg(QDir::toNativeSeparators(oldPath)));
  if (IsEncryptedContainer(Header(oldPath, 8)))
    throw ConversionError(
        QStringLiteral("The file %1 is encrypted, and Vilmara cannot read encrypted pages. Please remove the "
                       "encryption with the program that set it (Access: File, Info, Decrypt Database) and convert it "
                       "again.")
            .arg(QDir::toNativeSeparators(oldPath)));
  if (!inPlace && QFileInfo::exists(newPath))
    throw ConversionError(QStringLiteral("The file %1 already exists; it was left as it is.").arg(QDir::toNativeSeparators(newPath)));

  const QString building = ConvertingFile(newPath);
  // Leftovers of a killed attempt, with their journals; they would otherwise be opened as the new
  // database.
  RemoveWithJournals(building);  // what a killed attempt left
  try {
    if (options.progress) options.progress(0, QStringLiteral("Reading the old database"));
    const MdbFile file = MdbFile::Open(oldPath);
    report.format = file.Format();
    if (options.progress) options.progress(1, QStringLiteral("Making the new database"));
    // A Contacts or Settings table is the sign of the program's own file.
    if (!file.FindTable(QStringLiteral("Contacts")) && !file.FindTable(QStringLiteral("Settings")))
      throw ConversionError(QStringLiteral("The file %1 is an Access database, but not one of Vilmara.")
                                .arg(QDir::toNativeSeparators(oldPath)));
    auto db = Database::Open(building, Database::Mode::Create);
    try {
      // Nothing of the temporary file counts until it is whole, checked and synced as a whole
      // before it takes its name: no sync at each commit on the way.
      db->RunSql(QStringLiteral("pragma synchronous = off"));
      CreateSchema(*db);
      // The rows go in faster without the indexes; the upgrade's step makes them again.
      const RowSet indexes = db->OpenRecords(
          QStringLiteral("select name from sqlite_master where type = 'index' and name like 'idx_%'"));
      for (int r = 0; r < indexes.Count(); ++r)
        db->RunSql(QStringLiteral("drop index %1").arg(indexes.At(r, 0).toString()));
      const auto progress = [&](int percent, const QString& what) {
        if (options.progress) options.progress(percent, what);
      };
      progress(2, QStringLiteral("Reading the old database"));
      // Rows go in table by table in the file's order, so a reference may come before the row it
      // names.
      db->RunSql(QStringLiteral("pragma foreign_keys = off"));
      {
        // The copy's prepared statements end with it, before the file is closed.
        Converter converter(file, *db, report, options);
        Transaction transaction(*db);
        converter.Copy();
        transaction.Commit();
      }
      db->RunSql(QStringLiteral("pragma foreign_keys = on"));
      // Also catches rows CopyRow could not store.
      if (!report.CountsMatch())
        throw ConversionError(QStringLiteral("The conversion of %1 failed: the new database does not hold every row "
                                             "of the old one.")
                                  .arg(QDir::toNativeSeparators(oldPath)),
                              report);
      // Settings row 14 holds the old version; empty when absent.
      report.oldVersion = db->QueryValue(QStringLiteral("select type_val from Settings where type_id = 14"))
                              .value_or(QVariant())
                              .toString()
                              .trimmed();
      // A version equal to or above this program's would make the upgrade skip its steps, so it is
      // set to "0" and every step runs.
      if (CompareVersions(report.oldVersion, VersionCaption()) >= 0) {
        // An earlier Windows version is older than this one by definition; the upgrade must run.
        report.upgradeNotes << QStringLiteral("The old file named the version %1; it was upgraded as version 0.")
                                   .arg(report.oldVersion);
        db->RunSql(QStringLiteral("update Settings set type_val = '0' where type_id = 14"));
      }
      // The indexes, one at a time, so that the progress keeps moving on a large file.
      const QStringList indexStatements = IndexStatements();
      for (int i = 0; i < indexStatements.size(); ++i) {
        // Four statements show 85, 87, 89 and 91.
        progress(kReadShare + 8 * i / static_cast<int>(indexStatements.size()), QStringLiteral("Indexing the new database"));
        db->RunSql(indexStatements[i]);
      }
      UpgradeOptions upgrade;
      upgrade.picturesFolder = options.picturesFolder;
      upgrade.backup = false;  // the old file is the copy
      upgrade.beforeStep = [&](int step, int count) {
        // From 93 up to 97: step 2 of 4 shows 93 + 4 * 2 / 4 = 95.
        progress(kReadShare + 8 + 4 * step / std::max(1, count), QStringLiteral("Upgrading the new database"));
      };
      const UpgradeOutcome outcome = RunUpgrade(*db, upgrade);
      report.upgradeNotes << outcome.notes;
      if (outcome.kind != UpgradeOutcome::Kind::Upgraded)
        throw ConversionError(QStringLiteral("The conversion of %1 failed in the upgrade (%2): %3")
                                  .arg(QDir::toNativeSeparators(oldPath), outcome.failedStep, outcome.error),
                              report);
      {
        Transaction transaction(*db);
        RaiseCounterAbovePictures(*db, options.picturesFolder);
        transaction.Commit();
      }
      progress(98, QStringLiteral("Checking the new database"));
      // The upgrade may add rows but, except in SpecialDays, must not lose copied ones. A table
      // absent from the old file counts as 0 copied, so 3 rows the upgrade made there give
      // upgradeRows 3; 103 rows after 100 copied give 3 too.
      for (ConvertedTable& table : report.tables) {
        if (!FindTableSpec(table.name)) continue;
        const qint64 now = db->QueryValue(QStringLiteral("select count(*) from %1").arg(table.name))->toLongLong();
        const qint64 copied = table.oldRows < 0 ? 0 : table.newRows;
        if (table.name != QLatin1String("SpecialDays") && now < copied)
          throw ConversionError(QStringLiteral("The conversion of %1 failed: the upgrade lost rows of %2.")
                                    .arg(QDir::toNativeSeparators(oldPath), table.name),
                                report);
        table.upgradeRows = std::max<qint64>(0, now - copied);
      }
      const QString check = db->QueryValue(QStringLiteral("pragma quick_check"))->toString();
      if (check != QLatin1String("ok"))
        throw ConversionError(QStringLiteral("The new database %1 did not pass its check: %2").arg(building, check), report);
      // The mark comes after every check, so FinishInterruptedConversion never renames a file that
      // failed one.
      db->RunSql(QStringLiteral("pragma user_version = %1").arg(kConvertedMark));
      db->Close();
    } catch (...) {
      // Closed before rethrowing, so the outer handler can delete the file and its journals.
      db->Close();
      throw;
    }
    // After Close, so the sync covers every page written.
    if (!SyncFile(building))
      throw ConversionError(QStringLiteral("The new database %1 cannot be written to the disk.").arg(building), report);
    // The caller's accept gets the finished file and may stop the conversion; the file is then
    // deleted.
    if (options.accept && !options.accept(building))
      throw ConversionError(QStringLiteral("The conversion of %1 was stopped.").arg(QDir::toNativeSeparators(oldPath)),
                            report);
  } catch (const ConversionError&) {
    RemoveWithJournals(building);
    throw;
  } catch (const LegacyFileError& e) {
    RemoveWithJournals(building);
    throw ConversionError(e.Message(), report);
  } catch (const std::exception& e) {
    RemoveWithJournals(building);
    throw ConversionError(QStringLiteral("The conversion of %1 failed: %2")
                              .arg(QDir::toNativeSeparators(oldPath), QString::fromUtf8(e.what())),
                          report);
  }

  const QString folder = QFileInfo(newPath).absolutePath();
  if (inPlace) {
    const QString kept = OldFileName(oldPath);
    // No replacing: an existing file of that name is never overwritten.
    if (!RenameNoReplace(oldPath, kept)) {
      RemoveWithJournals(building);
      throw ConversionError(QStringLiteral("The old file %1 cannot be renamed to %2.")
                                .arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(kept)),
                            report);
    }
    report.keptOldFile = kept;
    // From here the database name is free and the temporary file is marked: a kill now is
    // completed by FinishInterruptedConversion at the next start.
    SyncFolder(folder);
    if (options.betweenRenames) options.betweenRenames();
  }
  // Stale journals under the database's name would be taken for the new file's own.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(newPath + QLatin1String(suffix));
  // On failure the converted file stays under its temporary name, as the message says.
  if (!RenameNoReplace(building, newPath))
    throw ConversionError(QStringLiteral("The new database cannot be named %1; it is kept as %2.")
                              .arg(QDir::toNativeSeparators(newPath), QDir::toNativeSeparators(building)),
                          report);
  SyncFolder(folder);
  if (options.progress) options.progress(100, QStringLiteral("Done"));
  return report;
}

// True only when a finished conversion was renamed into place. With the database still there, the
// temporary file is removed; an unfinished one is left as it is and false is answered.
bool FinishInterruptedConversion(const QString& databasePath) {
  const QString building = ConvertingFile(databasePath);
  if (!QFileInfo::exists(building)) return false;
  if (QFileInfo::exists(databasePath)) {
    // Killed before its renames: the old file is still in place and is offered again.
    RemoveWithJournals(building);
    return false;
  }
  if (!FinishedConversion(building)) return false;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(building + QLatin1String(suffix));
  if (!RenameNoReplace(building, databasePath)) return false;
  SyncFolder(QFileInfo(databasePath).absolutePath());
  return true;
}

}  // namespace vilmara
