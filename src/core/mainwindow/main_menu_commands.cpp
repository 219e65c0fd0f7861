#include "core/mainwindow/main_menu_commands.h"

#include "core/base/dates.h"

namespace vilmara {
namespace {

constexpr const char* kData = "My Data";
constexpr const char* kPlanning = "My Planning";
constexpr const char* kAdministration = "My Administration";
constexpr const char* kSearch = "Search information";
constexpr const char* kSetup = "Setup";

constexpr const char* kFrames[] = {kData, kPlanning, kAdministration, kSearch, kSetup};
constexpr const char* kMenus[] = {"&File", "&Data", "&Planning", "&Finances", "&Information", "Setup", "&Help"};

using K = CommandKind;

// Columns: tile, frame, tile caption, menu, entry, shortcut, kind, screen, opening text, modal,
// icon names, separator before the entry.
constexpr MainCommand kCommands[] = {
    {-1, "", "", "&File", "&Import", "", K::Screen, "filecontrol", "0", false, "", false},
    {-1, "", "", "&File", "&Export", "", K::Screen, "filecontrol", "1", false, "", false},
    {-1, "", "", "&File", "&File control", "", K::Screen, "filecontrol", "2", false, "", false},
    {18, kSetup, "On the road", "&File", "&On the road", "", K::Screen, "synch", "", false,
     "computer-laptop;smartphone;phone", true},
    {-1, "", "", "&File", "&Printer setup", "", K::PrinterSetup, "", "", false, "", false},
    {20, "", "Exit", "&File", "&Exit", "Ctrl+X", K::Exit, "", "", false, "system-shutdown;application-exit", true},

    {0, kData, "Library", "&Data", "&Library", "Ctrl+B", K::Screen, "library", "*", false,
     "folder-library;folder-book;accessories-dictionary", false},
    {1, kData, "Contacts", "&Data", "&Contacts", "Ctrl+C", K::Screen, "contacts", "*", false,
     "office-address-book;x-office-address-book;kaddressbook", false},
    {2, kData, "Notepad", "&Data", "&Notepad", "Ctrl+K", K::Screen, "notes", "*", false,
     "knotes;accessories-text-editor;text-editor", false},
    {3, kData, "Clipboard", "&Data", "&Clipboard", "Ctrl+P", K::Screen, "postit_list", "*", false, "klipper;edit-paste",
     false},

    {4, kPlanning, "Agenda", "&Planning", "&Agenda", "Ctrl+A", K::Screen, "agenda", "*", false,
     "office-calendar;x-office-calendar;korganizer", false},
    {5, kPlanning, "Visits schedule", "&Planning", "&Visits schedule", "Ctrl+Z", K::Screen, "visit_list", "*", false,
     "kontact;system-users;user-info", false},
    {6, kPlanning, "Services schedule", "&Planning", "&Services schedule", "Ctrl+R", K::Screen, "roster_list", "*",
     false, "calindori;view-calendar;x-office-calendar", false},
    {7, kPlanning, "Actions", "&Planning", "Action&s", "Ctrl+S", K::Screen, "action_list", "", false,
     "korg-todo;view-task;task-due", false},

    {8, kAdministration, "Lending register", "&Finances", "&Lending register", "Ctrl+L", K::Screen, "lend_list", "",
     false, "folder-bookmark;bookmarks;bookmark-new", false},
    {9, kAdministration, "Financial", "&Finances", "&Finances", "Ctrl+F", K::Screen, "tax_list_view", "", false,
     "homebank;kmymoney;accessories-calculator", false},
    {10, kAdministration, "Reports", "&Finances", "&Reports", "Ctrl+O", K::Screen, "tax_menu", "", false,
     "libreoffice-calc;x-office-spreadsheet", false},
    {11, kAdministration, "Statistics", "&Finances", "S&tatistics", "Ctrl+T", K::Screen, "stats_menu", "", false,
     "kchart;kspread;x-office-spreadsheet", false},

    {12, kSearch, "Explore", "&Information", "&Explore", "F2", K::Screen, "explorer", "", false,
     "system-file-manager;folder-open", false},
    {13, kSearch, "Search", "&Information", "&Search", "F3", K::Screen, "search_menu", "", false,
     "kfind;system-search;edit-find", false},
    {14, kSearch, "Phone list", "&Information", "&Telephone list", "F4", K::Screen, "contacts_list", "", false,
     "phone;internet-telephony", false},
    {15, kSearch, "Mailing", "&Information", "Mailing", "F5", K::Screen, "mailing_menu", "", false,
     "internet-mail;mail-client;kmail", false},
    {-1, "", "", "&Information", "Ca&lendar", "F9", K::Screen, "agenda_year", "", false, "", true},

    {16, kSetup, "Settings", nullptr, "", "", K::Screen, "setup", "", false, "preferences-system;systemsettings",
     false},
    {-1, "", "", "Setup", "&Settings", "", K::Screen, "setup", "0", false, "", false},
    {-1, "", "", "Setup", "&Lists of values", "", K::Screen, "setup", "1", false, "", false},
    {-1, "", "", "Setup", "Free &fields", "", K::Screen, "setup", "2", false, "", false},
    {17, kSetup, "File control", nullptr, "", "", K::Screen, "filecontrol", "", false,
     "kexi;utilities-file-archiver;drive-harddisk", false},

    {-1, "", "", "&Help", "&Help", "F1", K::Help, "", "", false, "", false},
    {-1, "", "", "&Help", "&Tip of the day", "", K::Screen, "tips", "", false, "", false},
    {19, kSetup, "Website", "&Help", "Vilmara &website", "", K::Website, "", "", false,
     "internet-web-browser;applications-internet", true},
    {-1, "", "", "&Help", "&About Vilmara", "", K::Screen, "about", "", true, "", false},
};

}  // namespace

std::span<const MainCommand> MainCommands() { return kCommands; }
std::span<const char* const> TileFrames() { return kFrames; }
std::span<const char* const> MainMenus() { return kMenus; }

QString MainMenuTitle() {
  return QStringLiteral(
      "Welcome to Vilmara, the software of choice for everyone who is active in a church or religious "
      "community. Make your choice from the below:");
}

QString MainMenuCaption(const QString& userName, const QDate& today) {
  return QStringLiteral("Vilmara Main Menu for ") + userName + QStringLiteral(" on ") +
         EnglishDayLong(today.dayOfWeek()) + QLatin1Char(' ') + DisplayDate(today) + QStringLiteral(", week ") +
         QString::number(SundayWeekNumber(today));
}

}  // namespace vilmara
