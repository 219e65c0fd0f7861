#pragma once
#include <QList>
#include <QMainWindow>

#include "core/mainwindow/main_menu_commands.h"
#include "core/mainwindow/today.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace vilmara {

// The main window: the Today panel on the left, the tiles in their frames on the right and
// the menu bar above, all opening the program's screens. It stays open while Vilmara runs;
// closing it asks the exit question and ends the program.
class MainMenu : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainMenu(QWidget* parent = nullptr);

  // What every activation does: the counts and lists of the Today panel and the caption.
  void Refresh();
  // Runs a tile or menu command.
  void Run(const MainCommand& command);
  // The tile at a position of the command table (0 .. 20), or null.
  QToolButton* Tile(int index) const;
  // The menu entry, found by its menu and caption as the table writes them, or null.
  QAction* MenuEntry(const QString& menu, const QString& entry) const;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildTodayPanel();
  QWidget* BuildTiles();
  QWidget* BuildCorner(QWidget* parent);
  void BuildMenus();
  QToolButton* AddLink(const QString& text, const QString& name, TodayLink link);
  void Open(const ScreenTarget& target);
  void OpenFromList(QListWidgetItem* item, bool service);
  static void ShowCount(QLabel* label, int count);
  void CountSpecialDaysNow();
  void RebuildSpecialDaysNow();

  QLabel* openActions_ = nullptr;
  QLabel* readyActions_ = nullptr;
  QLabel* specialDays_ = nullptr;
  QLabel* appointmentCount_ = nullptr;
  QLabel* serviceCount_ = nullptr;
  QListWidget* appointments_ = nullptr;
  QListWidget* services_ = nullptr;
  QList<QToolButton*> tiles_;
  bool centred_ = false;
  bool specialDaysDue_ = false;  // a rebuild is queued
  bool left_ = false;  // the window was deactivated since it was last filled
};

}  // namespace vilmara
