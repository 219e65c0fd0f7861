#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// What an old Access (.mdb / .accdb) file holds, as the program sees it: tables, their columns
// and the kind of value each column gives.
namespace vilmara {

// The column types of the old engine. Binary kinds (Binary, Ole, Attachment) and types this
// program does not know are listed but never read.
enum class LegacyType : quint8 {
  Boolean,        // 0 / -1
  Byte,           // qlonglong 0..255
  Integer,        // qlonglong, 16 bits
  LongInteger,    // qlonglong, 32 bits
  Currency,       // Money
  Single,         // double, as the old engine shows it (0.15, not 0.150000006)
  Double,         // double
  DateTime,       // ISO text: "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when there is a time
  Text,           // QString
  Memo,           // QString
  ReplicationId,  // QString "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  Decimal,        // QString with the exact digits, "-12.50"
  Binary,
  Ole,
  Attachment,
  Unknown,
};

// False for the kinds that are skipped when rows are read.
constexpr bool IsReadable(LegacyType type) {
  return type != LegacyType::Binary && type != LegacyType::Ole && type != LegacyType::Attachment &&
         type != LegacyType::Unknown;
}

struct LegacyColumn {
  QString name;
  LegacyType type = LegacyType::Unknown;
  int size = 0;  // characters for Text, else 0
  bool operator==(const LegacyColumn&) const = default;
};

struct LegacyTable {
  QString name;
  qint64 rowCount = 0;
  std::vector<LegacyColumn> columns;
  bool operator==(const LegacyTable&) const = default;
};

// "Long Integer", "Text (40)", "Currency", ...: the names the old program's users know.
QString LegacyTypeName(const LegacyColumn& column);

}  // namespace vilmara
