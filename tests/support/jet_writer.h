#pragma once
// Writes small Jet 4 databases (the .mdb files of Access 2000 to 2003) for the tests and the
// bench of the old-file reader, so that they need no database files from elsewhere.
//
// Only what a reader needs to find tables, columns and rows is written: the file header, the
// catalog table MSysObjects, one definition page per table, data pages, pages of long texts
// and the usage maps that tell which pages belong to a table. No indexes, no relations, no
// queries. Texts are stored as UCS-2, or compressed where a column asks for it.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVariant>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/records/money.h"

namespace vilmara::testing {

// The column types, with the numbers the file keeps.
enum class JetType : quint8 {
  Boolean = 0x01,
  Byte = 0x02,
  Integer = 0x03,
  LongInteger = 0x04,
  Currency = 0x05,
  Single = 0x06,
  Double = 0x07,
  DateTime = 0x08,
  Text = 0x0a,
  Ole = 0x0b,
  Memo = 0x0c,
};

struct JetColumn {
  QString name;
  JetType type = JetType::LongInteger;
  int length = 0;  // Text: the most characters
  // Text and Memo: each value whose characters all fit one byte is kept as those bytes, after
  // the two bytes FF FE that mark such a value (the engine's "Unicode compression").
  bool compressed = false;
};

// Values: a null QVariant for NULL; bool for Boolean; integers for Byte, Integer, LongInteger;
// Money for Currency; double for Single and Double; QDate or QDateTime for DateTime; QString
// for Text and Memo; QByteArray for Ole.
struct JetTable {
  QString name;
  std::vector<JetColumn> columns;
  std::vector<std::vector<QVariant>> rows;
  QString description;  // kept among the table's properties in its catalog row
};

namespace jet_detail {

constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14;      // page type, owner, row count; the row offsets follow
constexpr int kInlineLongValue = 1024;  // longer texts go to a page of their own

inline void Put8(QByteArray& b, int at, int v) { b[at] = static_cast<char>(v & 0xff); }
inline void Put16(QByteArray& b, int at, int v) {
  Put8(b, at, v);
  Put8(b, at + 1, v >> 8);
}
inline void Put32(QByteArray& b, int at, quint32 v) {
  Put16(b, at, static_cast<int>(v & 0xffff));
  Put16(b, at + 2, static_cast<int>(v >> 16));
}
inline void Append16(QByteArray& b, int v) {
  b.append(static_cast<char>(v & 0xff));
  b.append(static_cast<char>((v >> 8) & 0xff));
}
inline void Append32(QByteArray& b, quint32 v) {
  Append16(b, static_cast<int>(v & 0xffff));
  Append16(b, static_cast<int>(v >> 16));
}
template <typename T>
QByteArray Raw(T value) {  // little-endian on every machine the program is built for
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

inline QByteArray Ucs2(const QString& text) {
  QByteArray bytes;
  for (QChar c : text) Append16(bytes, c.unicode());
  return bytes;
}

inline QByteArray TextBytes(const QString& text, bool compressed) {
  if (compressed && !text.isEmpty()) {
    QByteArray bytes("\xff\xfe", 2);
    for (QChar c : text) {
      if (c.unicode() > 0xff) return Ucs2(text);
      bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
  }
  return Ucs2(text);
}

// The header block from offset 0x18 is stored scrambled with RC4 under a fixed key.
inline void Rc4(QByteArray& data, int from, int length) {
  const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    data[from + n] = static_cast<char>(static_cast<unsigned char>(data[from + n]) ^ s[(s[i] + s[j]) & 0xff]);
  }
}

inline bool IsFixed(JetType type) { return type != JetType::Text && type != JetType::Memo && type != JetType::Ole; }

inline int FixedSize(JetType type) {
  switch (type) {
    case JetType::Byte: return 1;
    case JetType::Integer: return 2;
    case JetType::LongInteger:
    case JetType::Single: return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime: return 8;
    default: return 0;
  }
}

// Days since 30 December 1899, the time of day as the fraction; before that day the fraction
// still counts forward from midnight (-1.25 is 29 December 1899, 6 o'clock).
inline double DaySerial(const QVariant& value) {
  const QDateTime at = value.metaType() == QMetaType::fromType<QDate>()
                           ? QDateTime(value.toDate(), QTime(0, 0))
                           : value.toDateTime();
  const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(at.date()));
  const double time = at.time().msecsSinceStartOfDay() / 86400000.0;
  return days < 0 ? days - time : days + time;
}

class Writer {
 public:
  explicit Writer(const std::vector<JetTable>& tables) : tables_(tables) {}

