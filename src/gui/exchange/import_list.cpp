/*
 * Shows the records of an import file as a checkable list, lets the user mark which to import, and
 * runs the import behind a cancellable progress window. Open parses the opening text into job_ and
 * shows the member choice, or the class and parish choices, only for the kinds that use them. It
 * then fills the type list from the database and reads the file; after that first read, changing
 * those choices reads the file again. ReadFile fills reading_ and adds one list item per record in
 * the same order, so list rows and reading_.records share indexes, which Marks, Import and mark
 * keeping rely on.
 */
#include "gui/exchange/import_list.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSet>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/exchange/import_report.h"
#include "core/filecontrol/transfer_choices.h"
#include "gui/filecontrol/import_starter.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// Tab indexes of pages_: the records list is added first and the results text second.
constexpr int kListPage = 0;
constexpr int kResultsPage = 1;

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(tip);
  return button;
}

// At least 24 characters wide, and growing to the longest entry.
QComboBox* Choice(QWidget* parent, const char* name) {
  auto* choice = new QComboBox(parent);
  choice->setObjectName(QString::fromLatin1(name));
  choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  choice->setMinimumContentsLength(24);
  return choice;
}

}  // namespace

ImportList::ImportList(QWidget* parent)
    : Screen(QString::fromLatin1(screen::kImportList), QStringLiteral("File control"), parent) {
  // The screen is deleted when closed, so each opening builds a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Import data"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(10);

  intro_ = new QLabel(QStringLiteral("This screen shows all records in the import file that you selected. Mark all "
                                     "records which you want to import. Unmarked records will not be imported."),
                      this);
  intro_->setObjectName(QStringLiteral("label3"));
  intro_->setWordWrap(true);
  layout->addWidget(intro_);

  auto* form = new QFormLayout();
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  type_ = Choice(this, "type_id");
  form->addRow(QStringLiteral("Select the type of records you want to import:"), type_);
  sel_ = Choice(this, "sel");
  sel_->addItems({QStringLiteral("Active"), QStringLiteral("Passive")});
  selLabel_ = new QLabel(QStringLiteral("Which members do you want to import?"), this);
  form->addRow(selLabel_, sel_);
  // A bank statement in camt.053 names no class or parish: one is chosen for the whole file.
  class_ = Choice(this, "class_id");
  classLabel_ = new QLabel(QStringLiteral("Class of every transaction:"), this);
  form->addRow(classLabel_, class_);
  parish_ = Choice(this, "parish_id");
  parishLabel_ = new QLabel(QStringLiteral("Parish of every transaction:"), this);
  form->addRow(parishLabel_, parish_);
  layout->addLayout(form);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  list_ = new QListWidget(pages_);
  list_->setObjectName(QStringLiteral("imp_list"));
  list_->setToolTip(QStringLiteral("Mark all items that you want to import."));
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  pages_->addTab(list_, QStringLiteral("Records"));
  results_ = new QPlainTextEdit(pages_);
  results_->setObjectName(QStringLiteral("msg"));
  results_->setReadOnly(true);
  pages_->addTab(results_, QStringLiteral("Results"));
  layout->addWidget(pages_, 1);

  auto* buttons = new QHBoxLayout();
  auto* back = Button(this, "back", QStringLiteral("&Back"), QStringLiteral("Back to the previous screen."));
  import_ = Button(this, "import", QStringLiteral("&Import"),
                   QStringLiteral("Select the relevant lines and start the import process."));
  auto* all = Button(this, "select_all", QStringLiteral("All &on"), QStringLiteral("Select all lines."));
  auto* none = Button(this, "select_none", QStringLiteral("All o&ff"),
                      QStringLiteral("Delete all lines from the selection."));
  auto* reverse = Button(this, "select_rev", QStringLiteral("&Reverse"),
                         QStringLiteral("Mark the lines that you DO NOT want to import, and then click this button."));
  auto* between = Button(this, "select_between", QStringLiteral("All &between"),
                         QStringLiteral("Mark two lines, then click this button to select all lines in between."));
  auto* help = Button(this, "help", QStringLiteral("Help"), QStringLiteral("Need help?"));
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addWidget(reverse);
  buttons->addWidget(between);
  buttons->addSpacing(12);
  buttons->addWidget(import_);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  connect(back, &QPushButton::clicked, this, &ImportList::Back);
  connect(help, &QPushButton::clicked, this, &ImportList::Help);
  connect(import_, &QPushButton::clicked, this, &ImportList::Import);
  connect(all, &QPushButton::clicked, this, &ImportList::SelectAll);
  connect(none, &QPushButton::clicked, this, &ImportList::SelectNone);
  connect(reverse, &QPushButton::clicked, this, &ImportList::SelectReverse);
  connect(between, &QPushButton::clicked, this, &ImportList::SelectBetween);
  // The member choice and the class and parish of a statement change what the records are:
  // the file is read again.
  connect(sel_, &QComboBox::currentIndexChanged, this, Guarded([this] {
            // readOnce_ is false until Open's first read, so filling the lists in Open triggers no
            // read; a member change reads again without keeping marks.
            if (readOnce_) ReadFile(false);
          }));
  for (QComboBox* choice : {class_, parish_})
    connect(choice, &QComboBox::currentIndexChanged, this, Guarded([this] {
              // A class or parish change reads again but keeps the marks by file line.
              if (readOnce_) ReadFile(true);
            }));
  resize(760, 560);
}

