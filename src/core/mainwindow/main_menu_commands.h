#pragma once
#include <QDate>
#include <QString>
#include <span>

namespace vilmara {

// What a tile or a menu entry of the main window does.
enum class CommandKind {
  Screen,        // OpenScreen(screen, openingText, modal)
  Website,       // the page about the program
  Help,          // the help at the main window's subject
  PrinterSetup,  // the export dialog in printing mode, starting from the printer choice
  Exit,          // closes the main window, which asks the exit question
};

// One command of the main window: the tile and the menu entry that run it, and what it
// opens. Every screen is wired here once; the window, its tiles and its menu bar are built
// from this table. A command without a tile has tile -1; one outside the menu bar has no menu.
struct MainCommand {
  int tile;                 // position among the tiles, or -1
  const char* frame;        // frame of the tile; "" for a tile outside the frames
  const char* tileCaption;  // caption under the tile's picture
  const char* menu;         // menu of the menu bar, or nullptr
  const char* entry;        // caption of the menu entry
  const char* shortcut;     // key sequence in portable text ("Ctrl+C", "F2"), or ""
  CommandKind kind;
  const char* screen;  // for CommandKind::Screen
  const char* openingText;
  bool modal;
  const char* icons;     // icon-theme names to try in order, separated by ";"
  bool separatorBefore;  // a line above the menu entry
};

// Every command of the main window, menu entries in the order of their menus.
std::span<const MainCommand> MainCommands();

// The frames of the tiles, in their order on the window.
std::span<const char* const> TileFrames();

// The menus of the menu bar, in their order.
std::span<const char* const> MainMenus();

// The help subject of the main window.
inline constexpr const char* kMainMenuHelpSubject = "Main Menu";

// The program has no website; "Website" opens this page of the built-in help instead.
inline constexpr const char* kWebsiteHelpSubject = "Vilmara website";

// The text above the tiles.
QString MainMenuTitle();

// The window caption: "Vilmara Main Menu for <user> on Saturday 01-Jan-2022, week 1", with
// weeks that start on Sunday and week 1 holding 1 January.
QString MainMenuCaption(const QString& userName, const QDate& today);

}  // namespace vilmara
