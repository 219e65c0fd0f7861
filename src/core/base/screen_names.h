/*
 * Declares the program's screen names as compile-time character constants in one namespace, so
 * every caller refers to a screen through a symbol rather than a typed text. As inline constexpr
 * arrays, each has a single definition shared by every file that includes the header, and sizeof
 * gives the text length plus the terminating zero.
 */
#pragma once

namespace vilmara::screen {

// The names of the program's screens, for OpenScreen and the registry: a misspelt name does not
// compile. The names are also the objectName of each screen and appear in users' settings.
inline constexpr char kAbout[] = "about";
// Each value is its constant's name in lowercase, with every capital after the "k" starting a new
// word joined by "_" (kNotVisitedList is "not_visited_list"). Changing a value changes the
// objectName, so settings stored under the old name are no longer found by it.
inline constexpr char kActionEdit[] = "action_edit";
inline constexpr char kActionList[] = "action_list";
inline constexpr char kAgenda[] = "agenda";
inline constexpr char kAgendaEdit[] = "agenda_edit";
inline constexpr char kAgendaList[] = "agenda_list";
inline constexpr char kAgendaViewList[] = "agenda_view_list";
inline constexpr char kAgendaYear[] = "agenda_year";
inline constexpr char kCommEdit[] = "comm_edit";
inline constexpr char kCommList[] = "comm_list";
inline constexpr char kContacts[] = "contacts";
inline constexpr char kContactsAge[] = "contacts_age";
inline constexpr char kContactsList[] = "contacts_list";
inline constexpr char kDelete[] = "delete";
inline constexpr char kEnvelop[] = "envelop";
inline constexpr char kExplorer[] = "explorer";
inline constexpr char kFamilyEdit[] = "family_edit";
inline constexpr char kFamilyList[] = "family_list";
inline constexpr char kFilecontrol[] = "filecontrol";
inline constexpr char kImportList[] = "import_list";
inline constexpr char kLendEdit[] = "lend_edit";
inline constexpr char kLendList[] = "lend_list";
inline constexpr char kLibrary[] = "library";
inline constexpr char kLibraryCopy[] = "library_copy";
inline constexpr char kLibraryText[] = "library_text";
// The order of the declarations carries no meaning: the bible, service and classification entries
// sit among the library names rather than alphabetically, and moving them changes no value.
inline constexpr char kBibleEdit[] = "bible_edit";
inline constexpr char kBibleList[] = "bible_list";
inline constexpr char kLibraryLinks[] = "library_links";
inline constexpr char kLibraryLinkEdit[] = "library_link_edit";
inline constexpr char kLibraryUses[] = "library_uses";
inline constexpr char kLibraryUseEdit[] = "library_use_edit";
inline constexpr char kServiceLibrary[] = "service_library";
inline constexpr char kLibraryExplorer[] = "library_explorer";
inline constexpr char kClassification[] = "classification";
inline constexpr char kPicList[] = "pic_list";
inline constexpr char kMailing[] = "mailing";
inline constexpr char kMailingMenu[] = "mailing_menu";
inline constexpr char kNotes[] = "notes";
inline constexpr char kNotesView[] = "notes_view";
inline constexpr char kNotVisitedList[] = "not_visited_list";
inline constexpr char kPassword[] = "password";
inline constexpr char kPostitEdit[] = "postit_edit";
inline constexpr char kPostitList[] = "postit_list";
inline constexpr char kRosterEdit[] = "roster_edit";
inline constexpr char kRosterInfo[] = "roster_info";
inline constexpr char kRosterInfoList[] = "roster_info_list";
inline constexpr char kRosterList[] = "roster_list";
inline constexpr char kSearch[] = "search";
inline constexpr char kSearchMenu[] = "search_menu";
inline constexpr char kSearchResults[] = "search_results";
inline constexpr char kSetup[] = "setup";
inline constexpr char kSqlQuery[] = "sql_query";
inline constexpr char kSpecialdaysList[] = "specialdays_list";
inline constexpr char kStatsAgenda[] = "stats_agenda";
inline constexpr char kStatsContacts[] = "stats_contacts";
inline constexpr char kStatsMenu[] = "stats_menu";
inline constexpr char kSynch[] = "synch";
inline constexpr char kTaxEdit[] = "tax_edit";
inline constexpr char kTaxList[] = "tax_list";
inline constexpr char kTaxListView[] = "tax_list_view";
inline constexpr char kTaxMenu[] = "tax_menu";
inline constexpr char kTips[] = "tips";
inline constexpr char kToolbar[] = "toolbar";
inline constexpr char kVisitList[] = "visit_list";
inline constexpr char kWelcome[] = "welcome";

}  // namespace vilmara::screen
