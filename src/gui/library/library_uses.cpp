/*
 * Lists the services in which one library record was used, and opens the use editor for a new,
 * edited or deleted use, passing the record number as the parent value. Open splits
 * "<number>;<title>" into libId_ and title_ before calling ListScreen::Open; FillGrid takes its
 * SQL and parameters from ServicesOfRecordQuery. The Detail button and an open request on the grid
 * both open the service editor for the selected row. The list follows both the LibraryUses and
 * Roster tables.
 */
#include "gui/library/library_uses.h"

#include <QPushButton>

#include "core/base/screen_names.h"
#include "core/library/library_uses.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {

LibraryUses::LibraryUses(QWidget* parent) : ListScreen(screen::kLibraryUses, QStringLiteral("Library"), parent) {
  SetTitle(QStringLiteral("You can link library records to services, so that you can keep track of where you used "
                          "certain information. You have used this library record in the following services:"));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new service."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a service and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"),
                           QStringLiteral("Select a service and delete it. You are not deleting the service itself, "
                                          "only the link with this library record."),
                           true);
  remove->setObjectName(QStringLiteral("delete"));
  auto* detail = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a service and view the details."), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, Guarded([this] { OpenUse(QStringLiteral("I")); }));
  connect(update, &QPushButton::clicked, this, Guarded([this] { OpenUse(QStringLiteral("U")); }));
  connect(remove, &QPushButton::clicked, this, Guarded([this] { OpenUse(QStringLiteral("D")); }));
  // Shared by Detail and by the grid's open request, so opening a row shows the service rather
  // than editing the use.
  auto showService = [this] {
    Grid()->OpenFromList(QStringLiteral("U3"), screen::kRosterEdit, QString::number(libId_));
  };
  connect(detail, &QPushButton::clicked, this, Guarded(showService));
  connect(Grid(), &GridList::OpenRequested, this, Guarded(showService));
  setWindowTitle(QStringLiteral("My services"));
  resize(760, 400);
  FollowTable(QStringLiteral("LibraryUses"));
  FollowTable(QStringLiteral("Roster"));
}

bool LibraryUses::Open() {
  const QString text = OpeningText();
  // Example: "42;Psalm 23" gives libId_ 42 and title_ "Psalm 23"; a number that does not parse
  // gives 0.
  libId_ = text.section(QLatin1Char(';'), 0, 0).toLongLong();
  title_ = text.section(QLatin1Char(';'), 1);
  return ListScreen::Open();
}

QString LibraryUses::CaptionBase() const { return QStringLiteral("My services about [") + title_ + QLatin1Char(']'); }

void LibraryUses::FillGrid() {
  // The query is built from libId_ alone and carries its own parameters.
  const UsesQuery q = ServicesOfRecordQuery(libId_);
  Grid()->FillList(q.sql, ServicesOfRecordColumns(), q.params);
}

void LibraryUses::OpenUse(const QString& mode) {
  // The mode is "I", "U" or "D"; the record number goes as text, read back by the editor as the
  // parent value.
  Grid()->OpenFromList(mode, screen::kLibraryUseEdit, QString::number(libId_));
}

}  // namespace vilmara
