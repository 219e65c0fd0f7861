#include "core/exchange/import_report.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/base/dialogs.h"

namespace vilmara {
namespace {

// Messages break their lines as message boxes do; the results page is plain text.
const QString kCrLf = QStringLiteral("\r\n");
const QChar kLf = QLatin1Char('\n');
const QString kDetails = QStringLiteral("Please see the results screen for details");

// A record's problem starts with where it is ("Line 7, Date: ", "Card 3, Name: "); a problem
// of the whole file (it cannot be read, it is no exchange file) does not.
bool IsRecordProblem(const QString& error) {
  static const QRegularExpression where(QStringLiteral("^\\w+ \\d+, "));
  return where.match(error).hasMatch();
}

bool IsListProblem(const QString& error) {
  return error.contains(QLatin1String(" is not in the list ")) || error.contains(QLatin1String(": the list "));
}

}  // namespace

ReadingReport ReportReading(const ImportReading& reading) {
  ReadingReport report;
  if (reading.Ok()) {
    if (!reading.notes.isEmpty())
      report.results = QStringLiteral("Please note before you import:") + kLf + reading.notes.join(kLf);
    if (reading.records.isEmpty()) {
      // An empty list would leave the user guessing: the message says so, and why where it can.
      report.ok = false;
      report.messageKind = kNote;
      report.showResults = !reading.notes.isEmpty();
      report.message = QStringLiteral("The file holds nothing to import.") +
                       (reading.notes.isEmpty() ? QString() : kCrLf + kDetails);
    }
    return report;
  }
  report.ok = false;
  report.showResults = true;
  report.messageKind = kNote;
  const QStringList& errors = reading.errors;
  const QString missing = QStringLiteral("Your import file does not contain all required fields.");
  if (errors.first() == missing) {
    // The reader names the missing fields after its own two lines of explanation.
    report.results = errors.join(kLf);
    report.message = missing + kCrLf + kDetails;
    return report;
  }
  QStringList lists, values, file;
  for (const QString& e : errors) {
    if (!IsRecordProblem(e)) file << e;
    else if (IsListProblem(e)) lists << e;
    else values << e;
  }
  QStringList text;
  if (!file.isEmpty()) text << file;
  if (!values.isEmpty()) {
    if (!text.isEmpty()) text << QString();
    text << QStringLiteral("Some values in your import file cannot be imported as they are.")
         << QStringLiteral("Please correct these values in the file:") << values;
  }
  if (!lists.isEmpty()) {
    if (!text.isEmpty()) text << QString();
    text << QStringLiteral("Your lists of values in Vilmara do not correspond with the information in the import file.")
         << QStringLiteral("The following information is missing:") << lists
         << QStringLiteral("Please go to My settings -> Lists of values to edit your lists.");
  }
  report.results = text.join(kLf);
  if (!file.isEmpty() && values.isEmpty() && lists.isEmpty()) {
    // Nothing could be read at all: the message says why, and the list stays empty.
    report.message = file.join(kCrLf);
    report.messageKind = kProblem;
    report.showResults = false;
  } else if (!values.isEmpty()) {
    report.message = QStringLiteral("Your import file needs to be corrected before the import can be completed.") +
                     kCrLf + kDetails;
  } else {
    report.message =
        QStringLiteral("You first need to amend your lists of values before the import can be completed.") + kCrLf +
        kDetails;
  }
  return report;
}

QString ReportOutcome(const ImportOutcome& outcome) {
  QStringList text = outcome.notes;
  text << QString() << outcome.counts;
  while (!text.isEmpty() && text.first().isEmpty()) text.removeFirst();
  return text.join(kLf);
}

QList<bool> MarkBetween(const QList<bool>& marks) {
  QList<bool> out = marks;
  bool between = false;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (marks[i]) between = !between;
    if (between) out[i] = true;
  }
  return out;
}

}  // namespace vilmara
