#pragma once
#include <QString>

namespace vilmara {

// The error report of the record screens. The first letter of `argument` chooses the
// message ("I" add, "U" edit, "D" delete, "N"/"X" incomplete entry, "A" invalid date, "L" the
// database is locked by another writer, "R" the program only reads a damaged database); the
// rest, when there is any, names the fields that must be filled in. `engineError` is the
// database's own text of a refusal, shown when no fields are named.
QString ErrorReportText(const QString& argument, const QString& engineError = QString());

// Shows the report. For "X" and "R" it asks whether to close the window and lose the changes and
// answers 6 (Yes) or 7 (No); for any other letter it shows a "Note" and answers 0.
int ReportError(const QString& argument, const QString& engineError = QString());

// "Do you want to close the window [caption]? Changes will be discarded." True on Yes.
bool ConfirmClose(const QString& caption);

}  // namespace vilmara
