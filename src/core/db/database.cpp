#include "core/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <string>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/base/dates.h"
#include "core/db/dialect.h"
#include "core/db/journal_mode.h"

namespace vilmara {

DbError::DbError(int code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message) {}

bool DbError::IsConstraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }
bool DbError::IsForeignKey() const { return code_ == SQLITE_CONSTRAINT_FOREIGNKEY; }
bool DbError::IsLocked() const { return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED; }

RowSet::RowSet(QStringList columns, std::vector<QVariant> cells) : columns_(std::move(columns)) {
  const size_t width = static_cast<size_t>(columns_.size());
  count_ = width == 0 ? 0 : static_cast<int>(cells.size() / width);
  const size_t perChunk = width * kChunkRows;
  const size_t used = width * static_cast<size_t>(count_);
  for (size_t start = 0; start < used; start += perChunk) {
    const size_t end = std::min(used, start + perChunk);
    Chunk& chunk = chunks_.emplace_back();
    Cell made{};
    made.kind = Kind::Made;
    chunk.cells.assign(end - start, made);
    chunk.values.assign(std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(start)),
                        std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(end)));
  }
}

int RowSet::ColumnIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool RowSet::MoveTo(int position) {
  if (position < 1 || position > count_) return false;
  pos_ = position - 1;
  return true;
}

QVariant RowSet::Value(int column) const {
  if (Bof() || Eof() || column < 0 || column >= ColumnCount()) return {};
  return At(pos_, column);
}

QVariant RowSet::Value(const QString& column) const { return Value(ColumnIndex(column)); }

const RowSet::Cell& RowSet::CellAt(int row, int column, const Chunk** chunk, size_t* index) const {
  *chunk = &chunks_[static_cast<size_t>(row / kChunkRows)];
  *index = static_cast<size_t>(row % kChunkRows) * static_cast<size_t>(columns_.size()) + static_cast<size_t>(column);
  return (*chunk)->cells[*index];
}

QVariant RowSet::Make(const Chunk& chunk, size_t index) {
  const Cell& cell = chunk.cells[index];
  switch (cell.kind) {
    case Kind::Integer: return QVariant(static_cast<qlonglong>(cell.integer));
    case Kind::Real: return QVariant(cell.real);
    case Kind::Text:
      return QVariant(QString::fromUtf8(chunk.bytes.data() + cell.offset, static_cast<qsizetype>(cell.size)));
    case Kind::Blob:
      return QVariant(QByteArray(chunk.bytes.data() + cell.offset, static_cast<qsizetype>(cell.size)));
    case Kind::Made: return chunk.values[index];
    case Kind::Null: break;
  }
  return {};
}

const QVariant& RowSet::At(int row, int column) const {
  const Chunk* chunk = nullptr;
  size_t index = 0;
  const Cell& cell = CellAt(row, column, &chunk, &index);
  if (chunk->values.empty()) chunk->values.resize(chunk->cells.size());
  QVariant& value = chunk->values[index];
  if (!value.isValid() && cell.kind != Kind::Null && cell.kind != Kind::Made) value = Make(*chunk, index);
  return value;
}

QVariant RowSet::ValueAt(int row, int column) const {
  const Chunk* chunk = nullptr;
  size_t index = 0;
  CellAt(row, column, &chunk, &index);
  if (!chunk->values.empty() && chunk->values[index].isValid()) return chunk->values[index];
  return Make(*chunk, index);
}

void RowSet::Close() {
  columns_.clear();
  chunks_.clear();
  count_ = 0;
  pos_ = 0;
}

namespace {

[[noreturn]] void Throw(sqlite3* db, int rc, const QString& context = {}) {
  QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (!context.isEmpty()) message = context + QStringLiteral(": ") + message;
  throw DbError(db ? sqlite3_extended_errcode(db) : rc, message);
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const QString& sql, bool allowTail) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) Throw(db, rc);
    if (!stmt_) throw DbError(SQLITE_MISUSE, QStringLiteral("The statement is empty."));
    if (!allowTail && tail) {
      for (const char* p = tail; *p; ++p) {
        if (*p != ';' && !isspace(static_cast<unsigned char>(*p)))
          throw DbError(SQLITE_MISUSE, QStringLiteral("Only one statement can be run at a time."));
      }
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(const SqlParams& params) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (expected != params.size())
      throw DbError(SQLITE_RANGE, QStringLiteral("The statement expects %1 values but was given %2.")
                                      .arg(expected)
                                      .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) BindOne(i + 1, params[i]);
  }

  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Throw(db_, rc);
  }

  sqlite3_stmt* get() const { return stmt_; }

 private:
  void BindOne(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
      rc = sqlite3_bind_null(stmt_, index);
    } else {
      switch (value.typeId()) {
        case QMetaType::Bool:
          rc = sqlite3_bind_int(stmt_, index, value.toBool() ? -1 : 0);
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
          rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
          break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
          rc = sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value.toULongLong()));
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(stmt_, index, value.toDouble());
          break;
        case QMetaType::QDate:
          rc = BindText(index, IsoDate(value.toDate()));
          break;
        case QMetaType::QDateTime:
          rc = BindText(index, IsoDateTime(value.toDateTime()));
          break;
        case QMetaType::QByteArray: {
          const QByteArray bytes = value.toByteArray();
          rc = sqlite3_bind_blob64(stmt_, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
          break;
        }
        default:
          rc = BindText(index, value.toString());
          break;
      }
    }
    if (rc != SQLITE_OK) Throw(db_, rc);
  }

  int BindText(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(stmt_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

QVariant ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      return QVariant(QByteArray(blob, sqlite3_column_bytes(stmt, i)));
    }
    default:
      return {};
  }
}

