/*
 * The pictures screen for one referenced record. Open reads a "refId;letter" opening text and Fill
 * lists that record's Pics rows in an icon grid. Two ThumbnailLoaders read the small icons and the
 * large preview in the background; their results are matched back to rows by picture id. Editing a
 * row's label stores the description through itemChanged. Every change made by the code itself
 * runs with grid signals blocked, so only the user's edits are stored. Each button and switching
 * records first calls CommitEditing, so a description still being typed is stored before the
 * action.
 */
#include "gui/notes/pic_list.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/notes/picture_image.h"
#include "core/notes/pictures.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/notes/picture_placeholder.h"
#include "gui/notes/thumbnail_loader.h"

namespace vilmara {
namespace {

// Holds the picture id of a row; 0 while the row is not stored.
constexpr int kIdRole = Qt::UserRole;
constexpr int kStoredRole = Qt::UserRole + 1;  // the description as stored
const QSize kThumbnail(112, 112);
const QSize kLarge(300, 300);
// Text of a new row. StoreDescription compares against it to tell an untouched new row from a
// named one.
const QString kNewDescription = QStringLiteral("<New ..>");
const QString kPictureFilter =
    QStringLiteral("Pictures (*.jpg *.jpeg *.png *.heic *.heif *.gif *.bmp *.tif *.tiff *.webp);;All files (*)");

}  // namespace

PicList::PicList(QWidget* parent) : Screen(screen::kPicList, QStringLiteral("Pictures"), parent) {
  setWindowTitle(QStringLiteral("My pictures"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(10);
  auto* intro = new QLabel(QStringLiteral("You can add pictures to all your library records and contacts. Click a "
                                          "description to change it; click the picture to copy it."),
                           this);
  intro->setWordWrap(true);
  intro->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(intro);

  auto* middle = new QHBoxLayout();
  grid_ = new QListWidget(this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setViewMode(QListView::IconMode);
  grid_->setIconSize(kThumbnail);
  // Each cell is 140 x 156 px: room around the 112 px thumbnail for spacing and a wrapped
  // description below it.
  grid_->setGridSize(QSize(kThumbnail.width() + 28, kThumbnail.height() + 44));
  grid_->setResizeMode(QListView::Adjust);
  grid_->setMovement(QListView::Static);
  grid_->setWordWrap(true);
  grid_->setUniformItemSizes(true);
  grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::DoubleClicked);
  // Fits at least two columns: 2 x 140 + 24 = 304 px.
  grid_->setMinimumWidth(2 * (kThumbnail.width() + 28) + 24);
  middle->addWidget(grid_, 1);
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("pic_img"));
  picture_->setFixedSize(kLarge + QSize(4, 4));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setToolTip(QStringLiteral("Click to copy the picture."));
  picture_->setCursor(Qt::PointingHandCursor);
  // The filter turns a click on the large picture into CopyPicture.
  picture_->installEventFilter(this);
  middle->addWidget(picture_, 0, Qt::AlignTop);
  layout->addLayout(middle, 1);

  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* insert = button(QStringLiteral("&New"), "insert", QStringLiteral("Add a new picture."));
  select_ = button(QStringLiteral("&Select..."), "update", QStringLiteral("Select a picture."));
  delete_ = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Select a picture and delete it."));
  buttons->addStretch(1);
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);

  thumbnails_ = new ThumbnailLoader(this);
  large_ = new ThumbnailLoader(this);
  // A result may arrive after its row was deleted or the grid refilled; ItemOf then finds nothing
  // and the result is dropped. An unreadable file gets the placeholder icon.
  connect(thumbnails_, &ThumbnailLoader::Loaded, this, [this](qint64 picId, const QImage& image) {
    QListWidgetItem* item = ItemOf(picId);
    if (!item) return;
    const QSignalBlocker block(grid_);  // an icon is no change of the description
    item->setIcon(image.isNull() ? PicturePlaceholder(kThumbnail)
                                 : QPixmap::fromImage(image));
    ++thumbnailsShown_;
  });
  connect(large_, &ThumbnailLoader::Loaded, this, [this](qint64 picId, const QImage& image) {
    if (IdOf(grid_->currentItem()) != picId) return;  // the user moved on meanwhile
    picture_->setPixmap(image.isNull() ? PicturePlaceholder(kLarge) : QPixmap::fromImage(image));
    shownPicture_ = picId;
  });
  connect(grid_, &QListWidget::currentItemChanged, this, [this] { ShowCurrent(); });
  // Reached only by edits typed by the user, since code changes to items are made with signals
  // blocked.
  connect(grid_, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem* item) { StoreDescription(item); }));
  connect(insert, &QPushButton::clicked, this, Guarded([this] { NewPicture(); }));
  connect(select_, &QPushButton::clicked, this, Guarded([this] { SelectFile(); }));
  connect(delete_, &QPushButton::clicked, this, Guarded([this] { DeletePicture(); }));
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, Guarded([this] { Back(); }));
  resize(820, 520);
}

