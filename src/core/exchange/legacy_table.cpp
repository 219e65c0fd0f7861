/*
 * Maps a legacy column's type to the name users of the old program know, one fixed name per type,
 * with only a text column adding its size.
 */
#include "core/exchange/legacy_table.h"

namespace vilmara {

QString LegacyTypeName(const LegacyColumn& column) {
  switch (column.type) {
    case LegacyType::Boolean: return QStringLiteral("Yes/No");
    case LegacyType::Byte: return QStringLiteral("Byte");
    case LegacyType::Integer: return QStringLiteral("Integer");
    case LegacyType::LongInteger: return QStringLiteral("Long Integer");
    case LegacyType::Currency: return QStringLiteral("Currency");
    case LegacyType::Single: return QStringLiteral("Single");
    case LegacyType::Double: return QStringLiteral("Double");
    case LegacyType::DateTime: return QStringLiteral("Date/Time");
    // Only Text reads column.size, so a column of size 40 gives "Text (40)"; every other type
    // ignores the size.
    case LegacyType::Text: return QStringLiteral("Text (%1)").arg(column.size);
    case LegacyType::Memo: return QStringLiteral("Memo");
    case LegacyType::ReplicationId: return QStringLiteral("Replication ID");
    case LegacyType::Decimal: return QStringLiteral("Decimal");
    case LegacyType::Binary: return QStringLiteral("Binary");
    case LegacyType::Ole: return QStringLiteral("OLE Object");
    case LegacyType::Attachment: return QStringLiteral("Attachment");
    case LegacyType::Unknown: break;
  }
  // Unknown breaks out of the switch instead of returning, so it reaches this same answer as any
  // value outside the listed types.
  return QStringLiteral("Unknown");
}

}  // namespace vilmara
