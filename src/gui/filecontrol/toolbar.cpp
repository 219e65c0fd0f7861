/*
 * Builds a small window that stays above the others, with one tool button for each main-menu tile
 * plus help, and runs the main menu's commands from it. ToolbarCommands picks and orders the
 * commands, and the constructor makes one button per command. Open places the window from the
 * stored setting through ToolbarStartPlace, and closeEvent stores the place again. Run dispatches
 * on the command kind.
 */
#include "gui/filecontrol/toolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>

#include "core/base/screen_names.h"
#include "core/filecontrol/tips.h"
#include "core/mainwindow/main_menu_commands.h"
#include "core/records/settings.h"
#include "gui/framework/help_window.h"
#include "gui/framework/icons.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

const QString kToolbarKey = QStringLiteral("toolbar");
// Icon edge in pixels, used both for the drawn icon and for the button's icon size.
constexpr int kButtonIcon = 24;

// The toolbar's commands: the tiles in their order, with help just before the exit.
QList<const MainCommand*> ToolbarCommands() {
  // Only commands with a non-negative tile number become buttons, sorted by that number.
  QList<const MainCommand*> tiles;
  for (const MainCommand& c : MainCommands())
    if (c.tile >= 0) tiles << &c;
  std::sort(tiles.begin(), tiles.end(), [](const MainCommand* a, const MainCommand* b) { return a->tile < b->tile; });
  for (const MainCommand& c : MainCommands())
    if (c.kind == CommandKind::Help) {
      // Help is inserted before the last sorted tile: tiles 0, 1, 2 become 0, 1, help, 2. Only the
      // first help command found is used.
      tiles.insert(tiles.size() - 1, &c);
      break;
    }
  return tiles;
}

}  // namespace

QRect ToolbarStartPlace(const QString& storedValue, const QSize& sizeHint) {
  QList<QRect> screens;
  // The available area of every screen is passed to ToolbarPlace together with the stored place.
  for (QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
  QScreen* current = QGuiApplication::primaryScreen();
  // A visible main menu window moves the fallback to its own screen instead of the primary screen.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("mainmenu") && w->isVisible() && w->screen()) current = w->screen();
  const QRect area = current ? current->availableGeometry() : QRect(0, 0, 1024, 768);
  // The width is capped at the area's width and the height is kept from the hint. In an area 1920
  // wide at x=0 with a hint 600 wide, the fallback sits at x=660 along the top.
  const QSize size(std::min(sizeHint.width(), area.width()), sizeHint.height());
  const QRect fallback(QPoint(area.left() + (area.width() - size.width()) / 2, area.top()), size);
  return ToolbarPlace(ParseToolbarState(storedValue).place, screens, fallback);
}

Toolbar::Toolbar(QWidget* parent) : Screen(QString::fromLatin1(screen::kToolbar), QStringLiteral("Introduction"), parent) {
  setWindowTitle(QStringLiteral("Vilmara"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  for (const MainCommand* c : ToolbarCommands()) {
    auto* button = new QToolButton(this);
    // A non-empty tile caption is used when present; otherwise the menu entry is used with its &
    // accelerator marks removed.
    const QString caption = c->tileCaption && *c->tileCaption ? QString::fromUtf8(c->tileCaption)
                                                              : QString::fromUtf8(c->entry).remove(QLatin1Char('&'));
    // The object names button_1, button_2, … follow the button order.
    button->setObjectName(QStringLiteral("button_%1").arg(buttons_.size() + 1));
    button->setToolTip(caption);
    button->setIcon(ThemeIcon(QString::fromUtf8(c->icons), caption, QColor(0x2f, 0x6d, 0xb5), kButtonIcon));
    // Help buttons get their own icon names and a grey tint, which replace the icon set on the
    // line above.
    if (c->kind == CommandKind::Help) button->setIcon(ThemeIcon(QStringLiteral("help-contents;help-browser"), caption,
                                                               QColor(0x5f, 0x6b, 0x78), kButtonIcon));
    button->setIconSize(QSize(kButtonIcon, kButtonIcon));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, c] { Run(*c); });
    layout->addWidget(button);
    buttons_ << button;
  }
  adjustSize();
}

bool Toolbar::Open() {
  // The window is placed anew on each Open, from the stored setting and the current size hint.
  setGeometry(ToolbarStartPlace(UserSetting(UserSettingOp::Read, kToolbarKey), sizeHint()));
  return true;
}

void Toolbar::Run(const MainCommand& command) {
  switch (command.kind) {
    case CommandKind::Screen:
      OpenScreen(QLatin1String(command.screen), QLatin1String(command.openingText), command.modal);
      break;
    case CommandKind::Website:
      ShowHelp(QLatin1String(kWebsiteHelpSubject));
      break;
    case CommandKind::Help:
      ShowHelp(QStringLiteral("Introduction"));
      break;
    // Printer setup does nothing from the toolbar.
    case CommandKind::PrinterSetup:
      break;
    case CommandKind::Exit:
      // Exit closes the first visible main menu window it finds and leaves the toolbar itself
      // alone.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("mainmenu") && w->isVisible()) {
          w->close();
          break;
        }
      break;
  }
}

void Toolbar::closeEvent(QCloseEvent* event) {
  // Closed with its close button it stays on for the next start, in this place; only the
  // settings turn it off.
  if (isVisible()) {
    ToolbarState state;
    state.open = true;
    state.place = geometry();
    UserSetting(UserSettingOp::Store, kToolbarKey, ToolbarStateText(state));
  }
  event->accept();
}

}  // namespace vilmara
