/*
 * Builds a row of formatting controls for one QTextEdit and keeps them in step with it. Every
 * control changes the editor through Apply, the alignment lambda or ToggleBullets, and each of
 * those ends with Refresh, which reads the cursor's format back into the controls; the editor's
 * cursor and format signals also call Refresh. The byte size in the status box comes from writing
 * the whole document as RTF in TextReplaced, which runs 400 ms after typing stops, while
 * RefreshStatus only formats that stored count with the cursor's row.
 */
#include "gui/framework/rich_text_toolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "core/notes/rtf_writer.h"
#include "gui/framework/find_replace.h"

namespace vilmara {

RichTextToolbar::RichTextToolbar(QTextEdit* text, QWidget* parent) : QWidget(parent), text_(text) {
  auto* bar = new QHBoxLayout(this);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  // A themed icon is used when the theme has one, else the text caption; NoFocus keeps the
  // keyboard focus and the selection in the editor when a button is clicked.
  auto tool = [this, bar](const char* key, const QString& tip, const char* icon, const QString& caption,
                          bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(key));
    b->setToolTip(tip);
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon));
    if (themed.isNull()) b->setText(caption);
    else b->setIcon(themed);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
  };
  font_ = new QFontComboBox(this);
  font_->setObjectName(QStringLiteral("set_font"));
  font_->setToolTip(QStringLiteral("Select the font."));
  font_->setFocusPolicy(Qt::ClickFocus);
  bar->addWidget(font_);
  size_ = new QComboBox(this);
  size_->setObjectName(QStringLiteral("set_size"));
  size_->setToolTip(QStringLiteral("Select the font size."));
  size_->setFocusPolicy(Qt::ClickFocus);
  // Sizes 8, 10, ..., 36 with the number as item data; Refresh looks entries up by that data, so a
  // size outside the list (say 11) leaves the box unchanged.
  for (int points = 8; points <= 36; points += 2) size_->addItem(QString::number(points), points);
  bar->addWidget(size_);
  bar->addSpacing(6);
  QToolButton* fontDialog =
      tool("font", QStringLiteral("Select font and layout"), "preferences-desktop-font", QStringLiteral("Font"), false);
  bold_ = tool("bold", QStringLiteral("Bold"), "format-text-bold", QStringLiteral("B"), true);
  italic_ = tool("italic", QStringLiteral("Italic"), "format-text-italic", QStringLiteral("I"), true);
  underline_ = tool("underline", QStringLiteral("Underline"), "format-text-underline", QStringLiteral("U"), true);
  QFont font = bold_->font();
  font.setBold(true);
  bold_->setFont(font);
  font = italic_->font();
  font.setItalic(true);
  italic_->setFont(font);
  font = underline_->font();
  font.setUnderline(true);
  underline_->setFont(font);
  bar->addSpacing(6);
  left_ = tool("left", QStringLiteral("Left align"), "format-justify-left", QStringLiteral("Left"), true);
  center_ = tool("center", QStringLiteral("Center"), "format-justify-center", QStringLiteral("Center"), true);
  right_ = tool("right", QStringLiteral("Right align"), "format-justify-right", QStringLiteral("Right"), true);
  bullet_ = tool("bullet", QStringLiteral("Bullet points"), "format-list-unordered", QStringLiteral("Bullets"), true);
  bar->addSpacing(6);
  QToolButton* cut = tool("cut", QStringLiteral("Cut"), "edit-cut", QStringLiteral("Cut"), false);
  QToolButton* copy = tool("copy", QStringLiteral("Copy"), "edit-copy", QStringLiteral("Copy"), false);
  QToolButton* paste = tool("paste", QStringLiteral("Paste"), "edit-paste", QStringLiteral("Paste"), false);
  QToolButton* find = tool("find", QStringLiteral("Search and replace"), "edit-find-replace", QStringLiteral("Find"), false);
  bar->addStretch(1);
  status_ = new QLineEdit(this);
  status_->setObjectName(QStringLiteral("msg"));
  status_->setReadOnly(true);
  status_->setFocusPolicy(Qt::NoFocus);
  // Fixed to the width of a five-digit row and four-digit size plus 16 pixels, so the box does not
  // resize as the numbers change.
  status_->setFixedWidth(status_->fontMetrics().horizontalAdvance(QStringLiteral("Row 00000 (0000kb)")) + 16);
  bar->addWidget(status_);

  // activated is emitted only for a choice the user makes, so Refresh setting the current font or
  // size never applies a format back to the text.
  connect(font_, &QFontComboBox::activated, this, [this](int) {
    const QString family = font_->currentFont().family();
    Apply([&](QTextCharFormat& f) { f.setFontFamilies({family}); });
  });
  connect(size_, &QComboBox::activated, this, [this](int index) {
    const int points = size_->itemData(index).toInt();
    Apply([&](QTextCharFormat& f) { f.setFontPointSize(points); });
  });
  // The buttons are checkable, so clicked carries the new checked state, which decides between
  // setting and clearing the style.
  connect(bold_, &QToolButton::clicked, this,
          [this](bool on) { Apply([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }); });
  connect(italic_, &QToolButton::clicked, this,
          [this](bool on) { Apply([&](QTextCharFormat& f) { f.setFontItalic(on); }); });
  connect(underline_, &QToolButton::clicked, this,
          [this](bool on) { Apply([&](QTextCharFormat& f) { f.setFontUnderline(on); }); });
  auto align = [this](Qt::Alignment alignment) {
    text_->setAlignment(alignment);
    Refresh();
  };
  // AlignAbsolute keeps left and right from swapping in a right-to-left layout.
  connect(left_, &QToolButton::clicked, this, [align] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
  connect(center_, &QToolButton::clicked, this, [align] { align(Qt::AlignHCenter); });
  connect(right_, &QToolButton::clicked, this, [align] { align(Qt::AlignRight | Qt::AlignAbsolute); });
  connect(bullet_, &QToolButton::clicked, this, &RichTextToolbar::ToggleBullets);
  connect(fontDialog, &QToolButton::clicked, this, [this] {
    // Not waited for: the window stays usable, and the chosen font goes to the selection.
    auto* dialog = new QFontDialog(text_->currentFont(), this);
    // Deleted once closed, since nothing else keeps a pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont& chosen) {
      // FontPropertiesSpecifiedOnly merges only the properties the chosen font sets explicitly,
      // leaving the others in the selection as they are.
      Apply([&](QTextCharFormat& f) { f.setFont(chosen, QTextCharFormat::FontPropertiesSpecifiedOnly); });
    });
    dialog->open();
  });
  // The clipboard carries plain text: the words are what is shared.
  auto selection = [this] { return text_->textCursor().selection().toPlainText(); };
  connect(cut, &QToolButton::clicked, this, [this, selection] {
    // Cut does nothing on a read-only editor or without a selection; copy below needs only a
    // selection.
    if (!text_->textCursor().hasSelection() || text_->isReadOnly()) return;
    QApplication::clipboard()->setText(selection());
    text_->textCursor().removeSelectedText();
  });
  connect(copy, &QToolButton::clicked, this, [this, selection] {
    if (text_->textCursor().hasSelection()) QApplication::clipboard()->setText(selection());
  });
  connect(paste, &QToolButton::clicked, this, [this] {
    // insertText replaces any selected text with the clipboard's plain text.
    if (!text_->isReadOnly()) text_->textCursor().insertText(QApplication::clipboard()->text());
  });
  connect(find, &QToolButton::clicked, this, [this] {
    FindReplace* window = FindReplace::For(text_);
    window->show();
    window->raise();
    window->activateWindow();
  });
  connect(text_, &QTextEdit::cursorPositionChanged, this, &RichTextToolbar::Refresh);
  connect(text_, &QTextEdit::currentCharFormatChanged, this, &RichTextToolbar::Refresh);
  // The size of the stored text is worked out once typing pauses, not at every key.
  sizeTimer_ = new QTimer(this);
  sizeTimer_->setSingleShot(true);
  sizeTimer_->setInterval(400);
  connect(sizeTimer_, &QTimer::timeout, this, &RichTextToolbar::TextReplaced);
  // Each change restarts the single-shot timer, so TextReplaced runs once, 400 ms after the last
  // change.
  connect(text_, &QTextEdit::textChanged, sizeTimer_, qOverload<>(&QTimer::start));
}

