/*
 * Implements the tools for old .mdb files, which only read them. RunLegacyCommand finds
 * --legacy-info or --legacy-dump with OptionValues and checks that the needed values are there. It
 * then calls Info, which lists each table with its row count and columns, or Dump, which writes
 * one table as CSV through CsvRecord and LegacyValueText. Both open the file with MdbFile::Open,
 * and a LegacyFileError from either one becomes exit status 1.
 */
#include "cli/legacy_command.h"

#include <QLocale>
#include <optional>

#include "core/exchange/mdb_file.h"
#include "core/base/csv.h"

namespace vilmara {
namespace {

// The `count` values after the option `name` ("--name A B", or "--name=A B"); fewer when the
// command line ends early. Nullopt when the option is not there.
std::optional<QStringList> OptionValues(const QStringList& args, const QString& name, int count) {
  for (int i = 1; i < args.size(); ++i) {
    QStringList values;
    int next = i + 1;
    // In the "=" form the first value sits inside the option itself, so "--legacy-dump=a.mdb T"
    // still gives two values.
    if (args[i].startsWith(name + QLatin1Char('='))) {
      values << args[i].mid(name.size() + 1);
    } else if (args[i] != name) {
      continue;
    }
    while (values.size() < count && next < args.size()) values << args[next++];
    return values;
  }
  return std::nullopt;
}

QString Rows(qint64 count) {
  return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

int Info(const QString& path, QTextStream& out) {
  const MdbFile file = MdbFile::Open(path);
  out << path << " (" << file.Format() << "): " << file.Tables().size()
      << (file.Tables().size() == 1 ? " table\n" : " tables\n");
  for (const LegacyTable& table : file.Tables()) {
    out << "\n" << table.name << ": " << Rows(table.rowCount) << "\n";
    qsizetype width = 0;
    // Column names are padded to the longest name plus two, so the type names line up in one
    // column.
    for (const LegacyColumn& column : table.columns) width = qMax(width, column.name.size());
    for (const LegacyColumn& column : table.columns) {
      out << "  " << column.name.leftJustified(width + 2) << LegacyTypeName(column);
      if (!IsReadable(column.type)) out << ", not read";
      out << "\n";
    }
  }
  return 0;
}

int Dump(const QString& path, const QString& tableName, QTextStream& out) {
  const MdbFile file = MdbFile::Open(path);
  const RowSet rows = file.ReadTable(tableName);
  // Everything is read before anything is printed: a file that proves damaged halfway gives
  // only the error, not half a table.
  QString text = CsvRecord(rows.Columns());
  QStringList fields;
  for (int r = 0; r < rows.Count(); ++r) {
    fields.clear();
    for (int c = 0; c < rows.ColumnCount(); ++c) fields << LegacyValueText(rows.At(r, c));
    text += CsvRecord(fields);
  }
  out << text;
  return 0;
}

}  // namespace

QString LegacyValueText(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.metaType() == QMetaType::fromType<Money>()) {
    // All four decimals the currency keeps, less the trailing zeros after the second.
    QString text = value.value<Money>().ToString(4);
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3) text.chop(1);
    return text;
  }
  // A double gets the shortest text that reads back to the same value, so 0.1 prints as "0.1".
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  return value.toString();
}

int RunLegacyCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const auto info = OptionValues(arguments, QStringLiteral("--legacy-info"), 1);
  const auto dump = OptionValues(arguments, QStringLiteral("--legacy-dump"), 2);
  // When both options are given, --legacy-info wins and the dump is not run.
  if (!info && !dump) return -1;
  try {
    if (info) {
      if (info->size() < 1 || info->at(0).isEmpty()) {
        err << "vilmara: --legacy-info needs the name of an .mdb file.\n";
        return 2;
      }
      return Info(info->at(0), out);
    }
    if (dump->size() < 2 || dump->at(0).isEmpty() || dump->at(1).isEmpty()) {
      err << "vilmara: --legacy-dump needs the name of an .mdb file and the name of a table.\n";
      return 2;
    }
    return Dump(dump->at(0), dump->at(1), out);
  } catch (const LegacyFileError& e) {
    err << "vilmara: " << e.Message() << "\n";
    return 1;
  }
}

}  // namespace vilmara
