/*
 * Builds the main window once, in its constructor: a Today panel of counts and two lists read from
 * the current database, framed tiles, and a menu bar. Tiles and menu entries both come from the
 * MainCommands table and all go through Run. Refresh reads the panel again each time the window is
 * activated after having been left. Changes to Contacts or Family queue a single rebuild of the
 * special days for the next pass of the event loop. Closing asks the exit question unless the
 * closing flag is 1, then closes the other top-level windows and quits.
 */
#include "gui/mainwindow/main_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/log.h"
#include "core/contacts/special_days.h"
#include "core/records/data_events.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "gui/mainwindow/app_control.h"
#include "gui/framework/help_window.h"
#include "gui/framework/icons.h"
#include "gui/framework/screen_registry.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

constexpr int kTileIconSize = 48;

// The colour of a frame's drawn pictures, for tiles whose picture the icon theme lacks.
QColor FrameColour(int frame) {
  static const QColor colours[] = {QColor(0x2f, 0x6d, 0xb5), QColor(0x3a, 0x8f, 0x5c), QColor(0xb0, 0x6a, 0x1f),
                                   QColor(0x7a, 0x4f, 0xa8), QColor(0x5f, 0x6b, 0x78)};
  // The five frames get their own colours by position. Any other index, including -1 from
  // FrameIndex for an unknown frame, gets the sixth colour.
  return frame >= 0 && frame < 5 ? colours[frame] : QColor(0xa8, 0x3a, 0x3a);
}

// Frame names are compared as text. The result is -1 for a name that is not among TileFrames, such
// as the empty name given to unused tile positions.
int FrameIndex(const char* frame) {
  const auto frames = TileFrames();
  for (size_t i = 0; i < frames.size(); ++i)
    if (QLatin1String(frames[i]) == QLatin1String(frame)) return static_cast<int>(i);
  return -1;
}

QLabel* CountLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("0"), parent);
  label->setObjectName(name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  // Wide enough for four digits, so counts up to 9999 do not shift the panel's columns.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  return label;
}

// A list at least as high as a few lines.
QListWidget* TodayList(const QString& name, int lines, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setTextElideMode(Qt::ElideRight);
  const int line = list->fontMetrics().height() + 6;
  // Example: a font height of 14 gives 20 pixels a line, so six lines with a frame width of 1 need
  // 6*20 + 2 + 4 = 126 pixels.
  list->setMinimumHeight(lines * line + 2 * list->frameWidth() + 4);
  return list;
}

}  // namespace

MainMenu::MainMenu(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainmenu"));
  // A new main window starts with the flag cleared, so closing it asks the exit question.
  SetClosingFlag(0);
  // A fixed border without a maximise button: the window is laid out for its one size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(18, 14, 18, 14);
  layout->setSpacing(12);

  auto* title = new QLabel(MainMenuTitle(), central);
  title->setObjectName(QStringLiteral("title"));
  title->setWordWrap(true);
  QFont titleFont = title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
  title->setFont(titleFont);
  layout->addWidget(title);

  auto* body = new QHBoxLayout();
  body->setSpacing(16);
  body->addWidget(BuildTodayPanel());
  body->addWidget(BuildTiles(), 1);
  layout->addLayout(body);
  setCentralWidget(central);
  BuildMenus();
  // The window takes its layout's size and cannot be resized, which matches the missing maximise
  // button.
  this->layout()->setSizeConstraint(QLayout::SetFixedSize);

  // A date of birth, death or marriage changed, or a relation: the special days are built
  // again once the changes of the moment have landed (an import announces many at once).
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table) {
    if (table != QLatin1String("Contacts") && table != QLatin1String("Family")) return;
    // However many changes arrive before the queued rebuild runs, only one is queued;
    // RebuildSpecialDaysNow clears the flag again.
    if (specialDaysDue_) return;
    specialDaysDue_ = true;
    // A zero timeout runs the rebuild after the current event's work, so a burst of announcements
    // leads to a single rebuild.
    QTimer::singleShot(0, this, [this] { RebuildSpecialDaysNow(); });
  });
  Refresh();
}