bool ImportList::Open() {
  const auto request = ParseImportOpening(OpeningText());
  const auto kind = request ? ImportKindFor(request->code, request->filePath) : std::nullopt;
  // An unreadable opening text and a code unknown for that file both end here, and Open answers
  // false.
  if (!kind) {
    ShowMessage(kProblem, QStringLiteral("This import is not known to Vilmara."));
    return false;
  }
  job_.kind = *kind;
  job_.path = request->filePath;
  job_.separator = request->separator;
  caption_ = ImportCaption(job_.kind);
  UpdateCaption();
  // The kind decides which extra choices are visible; ReadFile takes the class and parish only
  // while they are visible.
  const bool members = IsMemberAdministration(job_.kind);
  selLabel_->setVisible(members);
  sel_->setVisible(members);
  const bool statement = NeedsClassAndParish(job_.kind);
  for (QWidget* w : std::initializer_list<QWidget*>{classLabel_, class_, parishLabel_, parish_}) w->setVisible(statement);
  // The lists are filled under guard; a failure there ends Open before the file is read.
  bool ok = RunGuarded([&] {
    FillTypes();
    if (statement) {
      FillListChoice(class_, QStringLiteral("TaxTypes"));
      FillListChoice(parish_, QStringLiteral("PlaceTypes"));
    }
  });
  if (!ok) return false;
  // The first read keeps no marks, so every record starts unmarked.
  ReadFile(false);
  readOnce_ = true;
  return true;
}

void ImportList::FillTypes() {
  const RowSet rows = CurrentDatabase().OpenRecords(ImportTypeQuery(job_.kind));
  type_->clear();
  // Column 0 becomes the item data, which Import passes to RunImport as the type id; column 1 is
  // the shown text.
  for (int r = 0; r < rows.Count(); ++r) type_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  // One fixed type (actions, services) needs no choice; otherwise the user chooses.
  type_->setCurrentIndex(type_->count() == 1 ? 0 : -1);
  type_->setEnabled(type_->count() > 1);
}

