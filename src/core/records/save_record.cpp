#include "core/records/save_record.h"

#include "core/db/database.h"
#include "core/records/error_report.h"
#include "core/records/record_binding.h"

namespace vilmara {

SaveOutcome SaveRecord(RecordBinding& record, QChar mode, const QString& missingFields,
                       const std::function<void(qint64)>& alsoWrite) {
  if (mode != QLatin1Char('D') && !missingFields.isEmpty()) {
    const int answer = ReportError(QStringLiteral("X") + missingFields);
    return {answer == 6 ? SaveResult::Discarded : SaveResult::Stay, record.Id()};
  }
  Database& db = CurrentDatabase();
  if (!db.WritesRefused().isEmpty()) {
    // A damaged file is only read: the user hears why, and may close without saving.
    const int answer = ReportError(QStringLiteral("R"), db.WritesRefused());
    return {answer == 6 ? SaveResult::Discarded : SaveResult::Stay, record.Id()};
  }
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
    return {SaveResult::Stored, id};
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
    const int answer = ReportError(QStringLiteral("X"), e.Message());
    return {answer == 6 ? SaveResult::Discarded : SaveResult::Stay, record.Id()};
  }
}

}  // namespace vilmara
