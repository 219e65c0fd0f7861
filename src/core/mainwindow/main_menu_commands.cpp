/*
 * Holds the main window's command table, which pairs each tile and menu entry with what it runs,
 * along with the tile frames and the menu-bar order, and builds the title text and the dated
 * window caption. The three accessors return spans over constant static arrays, so callers read
 * the tables in declared order and the spans stay valid for the whole run. Within kCommands, menu
 * entries are grouped by menu in the order of kMenus. Tile numbers 0 to 20 each occur once but are
 * scattered through the table, so tiles must be placed by their tile field rather than by table
 * position.
 */
#include "core/mainwindow/main_menu_commands.h"

#include "core/base/dates.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

// A tile's frame field holds one of these texts, or "" for a tile outside every frame (Exit, tile
// 20). kSetup gathers tiles 16 to 19, and those come from both the File and Help menus as well as
// from tile-only commands.
constexpr const char* kData = "My Data";
constexpr const char* kPlanning = "My Planning";
constexpr const char* kAdministration = "My Administration";
constexpr const char* kSearch = "Search information";
constexpr const char* kSetup = "Setup";

// The frames in their order on the window, as TileFrames returns them.
constexpr const char* kFrames[] = {kData, kPlanning, kAdministration, kSearch, kSetup};
// A command's menu field must match one of these texts exactly, "&" included. "Setup" carries no
// accelerator, and its entries spell it the same way. Commands whose menu is nullptr (the Settings
// and File control tiles) exist only as tiles.
constexpr const char* kMenus[] = {"&File", "&Data", "&Planning", "&Finances", "&Information", "Setup", "&Help"};

using K = CommandKind;

