#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vilmara {
class Database;
}

namespace vilmara::testing {

// Makes the engine refuse the inserts into `table` for which the SQL condition `when` (on
// new.*) holds, as a full disk would: the way to test how each write fails.
void FailInsertsWhen(Database& db, const QString& table, const QString& when,
                     const QString& message = QStringLiteral("database or disk is full"));

// Lets `rows` more inserts into `table` land, then refuses every further one.
void FailInsertsAfter(Database& db, const QString& table, int rows,
                      const QString& message = QStringLiteral("database or disk is full"));

// The disk has room again: every refusal made above is lifted.
void RemoveInjectedFaults(Database& db);

// A device that takes `room` bytes and refuses every byte after them, as a disk that fills up
// does: the write that reaches the limit is cut short, and the next ones fail with `reason`.
// What did land can be read back with Written(). Opens itself for writing.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(qint64 room, const QString& reason = QStringLiteral("No space left on device"));

  const QByteArray& Written() const { return written_; }
  // How many writes were refused.
  int Refusals() const { return refusals_; }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  qint64 room_;
  QString reason_;
  QByteArray written_;
  int refusals_ = 0;
};

// The same for writers that open their file by its path (a spreadsheet library, the PDF
// printer): while it lives, every write of this process that would make a file longer than
// `room` bytes fails, as on a disk with that much room left. Files already longer stay as they
// are: only growth is refused.
class FullDisk {
 public:
  explicit FullDisk(qint64 room);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  unsigned long long before_ = 0;
  void (*signalBefore_)(int) = nullptr;
};

}  // namespace vilmara::testing