Database* g_current = nullptr;
QString g_readOnlyMediaForTesting;

// True when nothing can be written in the folder: a read-only mount (a CD, a write-protected
// stick), or a folder we may not write in. Our own -shm file could not be made there.
bool OnReadOnlyMedia(const QString& folder) {
  if (!g_readOnlyMediaForTesting.isEmpty() && QFileInfo(folder) == QFileInfo(g_readOnlyMediaForTesting)) return true;
  const QByteArray native = QFile::encodeName(folder);
  struct statvfs fs {};
  if (statvfs(native.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return true;
  return access(native.constData(), W_OK) != 0;
}

// A read-only connection on a WAL database makes the -wal and -shm files and cannot remove
// them when it closes, because removing them needs the right to write. When they were not
// there before, a connection that may write opens and closes at once: as the last one on the
// file it finds an empty log and removes both; while the program itself has the file open it
// leaves them to the program. It writes nothing into the database.
void TidyAfterReading(const QString& path) {
  if (!QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-shm"))) return;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
      SQLITE_OK) {
    sqlite3_exec(handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(handle);
}

}  // namespace

std::unique_ptr<Database> Database::Open(const QString& path, Mode mode, const QString& requiredTable) {
  const QFileInfo info(path);
  // A new database may be made in an empty file reserved for it beforehand (a partial file of
  // a unique name); a file with anything in it is never taken for a new one.
  if (mode == Mode::Create && info.exists() && !(info.isFile() && info.size() == 0))
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file %1 already exists.").arg(path));
  if (mode != Mode::Create && !info.exists())
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file %1 does not exist.").arg(path));

  // The engine's memory statistics take a lock around every allocation, and a long list makes
  // millions of them; nothing here reads the statistics. Only possible before the engine's
  // first use: later calls change nothing.
  static const bool quiet = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)quiet;
  int flags = SQLITE_OPEN_NOMUTEX;
  switch (mode) {
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
  }
  // A read-only connection needs the -shm file of a WAL database. On read-only media it
  // cannot be made, and the file cannot change under us there either: the engine is told
  // so, and reads the file as it stands without any lock or side file.
  bool immutable = false;
  bool tidyOnClose = false;
  if (mode == Mode::ReadOnly) {
    const bool hadWal = QFileInfo::exists(path + QStringLiteral("-wal"));
    immutable = OnReadOnlyMedia(info.absolutePath()) && !hadWal;
    tidyOnClose = !immutable && !hadWal;
  }
  QByteArray name = path.toUtf8();
  if (immutable) {
    flags |= SQLITE_OPEN_URI;
    name = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(info.absoluteFilePath(), "/") +
           QByteArrayLiteral("?immutable=1");
  }
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
  std::unique_ptr<Database> db(new Database(handle, path));
  db->tidyOnClose_ = tidyOnClose;
  if (rc != SQLITE_OK) Throw(handle, rc);
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, 5000);
  // No statement may register a tokenizer from a raw pointer (fts3_tokenizer with two
  // arguments); the program's own search uses FTS5.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);

  // Reading the catalogue first: a file that is not a database fails here, before any
  // pragma could write to it.
  (void)db->QueryValue(QStringLiteral("select count(*) from sqlite_master"));
  // A database of another program (or an empty file, which the engine reads as an empty
  // database) is refused before anything is written: it stays byte for byte as it was.
  if (!requiredTable.isEmpty() &&
      db->QueryValue(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                     {requiredTable})
              ->toInt() == 0)
    throw DbError(SQLITE_NOTADB, QStringLiteral("This file is not a Vilmara database."));

  if (mode == Mode::ReadWrite && db->IsReadOnly())
    throw DbError(SQLITE_READONLY,
                  QStringLiteral("The database file %1 is read-only; Vilmara needs to write to it.").arg(path));

  RegisterDialect(handle);
  db->RunSql(QStringLiteral("pragma foreign_keys = on"));
  if (mode == Mode::Create) {
    // A new file keeps a rollback journal while it is built (see CreateNewDatabase): when it
    // is closed, everything it holds is in the file itself.
    db->RunSql(QStringLiteral("pragma synchronous = full"));
  } else if (mode == Mode::ReadWrite) {
    const QString wanted = JournalModeFor(path);
    const QString journal =
        db->QueryValue(QStringLiteral("pragma journal_mode = ") + wanted).value_or(QVariant()).toString();
    if (journal.compare(wanted, Qt::CaseInsensitive) != 0)
      throw DbError(SQLITE_READONLY,
                    QStringLiteral("The folder of %1 cannot be written; Vilmara needs to write there.")
                        .arg(path));
    db->RunSql(QStringLiteral("pragma synchronous = full"));
  }
  return db;
}

Database::~Database() { Close(); }

void Database::Close() {
  if (db_) {
    if (g_current == this) g_current = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (tidyOnClose_) TidyAfterReading(path_);
  }
}

void Database::RefuseWrites(const QString& reason) {
  RunSql(QStringLiteral("pragma query_only = 1"));
  writesRefused_ = reason;
}

bool Database::IsReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Database::RunSql(const QString& sql, const SqlParams& params) {
  if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
  Statement stmt(db_, sql, false);
  stmt.Bind(params);
  while (stmt.Step()) {
  }
}

void Database::RunScript(const QString& sql) {
  if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    throw DbError(sqlite3_extended_errcode(db_), message);
  }
}