// For example, "*42;N" forces a reload with reference 42 and letter N. A reference that is not
// positive, or a letter that is not exactly one character, refuses the opening.
bool PicList::Open() {
  QString text = OpeningText();
  const bool force = text.startsWith(QLatin1Char('*'));
  if (force) text.remove(0, 1);
  const qint64 refId = text.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong();
  const QString letter = text.section(QLatin1Char(';'), 1, 1).trimmed().toUpper();
  if (refId <= 0 || letter.size() != 1) return false;
  // Reopening the same record without "*" keeps the grid as it is, including a row being edited.
  if (open_ && !force && refId == refId_ && letter == letter_) return true;
  // A pending description is stored for the old record before refId_ and letter_ change.
  CommitEditing();
  refId_ = refId;
  letter_ = letter;
  Fill();
  open_ = true;
  return true;
}

void PicList::Fill() {
  // Loads still queued for the previous record are cancelled and the counters reset.
  thumbnails_->CancelPending();
  large_->CancelPending();
  thumbnailsShown_ = 0;
  shownPicture_ = 0;
  picture_->clear();
  {
    // The blocker lives only in this block, so the setCurrentRow below fires currentItemChanged
    // and ShowCurrent runs. With no rows, ShowCurrent is called directly to clear the preview and
    // update the caption.
    const QSignalBlocker block(grid_);
    grid_->clear();
    const RowSet rows = OpenRecords(
        QStringLiteral("select pic_id, pic_desc from Pics where pic_type = ? and pic_ref_id = ? order by pic_id"),
        {letter_, refId_});
    for (int r = 0; r < rows.Count(); ++r) AddItem(rows.At(r, 0).toLongLong(), rows.At(r, 1).toString());
  }
  if (grid_->count() > 0) grid_->setCurrentRow(0);
  else ShowCurrent();
}

void PicList::AddItem(qint64 picId, const QString& description) {
  const QSignalBlocker block(grid_);  // making the row is no change of a description
  auto* item = new QListWidgetItem(description, grid_);
  item->setData(kIdRole, picId);
  item->setData(kStoredRole, description);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The placeholder icon stays until the loader answers; a row that is not stored (id 0) asks for
  // nothing.
  item->setIcon(PicturePlaceholder(kThumbnail, false));
  // Each thumbnail comes when it is read; the cache answers at once what was read before.
  if (picId > 0) thumbnails_->Request(PictureFile(Paths().picturesFolder, picId), kThumbnail, picId);
}

qint64 PicList::IdOf(const QListWidgetItem* item) const { return item ? item->data(kIdRole).toLongLong() : 0; }

// Linear search by id; returns nullptr once the row is gone.
QListWidgetItem* PicList::ItemOf(qint64 picId) const {
  for (int i = 0; i < grid_->count(); ++i)
    if (IdOf(grid_->item(i)) == picId) return grid_->item(i);
  return nullptr;
}

// The preview is cleared first. A stored row then asks for its large picture, an unsaved row shows
// the placeholder, and with no current row the label stays empty.
void PicList::ShowCurrent() {
  QListWidgetItem* item = grid_->currentItem();
  const qint64 picId = IdOf(item);
  shownPicture_ = 0;
  picture_->clear();
  if (item && picId > 0) large_->Request(PictureFile(Paths().picturesFolder, picId), kLarge, picId);
  else if (item) picture_->setPixmap(PicturePlaceholder(kLarge));
  UpdateCaption();
}

void PicList::UpdateCaption() {
  // For example, three rows give "My pictures (3)".
  setWindowTitle(QStringLiteral("My pictures (%1)").arg(grid_->count()));
  delete_->setEnabled(grid_->count() > 0);
  select_->setEnabled(grid_->currentItem() != nullptr);
}

