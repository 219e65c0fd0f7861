/*
 * Lists the Bible references of one library record. The opening text gives the record id and
 * title. FillGrid reads view_biblerefs for that id, ordered by bible_srt. New, Edit and Delete
 * open the BibleEdit screen in mode I, U or D, with the library id as its opening text.
 */
#include "gui/library/bible_list.h"

#include <QPushButton>

#include "core/base/screen_names.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"

namespace vilmara {

BibleList::BibleList(QWidget* parent) : ListScreen(screen::kBibleList, QStringLiteral("Library"), parent) {
  SetTitle(QStringLiteral("You can store all bible references for every library record."));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new bible reference to this record."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a bible reference and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select a bible reference and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, Guarded([this] { OpenReference(QStringLiteral("I")); }));
  connect(update, &QPushButton::clicked, this, Guarded([this] { OpenReference(QStringLiteral("U")); }));
  connect(remove, &QPushButton::clicked, this, Guarded([this] { OpenReference(QStringLiteral("D")); }));
  // A double click or open request on the grid edits the row, like the Edit button.
  connect(Grid(), &GridList::OpenRequested, this, Guarded([this] { OpenReference(QStringLiteral("U")); }));
  setWindowTitle(QStringLiteral("Bible references"));
  resize(720, 400);
  FollowTable(QStringLiteral("BibleRefs"));
}

bool BibleList::Open() {
  const QString text = OpeningText();
  // "12;Psalms study" gives libId_ 12 and the title "Psalms study". A first part that is not a
  // number gives 0.
  libId_ = text.section(QLatin1Char(';'), 0, 0).toLongLong();
  // The title is everything after the number: a ";" in it stays part of it.
  title_ = text.section(QLatin1Char(';'), 1);
  return ListScreen::Open();
}

// With the title above, the caption base is "Bible references in [Psalms study]".
QString BibleList::CaptionBase() const { return QStringLiteral("Bible references in [") + title_ + QLatin1Char(']'); }

void BibleList::FillGrid() {
  // The ? is bound to libId_, so only that record's references are listed.
  Grid()->FillList(QStringLiteral("select * from view_biblerefs where bible_lib_id = ? order by bible_srt asc"),
                   QStringLiteral(";;Bible book;From/to;&Notes;"), {libId_});
}

void BibleList::OpenReference(const QString& mode) {
  // The edit screen receives the library id as text, which links a new reference to this record.
  Grid()->OpenFromList(mode, screen::kBibleEdit, QString::number(libId_));
}

}  // namespace vilmara