void ImportList::ReadFile(bool keepMarks) {
  QSet<int> markedLines;
  if (keepMarks) {
    const QList<bool> marks = Marks();
    for (qsizetype i = 0; i < marks.size() && i < reading_.records.size(); ++i)
      if (marks[i]) markedLines.insert(reading_.records[i].line);
  }
  // Index 1 is Passive; the flag is set even when the choice is hidden, where it stays on Active.
  job_.passiveMembers = sel_->currentIndex() == 1;
  // A class or parish is taken only when shown and chosen; otherwise job_ keeps its earlier id.
  if (class_->isVisibleTo(this) && class_->currentIndex() >= 0) job_.classId = class_->currentData().toLongLong();
  if (parish_->isVisibleTo(this) && parish_->currentIndex() >= 0) job_.parishId = parish_->currentData().toLongLong();

  list_->clear();
  results_->clear();
  // Records and count are cleared before reading, so a failed read leaves neither stale records
  // nor a stale count in the caption.
  reading_ = ImportReading();
  counted_ = false;
  ShowProgress(QStringLiteral("Reading"), 0);
  const bool read = RunGuarded([&] { reading_ = ReadImportFile(CurrentDatabase(), job_); });
  // The progress is ended whether or not the read succeeded.
  ShowProgress(QString(), 100);
  if (!read) {
    reading_ = ImportReading();
    UpdateCaption();
    return;
  }
  const ReadingReport report = ReportReading(reading_);
  if (!report.ok) {
    // A refused report drops the records, so no mark matches a record, and its results page comes
    // forward only when the report asks for it.
    reading_.records.clear();
    UpdateCaption();
    ShowResults(report.results, report.showResults);
    ShowMessage(report.messageKind, report.message);
    return;
  }
  // Painting is paused while one item per record is added, in reading_ order.
  list_->setUpdatesEnabled(false);
  for (ImportRecord& r : reading_.records) {
    auto* item = new QListWidgetItem(r.listText, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Each record's marked flag is set together with its item's check state, so the two start out
    // equal.
    r.marked = markedLines.contains(r.line);
    item->setCheckState(r.marked ? Qt::Checked : Qt::Unchecked);
  }
  list_->setUpdatesEnabled(true);
  list_->scrollToTop();
  // The reading results are filled in, but the Records page is brought forward.
  ShowResults(report.results, false);
  pages_->setCurrentIndex(kListPage);
  counted_ = true;
  UpdateCaption();
}

void ImportList::UpdateCaption() {
  QString title = QStringLiteral("Importing information: ") + caption_;
  // The count is reading_.linesRead, shown only after a successful read, e.g. a title ending in
  // "(250)".
  if (counted_) title += QStringLiteral(" (%1)").arg(reading_.linesRead);
  setWindowTitle(title);
}

void ImportList::ShowResults(const QString& text, bool toFront) {
  results_->setPlainText(text);
  if (toFront) pages_->setCurrentIndex(kResultsPage);
}

QList<bool> ImportList::Marks() const {
  QList<bool> marks;
  marks.reserve(list_->count());
  for (int i = 0; i < list_->count(); ++i) marks << (list_->item(i)->checkState() == Qt::Checked);
  return marks;
}

void ImportList::SetMarks(const QList<bool>& marks) {
  list_->setUpdatesEnabled(false);
  // Both bounds hold when the marks are shorter or longer than the list.
  for (int i = 0; i < list_->count() && i < marks.size(); ++i)
    list_->item(i)->setCheckState(marks[i] ? Qt::Checked : Qt::Unchecked);
  list_->setUpdatesEnabled(true);
}

void ImportList::SelectAll() { SetMarks(QList<bool>(list_->count(), true)); }
void ImportList::SelectNone() { SetMarks(QList<bool>(list_->count(), false)); }

void ImportList::SelectReverse() {
  QList<bool> marks = Marks();
  for (bool& m : marks) m = !m;
  SetMarks(marks);
}

void ImportList::SelectBetween() { SetMarks(MarkBetween(Marks())); }

void ImportList::Import() {
  // A type must be chosen; FillTypes leaves none chosen when there are several.
  if (type_->currentIndex() < 0) {
    ShowMessage(kNote, QStringLiteral("Please select a type for this new entry."));
    return;
  }
  const QList<bool> marks = Marks();
  const int selected = static_cast<int>(std::count(marks.begin(), marks.end(), true));
  if (selected == 0) {
    ShowMessage(kNote, QStringLiteral("Please mark the records that you want to import."));
    return;
  }
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to start the import? It cannot be undone.") +
                                 QStringLiteral("\r\n") +
                                 QStringLiteral("It is best practise to always make a backup before you import "
                                                "information!")))
    return;
  // The list's marks are copied into reading_, which is what RunImport receives.
  for (qsizetype i = 0; i < reading_.records.size() && i < marks.size(); ++i) reading_.records[i].marked = marks[i];
  results_->clear();

  // The range starts at the number of marked records; the callback resets it from the total
  // RunImport reports.
  QProgressDialog progress(QStringLiteral("Import"), QStringLiteral("Cancel"), 0, selected, this);
  progress.setObjectName(QStringLiteral("import_progress"));
  progress.setWindowTitle(QStringLiteral("Importing information"));
  // The window keeps the screens painted and offers Cancel while the import runs. It is shown
  // at once and holds every other window of the program: the import's transaction is open,
  // and a record saved meanwhile would land in it (and go with it on a cancel).
  progress.setWindowModality(Qt::ApplicationModal);
  // Shown at once and never closed or reset by reaching its maximum, so only the close below ends
  // it.
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  ImportOutcome outcome;
  const qint64 typeId = type_->currentData().toLongLong();
  const bool ran = RunGuarded([&] {
    outcome = RunImport(CurrentDatabase(), job_, reading_, typeId, [&](int done, int total) {
      // A total of 0 is treated as 1 so the range stays valid, and done is capped at it, e.g. done
      // 5 of total 3 shows 3.
      progress.setMaximum(std::max(total, 1));
      progress.setLabelText(QStringLiteral("Importing row %1").arg(done));
      progress.setValue(std::min(done, std::max(total, 1)));
      // Processing events repaints the windows and delivers a Cancel click; returning false asks
      // RunImport to stop.
      QCoreApplication::processEvents();
      return !progress.wasCanceled();
    });
  });
  progress.close();
  if (!ran) return;
  // Cancelled is checked before committed, so a cancel is reported as a cancel rather than an
  // error.
  if (outcome.cancelled) {
    ShowMessage(kMessage, QStringLiteral("The import was cancelled. Nothing has been imported."));
    return;
  }
  if (!outcome.committed) {
    ShowMessage(kProblem, QStringLiteral("An error has occurred while reading or importing: ") +
                              QStringLiteral("\r\n\r\nThe message is:\r\n") + outcome.error +
                              QStringLiteral("\r\n\r\nNothing has been imported."));
    return;
  }
  // What was imported is no longer marked: pressing Import again would write it twice.
  for (ImportRecord& r : reading_.records) r.marked = false;
  SetMarks(QList<bool>(list_->count(), false));
  // The outcome report replaces the reading results, and the Results tab comes to the front.
  ShowResults(ReportOutcome(outcome), true);
  UpdateCaption();
  ShowMessage(kMessage, QStringLiteral("The import is finished."));
}

void RegisterImportList() {
  // Each import request opens this screen with an opening text built from the request, which Open
  // parses back with ParseImportOpening.
  RegisterImportStarter([](const ImportRequest& request) {
    OpenScreen(QString::fromLatin1(screen::kImportList), ImportOpening(request));
  });
}

}  // namespace vilmara
