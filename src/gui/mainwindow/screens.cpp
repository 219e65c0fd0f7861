// The one list of the program's screens. A screen is wired by adding its line here; menus,
// tiles and buttons only call OpenScreen with its name.
#include "gui/contacts/contacts.h"
#include "gui/contacts/contacts_age_list.h"
#include "gui/contacts/contacts_list.h"
#include "gui/contacts/family_edit.h"
#include "gui/contacts/family_list.h"
#include "gui/contacts/specialdays_list.h"
#include "gui/contacts/stats_contacts.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/screen_registry.h"
#include "gui/library/bible_edit.h"
#include "gui/library/bible_list.h"
#include "gui/library/library.h"
#include "gui/library/library_copy.h"
#include "gui/library/library_text.h"
#include "gui/mailing/envelop.h"
#include "gui/mailing/mailing.h"
#include "gui/mailing/mailing_menu.h"
#include "gui/mainwindow/setup.h"
#include "gui/mainwindow/password.h"
#include "gui/mainwindow/welcome.h"
#include "gui/notes/notes.h"
#include "gui/notes/pic_list.h"
#include "gui/notes/postit_edit.h"
#include "gui/notes/postit_list.h"
#include "gui/planning/action_edit.h"
#include "gui/planning/action_list.h"
#include "gui/planning/agenda.h"
#include "gui/planning/agenda_edit.h"
#include "gui/planning/agenda_list.h"
#include "gui/planning/agenda_view_list.h"
#include "gui/planning/agenda_year.h"
#include "gui/planning/roster_edit.h"
#include "gui/planning/roster_info.h"
#include "gui/planning/roster_info_list.h"
#include "gui/planning/roster_list.h"
#include "gui/planning/stats_agenda.h"
#include "core/base/screen_names.h"

namespace vilmara {

void RegisterAllScreens() {
  RegisterScreen(screen::kActionEdit, [] { return new ActionEdit(); });
  RegisterScreen(screen::kActionList, [] { return new ActionList(); });
  RegisterScreen(screen::kAgenda, [] { return new Agenda(); });
  RegisterScreen(screen::kAgendaEdit, [] { return new AgendaEdit(); });
  RegisterScreen(screen::kAgendaList, [] { return new AgendaList(); });
  RegisterScreen(screen::kAgendaViewList, [] { return new AgendaViewList(); });
  RegisterScreen(screen::kAgendaYear, [] { return new AgendaYear(); });
  RegisterScreen(screen::kContacts, [] { return new Contacts(); });
  RegisterScreen(screen::kContactsList, [] { return new ContactsList(); });
  RegisterScreen(screen::kContactsAge, [] { return new ContactsAgeList(); });
  RegisterScreen(screen::kStatsContacts, [] { return new StatsContacts(); });
  RegisterScreen(screen::kFamilyEdit, [] { return new FamilyEdit(); });
  RegisterScreen(screen::kFamilyList, [] { return new FamilyList(); });
  RegisterScreen(screen::kSetup, [] { return new Setup(); });
  RegisterScreen(screen::kSpecialdaysList, [] { return new SpecialdaysList(); });
  RegisterScreen(screen::kStatsAgenda, [] { return new StatsAgenda(); });
  RegisterScreen(screen::kWelcome, [] { return new Welcome(); });
  RegisterScreen(screen::kLibrary, [] { return new Library(); });
  RegisterScreen(screen::kLibraryCopy, [] { return new LibraryCopy(); });
  RegisterScreen(screen::kLibraryText, [] { return new LibraryText(); });
  RegisterScreen(screen::kBibleList, [] { return new BibleList(); });
  RegisterScreen(screen::kBibleEdit, [] { return new BibleEdit(); });
  RegisterScreen(screen::kPassword, [] { return new Password(); });
  RegisterScreen(screen::kNotes, [] { return new Notes(); });
  RegisterScreen(screen::kPostitEdit, [] { return new PostitEdit(); });
  RegisterScreen(screen::kPostitList, [] { return new PostitList(); });
  RegisterScreen(screen::kPicList, [] { return new PicList(); });
  RegisterScreen(screen::kRosterEdit, [] { return new RosterEdit(); });
  RegisterScreen(screen::kRosterInfo, [] { return new RosterInfo(); });
  RegisterScreen(screen::kRosterInfoList, [] { return new RosterInfoList(); });
  RegisterScreen(screen::kRosterList, [] { return new RosterList(); });
  RegisterScreen(screen::kMailingMenu, [] { return new MailingMenu(); });
  RegisterScreen(screen::kMailing, [] { return new Mailing(); });
  RegisterScreen(screen::kEnvelop, [] { return new Envelop(); });
  RegisterFoundAction(FoundAction::kMailing, [](const FoundRecords& found) { return Mailing::Run(found); });
}

}  // namespace vilmara
