/*
 * Lists the import and export choices of the file-control screen, each with its text, code and
 * kind of field, with separator entries between groups. The screen moves the selection past
 * separators with SkipSeparator. An import travels to the import screen as one "|"-joined opening
 * text that ParseImportOpening splits again. An export code becomes the search request that
 * carries it out. The exchange file paths, the field separators and the bulk-delete kinds are
 * given here as well.
 */
#include "core/filecontrol/transfer_choices.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vilmara {
namespace {
using Field = TransferChoice::Field;
// A separator has empty text and code, so only its field tells it apart.
TransferChoice Line() { return {QString(), QString(), Field::Separator}; }
TransferChoice Choice(const char* text, const char* code, Field field = Field::File) {
  return {QString::fromUtf8(text), QString::fromUtf8(code), field};
}
}  // namespace

// Import codes differ from export codes, even for the exchange ("lib_exch" here, "exchange" on
// export), so the lists must not be mixed.
QList<TransferChoice> ImportChoices() {
  return {Choice("Full backup", "backup", Field::Backup),
          Line(),
          Choice("Library Exchange", "lib_exch", Field::Exchange),
          Line(),
          Choice("Havrel -> Contacts (Tarsin)", "con_havrel"),
          Choice("Havrel -> Contacts (OYL)", "con_oyl"),
          Line(),
          Choice("vCard file -> Contacts", "con_vcard"),
          Choice("iCalendar file -> Agenda", "ag_ical"),
          Choice("iCalendar file -> Actions", "act_ical"),
          Line(),
          Choice("CSV file -> Library", "lib_csv"),
          Choice("CSV file -> Contacts", "con_csv"),
          Choice("CSV file -> Agenda", "ag_csv"),
          Choice("CSV file -> Actions", "act_csv"),
          Choice("CSV file -> Services", "rost_csv"),
          Line(),
          Choice("CSV file -> Transactions", "tax_csv"),
          Choice("Girotel -> Transactions", "tax_giro"),
          Choice("Rabo -> Transactions", "tax_rabo")};
}

// The codes here are what ExportRequest understands: "@" marks a mail-client export, and a bare
// code names the kind of a list export.
QList<TransferChoice> ExportChoices() {
  return {Choice("Full backup", "backup", Field::Backup),
          Line(),
          Choice("Library Exchange", "exchange", Field::Exchange),
          Line(),
          Choice("Contacts -> vCard file", "@contacts"),
          Choice("Agenda -> iCalendar file", "@agenda"),
          Choice("Actions -> iCalendar file", "@actions"),
          Line(),
          Choice("Library -> file", "library"),
          Choice("Contacts -> file", "contacts"),
          Choice("Agenda -> file", "agenda"),
          Choice("Actions -> file", "actions"),
          Choice("Services -> file", "roster"),
          Line(),
          Choice("Lending register -> file", "lending"),
          Choice("Transactions -> file", "tax"),
          Line(),
          Choice("Communication -> file", "comm"),
          Choice("Special days -> file", "specialdays")};
}

int SkipSeparator(const QList<TransferChoice>& choices, int index) {
  while (index >= 0 && index < choices.size() && choices[index].IsSeparator()) ++index;
  // An index that is already negative stays -1; one that runs past the end, through a trailing
  // separator or beyond the size, also gives -1. Example: 1 (a separator) gives 2.
  return index < choices.size() ? index : -1;
}

QString ExchangeExportFile(const QString& appFolder) {
  return QDir(appFolder).filePath(QString::fromLatin1(kExchangeFileName));
}

QString ExchangeImportFile(const QString& appFolder) {
  const QString current = ExchangeExportFile(appFolder);
  const QString old = QDir(appFolder).filePath(QString::fromLatin1(kOldExchangeFileName));
  // The old file is used only when the new one is missing and the old one exists; otherwise the
  // new name is returned even if no file is there.
  if (!QFileInfo::exists(current) && QFileInfo::exists(old)) return old;
  return current;
}

QChar SeparatorAt(int index) {
  switch (index) {
    case 1: return QLatin1Char(',');
    case 2: return QLatin1Char('\t');
    // Index 0 and any index outside 1 and 2, -1 included, give the semicolon.
    default: return QLatin1Char(';');
  }
}

QString ImportOpening(const ImportRequest& request) {
  return QStringList{request.code, request.choiceText, request.filePath, QString(request.separator)}.join(
      QLatin1Char('|'));
}

std::optional<ImportRequest> ParseImportOpening(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('|'));
  if (parts.size() < 4 || parts.last().size() != 1 || parts.first().isEmpty()) return std::nullopt;
  ImportRequest request;
  request.code = parts[0];
  request.choiceText = parts[1];
  // Everything between the choice text and the last part is the path, joined back: "lib_csv|CSV
  // file -> Library|a|b.csv|;" gives the path "a|b.csv" and the separator ";".
  request.filePath = parts.mid(2, parts.size() - 3).join(QLatin1Char('|'));
  request.separator = parts.last().at(0);
  // An empty path is refused, like fewer than four parts, an empty code, or a last part that is
  // not exactly one character.
  if (request.filePath.isEmpty()) return std::nullopt;
  return request;
}

std::optional<FoundRecords> ExportRequest(const QString& code, const QString& filePath, ListFormat format) {
  FoundRecords request;
  request.filePath = filePath;
  if (code == QLatin1String("exchange")) {
    request.kind = SearchKind::kLibrary;
    request.action = FoundAction::kExchangeExport;
    return request;
  }
  // A "@" code has to name contacts, agenda or actions; any other kind gives nothing.
  if (code.startsWith(QLatin1Char('@'))) {
    request.kind = KindFromName(code.mid(1));
    if (request.kind != SearchKind::kContacts && request.kind != SearchKind::kAgenda &&
        request.kind != SearchKind::kActions)
      return std::nullopt;
    request.action = FoundAction::kMailClientExport;
    return request;
  }
  request.kind = KindFromName(code);
  // A code that KindFromName maps to kAdHoc is not an export and gives nothing; only list exports
  // carry `format`.
  if (request.kind == SearchKind::kAdHoc) return std::nullopt;
  request.action = FoundAction::kListExport;
  request.listFormat = format;
  return request;
}

QList<DeleteChoice> DeleteChoices() {
  // In each text, "&" marks the letter of the Qt keyboard shortcut.
  return {{QStringLiteral("My &Library"), SearchKind::kLibrary},
          {QStringLiteral("My &Notepad"), SearchKind::kNotes},
          {QStringLiteral("My &Contacts"), SearchKind::kContacts},
          {QStringLiteral("My Co&mmunication"), SearchKind::kCommunication},
          {QStringLiteral("My A&ppointments/visits"), SearchKind::kAgenda},
          {QStringLiteral("My &Services schedule"), SearchKind::kRoster},
          {QStringLiteral("My Action&s"), SearchKind::kActions},
          {QStringLiteral("My &Lending register"), SearchKind::kLending},
          {QStringLiteral("My &Finances"), SearchKind::kTax}};
}

}  // namespace vilmara