  QByteArray Write() {
    pages_.assign(3, QByteArray(kPageSize, '\0'));
    WriteHeader();
    // Page 1 holds the usage maps, page 2 the catalog's definition, the tables' follow.
    std::vector<JetTable> all;
    all.push_back(Catalog());
    all.insert(all.end(), tables_.begin(), tables_.end());
    tdefs_.clear();
    tdefs_.push_back(2);
    for (size_t t = 1; t < all.size(); ++t) tdefs_.push_back(NewPage());
    // The catalog's rows name the definition pages, so they are known before its rows. Its
    // own row comes first, marked as a system table.
    all[0].rows.push_back({2, all[0].name, 1, static_cast<qlonglong>(0x80000002u), QVariant()});
    for (size_t t = 1; t < all.size(); ++t)
      all[0].rows.push_back({static_cast<qlonglong>(tdefs_[t]), all[t].name, 1, 0, Properties(all[t].description)});
    std::vector<QByteArray> maps;
    for (size_t t = 0; t < all.size(); ++t) {
      const std::vector<int> used = WriteRows(all[t], tdefs_[t]);
      WriteDefinition(all[t], tdefs_[t], t == 0, static_cast<int>(2 * t));
      maps.push_back(UsageMap(used));
      maps.push_back(UsageMap({}));
    }
    pages_[1] = DataPage(0, maps);
    QByteArray file;
    for (const QByteArray& page : pages_) file += page;
    return file;
  }

 private:
  static JetTable Catalog() {
    return {QStringLiteral("MSysObjects"),
            {{"Id", JetType::LongInteger, 0},
             {"Name", JetType::Text, 255},
             {"Type", JetType::Integer, 0},
             {"Flags", JetType::LongInteger, 0},
             {"LvProp", JetType::Ole, 0}},
            {},
            {}};
  }

  // A table's properties: a block of property names, then the table's own block with each
  // property as its name's number, a type and the value.
  static QVariant Properties(const QString& description) {
    if (description.isEmpty()) return {};
    QByteArray names;
    const QByteArray name = Ucs2(QStringLiteral("Description"));
    Append16(names, static_cast<int>(name.size()));
    names += name;
    const QByteArray text = Ucs2(description);
    QByteArray values;
    Append32(values, 6);  // the block's name, here empty
    Append16(values, 0);
    Append16(values, 8 + static_cast<int>(text.size()));
    values.append('\0');  // flags
    values.append(static_cast<char>(JetType::Text));
    Append16(values, 0);  // the first name
    Append16(values, static_cast<int>(text.size()));
    values += text;
    QByteArray block("MR2", 4);
    Append32(block, 6 + static_cast<quint32>(names.size()));
    Append16(block, 0x80);
    block += names;
    Append32(block, 6 + static_cast<quint32>(values.size()));
    Append16(block, 0x00);
    block += values;
    return block;
  }

  int NewPage() {
    pages_.emplace_back(kPageSize, '\0');
    return static_cast<int>(pages_.size()) - 1;
  }

  void WriteHeader() {
    QByteArray& page = pages_[0];
    Put32(page, 0, 0x100);
    std::memcpy(page.data() + 4, "Standard Jet DB", 16);
    Put32(page, 0x14, 1);  // Jet 4
    Put16(page, 0x3c, 1252);  // code page
    Put32(page, 0x3e, 0);  // no page encryption
    Put16(page, 0x6e, 0x409);  // sort order
    Rc4(page, 0x18, 128);
  }

  // A data page of `owner` with these rows: the offsets after the header, the rows from the
  // end of the page backwards.
  static QByteArray DataPage(int owner, const std::vector<QByteArray>& rows) {
    QByteArray page(kPageSize, '\0');
    Put8(page, 0, 0x01);
    Put8(page, 1, 0x01);
    Put32(page, 4, static_cast<quint32>(owner));
    Put16(page, 12, static_cast<int>(rows.size()));
    int end = kPageSize;
    for (size_t i = 0; i < rows.size(); ++i) {
      end -= static_cast<int>(rows[i].size());
      if (end < kDataHeader + 2 * static_cast<int>(rows.size())) throw std::length_error("rows do not fit a page");
      std::memcpy(page.data() + end, rows[i].constData(), static_cast<size_t>(rows[i].size()));
      Put16(page, kDataHeader + 2 * static_cast<int>(i), end);
    }
    Put16(page, 2, end - kDataHeader - 2 * static_cast<int>(rows.size()));  // free space
    return page;
  }

