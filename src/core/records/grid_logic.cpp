/*
 * Helpers for list screens, with no state of their own: parsing a column list, widening stretch
 * columns, turning stored values into grid text, ordering cells and testing filter conditions.
 * Matches searches both GridText and the raw value, so a search finds a date as shown or as
 * stored. For comparisons it tries dates first, then numbers, then case-folded text.
 */
#include "core/records/grid_logic.h"

#include <QRegularExpression>
#include <cmath>

#include "core/base/dates.h"

namespace vilmara {

QList<ColumnEntry> ParseColumnList(const QString& columnList, const QStringList& columnNames) {
  QList<ColumnEntry> entries;
  // With an empty list, each column's own name is its tag, so no column is hidden.
  const bool fromNames = columnList.trimmed().isEmpty();
  const QStringList parts = columnList.split(QLatin1Char(';'));
  for (int i = 0; i < columnNames.size(); ++i) {
    ColumnEntry e;
    // parts.value answers an empty string past the end, so missing entries become hidden columns.
    e.tag = fromNames ? columnNames[i] : parts.value(i).trimmed();
    e.hidden = e.tag.isEmpty();
    e.stretch = e.tag.startsWith(QLatin1Char('&'));
    e.header = QString(e.tag).remove(QLatin1Char('&'));
    entries << e;
  }
  return entries;
}

QList<int> StretchWidths(const QList<int>& widths, const QList<bool>& stretch, const QList<bool>& visible,
                         int available) {
  QList<int> result = widths;
  int total = 0;
  int stretchCount = 0;
  for (int i = 0; i < widths.size(); ++i) {
    if (!visible.value(i)) continue;
    total += widths[i];
    if (stretch.value(i)) ++stretchCount;
  }
  // Example: visible widths 100 and 50, with the second stretching, and 200 available give share
  // 50, so the second becomes 100.
  if (stretchCount == 0 || total == available) return result;
  const double share = static_cast<double>(available - total) / stretchCount;
  for (int i = 0; i < widths.size(); ++i) {
    if (!visible.value(i) || !stretch.value(i)) continue;
    const double width = widths[i] + share;
    // A width of zero or less leaves the column at its given width. A negative share can shrink a
    // column.
    if (width > 0) result[i] = static_cast<int>(std::lround(width));
  }
  return result;
}

namespace {
const QRegularExpression& IsoPattern() {
  // A date, optionally followed by HH:MM and optional seconds.
  static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
  return iso;
}

bool IsNumber(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
}

// A value to compare: a number, or text folded for case.
bool AsNumber(const QVariant& v, double* out) {
  if (IsNumber(v)) {
    *out = v.toDouble();
    return true;
  }
  bool ok = false;
  *out = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok;
}

QString AsDateKey(const QVariant& v) {
  const QString text = v.toString().trimmed();
  // ISO text is kept as it is, time included. Other text goes through ParseUserDate, and becomes
  // empty when it is not a date.
  if (IsoPattern().match(text).hasMatch()) return text;
  const QDate d = ParseUserDate(text);
  return d.isValid() ? IsoDate(d) : QString();
}
}  // namespace

QString GridText(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    // The length and the fifth character are a quick test before the regular expression runs.
    if (text.size() >= 10 && text.size() <= 19 && text[4] == QLatin1Char('-') && IsoPattern().match(text).hasMatch()) {
      const QDateTime moment = ParseDateTime(text);
      if (!moment.isValid()) return text;
      QString shown = DisplayDate(moment.date());
      // A midnight time is left off, even when the text holds "00:00".
      if (text.size() > 10 && moment.time() != QTime(0, 0))
        shown += QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm"));
      return shown;
    }
    return text;
  }
  if (value.typeId() == QMetaType::Double) {
    const double d = value.toDouble();
    // A value with at most two decimals shows exactly two, so 3.5 becomes "3.50". Other values
    // show up to 12 significant digits.
    if (std::fabs(d * 100 - std::round(d * 100)) < 1e-6) return QString::number(d, 'f', 2);
    return QString::number(d, 'g', 12);
  }
  return value.toString();
}

int CompareCells(const QVariant& a, const QVariant& b) {
  // Null sorts before any value, and two nulls are equal.
  if (a.isNull() || b.isNull()) return (a.isNull() ? 0 : 1) - (b.isNull() ? 0 : 1);
  if (IsNumber(a) && IsNumber(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

bool Matches(const QVariant& cell, const FilterCondition& c) {
  using Op = FilterCondition::Op;
  if (c.op == Op::Contains || c.op == Op::StartsWith) {
    const QString text = GridText(cell).toCaseFolded();
    const QString raw = cell.isNull() ? QString() : cell.toString().toCaseFolded();
    const QString needle = c.value.toString().toCaseFolded();
    if (c.op == Op::Contains) return text.contains(needle) || raw.contains(needle);
    return text.startsWith(needle) || raw.startsWith(needle);
  }
  // For a null cell, Equal matches only an empty value and NotEqual only a non-empty one. The
  // ordering operators fail.
  if (cell.isNull()) return c.op == Op::NotEqual ? !c.value.isNull() && !c.value.toString().isEmpty()
                                                  : c.op == Op::Equal && c.value.toString().isEmpty();
  int order = 0;
  double x = 0, y = 0;
  const QString cellDate = AsDateKey(cell);
  const QString valueDate = AsDateKey(c.value);
  if (!cellDate.isEmpty() && !valueDate.isEmpty()) {
    // Only the date parts are compared, so "2026-01-05 10:00" equals "2026-01-05".
    order = QString::compare(cellDate.left(10), valueDate.left(10));
  } else if (AsNumber(cell, &x) && AsNumber(c.value, &y)) {
    order = x < y ? -1 : (x > y ? 1 : 0);
  } else {
    // The fallback for values that are neither two dates nor two numbers.
    order = QString::compare(cell.toString().toCaseFolded(), c.value.toString().toCaseFolded());
  }
  switch (c.op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::LessOrEqual: return order <= 0;
    case Op::Greater: return order > 0;
    case Op::GreaterOrEqual: return order >= 0;
    default: return false;
  }
}

}  // namespace vilmara
