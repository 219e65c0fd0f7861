#include "gui/framework/find_replace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/notes/text_find.h"

namespace vilmara {

FindReplace::FindReplace(QTextEdit* text) : QWidget(text->window(), Qt::Tool), text_(text) {
  setObjectName(QStringLiteral("find_replace"));
  setWindowTitle(QStringLiteral("Search and replace"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 10);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("find"));
  replace_ = new QLineEdit(this);
  replace_->setObjectName(QStringLiteral("replace"));
  auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  findLabel->setBuddy(find_);
  auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
  replaceLabel->setBuddy(replace_);
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(find_, 0, 1);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(replace_, 1, 1);
  layout->addLayout(grid);
  auto* options = new QHBoxLayout();
  matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
  wholeWords_ = new QCheckBox(QStringLiteral("&Whole words only"), this);
  backwards_ = new QCheckBox(QStringLiteral("Search &up"), this);
  options->addWidget(matchCase_);
  options->addWidget(wholeWords_);
  options->addWidget(backwards_);
  options->addStretch(1);
  layout->addLayout(options);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  layout->addWidget(status_);
  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* next = button(QStringLiteral("&Find next"), "find_next");
  next->setDefault(true);
  QPushButton* one = button(QStringLiteral("&Replace"), "replace_one");
  QPushButton* all = button(QStringLiteral("Replace &all"), "replace_all");
  buttons->addStretch(1);
  QPushButton* close = button(QStringLiteral("Close"), "close");
  layout->addLayout(buttons);
  connect(next, &QPushButton::clicked, this, &FindReplace::FindNext);
  connect(one, &QPushButton::clicked, this, &FindReplace::ReplaceOne);
  connect(all, &QPushButton::clicked, this, &FindReplace::ReplaceAll);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(find_, &QLineEdit::returnPressed, this, &FindReplace::FindNext);
  resize(460, 170);
}

FindReplace* FindReplace::For(QTextEdit* text) {
  auto* window = text->window()->findChild<FindReplace*>(QStringLiteral("find_replace"));
  if (!window) window = new FindReplace(text);
  // What is selected is what the user wants to find.
  const QString selected = text->textCursor().selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) window->find_->setText(selected);
  window->status_->clear();
  return window;
}

QString FindReplace::Status() const { return status_->text(); }

bool FindReplace::FindNext() {
  if (!text_) return false;
  TextFindOptions options{matchCase_->isChecked(), wholeWords_->isChecked(), backwards_->isChecked()};
  const QTextCursor found = FindInText(*text_->document(), text_->textCursor(), find_->text(), options);
  if (found.isNull()) {
    status_->setText(QStringLiteral("\"%1\" is not in the text.").arg(find_->text()));
    return false;
  }
  status_->clear();
  text_->setTextCursor(found);
  text_->ensureCursorVisible();
  return true;
}

bool FindReplace::ReplaceOne() {
  if (!text_ || text_->isReadOnly()) return false;
  QTextCursor cursor = text_->textCursor();
  const Qt::CaseSensitivity sense = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (cursor.hasSelection() && cursor.selectedText().compare(find_->text(), sense) == 0) {
    cursor.insertText(replace_->text());
    text_->setTextCursor(cursor);
  }
  return FindNext();
}

int FindReplace::ReplaceAll() {
  if (!text_ || text_->isReadOnly()) return 0;
  TextFindOptions options{matchCase_->isChecked(), wholeWords_->isChecked(), false};
  const int count = ReplaceAllInText(*text_->document(), find_->text(), replace_->text(), options);
  status_->setText(count == 1 ? QStringLiteral("1 place replaced.") : QStringLiteral("%1 places replaced.").arg(count));
  return count;
}

}  // namespace vilmara
