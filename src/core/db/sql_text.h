#pragma once
#include <QString>
#include <QVariant>

namespace vilmara {

class RowSet;

// For what the user writes as SQL and for literal-only statements; every other value is bound.
QString SqlText(const QString& text);    // single quotes doubled
QString SqlQuoted(const QString& text);  // 'O''Brien'
QString SqlNumber(const QString& text);  // "12,50" -> "12.50"; blank -> "0"
QString NullToText(const QVariant& value);
bool HasValue(const QVariant& value);    // false for null, 0 and blank text
QString RecordPosition(const RowSet& rows);  // " 3 from 10", or " " when empty

}  // namespace vilmara
