/*
 * Builds the clipboard list screen: search criteria across the top, then the grid with a side
 * panel that holds either an editable note with its clipboard box or one picture, then the action
 * buttons. The mode buttons choose between notes placed on the clipboard (view_postit rows with
 * post_clip not 0) and every picture (view_pics). FillGrid loads the chosen view, Filter narrows
 * it by type and search text and makes the first row current, and ShowCurrent puts that row on the
 * panel. StorePending writes an edited note before steps that change the row, the list or the
 * screen. The filling_ flag keeps the row-change handler quiet while the grid is being refilled or
 * filtered.
 */
#include "gui/notes/postit_list.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/notes/pictures.h"
#include "core/records/grid_logic.h"
#include "gui/exchange/printing.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/notes/picture_placeholder.h"
#include "gui/notes/thumbnail_loader.h"

namespace vilmara {
namespace {

// The size pictures are read at; the label is 4 pixels larger each way and the side panel 8 pixels
// wider.
const QSize kPicture(260, 260);

// Columns of view_postit and view_pics (0-based, as the query has them).
constexpr int kNoteType = 2;
// The search text is matched in this column for notes; kPictureExpl is the matching column for
// pictures, while the type letter sits in column 2 in both views.
constexpr int kNoteExpl = 6;
constexpr int kPictureType = 2;
constexpr int kPictureExpl = 4;

}  // namespace

PostitList::PostitList(QWidget* parent) : ListScreen(screen::kPostitList, QStringLiteral("Clipboard"), parent) {
  SetTitle(QStringLiteral("You can add pictures to records in Vilmara. You can view these in the related records, or "
                          "centrally on this clipboard."));
  auto* criteria = new QHBoxLayout();
  criteria->setSpacing(6);
  notesMode_ = new QRadioButton(QStringLiteral("&Notes"), this);
  notesMode_->setObjectName(QStringLiteral("opt_notes"));
  picturesMode_ = new QRadioButton(QStringLiteral("P&ictures"), this);
  picturesMode_->setObjectName(QStringLiteral("opt_pictures"));
  notesMode_->setChecked(true);
  auto* modes = new QButtonGroup(this);
  modes->addButton(notesMode_);
  modes->addButton(picturesMode_);
  criteria->addWidget(notesMode_);
  criteria->addWidget(picturesMode_);
  criteria->addSpacing(12);
  auto* kindLabel = new QLabel(QStringLiteral("&Type:"), this);
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("list_type"));
  kind_->setMinimumContentsLength(18);
  kindLabel->setBuddy(kind_);
  criteria->addWidget(kindLabel);
  criteria->addWidget(kind_);
  auto* searchLabel = new QLabel(QStringLiteral("Search &for:"), this);
  searchText_ = new QLineEdit(this);
  searchText_->setObjectName(QStringLiteral("search_text"));
  searchLabel->setBuddy(searchText_);
  criteria->addWidget(searchLabel);
  criteria->addWidget(searchText_, 1);
  auto* search = new QPushButton(QStringLiteral("&Search"), this);
  search->setObjectName(QStringLiteral("search"));
  search->setToolTip(QStringLiteral("Search information that meets these criteria."));
  search->setAutoDefault(false);
  auto* reset = new QPushButton(QStringLiteral("&Clear"), this);
  reset->setObjectName(QStringLiteral("reset"));
  reset->setToolTip(QStringLiteral("Clear all criteria."));
  reset->setAutoDefault(false);
  criteria->addWidget(search);
  criteria->addWidget(reset);
  TopArea()->addLayout(criteria);

  // The note or picture of the chosen row stands beside the list.
  auto* side = new QWidget(this);
  auto* sideColumn = new QVBoxLayout(side);
  sideColumn->setContentsMargins(0, 0, 0, 0);
  note_ = new QPlainTextEdit(side);
  note_->setObjectName(QStringLiteral("post_note"));
  note_->setTabChangesFocus(true);
  note_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #fff7a8; color: #202020; }"));
  clip_ = new QCheckBox(QStringLiteral("On my c&lipboard"), side);
  clip_->setObjectName(QStringLiteral("post_clip"));
  clip_->setToolTip(QStringLiteral("Leave this note on the clipboard."));
  picture_ = new QLabel(side);
  picture_->setObjectName(QStringLiteral("pic_img"));
  // A fixed 264 by 264 label, the 260 box plus room for its styled frame, so the panel keeps its
  // size whether a picture, a placeholder or nothing is shown.
  picture_->setFixedSize(kPicture + QSize(4, 4));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  sideColumn->addWidget(note_, 1);
  sideColumn->addWidget(clip_);
  sideColumn->addWidget(picture_, 0, Qt::AlignTop);
  sideColumn->addStretch(0);
  side->setFixedWidth(kPicture.width() + 8);
  // The static_cast relies on the ListScreen's layout being a QVBoxLayout. The grid is taken out
  // of that column and put back at the same index inside a row with the side panel, with stretch 1
  // so it keeps the room it had.
  auto* main = static_cast<QVBoxLayout*>(layout());
  const int at = main->indexOf(Grid());
  main->removeWidget(Grid());
  auto* middle = new QHBoxLayout();
  middle->addWidget(Grid(), 1);
  middle->addWidget(side);
  main->insertLayout(at, middle, 1);

