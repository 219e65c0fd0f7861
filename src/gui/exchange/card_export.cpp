/*
 * Registers the runner for the mail-client export of found records. It takes the ids that came
 * with the search, or asks the database for them when none came, and writes them with ExportCards
 * to the chosen file. It then reports either the failure reason or the format used, plus how many
 * records were left out.
 */
#include "gui/exchange/card_export.h"

#include "core/base/dialogs.h"
#include "core/db/database.h"
#include "core/exchange/card_export.h"
#include "core/search/search_statement.h"
#include "gui/framework/found_actions.h"

namespace vilmara {
namespace {

bool ExportFoundCards(const FoundRecords& found) {
  Database& db = CurrentDatabase();
  const QList<qint64> ids = found.ids.isEmpty() ? FoundIds(db, found) : found.ids;
  const CardExportResult result = ExportCards(db, found.kind, ids, found.filePath);
  if (!result.ok) {
    ShowMessage(kProblem,
                QStringLiteral("There is a problem with exporting this list. The reason is:\r\n\r\n") + result.error);
    return false;
  }
  QString text = QStringLiteral("The information has been exported to the %1.").arg(CardExportFormat(found.kind));
  // skipped counts records that ExportCards did not write; any kind other than contacts is
  // reported as appointments without a date.
  if (result.skipped > 0)
    text += found.kind == SearchKind::kContacts
                ? QStringLiteral("\r\n%1 contacts without a name were left out.").arg(result.skipped)
                : QStringLiteral("\r\n%1 appointments without a date were left out.").arg(result.skipped);
  ShowMessage(kMessage, text);
  return true;
}

}  // namespace

void RegisterCardExport() { RegisterFoundAction(FoundAction::kMailClientExport, ExportFoundCards); }

}  // namespace vilmara
