/*
 * Tests the import and export choice lists. SkipSeparator is the step that moves off separator
 * entries. ExportRequest maps an export code to the search kind and to the action taken on what is
 * found. ImportOpening and ParseImportOpening must round-trip an import request through a single
 * text.
 */
#include <gtest/gtest.h>

#include "core/filecontrol/transfer_choices.h"

using namespace vilmara;

TEST(TransferChoices, ASeparatorLineMovesToTheNextChoice) {
  const QList<TransferChoice> exports = ExportChoices();
  // Starting at index 1 is expected to land on the "Library Exchange" entry. Index 0 stays where
  // it is, and an index past the end gives -1.
  EXPECT_EQ(exports[SkipSeparator(exports, 1)].text, "Library Exchange");
  EXPECT_EQ(SkipSeparator(exports, 0), 0);
  EXPECT_EQ(SkipSeparator(exports, exports.size()), -1);
  const QList<TransferChoice> imports = ImportChoices();
  EXPECT_EQ(imports[SkipSeparator(imports, 3)].code, "con_havrel");
  // No text names a product of another maker.
  for (const QList<TransferChoice>& list : {imports, exports})
    for (const TransferChoice& c : list) EXPECT_FALSE(c.text.contains("Outlook") || c.text.contains("Excel")) << c.text.toStdString();
}

TEST(TransferChoices, EachExportStartsTheSearchForItsKindAndFile) {
  struct Case {
    const char* code;
    SearchKind kind;
    FoundAction action;
  } cases[] = {
      {"exchange", SearchKind::kLibrary, FoundAction::kExchangeExport},
      {"@contacts", SearchKind::kContacts, FoundAction::kMailClientExport},
      {"@agenda", SearchKind::kAgenda, FoundAction::kMailClientExport},
      {"@actions", SearchKind::kActions, FoundAction::kMailClientExport},
      {"library", SearchKind::kLibrary, FoundAction::kListExport},
      {"roster", SearchKind::kRoster, FoundAction::kListExport},
      {"lending", SearchKind::kLending, FoundAction::kListExport},
      {"tax", SearchKind::kTax, FoundAction::kListExport},
      {"comm", SearchKind::kCommunication, FoundAction::kListExport},
      {"specialdays", SearchKind::kSpecialDays, FoundAction::kListExport},
  };
  for (const Case& c : cases) {
    // The path contains a semicolon to show that it is carried whole into the request and never
    // split.
    const auto request = ExportRequest(c.code, "/data/out; with a semicolon.csv", ListFormat::kXlsx);
    ASSERT_TRUE(request) << c.code;
    EXPECT_EQ(request->kind, c.kind) << c.code;
    EXPECT_EQ(request->action, c.action) << c.code;
    EXPECT_EQ(request->filePath, "/data/out; with a semicolon.csv");
  }
  // Codes with '@' lead to the mail client export. The plain "contacts" code gives a list export
  // that keeps the list format passed in.
  EXPECT_EQ(ExportRequest("contacts", "x", ListFormat::kXlsx)->listFormat, ListFormat::kXlsx);
  EXPECT_FALSE(ExportRequest("backup", "x", ListFormat::kCsv));
  // "@library" has no mail client export, so no request comes back, just as for "backup".
  EXPECT_FALSE(ExportRequest("@library", "x", ListFormat::kCsv));
  // Every export of the list but the backup starts a search.
  for (const TransferChoice& c : ExportChoices())
    if (!c.IsSeparator() && c.code != "backup") {
      EXPECT_TRUE(ExportRequest(c.code, "x", ListFormat::kCsv)) << c.code.toStdString();
    }
}

TEST(TransferChoices, TheImportOpeningCarriesTheFileWhateverItsName) {
  // These file names contain '|' and ';', the same characters used in the malformed openings
  // below. They must still survive the round trip unchanged.
  for (const QString& file : {QStringLiteral("/home/ann/members.csv"), QStringLiteral("/data/a|b|.csv"),
                              QStringLiteral("C:/Users/Ann/My files; 2026.txt")}) {
    for (const QChar separator : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')}) {
      const ImportRequest request{"con_oyl", "Havrel -> Contacts (OYL)", file, separator};
      const auto parsed = ParseImportOpening(ImportOpening(request));
      ASSERT_TRUE(parsed) << file.toStdString();
      EXPECT_EQ(parsed->code, request.code);
      EXPECT_EQ(parsed->choiceText, request.choiceText);
      EXPECT_EQ(parsed->filePath, file);
      EXPECT_EQ(parsed->separator, separator);
    }
  }
  // These are rejected: an empty text, a lone code, an empty file path, a separator of two
  // characters, and an empty code.
  for (const char* bad : {"", "lib_csv", "lib_csv|CSV file -> Library||;", "lib_csv|x|/f.csv|;;", "|x|/f.csv|;"})
    EXPECT_FALSE(ParseImportOpening(QString::fromLatin1(bad))) << bad;
}
