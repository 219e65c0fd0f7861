#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace vilmara {

// Values bound to the "?" placeholders of a statement, in order. A null QVariant binds
// NULL; bool binds -1 / 0 (the stored form of a bit); QDate binds ISO text.
using SqlParams = QVariantList;

// A where clause with the values of its "?" marks, in order.
struct SqlCondition {
  QString where;
  SqlParams params;
};

// An error reported by the database engine. what() is the engine's own text.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const QString& message);
  int Code() const { return code_; }             // SQLite extended result code
  QString Message() const { return message_; }
  bool IsConstraint() const;                      // refused by a rule of the schema
  bool IsForeignKey() const;                      // a list row or record still in use
  bool IsLocked() const;                          // another connection is writing ("database is locked")

 private:
  int code_;
  QString message_;
};

// A snapshot of the rows of a statement, walkable both ways, counted and positioned.
// Values: qlonglong for integers, double, QString for text, QByteArray for blobs and a null
// QVariant for NULL.
//
// A long list is read far more often than it is looked at: a grid paints the few rows on
// screen. So the rows keep what the engine gave, texts as UTF-8, and a cell becomes a QVariant
// (and a text a QString) the first time it is asked for. A RowSet is for one thread at a time.
class RowSet {
 public:
  // Rows are kept in chunks, so a long result never moves what it has read so far.
  static constexpr int kChunkRows = 1024;

  RowSet() = default;
  RowSet(QStringList columns, std::vector<QVariant> cells);

  int Count() const { return count_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const QStringList& Columns() const { return columns_; }
  int ColumnIndex(const QString& name) const;  // case-insensitive; -1 when absent

  bool Bof() const { return count_ == 0 || pos_ < 0; }
  bool Eof() const { return count_ == 0 || pos_ >= count_; }
  int Position() const { return Bof() || Eof() ? 0 : pos_ + 1; }  // 1-based
  void MoveFirst() { pos_ = 0; }
  void MoveLast() { pos_ = count_ - 1; }
  void MoveNext() { if (pos_ < count_) ++pos_; }
  void MovePrevious() { if (pos_ >= 0) --pos_; }
  bool MoveTo(int position);  // 1-based; false when out of range

  // The current row's value; a null QVariant before the first or after the last row.
  QVariant Value(int column) const;
  QVariant Value(const QString& column) const;
  QString Text(const QString& column) const { return Value(column).toString(); }
  // Direct access without moving, for models over the whole set. The value is kept once made:
  // the reference stays good as long as the set.
  const QVariant& At(int row, int column) const;
  // The same value made afresh and not kept: for a pass over a whole column (sorting,
  // filtering) that should not leave a string behind for every cell.
  QVariant ValueAt(int row, int column) const;
  void Close();
  // Adds the rows of `more` after these. The rows so far must fill whole chunks (as the parts
  // that Database::ReadRecords hands out do), so nothing is copied.
  void Append(RowSet&& more);

 private:
  friend class Database;
  enum class Kind : unsigned char { Null, Integer, Real, Text, Blob, Made };
  struct Cell {
    union {
      qint64 integer;
      double real;
      quint64 offset;  // of a text or blob in the chunk's bytes
    };
    quint32 size;  // of a text or blob
    Kind kind;
  };
  struct Chunk {
    std::vector<Cell> cells;
    std::string bytes;                     // every text and blob of the chunk, end to end
    mutable std::vector<QVariant> values;  // the cells made so far; sized on first use
  };
  const Cell& CellAt(int row, int column, const Chunk** chunk, size_t* index) const;
  static QVariant Make(const Chunk& chunk, size_t index);

  QStringList columns_;
  std::vector<Chunk> chunks_;
  int count_ = 0;
  int pos_ = 0;
};

// One connection to a database file. The program keeps one open from start-up to exit
// (see CurrentDatabase); tools and tests may open others.
class Database {
 public:
  enum class Mode { ReadWrite, ReadOnly, Create };

