/*
 * Helpers that turn user text into SQL literals (quotes doubled, decimal commas made dots) and
 * values into display text: null as empty, whether a value counts as filled, and a RowSet's
 * position.
 */
#include "core/db/sql_text.h"

#include "core/db/database.h"

namespace vilmara {

QString SqlText(const QString& text) {
  QString out = text;
  // O'Brien becomes O''Brien, the SQL form of a quote inside a literal.
  out.replace(QLatin1Char('\''), QStringLiteral("''"));
  return out;
}

QString SqlQuoted(const QString& text) { return QLatin1Char('\'') + SqlText(text) + QLatin1Char('\''); }

QString SqlNumber(const QString& text) {
  // Whitespace-only text gives 0; any other text comes back with each comma turned into a dot,
  // without any check that it is a number.
  if (text.trimmed().isEmpty()) return QStringLiteral("0");
  QString out = text;
  out.replace(QLatin1Char(','), QLatin1Char('.'));
  return out;
}

QString NullToText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

bool HasValue(const QVariant& value) {
  if (value.isNull()) return false;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
      // Numbers and bools count as set when they are non-zero.
      return value.toDouble() != 0.0;
    default: {
      const QString text = value.toString().trimmed();
      if (text.isEmpty()) return false;
      bool ok = false;
      const double number = text.toDouble(&ok);
      // Text counts as set unless it is blank or reads as a number equal to zero: "0.00" gives
      // false, "abc" gives true.
      return !(ok && number == 0.0);
    }
  }
}

QString RecordPosition(const RowSet& rows) {
  // An empty RowSet shows a single space, not " 0 from 0".
  if (rows.Count() == 0) return QStringLiteral(" ");
  return QStringLiteral(" %1 from %2").arg(rows.Position()).arg(rows.Count());
}

}  // namespace vilmara