// Columns: tile, frame, tile caption, menu, entry, shortcut, kind, screen, opening text, modal,
// icon names, separator before the entry.
constexpr MainCommand kCommands[] = {
    {-1, "", "", "&File", "&Import", "", K::Screen, screen::kFilecontrol, "0", false, "", false},
    {-1, "", "", "&File", "&Export", "", K::Screen, screen::kFilecontrol, "1", false, "", false},
    {-1, "", "", "&File", "&File control", "", K::Screen, screen::kFilecontrol, "2", false, "", false},
    {18, kSetup, "On the road", "&File", "&On the road", "", K::Screen, screen::kSynch, "", false,
     "computer-laptop;smartphone;phone", true},
    {-1, "", "", "&File", "&Printer setup", "", K::PrinterSetup, "", "", false, "", false},
    {20, "", "Exit", "&File", "&Exit", "Ctrl+X", K::Exit, "", "", false, "system-shutdown;application-exit", true},

    {0, kData, "Library", "&Data", "&Library", "Ctrl+B", K::Screen, screen::kLibrary, "*", false,
     "folder-library;folder-book;accessories-dictionary", false},
    {1, kData, "Contacts", "&Data", "&Contacts", "Ctrl+C", K::Screen, screen::kContacts, "*", false,
     "office-address-book;x-office-address-book;kaddressbook", false},
    {2, kData, "Notepad", "&Data", "&Notepad", "Ctrl+K", K::Screen, screen::kNotes, "*", false,
     "knotes;accessories-text-editor;text-editor", false},
    {3, kData, "Clipboard", "&Data", "&Clipboard", "Ctrl+P", K::Screen, screen::kPostitList, "*", false, "klipper;edit-paste",
     false},

    {4, kPlanning, "Agenda", "&Planning", "&Agenda", "Ctrl+A", K::Screen, screen::kAgenda, "*", false,
     "office-calendar;x-office-calendar;korganizer", false},
    {5, kPlanning, "Visits schedule", "&Planning", "&Visits schedule", "Ctrl+Z", K::Screen, screen::kVisitList, "*", false,
     "kontact;system-users;user-info", false},
    {6, kPlanning, "Services schedule", "&Planning", "&Services schedule", "Ctrl+R", K::Screen, screen::kRosterList, "*",
     false, "calindori;view-calendar;x-office-calendar", false},
    {7, kPlanning, "Actions", "&Planning", "Action&s", "Ctrl+S", K::Screen, screen::kActionList, "", false,
     "korg-todo;view-task;task-due", false},

    {8, kAdministration, "Lending register", "&Finances", "&Lending register", "Ctrl+L", K::Screen, screen::kLendList, "",
     false, "folder-bookmark;bookmarks;bookmark-new", false},
    {9, kAdministration, "Financial", "&Finances", "&Finances", "Ctrl+F", K::Screen, screen::kTaxListView, "", false,
     "homebank;kmymoney;accessories-calculator", false},
    {10, kAdministration, "Reports", "&Finances", "&Reports", "Ctrl+O", K::Screen, screen::kTaxMenu, "", false,
     "libreoffice-calc;x-office-spreadsheet", false},
    {11, kAdministration, "Statistics", "&Finances", "S&tatistics", "Ctrl+T", K::Screen, screen::kStatsMenu, "", false,
     "kchart;kspread;x-office-spreadsheet", false},

    {12, kSearch, "Explore", "&Information", "&Explore", "F2", K::Screen, screen::kExplorer, "", false,
     "system-file-manager;folder-open", false},
    {13, kSearch, "Search", "&Information", "&Search", "F3", K::Screen, screen::kSearchMenu, "", false,
     "kfind;system-search;edit-find", false},
    {14, kSearch, "Phone list", "&Information", "&Telephone list", "F4", K::Screen, screen::kContactsList, "", false,
     "phone;internet-telephony", false},
    {15, kSearch, "Mailing", "&Information", "Mailing", "F5", K::Screen, screen::kMailingMenu, "", false,
     "internet-mail;mail-client;kmail", false},
    {-1, "", "", "&Information", "Ca&lendar", "F9", K::Screen, screen::kAgendaYear, "", false, "", true},

    {16, kSetup, "Settings", nullptr, "", "", K::Screen, screen::kSetup, "", false, "preferences-system;systemsettings",
     false},
    {-1, "", "", "Setup", "&Settings", "", K::Screen, screen::kSetup, "0", false, "", false},
    {-1, "", "", "Setup", "&Lists of values", "", K::Screen, screen::kSetup, "1", false, "", false},
    {-1, "", "", "Setup", "Free &fields", "", K::Screen, screen::kSetup, "2", false, "", false},
    {17, kSetup, "File control", nullptr, "", "", K::Screen, screen::kFilecontrol, "", false,
     "kexi;utilities-file-archiver;drive-harddisk", false},

    {-1, "", "", "&Help", "&Help", "F1", K::Help, "", "", false, "", false},
    {-1, "", "", "&Help", "&Tip of the day", "", K::Screen, screen::kTips, "", false, "", false},
    {19, kSetup, "Website", "&Help", "Vilmara &website", "", K::Website, "", "", false,
     "internet-web-browser;applications-internet", true},
    {-1, "", "", "&Help", "&About Vilmara", "", K::Screen, screen::kAbout, "", true, "", false},
};

}  // namespace

// Several commands share one screen and differ only in their opening text. For example, Import,
// Export and File control open screen::kFilecontrol with "0", "1" and "2", and the File control
// tile opens it with "". Likewise the three Setup entries open screen::kSetup with "0" to "2".
std::span<const MainCommand> MainCommands() { return kCommands; }
std::span<const char* const> TileFrames() { return kFrames; }
std::span<const char* const> MainMenus() { return kMenus; }

// Fixed text shown above the tiles; it does not depend on the user or the date.
QString MainMenuTitle() {
  return QStringLiteral(
      "Welcome to Vilmara, the software of choice for everyone who is active in a church or religious "
      "community. Make your choice from the below:");
}

QString MainMenuCaption(const QString& userName, const QDate& today) {
  // Pieces are joined in a fixed order: user name, day name from Qt's dayOfWeek (1 is Monday), the
  // display date, then the Sunday-based week number. For 1 January 2022, a Saturday, this gives
  // "... on Saturday 01-Jan-2022, week 1", since week 1 is the week holding 1 January.
  return QStringLiteral("Vilmara Main Menu for ") + userName + QStringLiteral(" on ") +
         EnglishDayLong(today.dayOfWeek()) + QLatin1Char(' ') + DisplayDate(today) + QStringLiteral(", week ") +
         QString::number(SundayWeekNumber(today));
}

}  // namespace vilmara