RowSet Database::OpenRecords(const QString& sql, const SqlParams& params) {
  RowSet all;
  ReadRecords(sql, params, [&all](RowSet&& part, bool) {
    all.Append(std::move(part));
    return true;
  });
  return all;
}

void RowSet::Append(RowSet&& more) {
  if (columns_.isEmpty()) columns_ = more.columns_;
  if (more.count_ == 0) return;
  if (count_ % kChunkRows != 0) throw DbError(SQLITE_MISUSE, QStringLiteral("Rows can only follow whole chunks."));
  for (Chunk& chunk : more.chunks_) chunks_.push_back(std::move(chunk));
  count_ += more.count_;
  more.chunks_.clear();
  more.count_ = 0;
}

void Database::ReadRecords(const QString& sql, const SqlParams& params,
                           const std::function<bool(RowSet&&, bool)>& delivered) {
  if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
  Statement stmt(db_, sql, false);
  stmt.Bind(params);
  const int columnCount = sqlite3_column_count(stmt.get());
  RowSet set;
  set.columns_.reserve(columnCount);
  for (int i = 0; i < columnCount; ++i) set.columns_ << QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
  const size_t width = static_cast<size_t>(columnCount);
  // The cells are copied as the engine gives them; texts stay UTF-8 until someone asks (see
  // RowSet). List texts (a type, a place, a weekday) repeat from row to row: a text equal to
  // the one above it points at the same bytes instead of adding them again.
  struct Above {
    quint64 offset = 0;
    quint32 size = 0;
    bool text = false;  // a text of this chunk is there to compare with
  };
  std::vector<Above> above(width);
  size_t lastBytes = 0;
  sqlite3_stmt* raw = stmt.get();
  int count = 0;
  RowSet::Chunk* chunk = nullptr;
  while (stmt.Step()) {
    if (count % RowSet::kChunkRows == 0) {
      chunk = &set.chunks_.emplace_back();
      chunk->cells.reserve(width * RowSet::kChunkRows);
      chunk->bytes.reserve(lastBytes + lastBytes / 8);  // the chunk before is the best guess
      std::fill(above.begin(), above.end(), Above{});
    }
    ++count;
    for (int i = 0; i < columnCount; ++i) {
      RowSet::Cell& cell = chunk->cells.emplace_back();
      switch (sqlite3_column_type(raw, i)) {
        case SQLITE_INTEGER:
          cell.kind = RowSet::Kind::Integer;
          cell.integer = sqlite3_column_int64(raw, i);
          break;
        case SQLITE_FLOAT:
          cell.kind = RowSet::Kind::Real;
          cell.real = sqlite3_column_double(raw, i);
          break;
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
          const auto size = static_cast<quint32>(sqlite3_column_bytes(raw, i));
          cell.kind = RowSet::Kind::Text;
          cell.size = size;
          Above& previous = above[static_cast<size_t>(i)];
          if (previous.text && previous.size == size && memcmp(chunk->bytes.data() + previous.offset, text, size) == 0) {
            cell.offset = previous.offset;
          } else {
            cell.offset = chunk->bytes.size();
            chunk->bytes.append(text, size);
            previous = Above{cell.offset, size, true};
          }
          break;
        }
        case SQLITE_BLOB: {
          const auto* blob = static_cast<const char*>(sqlite3_column_blob(raw, i));
          const auto size = static_cast<quint32>(sqlite3_column_bytes(raw, i));
          cell.kind = RowSet::Kind::Blob;
          cell.offset = chunk->bytes.size();
          cell.size = size;
          if (size > 0) chunk->bytes.append(blob, size);
          break;
        }
        default:
          cell.kind = RowSet::Kind::Null;
          break;
      }
    }
    if (count % RowSet::kChunkRows == 0) {
      lastBytes = chunk->bytes.size();
      // A whole chunk goes to its reader at once; the set starts again empty.
      RowSet part;
      part.columns_ = set.columns_;
      std::swap(part.chunks_, set.chunks_);
      part.count_ = RowSet::kChunkRows;
      set.count_ = 0;
      chunk = nullptr;
      if (!delivered(std::move(part), false)) return;
    }
  }
  set.count_ = count % RowSet::kChunkRows;
  delivered(std::move(set), true);
}