  detail_ = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a note and view its details."), true);
  detail_->setObjectName(QStringLiteral("goto_detail"));
  delete_ = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select a note and delete it."), true);
  delete_->setObjectName(QStringLiteral("delete"));
  QPushButton* print = AddButton(QStringLiteral("Print &note"), QStringLiteral("Print this note."));
  print->setObjectName(QStringLiteral("printit"));
  AddStandardButtons();

  loader_ = new ThumbnailLoader(this);
  connect(loader_, &ThumbnailLoader::Loaded, this, [this](qint64 picId, const QImage& image) {
    const int row = Grid()->CurrentRow();
    // A picture that arrives is shown only while pictures are listed and its id still equals
    // column 1 of the current row, so a late answer for a row the user has left is dropped; a null
    // image, from a file that cannot be read, shows the missing placeholder.
    if (!PicturesMode() || row <= 0 || Grid()->Value(row, 1).toLongLong() != picId) return;
    picture_->setPixmap(image.isNull() ? PicturePlaceholder(kPicture) : QPixmap::fromImage(image));
  });
  // Only the notes button is connected: the two buttons are in one exclusive group, so any switch
  // toggles the notes button and runs this once.
  connect(notesMode_, &QRadioButton::toggled, this, Guarded([this] { SetPicturesMode(picturesMode_->isChecked()); }));
  connect(kind_, &QComboBox::activated, this, Guarded([this] { Filter(); }));
  connect(search, &QPushButton::clicked, this, Guarded([this] { Filter(); }));
  connect(searchText_, &QLineEdit::returnPressed, this, Guarded([this] { Filter(); }));
  connect(reset, &QPushButton::clicked, this, Guarded([this] { ClearCriteria(); }));
  connect(detail_, &QPushButton::clicked, this, Guarded([this] { Detail(); }));
  connect(delete_, &QPushButton::clicked, this, Guarded([this] { DeleteCurrent(); }));
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(Grid(), &GridList::OpenRequested, this, Guarded([this] { Detail(); }));
  // Ignored while filling_: FillList and FilterList move the current row while rows are being
  // replaced, and storing or showing then would act on the wrong row; Filter calls ShowCurrent
  // itself once the grid is settled.
  connect(Grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, Guarded([this] {
            if (filling_) return;
            StorePending();
            ShowCurrent();
          }));
  FollowTable(QStringLiteral("Postit"));
  FollowTable(QStringLiteral("Pics"));
  // The kind box starts with the note kinds; SetPicturesMode refills it for the mode chosen.
  FillChoices(kind_, ClipboardKinds(false), 0);
  picture_->hide();  // notes first; the list is filled when the screen opens
  resize(900, 560);
}

bool PostitList::PicturesMode() const { return picturesMode_->isChecked(); }

void PostitList::SetPicturesMode(bool pictures) {
  StorePending();
  // Called with a mode the buttons do not show, it only checks the button; the toggled signal then
  // calls it again with a matching state, and the panel and list are changed in that second call.
  if (picturesMode_->isChecked() != pictures) {
    picturesMode_->setChecked(pictures);  // runs this again through the button
    return;
  }
  note_->setVisible(!pictures);
  clip_->setVisible(!pictures);
  picture_->setVisible(pictures);
  // The kind box is refilled for the new mode with its first entry chosen, so a kind chosen in the
  // other mode does not carry over.
  FillChoices(kind_, ClipboardKinds(pictures), 0);
  Refresh();
}

void PostitList::FillGrid() {
  StorePending();
  filling_ = true;
  if (PicturesMode()) Grid()->FillList(QStringLiteral("select * from view_pics"), QStringLiteral(";;;&Description"));
  else
    Grid()->FillList(QStringLiteral("select * from view_postit where post_clip <> 0"),
                     QStringLiteral(";;;&Description;;"));
  // filling_ is cleared before Filter, which sets it again around its own changes of row.
  filling_ = false;
  Filter();
}

