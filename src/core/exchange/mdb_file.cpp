#include "core/exchange/mdb_file.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/exchange/mdb_protocol.h"

namespace vilmara {
namespace {

using namespace mdb_protocol;

const QString kReaderName = QStringLiteral("vilmara-mdb-reader");

// How long the reader may stay silent before it is taken for hung on a damaged file. Reading
// never pauses this long on a sound file: it writes as it goes.
constexpr int kQuietLimitMs = 60000;

QString ReaderProgram() {
  if (QCoreApplication::instance()) {
    // Beside the program, or where the package puts it (a child program is no command of its own).
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {programDir.filePath(kReaderName),
                                     programDir.filePath(QStringLiteral("../lib/vilmara/") + kReaderName)})
      if (QFileInfo(candidate).isExecutable()) return QDir::cleanPath(candidate);
  }
#if defined(VILMARA_MDB_READER) && defined(VILMARA_BUILD_TREE)
  // Tests and benchmarks run from their own folders of the build tree. An installed program
  // must not lean on a build folder that may be gone tomorrow.
  const bool inBuildTree =
      !QCoreApplication::instance() || !QDir(QStringLiteral(VILMARA_BUILD_TREE))
                                            .relativeFilePath(QCoreApplication::applicationDirPath())
                                            .startsWith(QLatin1String(".."));
  if (inBuildTree && QFileInfo(QStringLiteral(VILMARA_MDB_READER)).isExecutable())
    return QStringLiteral(VILMARA_MDB_READER);
#endif
  return {};
}

// One run of the reader child over one file, and the reading of what it writes.
class ReaderRun {
 public:
  ReaderRun(const QString& path, const QStringList& tables) : path_(path) {
    const QString program = ReaderProgram();
    if (program.isEmpty())
      throw LegacyFileError(QStringLiteral("The file %1 cannot be read: the program %2 is missing; it belongs "
                                           "beside Vilmara.")
                                .arg(path_, kReaderName));
    // libmdb takes its character sets and search folders from these; the file's own code
    // page and the exact path given must decide.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"MDBICONV", "MDB_JET3_CHARSET", "MDBOPTS", "MDBPATH"})
      environment.remove(QString::fromLatin1(name));
    process_.setProcessEnvironment(environment);
    process_.setProgram(program);
    process_.setArguments(QStringList{QFileInfo(path).absoluteFilePath()} + tables);
    process_.start(QIODevice::ReadOnly);
    if (!process_.waitForStarted())
      throw LegacyFileError(QStringLiteral("The file %1 cannot be read: the program %2 did not start (%3).")
                                .arg(path_, kReaderName, process_.errorString()));
    in_.setDevice(&process_);
    in_.setVersion(kStreamVersion);
  }

  ~ReaderRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  ReaderRun(const ReaderRun&) = delete;
  ReaderRun& operator=(const ReaderRun&) = delete;

  void ReadSchema(QString* format, std::vector<LegacyTable>* tables) {
    quint32 magic = 0;
    quint16 version = 0;
    Take([&] { in_ >> magic >> version; });
    if (magic != kMagic || version != kVersion) Corrupt();
    if (NextMarker() != kSchema) Corrupt();
    Take([&] {
      tables->clear();
      qint32 count = 0;
      in_ >> *format >> count;
      for (qint32 t = 0; t < count && in_.status() == QDataStream::Ok; ++t) {
        LegacyTable table;
        qint32 columns = 0;
        in_ >> table.name >> table.rowCount >> columns;
        for (qint32 c = 0; c < columns && in_.status() == QDataStream::Ok; ++c) {
          LegacyColumn column;
          quint8 type = 0;
          qint32 size = 0;
          in_ >> column.name >> type >> size;
          column.type = type <= static_cast<quint8>(LegacyType::Unknown) ? static_cast<LegacyType>(type)
                                                                           : LegacyType::Unknown;
          column.size = size;
          table.columns.push_back(column);
        }
        tables->push_back(std::move(table));
      }
    });
  }

  // Hands every row to onRow until the reader says it is done.
  void ReadRows(const std::vector<LegacyTable>& tables, const MdbFile::RowHandler& onRow) {
    const LegacyTable* current = nullptr;
    std::vector<QVariant> row;
    for (;;) {
      switch (NextMarker()) {
        case kTable: {
          qint32 index = -1;
          Take([&] { in_ >> index; });
          if (index < 0 || index >= static_cast<qint32>(tables.size())) Corrupt();
          current = &tables[static_cast<size_t>(index)];
          break;
        }
        case kRow:
          if (!current) Corrupt();
          Take([&] { ReadRow(*current, &row); });
          onRow(*current, row);
          break;
        case kEnd:
          Finish();
          return;
        default:
          Corrupt();
      }
    }
  }

  // After the reader's last word: it must end cleanly and must not have complained. libmdb
  // reports unreadable pages only as text on stderr and carries on with what it has.
  void Finish() {
    // A caller that lets the event loop run between rows (a progress bar) may have seen the
    // reader end already; waitForFinished answers false for a process that has finished.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kQuietLimitMs)) Stopped();
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) Stopped();
    const QString complaint = FirstComplaint();
    if (!complaint.isEmpty()) Damaged(complaint);
  }

 private:
  // Runs `read` over a whole record, waiting for more output until the record is complete.
  template <typename Read>
  void Take(Read read) {
    for (;;) {
      in_.startTransaction();
      read();
      if (in_.commitTransaction()) return;
      if (in_.status() != QDataStream::ReadPastEnd) Corrupt();
      WaitForOutput();
    }
  }

