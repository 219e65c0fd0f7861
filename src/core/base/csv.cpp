/*
 * Builds CSV text: CsvField quotes one value when needed, and CsvRecord joins the fields with
 * commas and ends them with CR LF.
 */
#include "core/base/csv.h"

namespace vilmara {

QString CsvField(const QString& value, CsvQuoting quoting) {
  const bool quote = quoting == CsvQuoting::Always || value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                     value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
  if (!quote) return value;
  QString quoted = value;
  // Example: the value ab"c becomes "ab""c", with the inner quote doubled and outer quotes added.
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvRecord(const QStringList& fields, CsvQuoting quoting) {
  QString record;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) record += QLatin1Char(',');
    record += CsvField(fields[i], quoting);
  }
  return record + QLatin1String("\r\n");
}

}  // namespace vilmara