QWidget* MainMenu::BuildTodayPanel() {
  auto* column = new QWidget(this);
  auto* outer = new QVBoxLayout(column);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(10);

  auto* panel = new QGroupBox(QStringLiteral("Vilmara Today"), column);
  panel->setObjectName(QStringLiteral("today"));
  auto* grid = new QGridLayout(panel);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  // Column 2 is an empty 12-pixel gap between the actions count and the "ready:" link, and column
  // 5 takes the spare width.
  grid->setColumnMinimumWidth(2, 12);
  grid->setColumnStretch(5, 1);

  openActions_ = CountLabel(QStringLiteral("count_actions"), panel);
  readyActions_ = CountLabel(QStringLiteral("count_ready"), panel);
  specialDays_ = CountLabel(QStringLiteral("count_specialdays"), panel);
  appointmentCount_ = CountLabel(QStringLiteral("count_appointments"), panel);
  serviceCount_ = CountLabel(QStringLiteral("count_services"), panel);
  appointments_ = TodayList(QStringLiteral("appointments"), 6, panel);
  services_ = TodayList(QStringLiteral("services"), kNextServices, panel);
  // The services list is exactly kNextServices lines high, while the appointments list may grow
  // through its row stretch.
  services_->setMaximumHeight(services_->minimumHeight());

  grid->addWidget(AddLink(QStringLiteral("Actions:"), QStringLiteral("goto_actions"), TodayLink::Actions), 0, 0,
                  Qt::AlignLeft);
  grid->addWidget(openActions_, 0, 1);
  grid->addWidget(AddLink(QStringLiteral("ready:"), QStringLiteral("goto_ready"), TodayLink::Ready), 0, 3,
                  Qt::AlignLeft);
  grid->addWidget(readyActions_, 0, 4);
  grid->addWidget(AddLink(QStringLiteral("Special days:"), QStringLiteral("goto_specialdays"), TodayLink::SpecialDays),
                  1, 0, Qt::AlignLeft);
  grid->addWidget(specialDays_, 1, 1);
  grid->addWidget(
      AddLink(QStringLiteral("Appointments:"), QStringLiteral("goto_appointments"), TodayLink::Appointments), 2, 0,
      Qt::AlignLeft);
  grid->addWidget(appointmentCount_, 2, 1);
  // The lists span all six columns, under the links and counts.
  grid->addWidget(appointments_, 3, 0, 1, 6);
  // Row 4 is an empty 6-pixel gap between the appointments and the services.
  grid->setRowMinimumHeight(4, 6);
  grid->addWidget(AddLink(QStringLiteral("Next services:"), QStringLiteral("goto_services"), TodayLink::Services), 5, 0,
                  Qt::AlignLeft);
  grid->addWidget(serviceCount_, 5, 1);
  grid->addWidget(services_, 6, 0, 1, 6);
  grid->setRowStretch(3, 1);  // the day's appointments take the height there is

  appointments_->setToolTip(QStringLiteral("Double-click an appointment to open it."));
  services_->setToolTip(QStringLiteral("Double-click a service to open it."));
  connect(appointments_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenFromList(item, false); });
  connect(services_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenFromList(item, true); });
  outer->addWidget(panel, 1);

  // Tips and help under the panel.
  auto* buttons = new QHBoxLayout();
  auto* tips = new QPushButton(QStringLiteral("Show useful tips."), column);
  tips->setObjectName(QStringLiteral("tips"));
  connect(tips, &QPushButton::clicked, this, [] { OpenScreen(screen::kTips); });
  auto* help = new QPushButton(QStringLiteral("Need help?"), column);
  help->setObjectName(QStringLiteral("help"));
  connect(help, &QPushButton::clicked, this, [] { ShowHelp(QLatin1String(kMainMenuHelpSubject)); });
  buttons->addWidget(tips);
  buttons->addWidget(help);
  outer->addLayout(buttons);

  // The panel is at least 320 pixels wide, or 50 average characters if that is more.
  column->setFixedWidth(qMax(320, column->fontMetrics().averageCharWidth() * 50));
  return column;
}