  static bool Fits(const std::vector<QByteArray>& rows, const QByteArray& row) {
    int used = kDataHeader + 2;
    for (const QByteArray& r : rows) used += 2 + static_cast<int>(r.size());
    return used + row.size() <= kPageSize;
  }

  // Writes the rows of a table on data pages of its own; answers those pages.
  std::vector<int> WriteRows(const JetTable& table, int tdef) {
    std::vector<int> used;
    std::vector<QByteArray> rows;
    const auto flush = [&] {
      if (rows.empty()) return;
      const int page = NewPage();
      pages_[static_cast<size_t>(page)] = DataPage(tdef, rows);
      used.push_back(page);
      rows.clear();
    };
    for (const std::vector<QVariant>& values : table.rows) {
      const QByteArray row = Row(table, values);
      if (!Fits(rows, row)) flush();
      if (!Fits(rows, row)) throw std::length_error("a row is larger than a page");
      rows.push_back(row);
    }
    flush();
    return used;
  }

  // A memo or OLE value: short ones inside the row, longer ones in a row of a page of their
  // own, the longest in pieces over several such pages, each piece starting with where the
  // next one is.
  QByteArray LongValue(const QByteArray& data) {
    QByteArray field;
    if (data.size() <= kInlineLongValue) {
      Append32(field, static_cast<quint32>(data.size()) | 0x80000000u);
      Append32(field, 0);
      Append32(field, 0);
      return field + data;
    }
    constexpr int kRoom = kPageSize - kDataHeader - 2;
    if (data.size() <= kRoom) {
      Append32(field, static_cast<quint32>(data.size()) | 0x40000000u);
      Append32(field, static_cast<quint32>(LongValuePage(data)) << 8);  // row 0 of that page
      Append32(field, 0);
      return field;
    }
    if (data.size() > 0x3fffffff) throw std::length_error("a long value is too long");
    // Written from the last piece back, so that each piece knows the page of the next.
    constexpr int kPiece = kRoom - 4;
    quint32 next = 0;
    for (qsizetype from = (data.size() - 1) / kPiece * kPiece; from >= 0; from -= kPiece) {
      QByteArray piece;
      Append32(piece, next);
      piece += data.mid(from, kPiece);
      next = static_cast<quint32>(LongValuePage(piece)) << 8;
    }
    Append32(field, static_cast<quint32>(data.size()));
    Append32(field, next);
    Append32(field, 0);
    return field;
  }

  int LongValuePage(const QByteArray& row) {
    const int page = NewPage();
    QByteArray& lval = pages_[static_cast<size_t>(page)];
    lval = DataPage(0, {row});
    std::memcpy(lval.data() + 4, "LVAL", 4);
    return page;
  }

  QByteArray Row(const JetTable& table, const std::vector<QVariant>& values) {
    if (values.size() != table.columns.size()) throw std::invalid_argument("a row needs a value for each column");
    const int count = static_cast<int>(table.columns.size());
    QByteArray fixed;
    std::vector<QByteArray> variable;
    QByteArray mask((count + 7) / 8, '\0');
    for (int i = 0; i < count; ++i) {
      const JetColumn& column = table.columns[static_cast<size_t>(i)];
      const QVariant& value = values[static_cast<size_t>(i)];
      const bool present = !value.isNull();
      QByteArray data;
      switch (column.type) {
        case JetType::Boolean: break;  // the value is the column's bit in the null mask
        case JetType::Byte: data = Raw(static_cast<quint8>(value.toInt())); break;
        case JetType::Integer: data = Raw(static_cast<qint16>(value.toInt())); break;
        case JetType::LongInteger: data = Raw(static_cast<qint32>(value.toLongLong())); break;
        case JetType::Currency: data = Raw(static_cast<qint64>(value.value<Money>().Units())); break;
        case JetType::Single: data = Raw(value.toFloat()); break;
        case JetType::Double: data = Raw(value.toDouble()); break;
        case JetType::DateTime: data = Raw(present ? DaySerial(value) : 0.0); break;
        case JetType::Text:
          if (present && value.toString().size() > column.length)
            throw std::length_error("a text is longer than its column");
          data = TextBytes(value.toString(), column.compressed);
          break;
        case JetType::Memo:
          data = present ? LongValue(TextBytes(value.toString(), column.compressed)) : QByteArray();
          break;
        case JetType::Ole: data = present ? LongValue(value.toByteArray()) : QByteArray(); break;
      }
      const bool bit = column.type == JetType::Boolean ? value.toBool() : present;
      if (bit) mask[i / 8] = static_cast<char>(mask[i / 8] | (1 << (i % 8)));
      if (IsFixed(column.type))
        fixed += present ? data : QByteArray(data.size(), '\0');
      else
        variable.push_back(present ? data : QByteArray());
    }
    QByteArray row;
    Append16(row, count);
    row += fixed;
    if (!variable.empty()) {
      std::vector<int> offsets;
      for (const QByteArray& data : variable) {
        offsets.push_back(static_cast<int>(row.size()));
        row += data;
      }
      offsets.push_back(static_cast<int>(row.size()));
      // The offsets are kept backwards, the end of the last value first.
      for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset) Append16(row, *offset);
      Append16(row, static_cast<int>(variable.size()));
    }
    return row + mask;
  }

