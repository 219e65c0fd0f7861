#include "gui/library/library_text.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/library_texts.h"
#include "core/notes/rtf_reader.h"
#include "core/notes/rtf_writer.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "gui/exchange/printing.h"
#include "gui/framework/find_replace.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

const QString kRtfFilter = QStringLiteral("Rich text (*.rtf);;All files (*)");

bool IsBlank(const QTextDocument& document) { return document.toPlainText().trimmed().isEmpty(); }

}  // namespace

LibraryText::LibraryText(QWidget* parent) : Screen(screen::kLibraryText, QStringLiteral("Library"), parent) {
  setWindowTitle(QStringLiteral("My texts"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(8);
  auto* intro = new QLabel(QStringLiteral("You can store full texts in Vilmara. You can write these below, or write "
                                          "them in your own word processor and copy and paste them when done."),
                           this);
  intro->setWordWrap(true);
  intro->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(intro);

  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("text"));
  text_->setAcceptRichText(true);
  BuildToolbar();
  layout->addWidget(text_, 1);

  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const QString& caption, const char* name, const QString& tip) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* remove = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Delete this text."));
  QPushButton* open = button(QStringLiteral("&Open..."), "openit",
                             QStringLiteral("Open an RTF file. Most word processors are able to save this type of file."));
  QPushButton* save = button(QStringLiteral("&Save as..."), "saveit",
                             QStringLiteral("Save the text as a RTF file. All word processors can read and edit this "
                                            "type of file."));
  buttons->addStretch(1);
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this text."));
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  QPushButton* back = button(QStringLiteral("&Back"), "back",
                             QStringLiteral("Back to the previous screen. Your changes are automatically saved."));
  layout->addLayout(buttons);
  connect(remove, &QPushButton::clicked, this, Guarded([this] { DeleteText(); }));
  connect(open, &QPushButton::clicked, this, &LibraryText::OpenFile);
  connect(save, &QPushButton::clicked, this, &LibraryText::SaveFile);
  connect(print, &QPushButton::clicked, this, [this] { PrintRichText(text_); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, Guarded([this] { Back(); }));
  resize(860, 640);
}

void LibraryText::BuildToolbar() {
  auto* bar = new QHBoxLayout();
  bar->setSpacing(2);
  auto tool = [this, bar](const char* key, const QString& tip, const QIcon& icon, const QString& text,
                          bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(key));
    b->setToolTip(tip);
    if (icon.isNull()) b->setText(text);
    else b->setIcon(icon);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
  };
  auto themed = [](const char* name) { return QIcon::fromTheme(QString::fromLatin1(name)); };
  font_ = new QFontComboBox(this);
  font_->setObjectName(QStringLiteral("fontname"));
  font_->setToolTip(QStringLiteral("Select the font."));
  font_->setFocusPolicy(Qt::ClickFocus);
  bar->addWidget(font_);
  size_ = new QComboBox(this);
  size_->setObjectName(QStringLiteral("fontsize"));
  size_->setToolTip(QStringLiteral("Select the font size."));
  size_->setFocusPolicy(Qt::ClickFocus);
  for (int points = 8; points <= 36; points += 2) size_->addItem(QString::number(points), points);
  bar->addWidget(size_);
  bar->addSpacing(6);
  QToolButton* fontDialog = tool("font", QStringLiteral("Select font and layout"), themed("preferences-desktop-font"),
                                 QStringLiteral("Font"), false);
  bold_ = tool("bold", QStringLiteral("Bold"), themed("format-text-bold"), QStringLiteral("B"), true);
  italic_ = tool("italic", QStringLiteral("Italic"), themed("format-text-italic"), QStringLiteral("I"), true);
  underline_ = tool("underline", QStringLiteral("Underline"), themed("format-text-underline"), QStringLiteral("U"), true);
  bar->addSpacing(6);
  left_ = tool("left", QStringLiteral("Left align"), themed("format-justify-left"), QStringLiteral("Left"), true);
  center_ = tool("center", QStringLiteral("Center"), themed("format-justify-center"), QStringLiteral("Center"), true);
  right_ = tool("right", QStringLiteral("Right align"), themed("format-justify-right"), QStringLiteral("Right"), true);
  bullet_ = tool("bullet", QStringLiteral("Bullet points"), themed("format-list-unordered"), QStringLiteral("Bullets"),
                 true);
  bar->addSpacing(6);
  QToolButton* cut = tool("cut", QStringLiteral("Cut"), themed("edit-cut"), QStringLiteral("Cut"), false);
  QToolButton* copy = tool("copy", QStringLiteral("Copy"), themed("edit-copy"), QStringLiteral("Copy"), false);
  QToolButton* paste = tool("paste", QStringLiteral("Paste"), themed("edit-paste"), QStringLiteral("Paste"), false);
  QToolButton* find = tool("find", QStringLiteral("Search and replace"), themed("edit-find-replace"),
                           QStringLiteral("Find"), false);
  bar->addStretch(1);
  status_ = new QLineEdit(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setReadOnly(true);
  status_->setFocusPolicy(Qt::NoFocus);
  status_->setFixedWidth(status_->fontMetrics().horizontalAdvance(QStringLiteral("Row 00000 (0000kb)")) + 16);
  bar->addWidget(status_);
  static_cast<QVBoxLayout*>(layout())->addLayout(bar);

  auto apply = [this](const std::function<void(QTextCharFormat&)>& change) {
    QTextCharFormat format;
    change(format);
    text_->mergeCurrentCharFormat(format);
    text_->setFocus();
    RefreshToolbar();
  };
  connect(font_, &QFontComboBox::currentFontChanged, this, [apply](const QFont& font) {
    apply([&](QTextCharFormat& f) { f.setFontFamilies({font.family()}); });
  });
  connect(size_, &QComboBox::activated, this, [this, apply](int index) {
    const int points = size_->itemData(index).toInt();
    apply([&](QTextCharFormat& f) { f.setFontPointSize(points); });
  });
  connect(bold_, &QToolButton::clicked, this, [apply](bool on) {
    apply([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  });
  connect(italic_, &QToolButton::clicked, this,
          [apply](bool on) { apply([&](QTextCharFormat& f) { f.setFontItalic(on); }); });
  connect(underline_, &QToolButton::clicked, this,
          [apply](bool on) { apply([&](QTextCharFormat& f) { f.setFontUnderline(on); }); });
  auto align = [this](Qt::Alignment alignment) {
    text_->setAlignment(alignment);
    RefreshToolbar();
  };
  connect(left_, &QToolButton::clicked, this, [align] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
  connect(center_, &QToolButton::clicked, this, [align] { align(Qt::AlignHCenter); });
  connect(right_, &QToolButton::clicked, this, [align] { align(Qt::AlignRight | Qt::AlignAbsolute); });
  connect(bullet_, &QToolButton::clicked, this, [this] {
    QTextCursor cursor = text_->textCursor();
    cursor.beginEditBlock();
    if (QTextList* list = cursor.currentList(); list && list->format().style() == QTextListFormat::ListDisc) {
      // Bullets off: the paragraphs leave the list.
      QTextBlockFormat plain = cursor.blockFormat();
      plain.setObjectIndex(-1);
      plain.setIndent(0);
      for (int i = list->count() - 1; i >= 0; --i)
        if (cursor.selectionStart() <= list->item(i).position() + list->item(i).length() &&
            list->item(i).position() <= cursor.selectionEnd())
          list->remove(list->item(i));
      cursor.setBlockFormat(plain);
    } else {
      cursor.createList(QTextListFormat::ListDisc);
    }
    cursor.endEditBlock();
    RefreshToolbar();
  });
  connect(fontDialog, &QToolButton::clicked, this, [this] {
    // Not waited for: the window stays usable, and the chosen font goes to the selection.
    auto* dialog = new QFontDialog(text_->currentFont(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont& font) {
      QTextCharFormat format;
      format.setFont(font);
      text_->mergeCurrentCharFormat(format);
      RefreshToolbar();
    });
    dialog->open();
  });
  // The clipboard carries plain text, as the words are what is shared.
  auto selection = [this] { return text_->textCursor().selection().toPlainText(); };
  connect(cut, &QToolButton::clicked, this, [this, selection] {
    if (!text_->textCursor().hasSelection()) return;
    QApplication::clipboard()->setText(selection());
    text_->textCursor().removeSelectedText();
  });
  connect(copy, &QToolButton::clicked, this, [this, selection] {
    if (text_->textCursor().hasSelection()) QApplication::clipboard()->setText(selection());
  });
  connect(paste, &QToolButton::clicked, this,
          [this] { text_->textCursor().insertText(QApplication::clipboard()->text()); });
  connect(find, &QToolButton::clicked, this, [this] {
    FindReplace* window = FindReplace::For(text_);
    window->show();
    window->raise();
    window->activateWindow();
  });
  connect(text_, &QTextEdit::cursorPositionChanged, this, &LibraryText::RefreshToolbar);
  connect(text_, &QTextEdit::currentCharFormatChanged, this, &LibraryText::RefreshToolbar);
  // The size of the stored text is worked out once typing pauses, not at every key.
  sizeTimer_ = new QTimer(this);
  sizeTimer_->setSingleShot(true);
  sizeTimer_->setInterval(400);
  connect(sizeTimer_, &QTimer::timeout, this, [this] {
    rtfBytes_ = static_cast<int>(WriteRtf(*text_->document()).size());
    RefreshStatus();
  });
  connect(text_, &QTextEdit::textChanged, sizeTimer_, qOverload<>(&QTimer::start));
}

void LibraryText::RefreshToolbar() {
  const QTextCharFormat format = text_->currentCharFormat();
  const QSignalBlocker fontBlock(font_);
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty()) font_->setCurrentFont(QFont(families.first()));
  const int points = qRound(format.fontPointSize() > 0 ? format.fontPointSize() : text_->font().pointSizeF());
  const int sizeIndex = size_->findData(points);
  if (sizeIndex >= 0) size_->setCurrentIndex(sizeIndex);
  else size_->setEditText(QString::number(points));
  bold_->setChecked(format.fontWeight() >= QFont::Bold);
  italic_->setChecked(format.fontItalic());
  underline_->setChecked(format.fontUnderline());
  const Qt::Alignment alignment = text_->alignment();
  left_->setChecked(alignment & Qt::AlignLeft);
  center_->setChecked(alignment & Qt::AlignHCenter);
  right_->setChecked(alignment & Qt::AlignRight);
  QTextList* list = text_->textCursor().currentList();
  bullet_->setChecked(list && list->format().style() == QTextListFormat::ListDisc);
  RefreshStatus();
}

void LibraryText::RefreshStatus() {
  status_->setText(QStringLiteral("Row%1 (%2kb)").arg(text_->textCursor().blockNumber() + 1).arg(rtfBytes_ / 1024));
}

QString LibraryText::StatusText() const { return status_->text(); }

bool LibraryText::Open() {
  QString opening = OpeningText();
  const bool force = opening.startsWith(QLatin1Char('*'));
  if (force) opening.remove(0, 1);
  if (loaded_ && !force) return true;
  // Opened afresh while a text is on screen: it is stored first.
  if (loaded_ && text_->document()->isModified() && !Store()) return true;
  libId_ = opening.section(QLatin1Char(';'), 0, 0).toLongLong();
  if (libId_ <= 0) return false;
  setWindowTitle(QStringLiteral("My texts about [") + opening.section(QLatin1Char(';'), 1).trimmed() +
                 QLatin1Char(']'));
  const QByteArray rtf = ReadLibraryText(CurrentDatabase(), libId_);
  QTextDocument* document = text_->document();
  if (rtf.isEmpty()) {
    document->clear();
    // A new text starts in the program's writing font.
    QTextCharFormat format;
    format.setFontPointSize(12);
    text_->setCurrentCharFormat(format);
  } else {
    ReadRtf(rtf, *document);
  }
  document->setModified(false);
  document->clearUndoRedoStacks();
  rtfBytes_ = static_cast<int>(rtf.size());
  loaded_ = true;
  text_->moveCursor(QTextCursor::Start);
  text_->setFocus();
  RefreshToolbar();
  return true;
}

bool LibraryText::Store() {
  QByteArray rtf;
  if (!IsBlank(*text_->document())) rtf = WriteRtf(*text_->document());
  try {
    // A text of blanks and empty lines is no text: its row goes.
    StoreLibraryText(CurrentDatabase(), libId_, rtf);
  } catch (const DbError& e) {
    if (ReportError(QStringLiteral("X"), e.Message()) == 6) {
      text_->document()->setModified(false);  // the user gives the change up
      return true;
    }
    return false;
  }
  text_->document()->setModified(false);
  DataEvents::Instance().Announce(QStringLiteral("LibraryDocs"), libId_);
  return true;
}

void LibraryText::Back() {
  if (loaded_ && !Store()) return;
  loaded_ = false;
  hide();
}

void LibraryText::DeleteText() {
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to delete this text?"))) return;
  text_->clear();
  Back();
}

void LibraryText::OpenFile() {
  const QString file = ChooseFile(0, kRtfFilter);
  if (file.isEmpty()) return;
  if (!IsBlank(*text_->document()) &&
      !ShowMessage(kConfirmDestructive, QStringLiteral("The existing text in this window will be overwritten. Are you "
                                                       "sure you want to open the file?")))
    return;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    ShowMessage(kProblem, QStringLiteral("The file [%f] cannot be read.\r\n\r\n") + in.errorString(), file);
    return;
  }
  // Read apart first: a file that cannot be read leaves the text as it was.
  QTextDocument read;
  const RtfReadResult result = ReadRtf(in.readAll(), read);
  if (!result.wasRtf || result.damaged) {
    ShowMessage(kProblem,
                QStringLiteral("The file [%f] cannot be read as a rich text (RTF) file. The text in this window is "
                               "kept as it was.") +
                    (result.problem.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + result.problem),
                file);
    return;
  }
  // Read again into the text itself, so that its pictures come along.
  in.seek(0);
  ReadRtf(in.readAll(), *text_->document());
  text_->document()->setModified(true);
  text_->moveCursor(QTextCursor::Start);
}

void LibraryText::SaveFile() {
  const QString file = ChooseFile(1, kRtfFilter);
  if (file.isEmpty()) return;
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(WriteRtf(*text_->document())) < 0 || !out.commit()) {
    ShowMessage(kProblem, QStringLiteral("The file [%f] cannot be written.\r\n\r\n") + out.errorString(), file);
  }
}

void LibraryText::closeEvent(QCloseEvent* event) {
  if (loaded_ && text_->document()->isModified() && !ConfirmClose(windowTitle())) {
    event->ignore();
    return;
  }
  loaded_ = false;
  event->accept();
}

}  // namespace vilmara
