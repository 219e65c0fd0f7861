/*
 * Turns a coded error argument into a record screen's report text and shows it. ErrorReportText
 * picks the message by the first letter. It appends either the required fields or the database's
 * own error text. ReportError shows that text, asking Yes/No for "X" and "R". ConfirmClose asks
 * before changes are discarded.
 */
#include "core/records/error_report.h"

#include "core/base/dialogs.h"

namespace vilmara {

QString ErrorReportText(const QString& argument, const QString& engineError) {
  // An empty argument yields a null letter, which falls to the default "view" message.
  const QChar letter = argument.isEmpty() ? QChar() : argument.at(0);
  QString detail;
  // Named fields take precedence over the engine's text; only one of the two is appended.
  if (argument.size() > 1) {
    detail = QStringLiteral("\r\n\r\nThe following fields have to be entered:\r\n") + QString(10, QLatin1Char(' ')) +
             argument.mid(1) + QStringLiteral("\r\nAll other fields are optional, although it is best to fill in as "
                                             "much as possible.");
  } else if (!engineError.isEmpty()) {
    detail = QStringLiteral("\r\n\r\nThe error is: ") + engineError;
  }
  switch (letter.toLatin1()) {
    case 'I': return QStringLiteral("It is not possible to add information.") + detail;
    case 'U': return QStringLiteral("It is not possible to edit this information.") + detail;
    case 'D':
      return QStringLiteral("It is not possible to delete this information (it is used elsewhere in Vilmara).") + detail;
    case 'N':
    case 'X': return QStringLiteral("It is not possible to save this information (incomplete entry).") + detail;
    // "A" and "L" ignore the detail and give a fixed text.
    case 'A': return QStringLiteral("You have to enter a valid date, or leave the field empty,");
    case 'R': return QStringLiteral("It is not possible to save this information.") + detail;
    case 'L':
      return QStringLiteral("It is not possible to save this information now: another program is writing to the "
                            "database (the database is locked).\r\n\r\nYour changes are still on the screen. "
                            "Please try again in a moment.");
    default: return QStringLiteral("It is not possible to view this information.") + detail;
  }
}

int ReportError(const QString& argument, const QString& engineError) {
  const QString text = ErrorReportText(argument, engineError);
  // Only the letter matters here. "X..." with field names still asks the question.
  if (argument.startsWith(QLatin1Char('X')) || argument.startsWith(QLatin1Char('R'))) {
    const auto answer = CurrentDialogs().Box(
        Dialogs::Icon::Warning, MessageTitle(kNote),
        text + QStringLiteral("\r\n\r\n\r\nDo you want to close this window ? Any pending changes will not be saved."),
        Dialogs::Buttons::YesNoDefaultNo);
    // 6 stands for Yes and 7 for No; any answer other than Yes is treated as No.
    return answer == Dialogs::Answer::Yes ? 6 : 7;
  }
  ShowMessage(kNote, text);
  return 0;
}

bool ConfirmClose(const QString& caption) {
  return ShowMessage(kConfirmDestructive,
                     QStringLiteral("Do you want to close the window [%f]?\r\nChanges will be discarded."), caption);
}

}  // namespace vilmara
