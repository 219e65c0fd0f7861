#pragma once
#include <QString>

namespace vilmara {

// Opens the help window at the page of the subject ("Introduction", "Actions", ...). A
// subject without a page of its own opens the introduction.
void ShowHelp(const QString& subject);

// The resource page of a subject, and the subject the help window shows now ("" when closed).
QString HelpPage(const QString& subject);
QString ShownHelpPage();

}  // namespace vilmara
