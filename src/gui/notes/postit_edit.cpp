#include "gui/notes/postit_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// The record whose note was looked up last, so that showing it again costs nothing.
QString& LastShown() {
  static QString pair;
  return pair;
}

}  // namespace

PostitEdit::PostitEdit(QWidget* parent) : Screen(screen::kPostitEdit, QStringLiteral("Clipboard"), parent) {
  setWindowTitle(QStringLiteral("Notes"));
  setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  clip_ = new QCheckBox(QStringLiteral("On my &clipboard"), this);
  clip_->setObjectName(QStringLiteral("post_clip"));
  clip_->setToolTip(QStringLiteral("Place this note on my clipboard."));
  layout->addWidget(clip_);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("post_note"));
  text_->setTabChangesFocus(true);
  // The yellow of a paper note, with a text colour that stays readable in a dark theme.
  text_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #fff7a8; color: #202020; }"));
  layout->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout();
  auto* remove = new QPushButton(QStringLiteral("&Delete"), this);
  remove->setObjectName(QStringLiteral("delete"));
  remove->setToolTip(QStringLiteral("Delete this note."));
  remove->setAutoDefault(false);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  back->setToolTip(QStringLiteral("Back to the previous screen. Your changes are automatically saved."));
  back->setAutoDefault(false);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  buttons->addWidget(back);
  layout->addLayout(buttons);
  connect(remove, &QPushButton::clicked, this, Guarded([this] { DeleteNote(); }));
  connect(back, &QPushButton::clicked, this, Guarded([this] { Back(); }));
  resize(300, 260);
}

bool PostitEdit::Open() {
  QWidget* owner = QApplication::activeWindow();
  const auto opening = ClipboardNoteOpening::Parse(OpeningText());
  if (!opening) return false;
  if (loaded_ && opening->letter == opening_.letter && opening->id == opening_.id) {
    opening_.description = opening->description;  // the record's caption may have changed
    return true;
  }
  // Another record's note: the one on the window is stored first.
  if (loaded_ && !Store()) return true;
  opening_ = *opening;
  note_ = ReadClipboardNote(CurrentDatabase(), opening_.letter, opening_.id);
  text_->setPlainText(note_.text);
  text_->document()->setModified(false);
  clip_->setChecked(note_.onClipboard);
  loaded_ = true;
  LastShown() = opening_.letter + QString::number(opening_.id);
  PlaceTopLeft(owner && owner != this ? owner : nullptr);
  // Typing right away writes the note.
  text_->setFocus();
  return true;
}

void PostitEdit::PlaceTopLeft(QWidget* owner) {
  // The corner where the user looks for it, inside the room the desktop leaves free.
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  move(room.topLeft());
}

bool PostitEdit::Store() {
  // Nothing changed: nothing to write (the note may have gone with its record meanwhile).
  const bool captionChanged = !opening_.description.isEmpty() && opening_.description != note_.description;
  if (!text_->document()->isModified() && clip_->isChecked() == note_.onClipboard && !captionChanged &&
      (note_.postId > 0 || note_.text.isEmpty()))
    return true;
  ClipboardNote note = note_;
  note.text = text_->toPlainText();
  note.onClipboard = clip_->isChecked();
  note.description = opening_.description;
  try {
    note_.postId = StoreClipboardNote(CurrentDatabase(), opening_.letter, opening_.id, note);
  } catch (const DbError& e) {
    // The user chooses: give the note up, or keep the window to try again.
    return ReportError(QStringLiteral("X"), e.Message()) == 6;
  }
  const qint64 stored = note_.postId;
  note_ = note;
  note_.postId = stored;
  text_->document()->setModified(false);
  DataEvents::Instance().Announce(QStringLiteral("Postit"), note_.postId);
  return true;
}

void PostitEdit::Back() {
  if (loaded_ && !Store()) return;
  loaded_ = false;
  // The record's note changed: the next showing looks it up again.
  LastShown().clear();
  hide();
}

void PostitEdit::DeleteNote() {
  text_->clear();
  text_->document()->setModified(true);  // emptied: the row goes
  Back();
}

void PostitEdit::closeEvent(QCloseEvent* event) {
  // Closed by its title bar: the note is kept, as with Back.
  if (loaded_ && !Store()) {
    event->ignore();
    return;
  }
  loaded_ = false;
  LastShown().clear();
  event->accept();
}

void ShowClipboardNote(QWidget* owner, const QString& letter, qint64 id) {
  if (!owner || !owner->isVisible() || id <= 0) return;
  const QString pair = letter + QString::number(id);
  if (pair == LastShown()) return;
  LastShown() = pair;
  if (HasClipboardNote(CurrentDatabase(), letter, id)) {
    owner->activateWindow();
    OpenScreen(screen::kPostitEdit, QStringLiteral("%1;%2;").arg(letter).arg(id) + owner->windowTitle());
    owner->activateWindow();
    return;
  }
  if (Screen* window = LoadedScreen(screen::kPostitEdit); window && window->isVisible()) window->Back();
  LastShown() = pair;
}

void CloseClipboardNote(const QString& letter) {
  auto* window = qobject_cast<PostitEdit*>(LoadedScreen(screen::kPostitEdit));
  // Shown again later, the same record's note comes back.
  if (letter.isEmpty() || LastShown().startsWith(letter)) LastShown().clear();
  if (!window || !window->isVisible()) return;
  if (!letter.isEmpty() && window->NoteLetter() != letter) return;
  window->Back();
}

}  // namespace vilmara
