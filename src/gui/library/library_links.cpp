/*
 * Lists the links of one library record and opens the link editor for a new, edited or deleted
 * link, passing the record number as the parent value. Open splits the opening text
 * "<number>;<title>" into libId_ and title_ before calling ListScreen::Open; FillGrid and
 * CaptionBase read them. Detail opens the library screen on the selected row, and Back returns
 * that screen to the list's own record when it shows another. The list follows both the
 * LibraryRefs and Library tables.
 */
#include "gui/library/library_links.h"

#include <QPushButton>

#include "core/base/screen_names.h"
#include "core/library/library_links.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/library/library.h"

namespace vilmara {

LibraryLinkList::LibraryLinkList(QWidget* parent) : ListScreen(screen::kLibraryLinks, QStringLiteral("Library"), parent) {
  SetTitle(QStringLiteral("You can link library records, so that you can find related information. You have linked "
                          "this record to the following other library records:"));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new link."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a link and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"),
                           QStringLiteral("Select a link and delete it. This will not delete the record itself, only "
                                          "the link with this record."),
                           true);
  remove->setObjectName(QStringLiteral("delete"));
  auto* detail = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a link and view its details."), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, Guarded([this] { OpenLink(QStringLiteral("I")); }));
  connect(update, &QPushButton::clicked, this, Guarded([this] { OpenLink(QStringLiteral("U")); }));
  connect(remove, &QPushButton::clicked, this, Guarded([this] { OpenLink(QStringLiteral("D")); }));
  // The library screen walks this list, each row showing the record at the other end.
  connect(detail, &QPushButton::clicked, this,
          Guarded([this] { Grid()->OpenFromList(QStringLiteral("V4"), screen::kLibrary); }));
  // An open request on the grid edits the link, the same as the Edit button.
  connect(Grid(), &GridList::OpenRequested, this, Guarded([this] { OpenLink(QStringLiteral("U")); }));
  setWindowTitle(QStringLiteral("Linked library records"));
  resize(820, 420);
  FollowTable(QStringLiteral("LibraryRefs"));
  FollowTable(QStringLiteral("Library"));
}

bool LibraryLinkList::Open() {
  const QString text = OpeningText();
  // Example: "42;Psalm 23" gives libId_ 42 and title_ "Psalm 23". A number that does not parse
  // gives 0. section(';', 1) keeps everything after the first ';', so "42;A;B" gives the title
  // "A;B".
  libId_ = text.section(QLatin1Char(';'), 0, 0).toLongLong();
  title_ = text.section(QLatin1Char(';'), 1);
  // The fields are set first, as the grid query and the caption read them.
  return ListScreen::Open();
}

QString LibraryLinkList::CaptionBase() const {
  return QStringLiteral("Linked library records about [") + title_ + QLatin1Char(']');
}

// libId_ is the only query parameter; the SQL and the columns come from LibraryLinksSql and
// LibraryLinksColumns.
void LibraryLinkList::FillGrid() { Grid()->FillList(LibraryLinksSql(), LibraryLinksColumns(), {libId_}); }

void LibraryLinkList::OpenLink(const QString& mode) {
  // The mode is "I", "U" or "D"; the record number goes as text, which the editor reads back as
  // ThisRecord.
  Grid()->OpenFromList(mode, screen::kLibraryLinkEdit, QString::number(libId_));
}

void LibraryLinkList::Back() {
  // After walking the links, the library screen goes back to the record the list is about.
  if (auto* library = qobject_cast<Library*>(LoadedScreen(screen::kLibrary)))
    if (library->isVisible() && library->ShownRecordId() != libId_)
      OpenScreen(screen::kLibrary, QStringLiteral("*%1").arg(libId_));
  // The base Back runs in every case, after any repositioning.
  ListScreen::Back();
}

}  // namespace vilmara
