/*
 * Holds the hand-over between screens in two function-local static optional slots: one for results
 * waiting for the results screen, one for a search request waiting for the criteria screen.
 * RegisterSearchActions installs a starter that fills the search slot and then opens the criteria
 * screen with "*" plus the kind's name, and it registers the bulk delete and the list export as
 * found actions. OpenSearchResults fills the results slot and opens the results screen with "*".
 * Each Take function hands its value over once and empties the slot.
 */
#include "gui/search/search_actions.h"

#include <optional>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"
#include "core/search/bulk_delete.h"
#include "core/search/found_export.h"
#include "core/search/search_statement.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/app_control.h"

namespace vilmara {
namespace {

// A function-local static, so the slot exists on first use whatever the order of static
// initialisation.
std::optional<FoundRecords>& PendingResults() {
  static std::optional<FoundRecords> pending;
  return pending;
}

std::optional<FoundRecords>& PendingSearch() {
  static std::optional<FoundRecords> pending;
  return pending;
}

// Gives the table name announced after a bulk delete; any kind not listed gives an empty string.
const char* TableOf(SearchKind kind) {
  switch (kind) {
    case SearchKind::kLibrary: return "Library";
    case SearchKind::kNotes: return "Notes";
    case SearchKind::kContacts: return "Contacts";
    case SearchKind::kCommunication: return "Communication";
    case SearchKind::kAgenda: return "Agenda";
    case SearchKind::kRoster: return "Roster";
    case SearchKind::kActions: return "Actions";
    case SearchKind::kLending: return "Lending";
    case SearchKind::kTax: return "Tax";
    default: return "";
  }
}

bool DeleteFound(const FoundRecords& found) {
  // When CloseAllWindows(0) returns false, nothing is deleted and the action counts as not carried
  // out.
  if (!CloseAllWindows(0)) return false;
  Database& db = CurrentDatabase();
  // Uses the ids the hand-over already carries; only when there are none are they read from the
  // statement through FoundIds.
  const QList<qint64> ids = found.ids.isEmpty() ? FoundIds(db, found) : found.ids;
  BulkDeleteResult result;
  try {
    result = DeleteFoundRecords(db, found.kind, ids, Paths().picturesFolder);
  } catch (const DbError& e) {
    result.refusal = e.Message();
  }
  if (!result.refusal.isEmpty()) {
    ShowMessage(kProblem, QStringLiteral("An error occurred during deletion.\r\n\r\nThe message is:") + result.refusal);
    return false;
  }
  // Announces the change on the kind's table once the delete has succeeded.
  DataEvents::Instance().Announce(QLatin1String(TableOf(found.kind)), 0);
  ShowMessage(kMessage, QStringLiteral("The selected information has been deleted."));
  return true;
}

bool ExportFound(const FoundRecords& found) {
  try {
    // Writes the found list with settings slot 1; any std::exception is reported, not only a
    // database error.
    ExportFoundList(CurrentDatabase(), found, Settings().Slot(1));
  } catch (const std::exception& e) {
    ShowMessage(kProblem, QStringLiteral("The export file cannot be written.\r\n\r\nThe error is: ") +
                              QString::fromUtf8(e.what()));
    return false;
  }
  // As every other export says it: a file written without a word leaves the user wondering.
  ShowMessage(kMessage, QStringLiteral("The export file has been created."));
  return true;
}

}  // namespace

void RegisterSearchActions() {
  // The request is stored before the screen opens, so it is already waiting when the criteria
  // screen looks for it.
  RegisterSearchStarter([](const FoundRecords& request) {
    PendingSearch() = request;
    OpenScreen(screen::kSearch, QStringLiteral("*") + KindName(request.kind));
  });
  RegisterFoundAction(FoundAction::kDelete, DeleteFound);
  RegisterFoundAction(FoundAction::kListExport, ExportFound);
}

void OpenSearchResults(const FoundRecords& found) {
  PendingResults() = found;
  OpenScreen(screen::kSearchResults, QStringLiteral("*"));
}

FoundRecords TakePendingResults() {
  // value_or gives an empty FoundRecords when nothing waits; the reset then makes
  // HasPendingResults false, so each hand-over is taken only once.
  FoundRecords found = PendingResults().value_or(FoundRecords{});
  PendingResults().reset();
  return found;
}
bool HasPendingResults() { return PendingResults().has_value(); }

FoundRecords TakePendingSearch() {
  FoundRecords found = PendingSearch().value_or(FoundRecords{});
  PendingSearch().reset();
  return found;
}
bool HasPendingSearch() { return PendingSearch().has_value(); }

}  // namespace vilmara