  // Opens the file. ReadWrite and ReadOnly need an existing database; Create needs a
  // path where no file exists yet and leaves an empty database (no schema). Throws DbError
  // when the file is missing, is not a database, is damaged or cannot be written in
  // ReadWrite mode. ReadOnly writes nothing: on read-only media the file is read as
  // immutable, and elsewhere no -wal or -shm file that was not there before is left behind.
  // A file that is not a database is left untouched, and so is one without
  // `requiredTable` when one is named: the check comes before the first write (the switch
  // to WAL), so a refused file is byte-identical afterwards.
  static std::unique_ptr<Database> Open(const QString& path, Mode mode = Mode::ReadWrite,
                                        const QString& requiredTable = QString());
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // One statement, with its values bound to "?" placeholders.
  void RunSql(const QString& sql, const SqlParams& params = {});
  // Several statements without parameters (schema scripts).
  void RunScript(const QString& sql);
  RowSet OpenRecords(const QString& sql, const SqlParams& params = {});
  // Reads the rows of a statement and hands them out in parts of RowSet::kChunkRows rows as
  // they are read (the last part may be shorter, and comes with `last` set). `delivered`
  // answers false to stop reading. For results of any size: nothing is kept here.
  void ReadRecords(const QString& sql, const SqlParams& params,
                   const std::function<bool(RowSet&& part, bool last)>& delivered);
  // The first column of the first row, the empty text when it is null; nothing when there is
  // no row. (No row must never look like a value: -1 is also a true bit.)
  std::optional<QVariant> QueryValue(const QString& sql, const SqlParams& params = {});
  // The first column of every row that is not null, joined with ";".
  QString QueryList(const QString& sql, const SqlParams& params = {});

  qint64 LastInsertId() const;  // the counter of the row inserted last on this connection
  int Changes() const;          // rows changed by the last statement

  QString Path() const { return path_; }
  bool IsReadOnly() const;
  // Refuses every write on this connection from now on (the engine's query_only), for a file
  // found damaged. The reason is what the save step tells the user; empty while writes run.
  void RefuseWrites(const QString& reason);
  QString WritesRefused() const { return writesRefused_; }
  sqlite3* Handle() const { return db_; }
  void Close();

 private:
  Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
  friend class Transaction;
  sqlite3* db_ = nullptr;
  QString path_;
  int savepointDepth_ = 0;
  bool tidyOnClose_ = false;  // read-only, and no -wal file was there before (see Close)
  QString writesRefused_;
};

// All of it lands or none of it: rolls back unless Commit() was called. Nests (savepoints).
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void Commit();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Database& db_;
  QString name_;
  bool done_ = false;
};

// One statement prepared once and run again and again with new values: bulk writes of many
// rows of the same shape. Lives no longer than its database.
class PreparedStatement {
 public:
  PreparedStatement(Database& db, const QString& sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;
  // Binds the values to the "?" placeholders, runs the statement to its end and makes it
  // ready for the next run, also when the engine refused it.
  void Run(const SqlParams& params);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Read-only opens of files in `folder` act as on read-only media (immutable), for the tests
// of that path; an empty text ends it.
void TreatAsReadOnlyMediaForTesting(const QString& folder);

// The program's one connection, set by start-up.
void SetCurrentDatabase(Database* db);
Database& CurrentDatabase();  // throws DbError when no database is open
bool HasCurrentDatabase();

// The access operations on the program's connection.
void RunSql(const QString& sql, const SqlParams& params = {});
RowSet OpenRecords(const QString& sql, const SqlParams& params = {});
void CloseRecords(RowSet& rows);
std::optional<QVariant> QueryValue(const QString& sql, const SqlParams& params = {});
QString QueryList(const QString& sql, const SqlParams& params = {});
qint64 LastInsertId();

}  // namespace vilmara
