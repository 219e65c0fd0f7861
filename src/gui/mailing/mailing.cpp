/*
 * This screen shows a mailing run's letters one at a time. Each letter is merged afresh from the
 * template RTF and one row of a snapshot that was taken when the run started. Run is the entry
 * point: it takes the snapshot, checks that there are rows and a template, closes the previous
 * run's screen, opens a new one and records it in a file-level pointer that Current returns. Start
 * must come before any browsing, and ShowLetter keeps current_ within 1 to the letter count.
 * PrintAll hands the rows to PrintMailing together with a modal progress dialog, whose Step both
 * updates the display and checks for Cancel.
 */
#include "gui/mailing/mailing.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/mailing/label_layout.h"
#include "core/mailing/letter_printing.h"
#include "core/notes/rtf_plain_text.h"
#include "core/records/settings.h"
#include "core/search/found_records.h"
#include "gui/exchange/printing.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"

namespace vilmara {
namespace {

// The QPointer becomes null when the screen is destroyed, so Current returns null instead of a
// dangling pointer.
QPointer<Mailing>& CurrentScreen() {
  static QPointer<Mailing> screen;
  return screen;
}

// Empty unless a test sets it; Step skips it while it is empty.
std::function<void(QWidget*, int)>& ProgressHook() {
  static std::function<void(QWidget*, int)> hook;
  return hook;
}

// The progress of printing a run: how far it is, and Cancel.
class PrintProgress : public QDialog {
 public:
  // The title bar has no close button, so the dialog can be left only through Cancel or Escape.
  explicit PrintProgress(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("mailing_progress"));
    setWindowTitle(QStringLiteral("Mailing"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("progress_text"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress_bar"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Cancel only sets the flag. The dialog stays up, and the printing loop sees the flag at its
    // next Step.
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(cancel);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addLayout(row);
    setFixedWidth(400);
  }
  // The range is set on every call because the total is known only through the callback. For
  // example, Step(3, 10) shows the bar at 3 of 10 and "Printing letter 3 of 10 ...". processEvents
  // lets a Cancel click be handled in the middle of the run, and the return value turns false once
  // the run is cancelled.
  bool Step(int done, int total) {
    bar_->setRange(0, total);
    bar_->setValue(done);
    label_->setText(QStringLiteral("Printing letter %1 of %2 ...").arg(done).arg(total));
    if (ProgressHook()) ProgressHook()(this, done);
    QApplication::processEvents();
    return !cancelled_;
  }

 protected:
  // Without a call to the base, Escape leaves the dialog open; it only marks the run as stopped.
  void reject() override { cancelled_ = true; }  // Escape stops the run too

 private:
  QLabel* label_;
  QProgressBar* bar_;
  bool cancelled_ = false;
};

}  // namespace

Mailing::Mailing(QWidget* parent) : Screen(QString::fromLatin1(screen::kMailing), QStringLiteral("Letters"), parent) {
  setWindowTitle(QStringLiteral("Mailing"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(8);
  layout->addWidget(Introduction(
      QStringLiteral("These are all generated letters. You can browse through them, make changes, and print them."),
      this));

  auto* browse = new QHBoxLayout();
  previous_ = new QToolButton(this);
  previous_->setObjectName(QStringLiteral("updown_down"));
  previous_->setArrowType(Qt::LeftArrow);
  previous_->setToolTip(QStringLiteral("Click here to browse through the letters."));
  next_ = new QToolButton(this);
  next_->setObjectName(QStringLiteral("updown_up"));
  next_->setArrowType(Qt::RightArrow);
  next_->setToolTip(previous_->toolTip());
  page_ = new QLabel(this);
  page_->setObjectName(QStringLiteral("page"));
  QFont bold = page_->font();
  bold.setBold(true);
  page_->setFont(bold);
  browse->addWidget(previous_);
  browse->addWidget(next_);
  browse->addWidget(page_);
  browse->addStretch(1);
  layout->addLayout(browse);

  // The stretch factor of 1 gives the editor all the height that is left over.
  editor_ = new RichTextField(this);
  editor_->setObjectName(QStringLiteral("rtext"));
  layout->addWidget(editor_, 1);

  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  QPushButton* copy = button(QStringLiteral("&Copy"), "copyit", QStringLiteral("Copy the letter to the clipboard."));
  printAll_ = button(QStringLiteral("&Print"), "printall", QStringLiteral("Print all letters."));
  QPushButton* save = button(QStringLiteral("&Save ..."), "saveit",
                             QStringLiteral("Save the text as a RTF file. All word processors can read and edit this "
                                            "type of file."));
  QPushButton* printOne = button(QStringLiteral("Print &letter"), "printit", QStringLiteral("Print this text."));
  QPushButton* help = button(QStringLiteral("Need help?"), "help", QStringLiteral("Need help?"));
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(back);
  buttons->addStretch(1);
  for (QPushButton* b : {copy, save, printOne, printAll_}) buttons->addWidget(b);
  buttons->addSpacing(16);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  // The arrows pass current_ minus or plus 1. ShowLetter ignores numbers out of range, so a click
  // beyond either end does nothing.
  connect(previous_, &QToolButton::clicked, this, [this] { ShowLetter(current_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { ShowLetter(current_ + 1); });
  connect(back, &QPushButton::clicked, this, &Mailing::Back);
  connect(help, &QPushButton::clicked, this, &Mailing::Help);
  connect(copy, &QPushButton::clicked, this, &Mailing::CopyLetter);
  connect(save, &QPushButton::clicked, this, &Mailing::SaveLetter);
  connect(printOne, &QPushButton::clicked, this, &Mailing::PrintLetter);
  connect(printAll_, &QPushButton::clicked, this, Guarded([this] { PrintAll(); }));
  resize(820, 680);
}

Mailing* Mailing::Current() { return CurrentScreen().data(); }

void Mailing::SetProgressHookForTesting(std::function<void(QWidget*, int)> hook) { ProgressHook() = std::move(hook); }

// The snapshot is taken first, so the letters show the data as it was when the run started. The
// template counts as missing when its plain text is blank, so an RTF that holds only formatting is
// refused.
bool Mailing::Run(const FoundRecords& found) {
  Database& db = CurrentDatabase();
  MailingRows rows = TakeMailingSnapshot(db, found, ContactFreeFieldLabels());
  if (rows.Count() == 0) {
    ShowMessage(kMessage, QStringLiteral("There are no contact details to run a mailing with."));
    return false;
  }
  QByteArray templateRtf = MailingTemplate(db, found.mailingName);
  if (RtfToPlainText(templateRtf).trimmed().isEmpty()) {
    ShowMessage(kMessage,
                QStringLiteral("You first have to create a model letter in Notepad with subject [%f] and type "
                               "[Mailing]."),
                found.mailingName);
    return false;
  }
  if (Mailing* before = Current()) before->close();
  auto* screen = qobject_cast<Mailing*>(OpenScreen(QString::fromLatin1(screen::kMailing)));
  if (!screen) return false;
  CurrentScreen() = screen;
  // The rows and the template are moved into the screen, and Start shows letter 1.
  screen->Start(std::move(rows), std::move(templateRtf), found.mailingName);
  return true;
}

void Mailing::Start(MailingRows rows, QByteArray templateRtf, const QString& name) {
  rows_ = std::move(rows);
  template_ = std::move(templateRtf);
  name_ = name;
  setWindowTitle(QStringLiteral("Mailing: ") + name);
  ShowLetter(1);
}

void Mailing::ShowLetter(int number) {
  // Numbers out of range are ignored, and so is every number when there are no rows. With 5 rows,
  // ShowLetter(6) changes nothing.
  if (number < 1 || number > rows_.Count()) return;
  current_ = number;
  page_->setText(QStringLiteral(" Letter %1 from %2").arg(number).arg(rows_.Count()));
  // Changes made to the letter shown before are not kept: each letter is merged afresh.
  const QByteArray letter = MergeLetter(template_, rows_.headers, rows_.rows[number - 1], Today());
  // The RTF bytes are read as Latin-1 here. CopyLetter and SaveLetter turn them back with
  // toLatin1, so the bytes come out as they went in.
  editor_->SetRtf(QString::fromLatin1(letter));
  UpdateButtons();
}

void Mailing::UpdateButtons() {
  previous_->setEnabled(current_ > 1);
  // With a single letter, both arrows are disabled.
  next_->setEnabled(current_ < rows_.Count());
}

void Mailing::CopyLetter() {
  // The clipboard takes ownership of the mime data. The RTF is offered under two MIME types,
  // alongside HTML and plain text, so the pasting program can take the richest format it knows.
  auto* data = new QMimeData();
  const QByteArray rtf = editor_->Rtf().toLatin1();
  data->setData(QStringLiteral("text/rtf"), rtf);
  data->setData(QStringLiteral("application/rtf"), rtf);
  data->setHtml(editor_->toHtml());
  data->setText(editor_->toPlainText());
  QApplication::clipboard()->setMimeData(data);
  ShowMessage(kMessage, QStringLiteral("This letter has been copied to the clipboard.\nYou can now paste the text in "
                                       "any other program."));
}

void Mailing::SaveLetter() {
  const QString file = ChooseFile(1, QStringLiteral("RTF files (*.rtf)"));
  // An empty name means the file dialog was cancelled.
  if (file.isEmpty()) return;
  // Written aside and renamed when whole: a failed save leaves the earlier file as it was.
  const QByteArray rtf = editor_->Rtf().toLatin1();
  QSaveFile out(file);
  // A short write counts as a failure as well. On success, no message is shown.
  if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size() || !out.commit()) {
    ShowMessage(kProblem, QStringLiteral("The file [%f] could not be written."), file);
    return;
  }
}

// Prints the editor as it is now, with any changes the user made to this letter.
void Mailing::PrintLetter() { PrintRichText(editor_); }

bool Mailing::PrintAll() {
  // With no rows, or when the export dialog is cancelled, the method returns false without a
  // message.
  if (rows_.Count() == 0) return false;
  const ExportChoice choice = CurrentDialogs().ChooseExport(QStringLiteral("prt_mail"));
  if (!choice.Chosen()) return false;

  MailingPrint run;
  // run points at rows_, which outlives it. The date is taken once, so every letter in the run
  // carries the same date.
  run.rows = &rows_;
  run.templateRtf = template_;
  run.today = Today();
  if (choice.labels) {
    run.labels = LabelSheet{choice.labels->across, choice.labels->down, choice.labels->first}.Normalised();
    // The label preset is looked up from the normalised grid, not from the raw choice.
    run.preset = ChosenLabelPreset(run.labels->across, run.labels->down);
  }

  std::unique_ptr<ChosenPrinter> printer = MakeChosenPrinter();
  printer->setDocName(QStringLiteral("Mailing ") + name_);
  // These are read before painting begins, so the error message can name the PDF file.
  const bool toPdf = printer->ToPdf();
  const QString pdfFile = printer->PdfFile();
  QPainter painter;
  if (!painter.begin(printer.get())) {
    ShowMessage(kProblem, QStringLiteral("There is a problem with printing. The reason is:\r\n\r\n") +
                              (toPdf ? QStringLiteral("The PDF file [%1] could not be written.").arg(pdfFile)
                                     : QStringLiteral("The printer could not be started.")));
    return false;
  }
  // The progress dialog lives on the stack and is modal, so it stays up until PrintMailing
  // returns.
  PrintProgress progress(this);
  progress.show();
  // The returned count is below zero when the run was stopped.
  const int printed = PrintMailing(painter, *printer, run,
                                   [&progress](int done, int total) { return progress.Step(done, total); });
  progress.hide();
  if (printed < 0) {
    // Stopped: nothing of the run goes to the printer, and no half document stays behind; an
    // earlier file of the chosen name is kept (the run was written aside).
    printer->abort();
    painter.end();
    return false;
  }
  QString reason;
  // The painter must end before Finish is called. When Finish gives a reason, that reason replaces
  // the general text of the message.
  if (!painter.end() || !printer->Finish(&reason)) {
    ShowMessage(kProblem, QStringLiteral("There is a problem with printing. The reason is:\r\n\r\n") +
                              (reason.isEmpty() ? QStringLiteral("The printer could not finish the document.") : reason));
    return false;
  }
  // As after browsing to the end: the last letter is the current one.
  ShowLetter(rows_.Count());
  return true;
}

}  // namespace vilmara