QToolButton* MainMenu::AddLink(const QString& text, const QString& name, TodayLink link) {
  // Looks like a link, works like a button: reachable with Tab and Space too.
  auto* button = new QToolButton(this);
  button->setText(text);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  QPalette linkColours = button->palette();
  linkColours.setColor(QPalette::ButtonText, linkColours.color(QPalette::Link));
  button->setPalette(linkColours);
  // The target is worked out at click time, so a window left open past midnight opens the new
  // day's target.
  connect(button, &QToolButton::clicked, this, [this, link] { Open(TodayLinkTarget(link, Today())); });
  return button;
}

QWidget* MainMenu::BuildTiles() {
  auto* area = new QWidget(this);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(10);

  const auto commands = MainCommands();
  int tileCount = 0;
  // tileCount is one more than the highest tile index, and commands with a negative tile (menu
  // only) do not count. Example: a highest tile of 20 gives 21 positions.
  for (const MainCommand& c : commands) tileCount = qMax(tileCount, c.tile + 1);
  // Positions that no command uses stay null; Tile and the loops below skip them.
  tiles_.fill(nullptr, tileCount);
  // Unused positions keep an empty frame name, which FrameIndex turns into -1.
  QList<const char*> frameOf(tileCount, "");

  // Every tile as wide as the widest caption, so the frames line up.
  int width = kTileIconSize + 40;
  for (const MainCommand& c : commands)
    if (c.tile >= 0) width = qMax(width, fontMetrics().horizontalAdvance(QLatin1String(c.tileCaption)) + 14);
  // Each tile's height is the icon, one line of caption and 20 pixels of margin.
  const int height = kTileIconSize + fontMetrics().height() + 20;

  for (const MainCommand& c : commands) {
    if (c.tile < 0) continue;
    const QString caption = QLatin1String(c.tileCaption);
    auto* tile = new QToolButton(area);
    tile->setObjectName(QStringLiteral("tile%1").arg(c.tile));
    tile->setText(caption);
    tile->setIcon(ThemeIcon(QLatin1String(c.icons), caption, FrameColour(FrameIndex(c.frame)), kTileIconSize));
    tile->setIconSize(QSize(kTileIconSize, kTileIconSize));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setAutoRaise(true);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFixedSize(width, height);
    const MainCommand* command = &c;
    connect(tile, &QToolButton::clicked, this, [this, command] { Run(*command); });
    tiles_[c.tile] = tile;
    frameOf[c.tile] = c.frame;
  }

  // Five frames of four tiles in two rows of three; the Exit tile takes the sixth place.
  const auto frames = TileFrames();
  constexpr int kFramesPerRow = 3;
  for (size_t f = 0; f < frames.size(); ++f) {
    auto* box = new QGroupBox(QLatin1String(frames[f]), area);
    box->setObjectName(QStringLiteral("frame%1").arg(f));
    auto* tilesOfFrame = new QGridLayout(box);
    tilesOfFrame->setSpacing(4);
    tilesOfFrame->setContentsMargins(8, 6, 8, 8);
    int place = 0;
    for (int index = 0; index < tiles_.size(); ++index) {
      // Within a frame, tiles go in order of their index, two to a row. Example: the fourth tile
      // of a frame (place 3) goes to row 1, column 1.
      if (!tiles_[index] || FrameIndex(frameOf[index]) != static_cast<int>(f)) continue;
      tilesOfFrame->addWidget(tiles_[index], place / 2, place % 2);
      ++place;
    }
    // Frame f goes to row f / 3 and column f % 3.
    grid->addWidget(box, static_cast<int>(f) / kFramesPerRow, static_cast<int>(f) % kFramesPerRow);
  }
  const int last = static_cast<int>(frames.size());
  // The corner takes the grid place after the last frame. Five frames give last = 5, so row 1,
  // column 2.
  grid->addWidget(BuildCorner(area), last / kFramesPerRow, last % kFramesPerRow);
  return area;
}

