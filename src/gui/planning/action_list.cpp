/*
 * Shows the user's actions in a grid, highest ranking first and then by date, and opens the action
 * editor from it. The checkbox narrows the query to actions whose status id is below 5. The New,
 * Edit and Delete buttons and an open request from the grid all go through OpenAction with a
 * one-letter mode.
 */
#include "gui/planning/action_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/grid_list.h"
#include "core/base/screen_names.h"

namespace vilmara {

ActionList::ActionList(QWidget* parent) : ListScreen(QStringLiteral("action_list"), QStringLiteral("Actions"), parent) {
  SetTitle(QStringLiteral("You can keep track of all your tasks and actions in Vilmara in a simple manner."));
  outstanding_ = new QCheckBox(QStringLiteral("Show only outstanding actions"), this);
  outstanding_->setObjectName(QStringLiteral("outstanding"));
  outstanding_->setChecked(true);
  TopArea()->addWidget(outstanding_);
  // FillGrid reads the box each time it builds the query, so refreshing on every toggle keeps the
  // list in step with the box.
  connect(outstanding_, &QCheckBox::toggled, this, &ListScreen::Refresh);

  auto* add = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new action."));
  add->setObjectName(QStringLiteral("new"));
  auto* edit = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select an action and edit it."), true);
  edit->setObjectName(QStringLiteral("edit"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select an action and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  AddStandardButtons();
  connect(add, &QPushButton::clicked, this, [this] { OpenAction(QStringLiteral("I")); });
  connect(edit, &QPushButton::clicked, this, [this] { OpenAction(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenAction(QStringLiteral("D")); });
  // Opening a row from the grid edits it, as the Edit button does.
  connect(Grid(), &GridList::OpenRequested, this, [this] { OpenAction(QStringLiteral("U")); });
  setWindowTitle(CaptionBase());
  FollowTable(QStringLiteral("Actions"));
}

void ActionList::OpenAction(const QString& mode) {
  Grid()->OpenFromList(mode, screen::kActionEdit, QStringLiteral("0"));
}

void ActionList::FillGrid() {
  QString sql = QStringLiteral("select * from view_actions");
  // Statuses below 5 count as outstanding. The condition must come before the order clause, which
  // is appended after it.
  if (outstanding_->isChecked()) sql += QStringLiteral(" where act_status_id<5");
  sql += QStringLiteral(" order by act_ranking desc,act_date asc");
  Grid()->FillList(sql, QStringLiteral(";;Priority;Status;&Action;Starts on;Ready"));
}

}  // namespace vilmara
