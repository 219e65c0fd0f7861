#include "core/exchange/list_export.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "core/exchange/row_progress.h"
#include "core/base/csv.h"

namespace vilmara {

QString ListExportTitle(const QString& userName, const QString& caption) {
  return QStringLiteral("Vilmara report of ") + userName + QStringLiteral(": ") + caption;
}

namespace {

[[noreturn]] void Fail(const QString& path, const QString& reason) {
  throw std::runtime_error(
      QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

}  // namespace

// RFC 4180 in UTF-8: every field quoted, inner quotes doubled, CR LF after every line, the
// header line first. Lines carry exactly the list's columns, with no empty field after the
// last one: a trailing empty column only shows up as a nameless extra column in every reader.
void WriteListCsv(const ListExportData& list, const QString& path, const ExportProgress& progress) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(path, file.errorString());

  RowProgress rows(progress, list.rowCount);
  rows.Start();

  constexpr qsizetype kChunk = 1 << 16;
  QByteArray buffer;
  buffer.reserve(kChunk + 4096);
  auto flush = [&] {
    if (file.write(buffer) != buffer.size()) Fail(path, file.errorString());
    buffer.clear();
  };
  const qsizetype columns = list.headers.size();
  QStringList fields;
  fields.reserve(columns);
  auto record = [&] {
    buffer += CsvRecord(fields, CsvQuoting::Always).toUtf8();
    if (buffer.size() >= kChunk) flush();
  };

  for (const QString& header : list.headers) fields << WithoutCrLf(header);
  record();
  for (int row = 0; row < list.rowCount; ++row) {
    fields.clear();
    for (qsizetype column = 0; column < columns; ++column)
      fields << WithoutCrLf(list.cell(row, static_cast<int>(column)));
    record();
    rows.Row(row + 1);
  }
  flush();
  if (!file.flush()) Fail(path, file.errorString());
  file.close();
  if (file.error() != QFileDevice::NoError) Fail(path, file.errorString());
  rows.Finish();
}

}  // namespace vilmara