// The format holds only what `change` sets, so merging it alters just that property of the
// selection, or of the text typed next when nothing is selected.
void RichTextToolbar::Apply(const std::function<void(QTextCharFormat&)>& change) {
  QTextCharFormat format;
  change(format);
  text_->mergeCurrentCharFormat(format);
  text_->setFocus();
  Refresh();
}

void RichTextToolbar::ToggleBullets() {
  QTextCursor cursor = text_->textCursor();
  // One edit block makes the whole bullet change a single undo step.
  cursor.beginEditBlock();
  QTextList* list = cursor.currentList();
  // Only a disc list counts as bullets; in any other list style createList starts a disc list
  // instead.
  if (list && list->format().style() == QTextListFormat::ListDisc) {
    // Bullets off: the selected paragraphs leave the list.
    for (int i = list->count() - 1; i >= 0; --i) {
      const QTextBlock item = list->item(i);
      // An item is taken when its block overlaps the selection, both ends counted inclusively.
      if (cursor.selectionStart() <= item.position() + item.length() && item.position() <= cursor.selectionEnd()) {
        list->remove(item);
        QTextCursor at(item);
        QTextBlockFormat plain = at.blockFormat();
        // Indent goes back to 0 so the paragraph is not left indented after leaving the list.
        plain.setIndent(0);
        at.setBlockFormat(plain);
      }
    }
  } else {
    cursor.createList(QTextListFormat::ListDisc);
  }
  cursor.endEditBlock();
  Refresh();
}

