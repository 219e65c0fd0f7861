// The one list of the program's screens. A screen is wired by adding its line here; menus,
// tiles and buttons only call OpenScreen with its name.
#include "gui/contacts/comm_edit.h"
#include "gui/contacts/comm_list.h"
#include "gui/contacts/contacts.h"
#include "gui/contacts/contacts_age_list.h"
#include "gui/contacts/contacts_list.h"
#include "gui/contacts/family_edit.h"
#include "gui/contacts/family_list.h"
#include "gui/contacts/not_visited_list.h"
#include "gui/contacts/specialdays_list.h"
#include "gui/contacts/stats_contacts.h"
#include "gui/contacts/visit_list.h"
#include "gui/exchange/exchange_export.h"
#include "gui/exchange/card_export.h"
#include "gui/exchange/import_list.h"
#include "gui/filecontrol/about.h"
#include "gui/filecontrol/delete_chooser.h"
#include "gui/filecontrol/filecontrol.h"
#include "gui/filecontrol/synch.h"
#include "gui/filecontrol/tips.h"
#include "gui/filecontrol/toolbar.h"
#include "gui/finance/finance_screens.h"
#include "gui/finance/stats_menu.h"
#include "gui/finance/stats_tax.h"
#include "gui/finance/tax_edit.h"
#include "gui/finance/tax_list.h"
#include "gui/finance/tax_list_view.h"
#include "gui/finance/tax_menu.h"
#include "gui/finance/tax_rep.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/screen_registry.h"
#include "gui/library/bible_edit.h"
#include "gui/library/bible_list.h"
#include "gui/library/library.h"
#include "gui/library/library_copy.h"
#include "gui/library/classification.h"
#include "gui/library/explorer.h"
#include "gui/library/lend_edit.h"
#include "gui/library/lend_list.h"
#include "gui/library/library_explorer.h"
#include "gui/library/library_link_edit.h"
#include "gui/library/library_links.h"
#include "gui/library/library_text.h"
#include "gui/library/library_use_edit.h"
#include "gui/library/library_uses.h"
#include "gui/library/service_library.h"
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
#include "gui/search/search.h"
#include "gui/search/search_actions.h"
#include "gui/search/search_menu.h"
#include "gui/search/search_results.h"
#include "gui/search/sql_query.h"
#include "core/base/screen_names.h"

