#pragma once
#include <QList>
#include <QString>

#include "core/exchange/import_files.h"

namespace vilmara {

// What the import screen says after reading a file: the text of its results page and, when
// the records cannot be imported, the message that sends the user there.
struct ReadingReport {
  bool ok = true;        // the records can be marked and imported
  QString results;       // the results page ("" when there is nothing to say)
  QString message;       // shown when not ok
  int messageKind = 0;   // a MessageKind
  bool showResults = false;  // bring the results page to the front
};
ReadingReport ReportReading(const ImportReading& reading);

// The results page after an import that was committed: what was noted on the way, an empty
// line, then the counts.
QString ReportOutcome(const ImportOutcome& outcome);

// "All between": walking from the top, every marked line switches a flag, and every line met
// while the flag is on is marked; so the lines between the first and second mark (and the
// third and fourth...) become marked too.
QList<bool> MarkBetween(const QList<bool>& marks);

}  // namespace vilmara
