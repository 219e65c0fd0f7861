#include "core/exchange/list_export.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "core/exchange/row_progress.h"
#include "core/base/csv.h"
#include "core/db/file_moves.h"

namespace vilmara {

QString ListExportTitle(const QString& userName, const QString& caption) {
  return QStringLiteral("Vilmara report of ") + userName + QStringLiteral(": ") + caption;
}

namespace {

// `path` is empty for a device that is not a file of ours.
[[noreturn]] void Fail(const QString& path, const QString& reason) {
  if (path.isEmpty())
    throw std::runtime_error(QStringLiteral("The list could not be written: %1").arg(reason).toStdString());
  throw std::runtime_error(
      QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// RFC 4180 in UTF-8: every field quoted, inner quotes doubled, CR LF after every line, the
// header line first. Lines carry exactly the list's columns, with no empty field after the
// last one: a trailing empty column only shows up as a nameless extra column in every reader.
void WriteCsv(const ListExportData& list, QIODevice& out, const QString& path, const ExportProgress& progress) {
  RowProgress rows(progress, list.rowCount);
  rows.Start();

  constexpr qsizetype kChunk = 1 << 16;
  QByteArray buffer;
  buffer.reserve(kChunk + 4096);
  // A device may take part of a write; what it did not take is offered again, and only a write
  // that takes nothing is a failure.
  auto flush = [&] {
    for (qsizetype done = 0; done < buffer.size();) {
      const qint64 written = out.write(buffer.constData() + done, buffer.size() - done);
      if (written <= 0) Fail(path, out.errorString());
      done += written;
    }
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
  rows.Finish();
}

}  // namespace

void WriteListCsv(const ListExportData& list, QIODevice& out, const ExportProgress& progress) {
  WriteCsv(list, out, QString(), progress);
}

void WriteListCsv(const ListExportData& list, const QString& path, const ExportProgress& progress) {
  PartialFile partial(path);
  if (!partial.Create()) Fail(path, partial.ErrorString());
  QFile file(partial.Path());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(path, file.errorString());
  WriteCsv(list, file, path, progress);
  if (!file.flush()) Fail(path, file.errorString());
  file.close();
  if (file.error() != QFileDevice::NoError) Fail(path, file.errorString());
  if (!partial.Commit()) Fail(path, partial.ErrorString());
}

}  // namespace vilmara
