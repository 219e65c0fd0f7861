#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <optional>

#include "core/search/found_records.h"

namespace vilmara {

// The choices of imports and exports on the file-control screen, and what each hands over.

struct TransferChoice {
  enum class Field {
    Separator,  // a line between groups, not a choice
    Backup,     // a backup file: the full backup or restore
    File,       // a file the user names
    Exchange,   // the fixed library exchange file of the app folder
  };
  QString text;
  QString code;
  Field field = Field::File;
  bool IsSeparator() const { return field == Field::Separator; }
};

QList<TransferChoice> ImportChoices();
QList<TransferChoice> ExportChoices();

// A separator line is not chosen: the choice moves to the next entry (or stays at -1 past the
// end).
int SkipSeparator(const QList<TransferChoice>& choices, int index);

// The library exchange file of the app folder, which the exchange export writes and creates
// when it is missing. An exchange file of the earlier Windows versions (.mdb) is still read
// when no new one is there.
inline constexpr char kExchangeFileName[] = "exchange.sqlite";
inline constexpr char kOldExchangeFileName[] = "exchange.mdb";
// The file the exchange import reads from the app folder: the new one when it exists, else an
// old one when that exists, else the new one's name.
QString ExchangeImportFile(const QString& appFolder);
QString ExchangeExportFile(const QString& appFolder);

// What the import screen gets: the import, the file and the separator of its fields.
struct ImportRequest {
  QString code;        // "lib_csv", "con_havrel", ...
  QString choiceText;  // as the list shows it
  QString filePath;
  QChar separator = QLatin1Char(';');
};

// The separators of the import choice, in the order of the list: semicolon, comma, tab.
QChar SeparatorAt(int index);

// The import screen's opening text: code, choice text, file and separator joined by "|".
// The file may hold a "|" of its own: the parser takes the first two parts and the last one,
// and the file is what lies between. Nothing for a text that is not such an opening.
QString ImportOpening(const ImportRequest& request);
std::optional<ImportRequest> ParseImportOpening(const QString& text);

// The search that an export starts: what to select, for which export, to which file. Nothing
// for the backup and for a code that is not an export.
std::optional<FoundRecords> ExportRequest(const QString& code, const QString& filePath, ListFormat format);

// The kinds the bulk delete offers, in the order of its choices.
struct DeleteChoice {
  QString text;
  SearchKind kind;
};
QList<DeleteChoice> DeleteChoices();

}  // namespace vilmara