namespace vilmara {

// Each call pairs a screen name with a factory lambda that builds a new, parentless screen
// whenever it is called, so a screen object exists only once its factory has run. RunProgram calls
// this after the database upgrade and right before RunStartupScreens, so the welcome and password
// screens must already be among these entries when start-up shows them.
void RegisterAllScreens() {
  RegisterScreen(screen::kActionEdit, [] { return new ActionEdit(); });
  RegisterScreen(screen::kActionList, [] { return new ActionList(); });
  RegisterScreen(screen::kAgenda, [] { return new Agenda(); });
  RegisterScreen(screen::kAgendaEdit, [] { return new AgendaEdit(); });
  RegisterScreen(screen::kAgendaList, [] { return new AgendaList(); });
  RegisterScreen(screen::kAgendaViewList, [] { return new AgendaViewList(); });
  RegisterScreen(screen::kAgendaYear, [] { return new AgendaYear(); });
  RegisterScreen(screen::kCommEdit, [] { return new CommEdit(); });
  RegisterScreen(screen::kCommList, [] { return new CommList(); });
  RegisterScreen(screen::kContacts, [] { return new Contacts(); });
  RegisterScreen(screen::kContactsList, [] { return new ContactsList(); });
  // Entries are keyed by the constants of screen_names.h rather than by class names, and the two
  // can differ: kContactsAge builds a ContactsAgeList.
  RegisterScreen(screen::kContactsAge, [] { return new ContactsAgeList(); });
  RegisterScreen(screen::kStatsContacts, [] { return new StatsContacts(); });
  RegisterScreen(screen::kVisitList, [] { return new VisitList(); });
  RegisterScreen(screen::kNotVisitedList, [] { return new NotVisitedList(); });
  RegisterScreen(screen::kFamilyEdit, [] { return new FamilyEdit(); });
  RegisterScreen(screen::kFamilyList, [] { return new FamilyList(); });
  // The settings screen's Password button opens kPassword with the opening text "*", which puts
  // that screen into set mode.
  RegisterScreen(screen::kSetup, [] { return new Setup(); });
  RegisterScreen(screen::kSpecialdaysList, [] { return new SpecialdaysList(); });
  RegisterScreen(screen::kStatsAgenda, [] { return new StatsAgenda(); });
  // Needed before the main window exists, since the start-up screens run right after this
  // registration.
  RegisterScreen(screen::kWelcome, [] { return new Welcome(); });
  RegisterScreen(screen::kLibrary, [] { return new Library(); });
  RegisterScreen(screen::kLibraryCopy, [] { return new LibraryCopy(); });
  RegisterScreen(screen::kLibraryText, [] { return new LibraryText(); });
  RegisterScreen(screen::kBibleList, [] { return new BibleList(); });
  RegisterScreen(screen::kBibleEdit, [] { return new BibleEdit(); });
  // The name kLibraryLinks leads to the class LibraryLinkList; menus and buttons reach it only
  // through the name.
  RegisterScreen(screen::kLibraryLinks, [] { return new LibraryLinkList(); });
  RegisterScreen(screen::kLibraryLinkEdit, [] { return new LibraryLinkEdit(); });
  RegisterScreen(screen::kLibraryUses, [] { return new LibraryUses(); });
  RegisterScreen(screen::kLibraryUseEdit, [] { return new LibraryUseEdit(); });
  RegisterScreen(screen::kServiceLibrary, [] { return new ServiceLibrary(); });
  RegisterScreen(screen::kLendList, [] { return new LendList(); });
  RegisterScreen(screen::kLendEdit, [] { return new LendEdit(); });
  RegisterScreen(screen::kExplorer, [] { return new Explorer(); });
  RegisterScreen(screen::kClassification, [] { return new Classification(); });
  RegisterScreen(screen::kLibraryExplorer, [] { return new LibraryExplorer(); });
  // Opened at start-up without "*", this screen asks for the password; opened from the settings
  // with "*", it sets a new one.
  RegisterScreen(screen::kPassword, [] { return new Password(); });
  RegisterScreen(screen::kNotes, [] { return new Notes(); });
  RegisterScreen(screen::kPostitEdit, [] { return new PostitEdit(); });
  RegisterScreen(screen::kPostitList, [] { return new PostitList(); });
  RegisterScreen(screen::kPicList, [] { return new PicList(); });
  RegisterScreen(screen::kRosterEdit, [] { return new RosterEdit(); });
  RegisterScreen(screen::kRosterInfo, [] { return new RosterInfo(); });
  RegisterScreen(screen::kRosterInfoList, [] { return new RosterInfoList(); });
  RegisterScreen(screen::kRosterList, [] { return new RosterList(); });
  RegisterScreen(screen::kSearch, [] { return new Search(); });
  RegisterScreen(screen::kSearchMenu, [] { return new SearchMenu(); });
  RegisterScreen(screen::kSearchResults, [] { return new SearchResults(); });
  RegisterScreen(screen::kSqlQuery, [] { return new SqlQuery(); });
  // These three parts register through their own functions instead of a factory line here; what
  // each adds is decided inside that function.
  RegisterSearchActions();
  RegisterExchangeExport();
  RegisterCardExport();
  RegisterScreen(screen::kFilecontrol, [] { return new FileControl(); });
  RegisterScreen(screen::kImportList, [] { return new ImportList(); });
  // The import list has both its factory line above and this separate registration call.
  RegisterImportList();
  RegisterScreen(screen::kDelete, [] { return new DeleteChooser(); });
  RegisterScreen(screen::kSynch, [] { return new Synch(); });
  // The settings screen checks that the toolbar is registered before opening it, and otherwise
  // reports that the part is not available yet. RunProgram also opens it at start when the stored
  // toolbar state is open.
  RegisterScreen(screen::kToolbar, [] { return new Toolbar(); });
  // RunProgram opens Tips with the opening text "start" when the stored tips state asks for tips
  // at start.
  RegisterScreen(screen::kTips, [] { return new Tips(); });
  RegisterScreen(screen::kAbout, [] { return new About(); });
  RegisterScreen(screen::kTaxEdit, [] { return new TaxEdit(); });
  RegisterScreen(screen::kTaxList, [] { return new TaxList(); });
  RegisterScreen(screen::kTaxListView, [] { return new TaxListView(); });
  RegisterScreen(screen::kTaxMenu, [] { return new TaxMenu(); });
  RegisterScreen(screen::kTaxRep, [] { return new TaxRep(); });
  RegisterScreen(screen::kStatsMenu, [] { return new StatsMenu(); });
  RegisterScreen(screen::kStatsTax, [] { return new StatsTax(); });
  RegisterScreen(screen::kMailingMenu, [] { return new MailingMenu(); });
  RegisterScreen(screen::kMailing, [] { return new Mailing(); });
  RegisterScreen(screen::kEnvelop, [] { return new Envelop(); });
  // Besides the kMailing screen, found records can go straight to the mailing. The found action
  // kMailing hands them to the static Mailing::Run and returns its result, without any screen
  // factory.
  RegisterFoundAction(FoundAction::kMailing, [](const FoundRecords& found) { return Mailing::Run(found); });
}

}  // namespace vilmara
