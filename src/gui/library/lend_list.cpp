/*
 * Lists lending-register entries, either all of them or those of one owner, optionally only
 * outstanding ones, and opens the edit screen to add, edit or delete an entry. Open parses the
 * opening text into owner_ before the base class opens, so CaptionBase and FillGrid already see
 * the owner. FillGrid takes its SQL and parameters from LendingListQuery. The two detail buttons
 * follow the library and contact ids in the current row.
 */
#include "gui/library/lend_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/screen_names.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {

LendList::LendList(QWidget* parent) : ListScreen(screen::kLendList, QStringLiteral("Lending register"), parent) {
  SetTitle(QStringLiteral("You can keep track of what you are lending or borrowing. Where applicable, you can link to "
                          "your library and contacts."));
  outstanding_ = new QCheckBox(QStringLiteral("Show only &outstanding items"), this);
  outstanding_->setObjectName(QStringLiteral("outstanding"));
  TopArea()->addWidget(outstanding_);
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new entry to the lending register."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select an entry and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select an entry and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  detail1_ = AddButton(QStringLiteral("Detail &1."),
                       QStringLiteral("Select a lending record and view the details of the library record."));
  detail1_->setObjectName(QStringLiteral("goto_detail1"));
  detail2_ = AddButton(QStringLiteral("Detail &2."),
                       QStringLiteral("Select a lending record and view the details of the contact."));
  detail2_->setObjectName(QStringLiteral("goto_detail2"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, Guarded([this] { OpenEntry(QStringLiteral("I")); }));
  connect(update, &QPushButton::clicked, this, Guarded([this] { OpenEntry(QStringLiteral("U")); }));
  connect(remove, &QPushButton::clicked, this, Guarded([this] { OpenEntry(QStringLiteral("D")); }));
  connect(detail1_, &QPushButton::clicked, this,
          Guarded([this] { Grid()->OpenFromList(QStringLiteral("V2*"), screen::kLibrary); }));
  connect(detail2_, &QPushButton::clicked, this,
          Guarded([this] { Grid()->OpenFromList(QStringLiteral("V3*"), screen::kContacts); }));
  connect(Grid(), &GridList::OpenRequested, this, Guarded([this] { OpenEntry(QStringLiteral("U")); }));
  connect(Grid(), &GridList::Filled, this, [this] { UpdateDetails(); });
  connect(Grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateDetails(); });
  // Toggling the filter refills the grid with the new query.
  connect(outstanding_, &QCheckBox::toggled, this, Guarded([this] { Refresh(); }));
  setWindowTitle(QStringLiteral("My lending register"));
  resize(1000, 460);
  FollowTable(QStringLiteral("Lending"));
}

bool LendList::Open() {
  owner_ = LendingOwner::Parse(OpeningText());
  return ListScreen::Open();
}

QString LendList::CaptionBase() const {
  return owner_.title.isEmpty() ? QStringLiteral("My lending register")
                                : QStringLiteral("My lending register for [") + owner_.title + QLatin1Char(']');
}

void LendList::FillGrid() {
  const LendingQuery q = LendingListQuery(owner_, outstanding_->isChecked());
  Grid()->FillList(q.sql, LendingColumns(), q.params);
}

void LendList::OpenEntry(const QString& mode) {
  // For one owner, the edit screen gets the owner's id and letter, so LendEdit preselects and
  // locks that side. When listing all entries it gets "0" and an empty letter, which locks
  // nothing.
  Grid()->OpenFromList(mode, screen::kLendEdit, QString::number(owner_.All() ? 0 : owner_.id),
                       owner_.All() ? QString() : QString(owner_.letter));
}

void LendList::UpdateDetails() {
  GridList* grid = Grid();
  // Rows count from 1 and 0 means none. With no current row, the first row is used if any exist: 5
  // rows and no selection gives row 1.
  const int row = grid->CurrentRow() > 0 ? grid->CurrentRow() : (grid->RowCount() > 0 ? 1 : 0);
  // Column 2 holds the library id and column 3 the contact id. A button is enabled only when its
  // id is positive.
  detail1_->setEnabled(row > 0 && grid->Value(row, 2).toLongLong() > 0);
  detail2_->setEnabled(row > 0 && grid->Value(row, 3).toLongLong() > 0);
}

}  // namespace vilmara