  // A usage map of the kind that holds its bitmap itself: the first page, then a bit for it
  // and each page after it.
  static QByteArray UsageMap(const std::vector<int>& pages) {
    QByteArray map(1, '\0');
    const int first = pages.empty() ? 0 : pages.front();
    Append32(map, static_cast<quint32>(first));
    if (pages.empty()) return map;
    QByteArray bits((pages.back() - first) / 8 + 1, '\0');
    for (int page : pages) bits[(page - first) / 8] = static_cast<char>(bits[(page - first) / 8] | (1 << ((page - first) % 8)));
    return map + bits;
  }

  void WriteDefinition(const JetTable& table, int page, bool system, int mapRow) {
    QByteArray def(63, '\0');
    Put8(def, 0, 0x02);
    Put8(def, 1, 0x01);
    Put32(def, 16, static_cast<quint32>(table.rows.size()));
    Put8(def, 40, system ? 0x53 : 0x4e);
    int variableCount = 0;
    for (const JetColumn& column : table.columns) variableCount += IsFixed(column.type) ? 0 : 1;
    const int count = static_cast<int>(table.columns.size());
    Put16(def, 41, count);  // the next column number
    Put16(def, 43, variableCount);
    Put16(def, 45, count);
    Put32(def, 55, (1u << 8) | static_cast<quint32>(mapRow));  // page 1, rows mapRow and mapRow + 1
    Put32(def, 59, (1u << 8) | static_cast<quint32>(mapRow + 1));
    int fixedOffset = 0;
    int variableNumber = 0;
    for (int i = 0; i < count; ++i) {
      const JetColumn& column = table.columns[static_cast<size_t>(i)];
      QByteArray entry(25, '\0');
      Put8(entry, 0, static_cast<int>(column.type));
      Put16(entry, 5, i);
      Put16(entry, 9, i);
      if (IsFixed(column.type)) {
        Put8(entry, 15, 0x03);  // fixed length, may be null
        Put16(entry, 21, fixedOffset);
        fixedOffset += FixedSize(column.type);
      } else {
        Put16(entry, 7, variableNumber++);
        Put8(entry, 15, 0x02);
      }
      if (column.type == JetType::Text || column.type == JetType::Memo) Put16(entry, 11, 0x409);
      Put16(entry, 23, column.type == JetType::Text ? 2 * column.length : FixedSize(column.type));
      def += entry;
    }
    for (const JetColumn& column : table.columns) {
      const QByteArray name = Ucs2(column.name);
      Append16(def, static_cast<int>(name.size()));
      def += name;
    }
    if (def.size() > kPageSize) throw std::length_error("a table definition is larger than a page");
    Put16(def, 2, kPageSize - static_cast<int>(def.size()));
    Put32(def, 8, static_cast<quint32>(def.size()) - 8);
    QByteArray& target = pages_[static_cast<size_t>(page)];
    std::memcpy(target.data(), def.constData(), static_cast<size_t>(def.size()));
  }

  const std::vector<JetTable>& tables_;
  std::vector<QByteArray> pages_;
  std::vector<int> tdefs_;
};

}  // namespace jet_detail

// The bytes of a Jet 4 file with these tables, in this order.
inline QByteArray JetFileBytes(const std::vector<JetTable>& tables) { return jet_detail::Writer(tables).Write(); }

// Writes the file; throws std::runtime_error when it cannot.
inline void WriteJetFile(const QString& path, const std::vector<JetTable>& tables) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(JetFileBytes(tables)) < 0 || !file.flush())
    throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace vilmara::testing