QWidget* MainMenu::BuildCorner(QWidget* parent) {
  // The logo with the web label under it, both opening the page about the program, and the
  // Exit tile apart from the frames.
  auto* corner = new QWidget(parent);
  auto* layout = new QVBoxLayout(corner);
  layout->setContentsMargins(0, 16, 0, 0);
  layout->setSpacing(2);
  auto* logo = new QToolButton(corner);
  logo->setObjectName(QStringLiteral("logo"));
  logo->setIcon(ProgramIcon());
  logo->setIconSize(QSize(64, 64));
  logo->setAutoRaise(true);
  logo->setCursor(Qt::PointingHandCursor);
  logo->setToolTip(QStringLiteral("About Vilmara"));
  connect(logo, &QToolButton::clicked, this, [] { ShowHelp(QLatin1String(kWebsiteHelpSubject)); });
  auto* web = new QLabel(QStringLiteral("<a href=\"website\">Vilmara website</a>"), corner);
  web->setObjectName(QStringLiteral("weblabel"));
  web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(web, &QLabel::linkActivated, this, [] { ShowHelp(QLatin1String(kWebsiteHelpSubject)); });
  layout->addWidget(logo, 0, Qt::AlignHCenter);
  layout->addWidget(web, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  for (QToolButton* tile : tiles_)
    if (tile && tile->parentWidget() == parent) layout->addWidget(tile, 0, Qt::AlignRight);
  return corner;
}

void MainMenu::BuildMenus() {
  for (const char* title : MainMenus()) {
    QMenu* menu = menuBar()->addMenu(QLatin1String(title));
    for (const MainCommand& c : MainCommands()) {
      if (!c.menu || QLatin1String(c.menu) != QLatin1String(title)) continue;
      // A separator is added only after existing entries, so no menu starts with one.
      if (c.separatorBefore && !menu->isEmpty()) menu->addSeparator();
      QAction* action = menu->addAction(QLatin1String(c.entry));
      // The window's own shortcuts: in other windows Ctrl+C and friends keep their editing meaning.
      if (*c.shortcut) action->setShortcut(QKeySequence(QLatin1String(c.shortcut), QKeySequence::PortableText));
      action->setShortcutContext(Qt::WindowShortcut);
      const MainCommand* command = &c;
      connect(action, &QAction::triggered, this, [this, command] { Run(*command); });
    }
  }
}

void MainMenu::Run(const MainCommand& command) {
  switch (command.kind) {
    case CommandKind::Screen:
      // Screen commands carry their own opening text and modal flag from the table.
      OpenScreen(QLatin1String(command.screen), QLatin1String(command.openingText), command.modal);
      break;
    case CommandKind::Website:
      ShowHelp(QLatin1String(kWebsiteHelpSubject));
      break;
    case CommandKind::Help:
      ShowHelp(QLatin1String(kMainMenuHelpSubject));
      break;
    case CommandKind::PrinterSetup:
      // Printing starts from the choice of printer.
      UserSetting(UserSettingOp::Store, QStringLiteral("export.prt_state"), QStringLiteral("0"));
      CurrentDialogs().ChooseExport(QStringLiteral("prt"));
      break;
    case CommandKind::Exit:
      // Exit goes through close(), so it gets the same exit question as the window's close button.
      close();
      break;
  }
}

// A position outside the list gives null, as do unused positions.
QToolButton* MainMenu::Tile(int index) const { return tiles_.value(index); }

// Texts are compared exactly, so the menu and entry must be written character for character as the
// table has them.
QAction* MainMenu::MenuEntry(const QString& menu, const QString& entry) const {
  for (QAction* top : menuBar()->actions()) {
    if (top->text() != menu || !top->menu()) continue;
    for (QAction* action : top->menu()->actions())
      if (action->text() == entry) return action;
  }
  return nullptr;
}

void MainMenu::Refresh() {
  const QDate today = Today();
  // Without a current database the counts and lists keep what they show, and only the caption is
  // updated.
  if (HasCurrentDatabase()) {
    const TodayPanel panel = ReadTodayPanel(CurrentDatabase(), today);
    ShowCount(openActions_, panel.openActions);
    ShowCount(readyActions_, panel.readyActions);
    ShowCount(appointmentCount_, panel.appointmentCount);
    ShowCount(serviceCount_, panel.serviceCount);
    const auto fill = [](QListWidget* list, const QList<TodayLine>& lines) {
      list->clear();
      for (const TodayLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, list);
        item->setData(Qt::UserRole, line.id);
        item->setToolTip(line.text);
      }
    };
    // Special days are counted separately because their count reports its own failure.
    CountSpecialDaysNow();
    fill(appointments_, panel.appointments);
    fill(services_, panel.services);
    // A count that could not be read shows "?"; the engine's words are at hand in its tip.
    const QString problem = panel.errors.isEmpty() ? QString()
                                                   : QStringLiteral("Vilmara could not read this part: ") +
                                                         panel.errors.join(QLatin1Char('\n'));
    for (QLabel* label : {openActions_, readyActions_, appointmentCount_, serviceCount_})
      label->setToolTip(label->text() == QLatin1String("?") ? problem : QString());
  }
  setWindowTitle(MainMenuCaption(Settings().Slot(1), today));
}

