/*
 * Builds the frame shared by list screens: an optional title and top area, a GridList that takes
 * the spare height, and a row of buttons. Subclasses supply FillGrid and CaptionBase. Refresh
 * calls FillGrid, and the grid's Filled signal brings the row count to AfterFill, which sets the
 * caption and the buttons that need a row. Refresh runs on Open, on each activation of the window,
 * and, once FollowTable is called, whenever that table changes while the screen is visible.
 */
#include "gui/framework/list_screen.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/data_events.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

ListScreen::ListScreen(const QString& name, const QString& helpSubject, QWidget* parent)
    : Screen(name, helpSubject, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  top_ = new QVBoxLayout();
  title_ = new QLabel(this);
  title_->setWordWrap(true);
  // Hidden until SetTitle gives it text, so a list without a title uses no space for one.
  title_->hide();
  top_->addWidget(title_);
  layout->addLayout(top_);
  grid_ = new GridList(this);
  // Stretch factor 1 gives the grid all the height the title and the buttons leave.
  layout->addWidget(grid_, 1);
  buttons_ = new QHBoxLayout();
  buttons_->setSpacing(6);
  layout->addLayout(buttons_);
  connect(grid_, &GridList::Filled, this, &ListScreen::AfterFill);
  resize(760, 520);
}

void ListScreen::SetTitle(const QString& text) {
  title_->setText(text);
  title_->setVisible(!text.isEmpty());
}

QPushButton* ListScreen::AddButton(const QString& text, const QString& tooltip, bool needsRow) {
  auto* button = new QPushButton(text, this);
  button->setToolTip(tooltip);
  button->setAutoDefault(false);
  buttons_->addWidget(button);
  // These buttons get their enabled state from AfterFill on every fill, not here.
  if (needsRow) needRow_ << button;
  return button;
}

void ListScreen::AddStandardButtons() {
  // The stretch pushes the standard buttons to the right end. Buttons a subclass adds before this
  // call sit at the left.
  buttons_->addStretch(1);
  connect(AddButton(QStringLiteral("E&xport"), QStringLiteral("Export this list to a file.")),
          &QPushButton::clicked, this, [this] { grid_->ExportList(QString(), QString()); });
  connect(AddButton(QStringLiteral("&Print"), QStringLiteral("Print this list.")), &QPushButton::clicked, this,
          [this] { grid_->ExportList(QString(), QStringLiteral("prt")); });
  connect(AddButton(QStringLiteral("&Help"), QStringLiteral("Show the help for this screen.")), &QPushButton::clicked,
          this, &Screen::Help);
  QPushButton* back = AddButton(QStringLiteral("&Back"), QStringLiteral("Back to the previous screen."));
  back->setObjectName(QStringLiteral("back"));
  connect(back, &QPushButton::clicked, this, &Screen::Back);
}

void ListScreen::FollowTable(const QString& table) {
  // The connection is made with this screen as context, so it ends when the screen is destroyed.
  // The table names are compared without case, so "Contacts" matches "contacts".
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this, table](const QString& changed) {
    // A hidden list fills itself when it is shown again.
    if (isVisible() && changed.compare(table, Qt::CaseInsensitive) == 0) Refresh();
  });
}

bool ListScreen::Open() {
  // Open always succeeds: a failed fill is reported by Refresh, and the screen still opens.
  Refresh();
  return true;
}

void ListScreen::Refresh() {
  try {
    // Only DbError is caught here; any other exception passes on to the caller.
    FillGrid();
  } catch (const DbError& e) {
    // The list stays usable; the rows it had remain.
    ShowMessage(kProblem, QStringLiteral("The list cannot be shown.\r\n\r\nThe error is: ") + e.Message());
  }
}

void ListScreen::AfterFill(int rows) {
  // For example, the caption base "My actions" with 12 rows gives "My actions (12)".
  setWindowTitle(CaptionBase() + QStringLiteral(" (%1)").arg(rows));
  for (QPushButton* b : needRow_) b->setEnabled(rows > 0);
}

bool ListScreen::event(QEvent* event) {
  // WindowActivate arrives each time the window comes to the front, so coming back from a record
  // screen fills the list again. The event then goes on to Screen as usual.
  if (event->type() == QEvent::WindowActivate && isVisible()) Refresh();
  return Screen::event(event);
}

}  // namespace vilmara
