/*
 * The notepad screen, built on BrowsingScreen over the Notes table. The constructor lays out the
 * form fields bound to their columns, two button rows and a single-shot recovery timer. Each edit
 * restarts that timer, so WriteRecovery saves an RTF copy of the text once typing pauses.
 * AfterShow resets the per-note state each time a row is put in the form; on the next event-loop
 * turn it offers a leftover recovery copy for that note and shows the note's clipboard note. A
 * search text set through Search narrows WalkQuery to the matching ids. Open and Save as move the
 * editor text in and out as RTF.
 */
#include "gui/notes/notes.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/notes/note_recovery.h"
#include "core/notes/notes.h"
#include "core/notes/rtf_reader.h"
#include "core/notes/rtf_writer.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "gui/exchange/printing.h"
#include "gui/framework/date_field.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"
#include "gui/notes/postit_edit.h"
#include "gui/framework/rich_text_toolbar.h"

namespace vilmara {
namespace {

// The table name is used for the browsing base, for the pick lists of subject and keywords and for
// the change announcement after a delete.
const QString kTable = QStringLiteral("Notes");
const QString kRtfFilter = QStringLiteral("Rich text (*.rtf);;Text (*.txt);;All files (*)");
// A recovery copy is written this long after the typing pauses.
constexpr int kRecoveryDelayMs = 3000;

}  // namespace

// The order matters: BuildForm creates editor_ and the fields, and BuildButtons creates the
// buttons, before the connections and UpdateButtons below use them.
Notes::Notes(QWidget* parent)
    : BrowsingScreen(screen::kNotes, QStringLiteral("Notepad"), kTable, QStringLiteral("note_id"),
                     QStringLiteral("note"), parent) {
  setWindowTitle(QStringLiteral("My notepad"));
  BuildForm();
  BuildButtons();
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setSingleShot(true);
  recoveryTimer_->setInterval(kRecoveryDelayMs);
  connect(recoveryTimer_, &QTimer::timeout, this, &Notes::WriteRecovery);
  // Every text change restarts the single-shot timer, so a copy is written only after 3000 ms
  // without typing. For example, edits at 0 s and 2 s give one write at 5 s. Edits while the
  // screen is closed or shows no row start nothing.
  connect(editor_, &QTextEdit::textChanged, this, [this] {
    if (IsMarkedOpen() && IsShowing()) recoveryTimer_->start();
  });
  UpdateButtons();
  resize(960, 720);
}

void Notes::BuildForm() {
  auto* intro = new QLabel(
      QStringLiteral("Here you can store working texts and notes. For example information that you want to keep, but "
                     "is not ready for the library. You can write these texts below, or write them in your own word "
                     "processor and copy and paste them when done."),
      this);
  intro->setWordWrap(true);
  intro->setForegroundRole(QPalette::PlaceholderText);
  AddAboveForm(intro);

  // The builder adds labelled rows to the form area in call order; Across places the date beside
  // the subject rather than on a row of its own.
  FormBuilder form(this);
  type_ = new QComboBox(FormArea());
  type_->setObjectName(QStringLiteral("note_type_id"));
  type_->setMinimumContentsLength(18);
  type_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  BindField(type_, QStringLiteral("note_type_id"), {QStringLiteral("Type"), false});
  // The type list is read again at each opening, so types added elsewhere in the meantime appear.
  AtOpen([this] { FillTypes(); });
  form.AddRow(QStringLiteral("&Type"), type_);
  number_ = new QLineEdit(FormArea());
  number_->setObjectName(QStringLiteral("note_id"));
  number_->setReadOnly(true);
  number_->setFocusPolicy(Qt::NoFocus);
  // Wide enough for seven digits plus 12 px of frame and padding.
  number_->setFixedWidth(number_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
  auto* numberLabel = new QLabel(QStringLiteral("Number:"), FormArea());
  numberLabel->setBuddy(number_);
  form.AddToRow(numberLabel);
  form.AddToRow(number_);
  subject_ = form.Text(QStringLiteral("note_subject"), QStringLiteral("&Subject"));
  form.PickButton(subject_, kTable, QStringLiteral("note_subject"));
  date_ = form.Across().Date(QStringLiteral("note_date"), QStringLiteral("&Date"));
  keywords_ = form.Text(QStringLiteral("note_keywords"), QStringLiteral("&Keywords"));
  form.PickButton(keywords_, kTable, QStringLiteral("note_keywords"));

  // The editor and its toolbar take the height of the window.
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  editor_ = new RichTextField(page);
  editor_->setObjectName(QStringLiteral("note_rtext"));
  editor_->setTabChangesFocus(false);  // Tab is typed into the text
  BindField(editor_, QStringLiteral("note_rtext"), {QStringLiteral("Text"), false});
  toolbar_ = new RichTextToolbar(editor_, page);
  column->addWidget(toolbar_);
  column->addWidget(editor_, 1);
  auto* pageRow = new QVBoxLayout();
  pageRow->addWidget(page);
  AddAboveButtons(pageRow);
  // This relies on the screen's main layout being a QVBoxLayout. The form keeps its natural height
  // and the page row gets stretch 1, so the editor takes all extra height.
  auto* main = static_cast<QVBoxLayout*>(layout());
  main->setStretchFactor(FormArea(), 0);
  main->setStretch(main->indexOf(pageRow), 1);

  // The window title follows the subject as it is typed.
  connect(subject_, &QLineEdit::textChanged, this, &Notes::UpdateCaption);
  // Only the buttons are refreshed here. mailingType_ is computed in AfterShow, so a type change
  // takes effect on the Insert field button only after the note is stored and shown again.
  connect(type_, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
}

void Notes::BuildButtons() {
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
  };
  insert_ = button(QStringLiteral("&New"), "insert", QStringLiteral("Add a new text."));
  delete_ = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Delete this text."));
  mailing_ = button(QStringLiteral("&Insert field"), "mailing", QStringLiteral("Insert a mailing field."));
  QPushButton* load = button(QStringLiteral("&Open..."), "loadit",
                             QStringLiteral("Open an RTF file. Most word processors are able to save this type of file."));
  QPushButton* save = button(QStringLiteral("Sa&ve as..."), "saveit",
                             QStringLiteral("Save the text as a RTF file. All word processors can read and edit this "
                                            "type of file."));
  pictures_ = button(QStringLiteral("P&ictures"), "goto_pic", QStringLiteral("Add pictures and photos."));
  postit_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this communication."));
  QPushButton* search = button(QStringLiteral("Se&arch"), "searchit", QStringLiteral("Search ..."));
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this text."));

  // The same button saves on a new row (UpdateButtons relabels it). On a stored row it first
  // closes that row's clipboard note, then NewOrSave starts the new row.
  connect(insert_, &QPushButton::clicked, this, Guarded([this] {
            if (!IsNewRow()) CloseClipboardNote(QStringLiteral("N"));
            NewOrSave();
          }));
  connect(delete_, &QPushButton::clicked, this, Guarded([this] { DeleteShown(); }));
  connect(mailing_, &QPushButton::clicked, this, [this] { InsertField(); });
  connect(load, &QPushButton::clicked, this, &Notes::LoadFile);
  connect(save, &QPushButton::clicked, this, &Notes::SaveFile);
  connect(search, &QPushButton::clicked, this, Guarded([this] { Search(); }));
  connect(print, &QPushButton::clicked, this, [this] { PrintRichText(editor_); });
  // The opening text is "id;N". For note 42 that is "42;N", which PicList::Open reads as reference
  // 42 with letter N.
  connect(pictures_, &QPushButton::clicked, this,
          Guarded([this] { OpenLinked(screen::kPicList, QStringLiteral("%1;N").arg(ShownId())); }));
  // The opening text is "N;id;" followed by the window title. For note 42 with subject Plan that
  // gives "N;42;My notepad: [Plan]".
  connect(postit_, &QPushButton::clicked, this, Guarded([this] {
            OpenLinked(screen::kPostitEdit, QStringLiteral("N;%1;").arg(ShownId()) + windowTitle());
          }));

  // Navigation bar at the left; Open, Save as and Search pushed to the right by the stretch.
  auto* navigation = new QHBoxLayout();
  navigation->addWidget(NavigationBar());
  navigation->addStretch(1);
  for (QPushButton* b : {load, save, search}) navigation->addWidget(b);
  AddAboveButtons(navigation);
  ButtonRow()->setSpacing(6);
  for (QPushButton* b : {insert_, delete_, mailing_, postit_, pictures_}) ButtonRow()->addWidget(b);
  AddBesideHelp(print);
}

// The current type id is remembered, and signals are blocked while the list is cleared and
// refilled, so the refill fires no index changes.
void Notes::FillTypes() {
  const QVariant keep = type_->currentData();
  const QSignalBlocker block(type_);
  type_->clear();
  // Every note has a type: the empty first row of the list is not offered.
  const RowSet rows = OpenRecords(
      QStringLiteral("select type_id, type_val from NoteTypes where type_id > 1 order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) type_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  // The selection is restored by id. If that type is no longer listed, findData gives -1 and
  // nothing is selected; with no previous selection nothing is selected either.
  type_->setCurrentIndex(keep.isValid() ? type_->findData(keep) : -1);
}

// Returns 0 when no type is selected, for example on a new row before the user picks one.
qint64 Notes::TypeId() const {
  const QVariant data = type_->currentData();
  return type_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

// With a blank search the base query walks every note. Otherwise matching ids are listed newest
// first; for example, ids 7 and 3 give "where note_id in (7,3) order by note_id desc".
QString Notes::WalkQuery() const {
  if (search_.trimmed().isEmpty()) return BrowsingScreen::WalkQuery();
  // The ids found, as numbers: nothing the user typed goes into the statement.
  QStringList ids;
  for (qint64 id : NoteIdsMatching(CurrentDatabase(), search_)) ids << QString::number(id);
  return QStringLiteral("select note_id from Notes where note_id in (%1) order by note_id desc").arg(ids.join(u','));
}

// The rules for which fields are required live in NoteMissingFields. It gets the type id (0 when
// none), the subject and the editor text without formatting.
QString Notes::MissingFields() const {
  return NoteMissingFields(TypeId(), subject_->text(), editor_->toPlainText());
}

void Notes::ApplyDefaults() {
  // A new note is dated today.
  if (date_->IsEmpty()) date_->SetDate(Today());
}

void Notes::AfterShow() {
  // Whatever was being written is stored or given up by now: its recovery copy goes.
  recoveryTimer_->stop();
  // The copy is removed by the id it was written for, which may differ from the row now shown.
  if (recoveryWritten_) RemoveNoteRecovery(Paths().appFolder, *recoveryWritten_);
  recoveryWritten_.reset();

  const qint64 id = ShownId();
  // Only a shown row with no date gets today's date; a screen showing nothing keeps its date field
  // empty.
  if (IsShowing() && date_->IsEmpty()) date_->SetDate(Today());
  number_->setText(id > 0 ? QString::number(id) : QString());
  // One note opened by its id has nothing to walk.
  NavigationBar()->setVisible(WalksAll() || !IsMarkedOpen());
  // Computed once per shown row from the stored type, which is why UpdateButtons can rely on it.
  mailingType_ = IsShowing() && IsMailingType(CurrentDatabase(), TypeId());
  UpdateCaption();
  UpdateButtons();
  toolbar_->TextReplaced();
  toolbar_->Refresh();
  // The remaining steps apply only to an open screen that shows a row.
  if (!IsMarkedOpen() || !IsShowing()) return;
  if (IsNewRow()) type_->setFocus();
  // The work is put off to the next event-loop turn. By then another row may be shown or the
  // screen closed; the id check then skips the recovery offer and the clipboard note. Clipboard
  // notes are only shown for stored notes (id > 0).
  QTimer::singleShot(0, this, Guarded([this, id] {
    if (ShownId() != id || !IsMarkedOpen()) return;
    OfferRecovery();
    if (id > 0) ShowClipboardNote(this, QStringLiteral("N"), id);
  }));
}

void Notes::UpdateCaption() {
  // For example, the subject Plan gives "My notepad: [Plan]".
  if (!IsShowing()) setWindowTitle(QStringLiteral("My notepad"));
  else if (IsNewRow()) setWindowTitle(QStringLiteral("My notepad: New entry"));
  else setWindowTitle(QStringLiteral("My notepad: [") + subject_->text() + QLatin1Char(']'));
}

void Notes::UpdateButtons() {
  // A new row has no id yet, so deleting and linking pictures or notes to it are disabled until it
  // is stored.
  const bool stored = ShownId() > 0;
  delete_->setEnabled(stored);
  postit_->setEnabled(stored);
  pictures_->setEnabled(stored);
  // Only a stored template: a new note whose type was just set to Mailing is no template yet.
  mailing_->setVisible(stored && mailingType_);
  insert_->setText(IsNewRow() ? QStringLiteral("&Save") : QStringLiteral("&New"));
  insert_->setToolTip(IsNewRow() ? QStringLiteral("Store this new text.") : QStringLiteral("Add a new text."));
  // New/Save works only while walking all notes on an open screen; a single note opened by its id
  // cannot start another.
  insert_->setEnabled(WalksAll() && IsMarkedOpen());
}

void Notes::Back() {
  BrowsingScreen::Back();
  // Left: the note's clipboard note goes with it.
  if (!isVisible()) CloseClipboardNote(QStringLiteral("N"));
}

void Notes::OpenLinked(const char* screen, const QString& openingText) {
  // A new row is stored first so it gets an id to link to. If storing fails, or the row still has
  // no id, nothing opens.
  if (!StoreShown() || ShownId() <= 0) return;
  OpenScreen(QString::fromLatin1(screen), openingText);
}

void Notes::DeleteShown() {
  const qint64 id = ShownId();
  // Rows with no stored id have nothing to delete.
  if (id <= 0) return;
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Do you want to delete this information?"))) return;
  // The picture folder is passed along to DeleteNote. On a database error the message is reported
  // and the note stays shown.
  try {
    DeleteNote(CurrentDatabase(), id, Paths().picturesFolder);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("D"), e.Message());
    return;
  }
  // Cleanup runs in this order only after the delete succeeded: close the clipboard note, announce
  // the change to other screens, emit the signal, and drop the row from the walk.
  CloseClipboardNote(QStringLiteral("N"));
  DataEvents::Instance().Announce(kTable, id);
  emit RecordDeleted(id);
  Fields().MarkClean();  // nothing left to store of it
  ForgetShown(id);
}

// The dialog shows one page of the available fields at a time. An answer may turn to another page,
// which loops back to the dialog, or insert text at the cursor. Cancel, or an answer that does
// neither, ends the loop. Focus always returns to the editor.
void Notes::InsertField() {
  const QStringList fields = MailingFields(ContactFreeFieldLabels());
  MailingPage page = MailingPage::First;
  for (;;) {
    QString typed;
    if (!CurrentDialogs().InputText(QStringLiteral("Insert mailing field"), MailingFieldPrompt(fields, page), &typed))
      break;
    const MailingAnswer answer = MailingFieldAnswer(fields, page, typed);
    if (answer.turnTo) {
      page = *answer.turnTo;
      continue;
    }
    if (answer.insert) editor_->textCursor().insertText(*answer.insert);
    break;
  }
  editor_->setFocus();
}

void Notes::LoadFile() {
  const QString file = ChooseFile(0, kRtfFilter);
  if (file.isEmpty()) return;
  // Confirmation is asked only when the editor holds more than whitespace; an empty editor is
  // replaced without asking.
  if (!editor_->toPlainText().trimmed().isEmpty() &&
      !ShowMessage(kConfirmDestructive, QStringLiteral("The existing text in this window will be overwritten. Are you "
                                                       "sure you want to open the file?")))
    return;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    ShowMessage(kProblem, QStringLiteral("The file [%f] cannot be read.\r\n\r\n") + in.errorString(), file);
    return;
  }
  // A file that is not RTF comes in as plain text; a broken one as far as it could be read.
  ReadRtf(in.readAll(), *editor_->document());
  // The loaded text is flagged as a change of the document and the cursor returns to the start.
  editor_->document()->setModified(true);
  editor_->moveCursor(QTextCursor::Start);
  toolbar_->TextReplaced();
}

void Notes::SaveFile() {
  const QString file = ChooseFile(1, kRtfFilter);
  if (file.isEmpty()) return;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was. A failure at open, write or commit shows the same message
  // with the error text.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(WriteRtf(*editor_->document())) < 0 || !out.commit())
    ShowMessage(kProblem, QStringLiteral("The file [%f] cannot be written.\r\n\r\n") + out.errorString(), file);
}

void Notes::Search() {
  // When a search screen is registered, the search is handed to it with the opening text "*notes"
  // and the notepad stays as it is.
  if (IsScreenRegistered(screen::kSearch)) {
    OpenScreen(screen::kSearch, QStringLiteral("*notes"));
    return;
  }
  // Until the search screen is there, the notepad walks the notes that hold the words.
  QString text = search_;
  // The dialog starts with the current search text. Cancel leaves the search and the shown note
  // untouched.
  if (!CurrentDialogs().InputText(QStringLiteral("Search"),
                                  QStringLiteral("Show the notes whose subject or keywords hold this text (leave it "
                                                 "empty for all notes):"),
                                  &text))
    return;
  // The shown note is stored before the walk changes; if storing fails, the search is not applied.
  if (!StoreShown()) return;
  search_ = text.trimmed();
  // The "*" forces a reload, so Open runs WalkQuery again with the new search_; an empty text
  // walks every note again.
  SetOpeningText(QStringLiteral("*"));
  Open();
}

void Notes::WriteRecovery() {
  // Checked again when the timer fires, since the screen may have closed or the changes been
  // stored meanwhile. The id is not positive for a new note that has not been stored.
  if (!IsMarkedOpen() || !IsShowing() || !Fields().IsChanged()) return;
  const qint64 id = ShownId();
  // recoveryWritten_ is set only when the write succeeded, so AfterShow removes only copies that
  // exist.
  if (WriteNoteRecovery(Paths().appFolder, id, WriteRtf(*editor_->document()))) recoveryWritten_ = id;
}

void Notes::OfferRecovery() {
  const qint64 id = ShownId();
  const QByteArray stored = editor_->Rtf().toLatin1();
  // The shown note's id and its current RTF text are passed along; an empty result means there is
  // nothing to offer.
  const auto copy = ReadNoteRecovery(Paths().appFolder, id, stored);
  if (!copy) return;
  if (ShowMessage(kConfirm, id > 0 ? QStringLiteral("This note was being changed when Vilmara ended unexpectedly. "
                                                    "The text as it was then has been kept.\r\n\r\nDo you want to "
                                                    "continue with that text?")
                                   : QStringLiteral("A new note was being written when Vilmara ended unexpectedly. "
                                                    "Its text has been kept.\r\n\r\nDo you want to continue with that "
                                                    "text?"))) {
    // The kept text replaces the editor's content and is flagged as modified.
    editor_->SetRtf(QString::fromLatin1(*copy));
    editor_->document()->setModified(true);
    // Kept until the note is stored or given up.
    recoveryWritten_ = id;
    toolbar_->TextReplaced();
  } else {
    // A declined copy is removed at once, so it is not offered again.
    RemoveNoteRecovery(Paths().appFolder, id);
  }
}

}  // namespace vilmara
