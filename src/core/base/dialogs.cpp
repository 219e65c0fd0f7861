/*
 * Routes message boxes and other dialogs through one Dialogs object. SetDialogs installs it by
 * plain pointer, and CurrentDialogs falls back to a console version while none is set. ShowMessage
 * maps a message kind to an icon, buttons and a title, fills in %f, and turns the answer into true
 * for Ok or Yes.
 */
#include "core/base/dialogs.h"

#include <cstdio>

namespace vilmara {
namespace {

class ConsoleDialogs final : public Dialogs {
 public:
  // The console version prints the title and text to stderr. It answers Ok for an Ok-only box and
  // No for any question, so a confirmation without a window is declined; every other dialog
  // answers cancel or an empty choice.
  Answer Box(Icon, const QString& title, const QString& text, Buttons buttons) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
  }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
  bool InputText(const QString&, const QString&, QString*) override { return false; }
  bool InputSecret(const QString&, const QString&, QString*) override { return false; }
  bool EditNotes(const QString&, QString*) override { return false; }
  PickAnswer PickValue(const QString&, const QString&, const QStringList&, QString*) override {
    return PickAnswer::Back;
  }
  ExportChoice ChooseExport(const QString&) override { return {}; }
};

// The pointer is not owned, so the installed object must stay alive until SetDialogs replaces it.
Dialogs* g_dialogs = nullptr;

}  // namespace

Dialogs& CurrentDialogs() {
  static ConsoleDialogs console;
  return g_dialogs ? *g_dialogs : console;
}

void SetDialogs(Dialogs* dialogs) { g_dialogs = dialogs; }

QString MessageTitle(int kind) {
  switch (kind) {
    case kNote: return QStringLiteral("Note");
    case kProblem: return QStringLiteral("Problem");
    case kConfirm:
    case kConfirmDestructive: return QStringLiteral("Confirm");
    default: return QStringLiteral("Message");
  }
}

bool ShowMessage(int kind, const QString& text, const QString& value) {
  QString message = text;
  // A null value leaves %f in the text, while an empty but non-null value removes it.
  if (!value.isNull()) message.replace(QStringLiteral("%f"), value);
  Dialogs::Icon icon = Dialogs::Icon::Information;
  Dialogs::Buttons buttons = Dialogs::Buttons::Ok;
  switch (kind) {
    case kNote: icon = Dialogs::Icon::Warning; break;
    case kProblem: icon = Dialogs::Icon::Critical; break;
    case kConfirm:
      icon = Dialogs::Icon::Question;
      buttons = Dialogs::Buttons::YesNo;
      break;
    case kConfirmDestructive:
      icon = Dialogs::Icon::Question;
      buttons = Dialogs::Buttons::YesNoDefaultNo;
      break;
    default: break;
  }
  const Dialogs::Answer answer = CurrentDialogs().Box(icon, MessageTitle(kind), message, buttons);
  return answer == Dialogs::Answer::Ok || answer == Dialogs::Answer::Yes;
}

}  // namespace vilmara
