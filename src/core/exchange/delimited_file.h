#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vilmara {

// Text files from elsewhere: member administrations, banks, spreadsheets, older programs.
// The bytes are UTF-8 when they are valid UTF-8 (a byte order mark is dropped), and
// Windows-1252 otherwise, the encoding such files had before UTF-8.
struct DecodedText {
  QString text;
  bool utf8 = true;
};
DecodedText DecodeImportText(const QByteArray& bytes);

// One record of a delimited file with the line on which it starts (1-based), for messages
// that name the place of a bad value.
struct DelimitedRecord {
  int line = 0;
  QStringList fields;
};

// The records of delimited text as RFC 4180 has them, with any one-character separator: a
// field between double quotes may hold the separator, line breaks and doubled quotes. Lines
// end in CR LF, LF or CR. A line with nothing on it (or only spaces) is no record, but it is
// counted, so later records keep their line numbers.
QList<DelimitedRecord> ParseDelimited(const QString& text, QChar separator);

// The records of a file; nothing, with the reason in `error`, when it cannot be read.
std::optional<QList<DelimitedRecord>> ReadDelimitedFile(const QString& path, QChar separator, QString* error,
                                                        bool* utf8 = nullptr);

}  // namespace vilmara
