// The one list of the program's screens. A screen is wired by adding its line here; menus,
// tiles and buttons only call OpenScreen with its name.
#include "gui/contacts/contacts.h"
#include "gui/contacts/family_edit.h"
#include "gui/contacts/family_list.h"
#include "gui/contacts/specialdays_list.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/setup.h"
#include "gui/mainwindow/password.h"
#include "gui/mainwindow/welcome.h"
#include "gui/planning/action_edit.h"
#include "gui/planning/action_list.h"
#include "gui/planning/agenda_edit.h"

namespace vilmara {

void RegisterAllScreens() {
  RegisterScreen(QStringLiteral("action_edit"), [] { return new ActionEdit(); });
  RegisterScreen(QStringLiteral("action_list"), [] { return new ActionList(); });
  RegisterScreen(QStringLiteral("agenda_edit"), [] { return new AgendaEdit(); });
  RegisterScreen(QStringLiteral("contacts"), [] { return new Contacts(); });
  RegisterScreen(QStringLiteral("family_edit"), [] { return new FamilyEdit(); });
  RegisterScreen(QStringLiteral("family_list"), [] { return new FamilyList(); });
  RegisterScreen(QStringLiteral("setup"), [] { return new Setup(); });
  RegisterScreen(QStringLiteral("specialdays_list"), [] { return new SpecialdaysList(); });
  RegisterScreen(QStringLiteral("welcome"), [] { return new Welcome(); });
  RegisterScreen(QStringLiteral("password"), [] { return new Password(); });
}

}  // namespace vilmara
