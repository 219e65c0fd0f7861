/*
 * A modal viewer for the text of a notes field: a plain-text editor filling the window, with Print
 * at the left and Back at the right. Every way of closing the dialog accepts it. ViewNotesText
 * runs it and writes the edited text back to the caller's string unless it was emptied.
 */
#include "gui/notes/notes_view.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/screen_names.h"
#include "gui/exchange/printing.h"

namespace vilmara {

NotesView::NotesView(const QString& title, const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromLatin1(screen::kNotesView));
  // An empty title falls back to "Notes".
  setWindowTitle(title.isEmpty() ? QStringLiteral("Notes") : title);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("notes"));
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setPlainText(text);
  layout->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout();
  auto* print = new QPushButton(QStringLiteral("&Print"), this);
  print->setObjectName(QStringLiteral("printit"));
  print->setToolTip(QStringLiteral("Print this text."));
  print->setAutoDefault(false);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  back->setToolTip(QStringLiteral("Back to the previous screen. Your changes are automatically saved."));
  back->setAutoDefault(false);
  buttons->addWidget(print);
  buttons->addStretch(1);
  buttons->addWidget(back);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(back, &QPushButton::clicked, this, &QDialog::accept);
  resize(720, 520);
}

QString NotesView::Text() const { return text_->toPlainText(); }

// Escape and the title bar are Back too: the changes are kept, as the button says.
void NotesView::reject() { accept(); }

// text must point to a valid string; it is read to fill the editor and written afterwards.
bool ViewNotesText(QWidget* owner, const QString& title, QString* text) {
  NotesView view(title, *text, owner);
  view.exec();
  // An emptied text returns false and leaves *text as it was before the viewer opened.
  if (view.Text().isEmpty()) return false;
  *text = view.Text();
  return true;
}

}  // namespace vilmara