void PostitList::Filter() {
  const bool pictures = PicturesMode();
  const int index = kind_->currentIndex();
  const QString letter = ClipboardKindLetter(pictures, index);
  // A separator line chooses nothing.
  if (index > 0 && letter.isEmpty()) return;
  StorePending();
  QList<FilterCondition> conditions;
  if (!letter.isEmpty())
    conditions << FilterCondition{pictures ? kPictureType : kNoteType, FilterCondition::Op::Equal, letter};
  const QString text = searchText_->text().trimmed();
  if (!text.isEmpty())
    conditions << FilterCondition{pictures ? kPictureExpl : kNoteExpl, FilterCondition::Op::Contains, text};
  filling_ = true;
  // FilterList runs when there are conditions now or the proxy still holds some from before; with
  // neither the list is already unfiltered. Clearing the search after searching for "tax" thus
  // passes an empty list that drops the old condition.
  if (!conditions.isEmpty() || !Grid()->Proxy()->Conditions().isEmpty()) Grid()->FilterList(conditions);
  // Rows count from 1; a current row of 0 or less means no row, which ShowCurrent turns into an
  // empty, disabled panel.
  if (Grid()->RowCount() > 0) Grid()->SetCurrentRow(1);
  filling_ = false;
  ShowCurrent();
}

void PostitList::ClearCriteria() {
  kind_->setCurrentIndex(0);
  searchText_->clear();
  Filter();
}

void PostitList::ShowCurrent() {
  const int row = Grid()->CurrentRow();
  if (PicturesMode()) {
    // The old picture is cleared at once and notePostId_ zeroed so StorePending has nothing to
    // write; the new picture is set by the Loaded handler, before Request returns when it is
    // already cached.
    picture_->clear();
    notePostId_ = 0;
    if (row <= 0) return;
    const qint64 picId = Grid()->Value(row, 1).toLongLong();
    loader_->Request(PictureFile(Paths().picturesFolder, picId), kPicture, picId);
    return;
  }
  const QSignalBlocker blockNote(note_);
  const QSignalBlocker blockClip(clip_);
  if (row <= 0) {
    notePostId_ = 0;
    note_->clear();
    note_->setEnabled(false);
    clip_->setChecked(false);
    clip_->setEnabled(false);
    return;
  }
  // Column 1 is the note's id, 2 the record id, 3 the record type letter, 5 the text and 6 the
  // clipboard flag; noteClip_ keeps the flag as read so StorePending can tell whether the check
  // box was changed.
  notePostId_ = Grid()->Value(row, 1).toLongLong();
  noteRefId_ = Grid()->Value(row, 2).toLongLong();
  noteLetter_ = Grid()->Value(row, 3).toString();
  note_->setEnabled(true);
  clip_->setEnabled(true);
  note_->setPlainText(Grid()->Value(row, 5).toString());
  note_->document()->setModified(false);
  noteClip_ = Grid()->Value(row, 6).toInt() != 0;
  clip_->setChecked(noteClip_);
}

void PostitList::StorePending() {
  // Only a note shown in notes mode with an id above 0 is written, and only when its text was
  // edited or its check box differs from what the row held.
  if (notePostId_ <= 0 || PicturesMode()) return;
  const bool clipChanged = clip_->isChecked() != noteClip_;
  if (!note_->document()->isModified() && !clipChanged) return;
  // The note takes the row's id, the box's text and check state, and an empty description.
  ClipboardNote note{notePostId_, note_->toPlainText(), clip_->isChecked(), QString()};
  const qint64 postId = notePostId_;
  notePostId_ = 0;  // stored once, whatever comes of it
  note_->document()->setModified(false);
  // Written straight to the row: the list is filled again when it next becomes active.
  Q_UNUSED(postId);
  StoreClipboardNote(CurrentDatabase(), noteLetter_, noteRefId_, note);
}

void PostitList::Detail() {
  const int row = Grid()->CurrentRow();
  if (row <= 0) return;
  // The panel's note is written before another screen is opened.
  StorePending();
  // Column 3 gives the record type letter and column 2 the record id; an empty screen name in the
  // target opens nothing.
  const ClipboardTarget target =
      ClipboardDetailTarget(Grid()->Value(row, 3).toString(), Grid()->Value(row, 2).toLongLong());
  if (target.screen.isEmpty()) return;
  OpenScreen(target.screen, target.openingText);
}

void PostitList::DeleteCurrent() {
  const int row = Grid()->CurrentRow();
  if (row <= 0) return;
  const bool pictures = PicturesMode();
  // Nothing is deleted unless the user confirms the destructive-action message.
  if (!ShowMessage(kConfirmDestructive, pictures ? QStringLiteral("Are you sure you want to delete this picture?")
                                                 : QStringLiteral("Are you sure you want to delete this note?")))
    return;
  // Column 1 holds the picture id or the note id, by mode.
  const qint64 id = Grid()->Value(row, 1).toLongLong();
  notePostId_ = 0;  // nothing of it is stored any more
  if (pictures) {
    // The file goes with its row: a picture nobody can reach any more is not kept.
    DeletePicture(CurrentDatabase(), id, Paths().picturesFolder);
    // Every size of the file's picture is dropped from the cache shared by all loaders.
    ThumbnailLoader::Forget(PictureFile(Paths().picturesFolder, id));
  } else {
    DeleteClipboardNote(CurrentDatabase(), id);
  }
  Refresh();
}

// An edited note is written before the screen hides.
void PostitList::Back() {
  StorePending();
  hide();
}

}  // namespace vilmara
