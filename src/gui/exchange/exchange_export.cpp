/*
 * Registers the runner for the exchange-file export of found records. The runner refuses a blank
 * file path and resolves the ids: the given ones, or ones looked up from the search statement. It
 * then exports them while driving a progress display. A DbError becomes the result's error text,
 * so one message path reports every failure.
 */
#include "gui/exchange/exchange_export.h"

#include <QDir>
#include <algorithm>

#include "core/base/dialogs.h"
#include "core/db/database.h"
#include "core/exchange/exchange_file.h"
#include "core/search/found_records.h"
#include "core/search/search_statement.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/progress.h"

namespace vilmara {
namespace {

bool ExportFoundToExchange(const FoundRecords& found) {
  Database& db = CurrentDatabase();
  if (found.filePath.trimmed().isEmpty()) {
    ShowMessage(kNote, QStringLiteral("Please choose the exchange file first."));
    return false;
  }
  ExchangeExportResult result;
  const QString label = QStringLiteral("Export to the exchange file");
  ShowProgress(label, 0);
  try {
    // Ids are looked up only when none were given and a statement exists; with neither, the empty
    // list goes to ExportExchange as it is.
    const QList<qint64> ids = found.ids.isEmpty() && !found.statement.isEmpty() ? FoundIds(db, found) : found.ids;
    result = ExportExchange(db, ids, found.filePath, [&label](int done, int total) {
      // Progress stays at 99 or below until the export returns, e.g. 150 of 200 done shows 75, and
      // a total of 0 shows 99; returning true lets the export go on.
      ShowProgress(label, total > 0 ? std::min(99, done * 100 / total) : 99);
      return true;
    });
  } catch (const DbError& e) {
    result.error = e.Message();
  }
  // Reached on every path, including after a caught DbError, so the progress is finished before
  // any message appears.
  ShowProgress(QString(), 100);
  if (!result.Ok()) {
    ShowMessage(kProblem, QStringLiteral("There is a problem with exporting this list. The reason is:\r\n\r\n") +
                              result.error);
    return false;
  }
  ShowMessage(kMessage, ExchangeExportMessage(found.filePath));
  return true;
}

}  // namespace

void RegisterExchangeExport() { RegisterFoundAction(FoundAction::kExchangeExport, ExportFoundToExchange); }

}  // namespace vilmara
