#pragma once
#include <QChar>
#include <QString>
#include <functional>

namespace vilmara {

class RecordBinding;

// What the save step of a record screen did. A refused row is never reported as stored, so
// callers cannot build series or links on a row that is not there.
enum class SaveResult {
  Stored,     // written (or deleted); `id` is the row's id
  Discarded,  // refused, and the user chose to close and lose the changes
  Stay,       // refused, and the screen stays open
  Reload,     // the row was changed elsewhere and the user chose to see the stored version
};

// How a refused save is told. A screen that is being left asks whether to close and lose the
// changes; a screen that stays (storing before it shows another row) only says why.
enum class SaveRefusal { AskToLeave, Stay };

struct SaveOutcome {
  SaveResult result = SaveResult::Stay;
  qint64 id = 0;
};

// The save step. Mode "I"/"U" stores the row, "D" deletes it. `missingFields` names the
// required fields the screen found empty ("" when all are filled): then nothing is written
// and the user is asked whether to close. `alsoWrite` runs in the same transaction after
// the row is stored (a series, links), so a refusal anywhere leaves the database as it was.
// A row deleted or changed by another window since it was loaded is not overwritten blindly:
// the user is told, keeps the edits, and may store their version or reload the stored one.
// What was stored is announced through DataEvents.
SaveOutcome SaveRecord(RecordBinding& record, QChar mode, const QString& missingFields,
                       const std::function<void(qint64 id)>& alsoWrite = {},
                       SaveRefusal refusal = SaveRefusal::AskToLeave);

}  // namespace vilmara
