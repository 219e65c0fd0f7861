#include "core/exchange/mdb_reader.h"

#include <mdbtools.h>

#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "core/exchange/jet_date.h"
#include "core/exchange/legacy_table.h"
#include "core/exchange/mdb_protocol.h"

namespace vilmara {
namespace {

using namespace mdb_protocol;

struct ReadFailure {
  QString message;
};

struct HandleCloser {
  void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
  void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;

struct GlibFreer {
  void operator()(char* text) const { g_free(text); }
};
using GlibText = std::unique_ptr<char, GlibFreer>;

LegacyType TypeOf(const MdbColumn* column) {
  switch (column->col_type) {
    case MDB_BOOL: return LegacyType::Boolean;
    case MDB_BYTE: return LegacyType::Byte;
    case MDB_INT: return LegacyType::Integer;
    case MDB_LONGINT: return LegacyType::LongInteger;
    case MDB_MONEY: return LegacyType::Currency;
    case MDB_FLOAT: return LegacyType::Single;
    case MDB_DOUBLE: return LegacyType::Double;
    case MDB_DATETIME: return LegacyType::DateTime;
    case MDB_TEXT: return LegacyType::Text;
    case MDB_MEMO: return LegacyType::Memo;
    case MDB_REPID: return LegacyType::ReplicationId;
    case MDB_NUMERIC: return LegacyType::Decimal;
    case MDB_BINARY: return LegacyType::Binary;
    case MDB_OLE: return LegacyType::Ole;
    case MDB_COMPLEX: return LegacyType::Attachment;
    default: return LegacyType::Unknown;
  }
}

// The bytes a value of a fixed-size type takes in the row; 0 for the others.
int FixedSize(LegacyType type) {
  switch (type) {
    case LegacyType::Byte: return 1;
    case LegacyType::Integer: return 2;
    case LegacyType::LongInteger:
    case LegacyType::Single: return 4;
    case LegacyType::Currency:
    case LegacyType::Double:
    case LegacyType::DateTime: return 8;
    case LegacyType::ReplicationId: return 16;
    case LegacyType::Decimal: return 17;
    case LegacyType::Memo: return MDB_MEMO_OVERHEAD;
    default: return 0;
  }
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

MdbColumn* ColumnAt(MdbTableDef* table, unsigned int i) {
  return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

// A Single as the old program showed it: the shortest decimal that reads back as the same
// float (0.15), not the float's exact binary value (0.150000006).
double SingleAsShown(float value) {
  char text[48];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = value;
  std::from_chars(text, written.ptr, result);
  return result;
}

class Reader {
 public:
  Reader(MdbHandle* mdb, QDataStream& out) : mdb_(mdb), out_(out) {}

  void WriteRows(const QString& name, MdbTableDef* table) {
    // Booleans are bound: libmdb keeps them in the row's null flags and gives them only through a binding.
    std::vector<QByteArray> bound(table->num_cols);
    for (unsigned int i = 0; i < table->num_cols; ++i) {
      if (ColumnAt(table, i)->col_type != MDB_BOOL) continue;
      bound[i] = QByteArray(MDB_BIND_SIZE, '\0');
      if (mdb_bind_column(table, static_cast<int>(i) + 1, bound[i].data(), nullptr) < 0)
        throw ReadFailure{QStringLiteral("The table %1 cannot be read.").arg(name)};
    }
    mdb_rewind_table(table);
    qint64 rows = 0;
    const qint64 expected = table->num_rows;
    while (mdb_fetch_row(table)) {
      // A damaged page chain can run in a circle; the row count stops it.
      if (++rows > expected) break;
      out_ << kRow;
      for (unsigned int i = 0; i < table->num_cols; ++i) WriteValue(name, ColumnAt(table, i), bound[i]);
    }
    // libmdb skips pages it cannot read without telling its caller; a count that differs is
    // the only sign that rows were lost.
    if (rows != expected)
      throw ReadFailure{QStringLiteral("the table %1 should hold %2 rows, but %3 were found.")
                            .arg(name)
                            .arg(expected)
                            .arg(rows > expected ? QStringLiteral("more") : QString::number(rows))};
  }

 private:
  void WriteValue(const QString& table, const MdbColumn* column, const QByteArray& bound) {
    const LegacyType type = TypeOf(column);
    if (!IsReadable(type)) return;
    if (type == LegacyType::Boolean) {
      out_ << quint8(1) << qint64(std::strcmp(bound.constData(), mdb_->boolean_true_value) == 0 ? -1 : 0);
      return;
    }
    const int start = column->cur_value_start;
    const int length = column->cur_value_len;
    if (length == 0) {
      out_ << quint8(0);
      return;
    }
    if (start < 0 || length < FixedSize(type) || start + length > mdb_->fmt->pg_size)
      throw ReadFailure{QStringLiteral("a value in the column %1 of the table %2 lies outside its page.")
                            .arg(Utf8(column->name), table)};
    unsigned char* page = mdb_->pg_buf;
    switch (type) {
      case LegacyType::Byte:
        out_ << quint8(1) << qint64(mdb_get_byte(page, start));
        break;
      // libmdb answers the bytes as unsigned numbers; the old engine's integers are signed.
      case LegacyType::Integer:
        out_ << quint8(1) << qint64(static_cast<qint16>(mdb_get_int16(page, start)));
        break;
      case LegacyType::LongInteger:
        out_ << quint8(1) << qint64(static_cast<qint32>(mdb_get_int32(page, start)));
        break;
      case LegacyType::Currency: {
        // Ten-thousandths in 64 bits, exactly what Money holds.
        const quint64 low = static_cast<quint32>(mdb_get_int32(page, start));
        const quint64 high = static_cast<quint32>(mdb_get_int32(page, start + 4));
        out_ << quint8(1) << static_cast<qint64>((high << 32) | low);
        break;
      }
      case LegacyType::Single:
        out_ << quint8(1) << SingleAsShown(mdb_get_single(page, start));
        break;
      case LegacyType::Double:
        out_ << quint8(1) << mdb_get_double(page, start);
        break;
      case LegacyType::DateTime: {
        // Read as the number itself: libmdb's own text form drops dates before 1900 and after 4637.
        const double serial = mdb_get_double(page, start);
        const QString iso = JetDateToIso(serial);
        if (iso.isEmpty())
          out_ << kOutOfRange << serial;  // the caller decides; the row keeps its place
        else
          out_ << quint8(1) << iso;
        break;
      }
      case LegacyType::Text:
      case LegacyType::ReplicationId:
        out_ << quint8(1) << Utf8(GlibText(mdb_col_to_string(mdb_, page, start, column->col_type, length)).get());
        break;
      case LegacyType::Memo:
        out_ << quint8(1) << MemoText(start, length);
        break;
      case LegacyType::Decimal:
        out_ << quint8(1)
             << Utf8(GlibText(mdb_numeric_to_string(mdb_, start, column->col_scale, column->col_prec)).get());
        break;
      default:
        out_ << quint8(0);
        break;
    }
  }

  // libmdb converts a memo into a buffer of its bind size and writes past it when the text is
  // longer, so the size is taken from the memo's stored length first (its low 30 bits): at most
  // three bytes of UTF-8 for each stored byte.
  QString MemoText(int start, int length) {
    const size_t stored = static_cast<quint32>(mdb_get_int32(mdb_->pg_buf, start)) & 0x3fffffffu;
    mdb_set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, stored * 3 + 16));
    const GlibText text(mdb_col_to_string(mdb_, mdb_->pg_buf, start, MDB_MEMO, length));
    mdb_set_bind_size(mdb_, MDB_BIND_SIZE);
    return Utf8(text.get());
  }

  MdbHandle* mdb_;
  QDataStream& out_;
};

}  // namespace

int RunMdbReader(const QString& path, const QStringList& tableNames, QIODevice& device) {
  QDataStream out(&device);
  out.setVersion(kStreamVersion);
  out << kMagic << kVersion;
  try {
    const Handle mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb) throw ReadFailure{QStringLiteral("it is not an Access database, or one of a kind that cannot be read.")};
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) throw ReadFailure{QStringLiteral("its list of tables cannot be read.")};