void MainMenu::CountSpecialDaysNow() {
  // Start-up builds the special days after this window is made, and refreshes it then.
  try {
    // Both callers reach here only when a current database exists.
    ShowCount(specialDays_, CountSpecialDays(CurrentDatabase()));
    specialDays_->setToolTip(QString());
  } catch (const DbError& e) {
    // -1 makes the count show "?", and the database's message becomes its tip.
    ShowCount(specialDays_, -1);
    specialDays_->setToolTip(e.Message());
  }
}

void MainMenu::RebuildSpecialDaysNow() {
  // The flag is cleared before the rebuild, so a change announced during it queues another one.
  specialDaysDue_ = false;
  if (!HasCurrentDatabase()) return;
  Database& db = CurrentDatabase();
  if (!db.WritesRefused().isEmpty()) return;  // a file that is only read keeps what it has
  try {
    RebuildSpecialDays(db, Today(), SpecialDaysAhead(Settings()));
  } catch (const DbError& e) {
    // A failed rebuild is only logged; the count is still read again below.
    WriteLog(QStringLiteral("The special days could not be built again: ") + e.Message());
  }
  CountSpecialDaysNow();
}

void MainMenu::ShowCount(QLabel* label, int count) {
  label->setText(count < 0 ? QStringLiteral("?") : QString::number(count));
}

void MainMenu::Open(const ScreenTarget& target) { OpenScreen(target.screen, target.openingText); }

void MainMenu::OpenFromList(QListWidgetItem* item, bool service) {
  if (!item) return;
  const QVariant id = item->data(Qt::UserRole);
  // Items without a positive id open nothing.
  if (id.isNull() || id.toLongLong() <= 0) return;
  Open(service ? ServiceTarget(id.toLongLong()) : AppointmentTarget(id.toLongLong()));
}

bool MainMenu::event(QEvent* event) {
  // Each return to the window shows what the other screens changed meanwhile. The window was
  // filled when it was made, so its first activation, straight after, need not read again.
  if (event->type() == QEvent::WindowDeactivate) left_ = true;
  if (event->type() == QEvent::WindowActivate && left_) Refresh();
  return QMainWindow::event(event);
}

void MainMenu::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window is centred only on its first show; later shows keep wherever the user moved it.
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = this->screen()) {
    const QRect free = screen->availableGeometry();
    // Example: an available area of 1920x1040 at the origin has its centre at (959, 519), so an
    // 800x600 frame moves to (559, 219).
    move(free.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  // The keys of the menu bar work at once, without a click into the window first.
  activateWindow();
}

void MainMenu::closeEvent(QCloseEvent* event) {
  // A flag of 1 skips the question.
  if (ClosingFlag() == 1 || ConfirmExit()) {
    event->accept();
    // Open record screens are closed without being asked to save.
    SetClosingFlag(1);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != this && window->isVisible()) window->close();
    // The flag is set before the other windows close, and the program quits after them.
    QApplication::quit();
  } else {
    // Ignoring the event keeps the window, and with it the program, running.
    event->ignore();
  }
}

}  // namespace vilmara
