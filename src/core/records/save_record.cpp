#include "core/records/save_record.h"

#include <optional>

#include "core/base/dialogs.h"
#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "core/records/record_binding.h"

namespace vilmara {
namespace {

// Nothing when the user keeps their version: the save is tried again over the stored row.
std::optional<SaveOutcome> AnswerStale(RecordBinding& record, const StaleRecordError& e) {
  using Result = std::optional<SaveOutcome>;
  if (e.Which() == StaleRecordError::Kind::Gone) {
    // The edits stay on the screen, where the user can still copy them.
    const auto answer = CurrentDialogs().Box(
        Dialogs::Icon::Warning, MessageTitle(kNote),
        e.Message() + QStringLiteral("\r\n\r\nDo you want to close this window ? Any pending changes will not be saved."),
        Dialogs::Buttons::YesNoDefaultNo);
    return Result({answer == Dialogs::Answer::Yes ? SaveResult::Discarded : SaveResult::Stay, record.Id()});
  }
  const auto answer = CurrentDialogs().Box(
      Dialogs::Icon::Warning, MessageTitle(kNote),
      e.Message() + QStringLiteral("\r\n\r\nDo you want to keep your version? It is stored over the other one.\r\n"
                                   "Choose No to see the stored version instead; your changes will not be saved."),
      // Yes writes over what the other window stored: Enter keeps what is in the file.
      Dialogs::Buttons::YesNoDefaultNo);
  if (answer != Dialogs::Answer::Yes) return Result({SaveResult::Reload, record.Id()});
  record.Rebase();
  return std::nullopt;
}

}  // namespace

SaveOutcome SaveRecord(RecordBinding& record, QChar mode, const QString& missingFields,
                       const std::function<void(qint64)>& alsoWrite, SaveRefusal refusal) {
  const bool leaving = refusal == SaveRefusal::AskToLeave;
  // Leaving, the user may close and lose the changes; staying, the screen says why and stays.
  auto refused = [&](QChar letter, const QString& detail, const QString& engineError) -> SaveOutcome {
    if (!leaving) {
      ShowMessage(kNote, ErrorReportText(QString(letter == QLatin1Char('X') ? QLatin1Char('N') : letter) + detail,
                                         engineError));
      return {SaveResult::Stay, record.Id()};
    }
    const int answer = ReportError(QString(letter) + detail, engineError);
    return {answer == 6 ? SaveResult::Discarded : SaveResult::Stay, record.Id()};
  };
  if (mode != QLatin1Char('D') && !missingFields.isEmpty()) return refused(QLatin1Char('X'), missingFields, {});
  Database& db = CurrentDatabase();
  // A damaged file is only read: the user hears why, and may close without saving.
  if (!db.WritesRefused().isEmpty()) return refused(QLatin1Char('R'), {}, db.WritesRefused());
  const RecordBinding::State before = record.SaveState();
  try {
    Transaction transaction(db);
    qint64 id = record.Id();
    if (mode == QLatin1Char('D')) {
      record.Delete();
    } else {
      id = record.Store();
    }
    if (alsoWrite) alsoWrite(id);
    transaction.Commit();
    DataEvents::Instance().Announce(record.Table(), id);
    return {SaveResult::Stored, id};
  } catch (const StaleRecordError& e) {
    record.RestoreState(before);
    if (const auto outcome = AnswerStale(record, e)) return *outcome;
    return SaveRecord(record, mode, missingFields, alsoWrite, refusal);
  } catch (const DbError& e) {
    record.RestoreState(before);
    if (e.IsLocked()) {
      // Nothing is wrong with the entry: another writer held the file. The screen stays.
      ReportError(QStringLiteral("L"));
      return {SaveResult::Stay, record.Id()};
    }
    if (mode == QLatin1Char('D')) {
      // A refused delete is said as such; the screen stays so the user can answer "No".
      ReportError(QStringLiteral("D"), e.Message());
      return {SaveResult::Stay, record.Id()};
    }
    return refused(QLatin1Char('X'), {}, e.Message());
  }
}

}  // namespace vilmara