std::optional<QVariant> Database::QueryValue(const QString& sql, const SqlParams& params) {
  if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
  Statement stmt(db_, sql, false);
  stmt.Bind(params);
  if (!stmt.Step()) return std::nullopt;
  if (sqlite3_column_count(stmt.get()) == 0) return std::nullopt;
  const QVariant value = ColumnValue(stmt.get(), 0);
  return value.isNull() ? QVariant(QString()) : value;
}

QString Database::QueryList(const QString& sql, const SqlParams& params) {
  if (!db_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
  Statement stmt(db_, sql, false);
  stmt.Bind(params);
  QStringList parts;
  while (stmt.Step()) {
    const QVariant value = ColumnValue(stmt.get(), 0);
    if (!value.isNull()) parts << value.toString();
  }
  return parts.join(QLatin1Char(';'));
}

qint64 Database::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

class PreparedStatement::Impl : public Statement {
 public:
  Impl(sqlite3* db, const QString& sql) : Statement(db, sql, false) {}
};

PreparedStatement::PreparedStatement(Database& db, const QString& sql) {
  if (!db.Handle()) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
  impl_ = std::make_unique<Impl>(db.Handle(), sql);
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::Run(const SqlParams& params) {
  struct Rewind {
    sqlite3_stmt* stmt;
    ~Rewind() {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  } rewind{impl_->get()};
  impl_->Bind(params);
  while (impl_->Step()) {
  }
}

Transaction::Transaction(Database& db) : db_(db) {
  name_ = QStringLiteral("vilmara_%1").arg(++db_.savepointDepth_);
  try {
    db_.RunSql(QStringLiteral("savepoint ") + name_);
  } catch (...) {
    --db_.savepointDepth_;
    throw;
  }
}

Transaction::~Transaction() {
  if (!done_ && db_.db_) {
    // Never throws from here: a failed rollback leaves the savepoint to the next one.
    const QByteArray undo = QStringLiteral("rollback to %1; release %1").arg(name_).toUtf8();
    sqlite3_exec(db_.db_, undo.constData(), nullptr, nullptr, nullptr);
  }
  if (!done_) --db_.savepointDepth_;
}

void Transaction::Commit() {
  if (done_) return;
  db_.RunSql(QStringLiteral("release ") + name_);
  done_ = true;
  --db_.savepointDepth_;
}

void TreatAsReadOnlyMediaForTesting(const QString& folder) { g_readOnlyMediaForTesting = folder; }

void SetCurrentDatabase(Database* db) { g_current = db; }

Database& CurrentDatabase() {
  if (!g_current) throw DbError(SQLITE_MISUSE, QStringLiteral("No database is open."));
  return *g_current;
}

bool HasCurrentDatabase() { return g_current != nullptr; }

void RunSql(const QString& sql, const SqlParams& params) { CurrentDatabase().RunSql(sql, params); }
RowSet OpenRecords(const QString& sql, const SqlParams& params) {
  return CurrentDatabase().OpenRecords(sql, params);
}
void CloseRecords(RowSet& rows) { rows.Close(); }
std::optional<QVariant> QueryValue(const QString& sql, const SqlParams& params) {
  return CurrentDatabase().QueryValue(sql, params);
}
QString QueryList(const QString& sql, const SqlParams& params) {
  return CurrentDatabase().QueryList(sql, params);
}
qint64 LastInsertId() { return CurrentDatabase().LastInsertId(); }

}  // namespace vilmara