void PicList::StoreDescription(QListWidgetItem* item) {
  if (!item) return;
  // Descriptions are cut to 50 characters before comparing and storing.
  const QString text = item->text().left(50);
  qint64 picId = IdOf(item);
  // Unchanged; a new row whose placeholder text was not typed over waits for its file.
  if (text == item->data(kStoredRole).toString() && (picId > 0 || text == kNewDescription)) return;
  // The returned id becomes the row's id, so a new row is inserted only once and later edits go to
  // that id.
  picId = StorePictureDescription(CurrentDatabase(), picId, letter_, refId_, text);
  // Blocked so that writing the text back does not fire itemChanged and call this method again.
  const QSignalBlocker block(grid_);
  item->setData(kIdRole, picId);
  item->setData(kStoredRole, text);
  item->setText(text);
  DataEvents::Instance().Announce(QStringLiteral("Pics"), picId);
}

void PicList::CommitEditing() {
  // A description being typed is stored as if the user had pressed Enter.
  auto* editor = grid_->viewport()->findChild<QLineEdit*>();
  if (editor && editor->isVisible()) {
    QMetaObject::invokeMethod(grid_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(grid_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

void PicList::NewPicture() {
  CommitEditing();
  // Stored once it is given a description or a file: New and Back leave no row.
  AddItem(0, kNewDescription);
  QListWidgetItem* item = grid_->item(grid_->count() - 1);
  grid_->setCurrentItem(item);
  // The editor opens at once on the placeholder text, ready to be typed over.
  grid_->editItem(item);
  UpdateCaption();
}

void PicList::SelectFile() {
  CommitEditing();
  QListWidgetItem* item = grid_->currentItem();
  if (!item) return;
  const QString file = ChooseFile(0, kPictureFilter);
  if (file.isEmpty()) return;
  // The row first, so that the file has its name.
  if (IdOf(item) <= 0) {
    const QSignalBlocker block(grid_);
    // Signals are blocked so storing the row does not also run StoreDescription.
    const qint64 picId = StorePictureDescription(CurrentDatabase(), 0, letter_, refId_, item->text());
    item->setData(kIdRole, picId);
    item->setData(kStoredRole, item->text().left(50));
  }
  const qint64 picId = IdOf(item);
  const QString target = PictureFile(Paths().picturesFolder, picId);
  // If the file was not replaced and the picture file already exists, nothing needs refreshing.
  if (ReplacePictureFile(CurrentDatabase(), picId, file, Paths().picturesFolder) == PictureReplaced::Unchanged &&
      QFile::exists(target))
    return;
  // The cached image for this path is dropped so the new file is read, not the old thumbnail; then
  // the icon and the preview are requested again.
  ThumbnailLoader::Forget(target);
  DataEvents::Instance().Announce(QStringLiteral("Pics"), picId);
  thumbnails_->Request(target, kThumbnail, picId);
  ShowCurrent();
}

void PicList::DeletePicture() {
  CommitEditing();
  QListWidgetItem* item = grid_->currentItem();
  if (!item) return;
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to delete this item?"))) return;
  const qint64 picId = IdOf(item);
  // A row that was never stored is only taken out of the grid.
  if (picId > 0) {
    vilmara::DeletePicture(CurrentDatabase(), picId, Paths().picturesFolder);
    ThumbnailLoader::Forget(PictureFile(Paths().picturesFolder, picId));
    DataEvents::Instance().Announce(QStringLiteral("Pics"), picId);
  }
  // Deleting the item removes it from the grid; the first row then becomes current, or the empty
  // preview is shown.
  delete item;
  if (grid_->count() > 0) grid_->setCurrentRow(0);
  else ShowCurrent();
}

void PicList::CopyPicture() {
  const qint64 picId = IdOf(grid_->currentItem());
  if (picId <= 0) return;
  // The full picture file is read for the clipboard, not the scaled preview; an unreadable file
  // copies nothing.
  const QImage image = LoadPicture(PictureFile(Paths().picturesFolder, picId));
  if (image.isNull()) return;
  QApplication::clipboard()->setImage(image);
  ShowMessage(kMessage, QStringLiteral("The picture has been copied to the clipboard.\r\nYou can now paste it in "
                                       "any other program."));
}

bool PicList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
    CopyPicture();
    // Returning true consumes the release so nothing else handles it.
    return true;
  }
  return Screen::eventFilter(watched, event);
}

void PicList::Back() {
  CommitEditing();
  // Queued loads are cancelled so no results arrive for a hidden screen.
  thumbnails_->CancelPending();
  large_->CancelPending();
  open_ = false;  // the next opening reads the pictures again
  hide();
}

}  // namespace vilmara
