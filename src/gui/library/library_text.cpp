/*
 * Edits the rich full text of one library record, read with ReadLibraryText and stored with
 * StoreLibraryText as RTF. loaded_ ties the steps together: while it is set, Open without a
 * leading '*' keeps the text on screen, and a forced Open first stores pending changes. Store
 * writes the document, or an empty text when only whitespace is left, and clears the modified
 * flag; Back stores and hides, and DeleteText empties the editor before going Back. OpenFile and
 * SaveFile exchange the document with RTF files, and closeEvent asks before leaving unsaved edits.
 */
#include "gui/library/library_text.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextEdit>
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
#include "gui/framework/rich_text_toolbar.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {

const QString kRtfFilter = QStringLiteral("Rich text (*.rtf);;All files (*)");

// Only whitespace, such as blanks and empty lines, counts as blank.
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
  toolbar_ = new RichTextToolbar(text_, this);
  layout->addWidget(toolbar_);
  layout->addWidget(text_, 1);

  auto* buttons = new QHBoxLayout();
  // Builds one button of the bottom row; autoDefault is off so that none of the buttons becomes
  // the default button.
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
  // The stretch separates Delete, Open and Save as on the left from Print, Help and Back on the
  // right.
  buttons->addStretch(1);
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this text."));
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  QPushButton* back = button(QStringLiteral("&Back"), "back",
                             QStringLiteral("Back to the previous screen. Your changes are automatically saved."));
  layout->addLayout(buttons);
  connect(remove, &QPushButton::clicked, this, Guarded([this] { DeleteText(); }));
  connect(open, &QPushButton::clicked, this, &LibraryText::OpenFile);
  connect(save, &QPushButton::clicked, this, &LibraryText::SaveFile);
  // Prints straight from the editor, so unsaved edits are printed too, without storing them.
  connect(print, &QPushButton::clicked, this, [this] { PrintRichText(text_); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  // Back stores the text, which is what the tooltip's "automatically saved" rests on.
  connect(back, &QPushButton::clicked, this, Guarded([this] { Back(); }));
  resize(860, 640);
}

QString LibraryText::StatusText() const { return toolbar_->StatusText(); }

bool LibraryText::Open() {
  QString opening = OpeningText();
  // Example: "*42;Title" forces a load of record 42; "42;Title" does so only when no text is
  // loaded.
  const bool force = opening.startsWith(QLatin1Char('*'));
  if (force) opening.remove(0, 1);
  // Already loaded and not forced: the text on screen, with any unsaved edits, stays as it is.
  if (loaded_ && !force) return true;
  // Opened afresh while a text is on screen: it is stored first.
  if (loaded_ && text_->document()->isModified() && !Store()) return true;
  libId_ = opening.section(QLatin1Char(';'), 0, 0).toLongLong();
  // No usable record number: the open is refused and nothing on screen changes.
  if (libId_ <= 0) return false;
  setWindowTitle(QStringLiteral("My texts about [") + opening.section(QLatin1Char(';'), 1).trimmed() +
                 QLatin1Char(']'));
  // An empty result means that the record has no stored text yet.
  const QByteArray rtf = ReadLibraryText(CurrentDatabase(), libId_);
  QTextDocument* document = text_->document();
  if (rtf.isEmpty()) {
    document->clear();
    // A new text starts in the program's writing font.
    QTextCharFormat format;
    format.setFontPointSize(12);
    // Set on the cursor's format, so the first typing in the empty document uses 12 points.
    text_->setCurrentCharFormat(format);
  } else {
    ReadRtf(rtf, *document);
  }
  document->setModified(false);
  // A freshly loaded text is unmodified, and undo cannot reach back into the previous record's
  // text.
  document->clearUndoRedoStacks();
  loaded_ = true;
  text_->moveCursor(QTextCursor::Start);
  text_->setFocus();
  toolbar_->TextReplaced();
  return true;
}

bool LibraryText::Store() {
  QByteArray rtf;
  // A blank document is left as an empty byte array, not written as RTF.
  if (!IsBlank(*text_->document())) rtf = WriteRtf(*text_->document());
  try {
    // A text of blanks and empty lines is no text: its row goes.
    StoreLibraryText(CurrentDatabase(), libId_, rtf);
  } catch (const DbError& e) {
    // Only the answer 6 drops the change and lets the caller go on; any other answer returns
    // false, so Back and a forced Open keep the text on screen.
    if (ReportError(QStringLiteral("X"), e.Message()) == 6) {
      text_->document()->setModified(false);  // the user gives the change up
      return true;
    }
    return false;
  }
  text_->document()->setModified(false);
  // Announced under LibraryDocs with the record number, after a successful store only.
  DataEvents::Instance().Announce(QStringLiteral("LibraryDocs"), libId_);
  return true;
}

void LibraryText::Back() {
  // A failed store leaves the screen visible and loaded, with the edits intact.
  if (loaded_ && !Store()) return;
  // Cleared so that the next Open loads the text again even without '*'.
  loaded_ = false;
  hide();
}

void LibraryText::DeleteText() {
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to delete this text?"))) return;
  // The cleared document is blank, so the Store in Back passes an empty text for this record.
  text_->clear();
  Back();
}

void LibraryText::OpenFile() {
  const QString file = ChooseFile(0, kRtfFilter);
  if (file.isEmpty()) return;
  // Confirmation is asked only when the editor holds some non-blank text.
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
  // The file is rejected when it is not RTF or is damaged; the reader's problem text is added when
  // it gave one.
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
  // Marked modified so that Back stores the opened file and a close asks first.
  text_->document()->setModified(true);
  text_->moveCursor(QTextCursor::Start);
}

void LibraryText::SaveFile() {
  const QString file = ChooseFile(1, kRtfFilter);
  if (file.isEmpty()) return;
  QSaveFile out(file);
  // QSaveFile writes beside the target and replaces it only on commit; if opening fails, nothing
  // is written, and an uncommitted file is discarded, so a failure leaves any existing file as it
  // was.
  if (!out.open(QIODevice::WriteOnly) || out.write(WriteRtf(*text_->document())) < 0 || !out.commit()) {
    ShowMessage(kProblem, QStringLiteral("The file [%f] cannot be written.\r\n\r\n") + out.errorString(), file);
  }
}

void LibraryText::closeEvent(QCloseEvent* event) {
  // With a loaded, modified text, the close goes ahead only if ConfirmClose agrees.
  if (loaded_ && text_->document()->isModified() && !ConfirmClose(windowTitle())) {
    event->ignore();
    return;
  }
  // The next Open loads the text again.
  loaded_ = false;
  event->accept();
}

}  // namespace vilmara