void RichTextToolbar::Refresh() {
  const QTextCharFormat format = text_->currentCharFormat();
  {
    // Signals are blocked while the boxes are set from the format, so showing the state changes
    // nothing in the text.
    const QSignalBlocker fontBlock(font_);
    const QStringList families = format.fontFamilies().toStringList();
    // A mixed selection leaves the choices as they were.
    if (!families.isEmpty()) font_->setCurrentFont(QFont(families.first()));
    // A format without its own point size shows the editor's font size, rounded: 10.5 becomes 11,
    // which has no entry, so the box keeps its choice.
    const int points = qRound(format.fontPointSize() > 0 ? format.fontPointSize() : text_->font().pointSizeF());
    const int sizeIndex = size_->findData(points);
    if (sizeIndex >= 0) size_->setCurrentIndex(sizeIndex);
  }
  // Any weight from Bold up checks the bold button.
  bold_->setChecked(format.fontWeight() >= QFont::Bold);
  italic_->setChecked(format.fontItalic());
  underline_->setChecked(format.fontUnderline());
  const Qt::Alignment alignment = text_->alignment();
  // Each alignment button checks when its flag is in the paragraph's alignment.
  left_->setChecked(alignment & Qt::AlignLeft);
  center_->setChecked(alignment & Qt::AlignHCenter);
  right_->setChecked(alignment & Qt::AlignRight);
  QTextList* list = text_->textCursor().currentList();
  bullet_->setChecked(list && list->format().style() == QTextListFormat::ListDisc);
  RefreshStatus();
}

void RichTextToolbar::TextReplaced() {
  sizeTimer_->stop();
  // The size is the byte length of the whole document written as RTF.
  rtfBytes_ = static_cast<int>(WriteRtf(*text_->document()).size());
  RefreshStatus();
}

void RichTextToolbar::RefreshStatus() {
  // blockNumber counts from 0 and the kb are truncated: block 11 and 3500 bytes show "Row12
  // (3kb)", and under 1024 bytes shows 0kb.
  status_->setText(QStringLiteral("Row%1 (%2kb)").arg(text_->textCursor().blockNumber() + 1).arg(rtfBytes_ / 1024));
}

QString RichTextToolbar::StatusText() const { return status_->text(); }

}  // namespace vilmara
