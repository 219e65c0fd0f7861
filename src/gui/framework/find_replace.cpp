/*
 * A tool window that searches and replaces in one QTextEdit, one window per top-level window. For
 * reuses that window or makes it, then resets it. searching_ carries state between calls: FindNext
 * starts at offset 0 when it is false and after the current selection when it is true. StartOver
 * clears it when the text or options change, or when a search ends. ReplaceOne replaces only a
 * selection that matches and then calls FindNext; ReplaceAll hands the whole document to
 * ReplaceAllInText.
 */
#include "gui/framework/find_replace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/notes/text_find.h"

namespace vilmara {

// As a Qt::Tool child of the text's window, it stays in front of that window. text_ is a QPointer
// that becomes null if the editor is destroyed, which each action checks.
FindReplace::FindReplace(QTextEdit* text) : QWidget(text->window(), Qt::Tool), text_(text) {
  // For finds an existing window by this object name.
  setObjectName(QStringLiteral("find_replace"));
  setWindowTitle(QStringLiteral("Search and replace"));
  // Closing only hides the window, so For can show the same one again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 10);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("find"));
  replace_ = new QLineEdit(this);
  replace_->setObjectName(QStringLiteral("replace"));
  auto* findLabel = new QLabel(QStringLiteral("Search &for"), this);
  findLabel->setBuddy(find_);
  replaceLabel_ = new QLabel(QStringLiteral("Replace &by"), this);
  replaceLabel_->setBuddy(replace_);
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(find_, 0, 1);
  grid->addWidget(replaceLabel_, 1, 0);
  grid->addWidget(replace_, 1, 1);
  layout->addLayout(grid);

  auto* options = new QGroupBox(QStringLiteral("Search options"), this);
  auto* optionsLayout = new QHBoxLayout(options);
  auto option = [options, optionsLayout](const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, options);
    box->setObjectName(QString::fromLatin1(name));
    optionsLayout->addWidget(box);
    return box;
  };
  replacing_ = option(QStringLiteral("Search and replace"), "replacing");
  wholeWords_ = option(QStringLiteral("&Whole word"), "whole_word");
  matchCase_ = option(QStringLiteral("&Match case"), "match_case");
  optionsLayout->addStretch(1);
  layout->addWidget(options);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  layout->addWidget(status_);
  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const QString& caption, const char* name, const QString& tip) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  search_ = button(QStringLiteral("&Search"), "search", QStringLiteral("Click here to search."));
  search_->setDefault(true);
  replaceOne_ = button(QStringLiteral("&Replace"), "replace_one", QStringLiteral("Replace the selected text."));
  replaceAll_ = button(QStringLiteral("Replace &All"), "replace_all", QStringLiteral("Replace all found texts."));
  buttons->addStretch(1);
  QPushButton* back = button(QStringLiteral("&Back"), "back", QString());
  layout->addLayout(buttons);
  connect(search_, &QPushButton::clicked, this, &FindReplace::FindNext);
  connect(replaceOne_, &QPushButton::clicked, this, &FindReplace::ReplaceOne);
  connect(replaceAll_, &QPushButton::clicked, this, &FindReplace::ReplaceAll);
  connect(back, &QPushButton::clicked, this, &QWidget::hide);
  connect(find_, &QLineEdit::returnPressed, this, &FindReplace::FindNext);
  // Another text or other options: the next search starts at the beginning.
  connect(find_, &QLineEdit::textEdited, this, &FindReplace::StartOver);
  connect(wholeWords_, &QCheckBox::toggled, this, &FindReplace::StartOver);
  connect(matchCase_, &QCheckBox::toggled, this, &FindReplace::StartOver);
  connect(replacing_, &QCheckBox::toggled, this, &FindReplace::ShowReplacing);
  // The replace parts start hidden, matching the unticked box.
  ShowReplacing(false);
  resize(460, 170);
}

FindReplace* FindReplace::For(QTextEdit* text) {
  auto* window = text->window()->findChild<FindReplace*>(QStringLiteral("find_replace"));
  if (!window) window = new FindReplace(text);
  // What is selected is what the user wants to find.
  const QString selected = text->textCursor().selectedText();
  // A selection spanning paragraphs is ignored, since the search field holds a single line.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) window->find_->setText(selected);
  window->status_->clear();
  // Every call through For makes the next search start from the beginning.
  window->StartOver();
  return window;
}

QString FindReplace::Status() const { return status_->text(); }

void FindReplace::StartOver() {
  searching_ = false;
  search_->setText(QStringLiteral("&Search"));
}

void FindReplace::ShowReplacing(bool on) {
  replaceLabel_->setVisible(on);
  replace_->setVisible(on);
  replaceOne_->setVisible(on);
  replaceAll_->setVisible(on);
}

void FindReplace::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool FindReplace::FindNext() {
  // An empty search text does nothing and shows no message.
  if (!text_ || find_->text().isEmpty()) return false;
  const TextFindOptions options{matchCase_->isChecked(), wholeWords_->isChecked(), false};
  // After a find, the search goes on from the end of the selection: a match at 10-15 makes the
  // next search start at 15.
  const int from = searching_ ? text_->textCursor().selectionEnd() : 0;
  const QTextCursor found = FindAfter(*text_->document(), from, find_->text(), options);
  if (found.isNull()) {
    // This is read before StartOver clears searching_. A miss on a fresh search means the text is
    // absent; a miss after a find means the end was reached. Either way the next click starts
    // again from the top.
    const bool fromStart = !searching_;
    StartOver();
    ShowMessage(kMessage, fromStart ? QStringLiteral("The search text has not been found.")
                                    : QStringLiteral("End of the document."));
    return false;
  }
  status_->clear();
  text_->setTextCursor(found);
  text_->ensureCursorVisible();
  searching_ = true;
  search_->setText(QStringLiteral("&Next"));
  return true;
}

bool FindReplace::ReplaceOne() {
  // A read-only text gets neither a replacement nor a search.
  if (!text_ || text_->isReadOnly()) return false;
  QTextCursor cursor = text_->textCursor();
  const Qt::CaseSensitivity sense = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // The selection must equal the sought text under the same case rule. Otherwise nothing is
  // replaced and only the next place is searched for.
  if (searching_ && cursor.hasSelection() && cursor.selectedText().compare(find_->text(), sense) == 0) {
    cursor.insertText(replace_->text());
    // The search goes on after the replacement, so a replacement that holds the text is passed.
    cursor.setPosition(cursor.position());
    text_->setTextCursor(cursor);
  }
  return FindNext();
}

int FindReplace::ReplaceAll() {
  if (!text_ || text_->isReadOnly() || find_->text().isEmpty()) return 0;
  const TextFindOptions options{matchCase_->isChecked(), wholeWords_->isChecked(), false};
  const int count = ReplaceAllInText(*text_->document(), find_->text(), replace_->text(), options);
  status_->setText(count == 1 ? QStringLiteral("1 place replaced.") : QStringLiteral("%1 places replaced.").arg(count));
  // After replacing everything, the next Search starts from the beginning.
  StartOver();
  ShowMessage(kMessage, count == 0 ? QStringLiteral("The search text has not been found.")
                                   : QStringLiteral("End of the document."));
  return count;
}

}  // namespace vilmara
