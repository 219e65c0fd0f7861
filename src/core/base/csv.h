#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

// Comma-separated values as RFC 4180 has them, the form spreadsheet programs read.
namespace vilmara {

// WhenNeeded quotes a field only when it holds a comma, a double quote, a carriage return or a
// line feed; Always quotes every field (the list exports write their files so).
enum class CsvQuoting { WhenNeeded, Always };

// The field as it stands, or between double quotes with inner quotes doubled.
QString CsvField(const QString& value, CsvQuoting quoting = CsvQuoting::WhenNeeded);

// The fields joined by commas, ended by CR LF.
QString CsvRecord(const QStringList& fields, CsvQuoting quoting = CsvQuoting::WhenNeeded);

// Writes records to a stream, one call per record.
class CsvWriter {
 public:
  explicit CsvWriter(QTextStream& out, CsvQuoting quoting = CsvQuoting::WhenNeeded)
      : out_(out), quoting_(quoting) {}
  void WriteRecord(const QStringList& fields) { out_ << CsvRecord(fields, quoting_); }

 private:
  QTextStream& out_;
  CsvQuoting quoting_;
};

}  // namespace vilmara
