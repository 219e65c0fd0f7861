#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

// Comma-separated values as RFC 4180 has them, the form spreadsheet programs read.
namespace vilmara {

// The field as it stands, or between double quotes with inner quotes doubled when it holds a
// comma, a double quote, a carriage return or a line feed.
QString CsvField(const QString& value);

// The fields joined by commas, ended by CR LF.
QString CsvRecord(const QStringList& fields);

// Writes records to a stream, one call per record.
class CsvWriter {
 public:
  explicit CsvWriter(QTextStream& out) : out_(out) {}
  void WriteRecord(const QStringList& fields) { out_ << CsvRecord(fields); }

 private:
  QTextStream& out_;
};

}  // namespace vilmara
