#include "core/exchange/delimited_file.h"

#include <QFile>
#include <QStringDecoder>

#include "core/notes/rtf_codepage.h"

namespace vilmara {

DecodedText DecodeImportText(const QByteArray& bytes) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  DecodedText decoded;
  decoded.text = utf8.decode(view);
  if (!utf8.hasError()) return decoded;
  decoded.text.clear();
  decoded.utf8 = false;
  RtfCodepage::For(1252).Decode(view, decoded.text);
  return decoded;
}

QList<DelimitedRecord> ParseDelimited(const QString& text, QChar separator) {
  QList<DelimitedRecord> records;
  DelimitedRecord record;
  QString field;
  bool quoted = false;       // inside a quoted field
  bool wasQuoted = false;    // the current field began with a quote
  bool recordHasText = false;
  int line = 1;
  record.line = line;
  auto endField = [&] {
    record.fields << field;
    if (!wasQuoted && !field.trimmed().isEmpty()) recordHasText = true;
    if (wasQuoted) recordHasText = true;
    field.clear();
    wasQuoted = false;
  };
  auto endRecord = [&] {
    endField();
    if (recordHasText) records << record;
    record = DelimitedRecord();
    recordHasText = false;
  };
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
          field += QLatin1Char('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= n || text.at(i + 1) != QLatin1Char('\n'))))
          ++line;
        field += c;
      }
      continue;
    }
    if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
      // A quote opens a field only at its start (spaces before it are dropped).
      field.clear();
      quoted = true;
      wasQuoted = true;
    } else if (c == separator) {
      endField();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
      endRecord();
      ++line;
      record.line = line;
    } else {
      field += c;
    }
  }
  if (!field.isEmpty() || wasQuoted || !record.fields.isEmpty()) endRecord();
  return records;
}

std::optional<QList<DelimitedRecord>> ReadDelimitedFile(const QString& path, QChar separator, QString* error,
                                                        bool* utf8) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  // A NUL byte is no character of any text file: stored, it would cut the text short in
  // every program that reads it back. Such a file is refused with the line it stands on.
  if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
    if (error)
      *error = QStringLiteral("Line %1 holds a NUL character: this is not a text file.")
                   .arg(bytes.left(nul).count('\n') + 1);
    return std::nullopt;
  }
  const DecodedText decoded = DecodeImportText(bytes);
  if (utf8) *utf8 = decoded.utf8;
  return ParseDelimited(decoded.text, separator);
}

}  // namespace vilmara