    QString format;
    switch (mdb->f->jet_version) {
      case MDB_VER_JET3: format = QStringLiteral("Jet 3"); break;
      case MDB_VER_JET4: format = QStringLiteral("Jet 4"); break;
      case MDB_VER_ACCDB_2007: format = QStringLiteral("Access 2007"); break;
      case MDB_VER_ACCDB_2010: format = QStringLiteral("Access 2010"); break;
      case MDB_VER_ACCDB_2013: format = QStringLiteral("Access 2013"); break;
      case MDB_VER_ACCDB_2016: format = QStringLiteral("Access 2016"); break;
      case MDB_VER_ACCDB_2019: format = QStringLiteral("Access 2019"); break;
      default: format = QStringLiteral("Access"); break;
    }

    std::vector<Table> tables;
    QStringList names;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      if (!mdb_is_user_table(entry)) continue;
      const QString name = Utf8(entry->object_name);
      Table table(mdb_read_table(entry));
      if (!table || !mdb_read_columns(table.get()))
        throw ReadFailure{QStringLiteral("the table %1 cannot be read.").arg(name)};
      tables.push_back(std::move(table));
      names << name;
    }

    out << kSchema << format << qint32(tables.size());
    const bool wideText = mdb->f->jet_version != MDB_VER_JET3;
    for (size_t t = 0; t < tables.size(); ++t) {
      MdbTableDef* table = tables[t].get();
      out << names[static_cast<int>(t)] << qint64(table->num_rows) << qint32(table->num_cols);
      for (unsigned int i = 0; i < table->num_cols; ++i) {
        const MdbColumn* column = ColumnAt(table, i);
        const LegacyType type = TypeOf(column);
        // Text sizes are kept in bytes; from Jet 4 on each character takes two.
        const int size = type == LegacyType::Text ? column->col_size / (wideText ? 2 : 1) : 0;
        out << Utf8(column->name) << static_cast<quint8>(type) << qint32(size);
      }
    }

    Reader reader(mdb.get(), out);
    for (const QString& wanted : tableNames) {
      const auto index = names.indexOf(wanted);
      if (index < 0) throw ReadFailure{QStringLiteral("it has no table %1.").arg(wanted)};
      out << kTable << qint32(index);
      reader.WriteRows(wanted, tables[static_cast<size_t>(index)].get());
    }
    out << kEnd;
  } catch (const ReadFailure& failure) {
    out << kFailure << failure.message;
    return kFailed;
  }
  return 0;
}

}  // namespace vilmara