  quint8 NextMarker() {
    quint8 marker = 0;
    Take([&] { in_ >> marker; });
    if (marker == kFailure) {
      QString reason;
      Take([&] { in_ >> reason; });
      process_.waitForFinished(kQuietLimitMs);
      throw LegacyFileError(QStringLiteral("The file %1 cannot be read: %2").arg(path_, reason));
    }
    return marker;
  }

  void ReadRow(const LegacyTable& table, std::vector<QVariant>* row) {
    row->assign(table.columns.size(), QVariant());
    for (size_t i = 0; i < table.columns.size(); ++i) {
      const LegacyType type = table.columns[i].type;
      if (!IsReadable(type)) continue;
      quint8 present = 0;
      in_ >> present;
      if (!present) continue;
      if (present == kOutOfRange) {
        double serial = 0;
        in_ >> serial;
        if (type == LegacyType::DateTime) (*row)[i] = serial;
        continue;
      }
      switch (type) {
        case LegacyType::Boolean:
        case LegacyType::Byte:
        case LegacyType::Integer:
        case LegacyType::LongInteger:
        case LegacyType::Currency: {
          qint64 number = 0;
          in_ >> number;
          (*row)[i] = type == LegacyType::Currency ? QVariant::fromValue(Money::FromUnits(number))
                                                   : QVariant(static_cast<qlonglong>(number));
          break;
        }
        case LegacyType::Single:
        case LegacyType::Double: {
          double number = 0;
          in_ >> number;
          (*row)[i] = number;
          break;
        }
        default: {
          QString text;
          in_ >> text;
          (*row)[i] = text;
          break;
        }
      }
    }
  }

  void WaitForOutput() {
    if (process_.state() == QProcess::NotRunning) Stopped();
    if (!process_.waitForReadyRead(kQuietLimitMs) && process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
      throw LegacyFileError(
          QStringLiteral("The file %1 is damaged and cannot be read: reading it no longer progressed.").arg(path_));
    }
  }

  QString FirstComplaint() {
    const QString text = QString::fromLocal8Bit(process_.readAllStandardError());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      const QString trimmed = line.trimmed();
      if (!trimmed.isEmpty()) return trimmed.left(200);
    }
    return {};
  }

  // The reader ended before its last word: libmdb crashed, or gave up.
  [[noreturn]] void Stopped() {
    process_.waitForFinished(kQuietLimitMs);
    const QString complaint = FirstComplaint();
    Damaged(complaint.isEmpty() ? QStringLiteral("reading it stopped halfway") : complaint);
  }

  [[noreturn]] void Damaged(const QString& detail) {
    throw LegacyFileError(QStringLiteral("The file %1 is damaged and cannot be read (%2).").arg(path_, detail));
  }

  [[noreturn]] void Corrupt() {
    throw LegacyFileError(
        QStringLiteral("The file %1 cannot be read: the program %2 gave output that does not fit this version "
                       "of Vilmara.")
            .arg(path_, kReaderName));
  }

  QString path_;
  QProcess process_;
  QDataStream in_;
};

}  // namespace

MdbFile MdbFile::Open(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) throw LegacyFileError(QStringLiteral("The file %1 does not exist.").arg(path));
  if (!info.isReadable())
    throw LegacyFileError(QStringLiteral("The file %1 cannot be read: permission denied.").arg(path));
  if (info.size() == 0)
    throw LegacyFileError(QStringLiteral("The file %1 cannot be read: it is empty, not an Access database.").arg(path));
  MdbFile file;
  file.path_ = path;
  ReaderRun run(path, {});
  run.ReadSchema(&file.format_, &file.tables_);
  run.ReadRows(file.tables_, nullptr);  // none asked for: only the end follows
  return file;
}

const LegacyTable* MdbFile::FindTable(const QString& name) const {
  for (const LegacyTable& table : tables_)
    if (table.name == name) return &table;
  for (const LegacyTable& table : tables_)
    if (table.name.compare(name, Qt::CaseInsensitive) == 0) return &table;
  return nullptr;
}

void MdbFile::ReadRows(const QStringList& tables, const RowHandler& onRow) const {
  QStringList names;
  for (const QString& name : tables) {
    const LegacyTable* table = FindTable(name);
    if (!table) throw LegacyFileError(QStringLiteral("The file %1 has no table %2.").arg(path_, name));
    names << table->name;
  }
  ReaderRun run(path_, names);
  QString format;
  std::vector<LegacyTable> current;
  run.ReadSchema(&format, &current);
  // Rows are decoded by the columns listed now; they must still be the ones the caller knows.
  bool same = current.size() == tables_.size();
  for (size_t i = 0; same && i < current.size(); ++i)
    same = current[i].name == tables_[i].name && current[i].columns == tables_[i].columns;
  if (!same)
    throw LegacyFileError(QStringLiteral("The file %1 was changed while it was being read.").arg(path_));
  run.ReadRows(tables_, onRow);
}

RowSet MdbFile::ReadTable(const QString& name) const {
  const LegacyTable* table = FindTable(name);
  if (!table) throw LegacyFileError(QStringLiteral("The file %1 has no table %2.").arg(path_, name));
  QStringList columns;
  std::vector<size_t> read;
  for (size_t i = 0; i < table->columns.size(); ++i) {
    if (!IsReadable(table->columns[i].type)) continue;
    columns << table->columns[i].name;
    read.push_back(i);
  }
  std::vector<QVariant> cells;
  cells.reserve(static_cast<size_t>(table->rowCount) * read.size());
  ReadRows({table->name}, [&](const LegacyTable&, const std::vector<QVariant>& row) {
    for (size_t i : read) cells.push_back(row[i]);
  });
  return RowSet(columns, std::move(cells));
}

}  // namespace vilmara
