/*
 * The file control screen has three tabs: import, export and storage statistics. The two choice
 * boxes are filled from ImportChoices() and ExportChoices(). When the user picks an entry,
 * ChooseImport or ChooseExport enables the file, separator, format and encryption fields for that
 * entry's field kind. Start() checks the choice and the file name, closes the other windows, and
 * then runs a backup or restore, or hands off to the export search or the import. Backup, restore
 * and compress show progress held at 99 until their outcome is known, and then close it with 100.
 * A restore closes the database and restarts the program, which shows the outcome.
 */
#include "gui/filecontrol/filecontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dialogs.h"
#include "core/base/log.h"
#include "core/base/screen_names.h"
#include "core/base/version.h"
#include "core/db/database.h"
#include "core/filecontrol/backup.h"
#include "core/filecontrol/encrypted_backup.h"
#include "core/filecontrol/transfer_choices.h"
#include "core/mainwindow/startup_check.h"
#include "core/records/settings.h"
#include "gui/filecontrol/import_starter.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/app_control.h"

namespace vilmara {
namespace {

// These tab indexes follow the order of the addTab calls in the constructor.
constexpr int kImportTab = 0;
constexpr int kExportTab = 1;
constexpr int kStatisticsTab = 2;

void FillTransferChoices(QComboBox* box, const QList<TransferChoice>& choices) {
  for (const TransferChoice& c : choices) {
    if (c.IsSeparator()) {
      // The separator line keeps its place among the indexes, as the choices' codes expect.
      box->insertSeparator(box->count());
    } else {
      // The choice's code is stored as the item data, next to the shown text.
      box->addItem(c.text, c.code);
    }
  }
  // No entry is current at first, so Start() refuses until the user picks one.
  box->setCurrentIndex(-1);
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QToolButton* BrowseButton(const QString& name, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(tip);
  return button;
}

// The fixed exchange paths in the application folder, with native separators. ChooseImport and
// ChooseExport compare the file field with them to tell a filled-in path from one the user typed.
QString ImportExchangeFile() { return QDir::toNativeSeparators(ExchangeImportFile(Paths().appFolder)); }
QString ExportExchangeFile() { return QDir::toNativeSeparators(ExchangeExportFile(Paths().appFolder)); }

}  // namespace

FileControl::FileControl(QWidget* parent) : Screen(QString::fromLatin1(screen::kFilecontrol), QStringLiteral("File control"), parent) {
  setWindowTitle(QStringLiteral("File control"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(10);
  auto* title = WrappedLabel(
      QStringLiteral("Here you can import information from Vilmara, and export information. You can make a backup of "
                     "the database, or compress the database. You can also view the storage statistics of your "
                     "database."),
      this);
  title->setObjectName(QStringLiteral("title"));
  layout->addWidget(title);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  layout->addWidget(tabs_, 1);

  // Import.
  auto* importPage = new QWidget(tabs_);
  auto* importLayout = new QVBoxLayout(importPage);
  importLayout->addWidget(WrappedLabel(QStringLiteral("Vilmara can import information from various software and files. "
                                                      "Select from below list what you want to import."),
                                       importPage));
  importLayout->addWidget(WrappedLabel(QStringLiteral("With this function you can also restore a backup."), importPage));
  auto* importForm = new QFormLayout();
  importChoice_ = new QComboBox(importPage);
  importChoice_->setObjectName(QStringLiteral("import_choice"));
  FillTransferChoices(importChoice_, ImportChoices());
  importForm->addRow(QStringLiteral("Which import?"), importChoice_);
  importFile_ = new QLineEdit(importPage);
  importFile_->setObjectName(QStringLiteral("import_file"));
  importBrowse_ = BrowseButton(QStringLiteral("import_browse"), QStringLiteral("Open a file on your computer."), importPage);
  auto* importFileRow = new QHBoxLayout();
  importFileRow->addWidget(importFile_, 1);
  importFileRow->addWidget(importBrowse_);
  importForm->addRow(QStringLiteral("From file name"), importFileRow);
  separator_ = new QComboBox(importPage);
  separator_->setObjectName(QStringLiteral("separator"));
  separator_->addItems({QStringLiteral("Semi-colon"), QStringLiteral("Comma"), QStringLiteral("Tab")});
  importForm->addRow(QStringLiteral("Separator sign between the fields in the file"), separator_);
  importLayout->addLayout(importForm);
  importLayout->addStretch(1);
  tabs_->addTab(importPage, QStringLiteral("Import"));

  // Export.
  auto* exportPage = new QWidget(tabs_);
  auto* exportLayout = new QVBoxLayout(exportPage);
  exportLayout->addWidget(WrappedLabel(QStringLiteral("Vilmara can export information to various file formats. Choose "
                                                      "from below list what you want to export."),
                                       exportPage));
  exportLayout->addWidget(WrappedLabel(QStringLiteral("With this function you can also make a backup of your database."),
                                       exportPage));
  auto* exportForm = new QFormLayout();
  exportChoice_ = new QComboBox(exportPage);
  exportChoice_->setObjectName(QStringLiteral("export_choice"));
  FillTransferChoices(exportChoice_, ExportChoices());
  exportForm->addRow(QStringLiteral("Which export?"), exportChoice_);
  exportFile_ = new QLineEdit(exportPage);
  exportFile_->setObjectName(QStringLiteral("export_file"));
  exportBrowse_ = BrowseButton(QStringLiteral("export_browse"), QStringLiteral("Please specify a name for this export."),
                               exportPage);
  auto* exportFileRow = new QHBoxLayout();
  exportFileRow->addWidget(exportFile_, 1);
  exportFileRow->addWidget(exportBrowse_);
  exportForm->addRow(QStringLiteral("To file name"), exportFileRow);
  csv_ = new QRadioButton(QStringLiteral("&CSV file"), exportPage);
  csv_->setObjectName(QStringLiteral("csv"));
  csv_->setChecked(true);
  xlsx_ = new QRadioButton(QStringLiteral("&Spreadsheet (.xlsx)"), exportPage);
  xlsx_->setObjectName(QStringLiteral("xlsx"));
  auto* formats = new QHBoxLayout();
  formats->addWidget(csv_);
  formats->addWidget(xlsx_);
  formats->addStretch(1);
  exportForm->addRow(QString(), formats);
  encrypt_ = new QCheckBox(QStringLiteral("&Encrypt the backup with a passphrase"), exportPage);
  encrypt_->setObjectName(QStringLiteral("encrypt"));
  encrypt_->setToolTip(QStringLiteral("For a backup that leaves the house: nobody can read it without the passphrase."));
  encrypt_->setEnabled(false);
  exportForm->addRow(QString(), encrypt_);
  exportLayout->addLayout(exportForm);
  exportNote_ = WrappedLabel(QString(), exportPage);
  exportNote_->setObjectName(QStringLiteral("export_note"));
  exportNote_->hide();
  exportLayout->addWidget(exportNote_);
  exportLayout->addStretch(1);
  tabs_->addTab(exportPage, QStringLiteral("Export"));

  // Storage statistics.
  auto* statsPage = new QWidget(tabs_);
  auto* statsLayout = new QGridLayout(statsPage);
  statsLayout->addWidget(new QLabel(QStringLiteral("Vilmara manages the following data for you:"), statsPage), 0, 0, 1, 2);
  stats_ = new GridList(statsPage, QStringLiteral("stats"));
  statsLayout->addWidget(stats_, 1, 0, 1, 2);
  auto* facts = new QFormLayout();
  path_ = new QLabel(statsPage);
  path_->setObjectName(QStringLiteral("database_path"));
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  path_->setWordWrap(true);
  size_ = new QLabel(statsPage);
  size_->setObjectName(QStringLiteral("file_size"));
  version_ = new QLabel(statsPage);
  version_->setObjectName(QStringLiteral("version"));
  facts->addRow(QStringLiteral("Database path"), path_);
  facts->addRow(QStringLiteral("File size (Mb)"), size_);
  facts->addRow(QStringLiteral("Version"), version_);
  statsLayout->addLayout(facts, 2, 0, 1, 2);
  auto* compress = new QPushButton(QStringLiteral("&Compress"), statsPage);
  compress->setObjectName(QStringLiteral("compress"));
  compress->setToolTip(QStringLiteral("Compress now. Vilmara will perform this fully automatic."));
  statsLayout->addWidget(compress, 3, 0);
  statsLayout->addWidget(WrappedLabel(QStringLiteral("You are advised to regularly compress the database. This ensures "
                                                     "that Vilmara remains fast."),
                                      statsPage),
                         3, 1);
  auto* remove = new QPushButton(QStringLiteral("&Delete"), statsPage);
  remove->setObjectName(QStringLiteral("delete"));
  remove->setToolTip(QStringLiteral("Delete records from the database."));
  statsLayout->addWidget(remove, 4, 0);
  statsLayout->addWidget(WrappedLabel(QStringLiteral("You can delete multiple records from your database based on search "
                                                     "criteria."),
                                      statsPage),
                         4, 1);
  statsLayout->setColumnStretch(1, 1);
  statsLayout->setRowStretch(1, 1);
  tabs_->addTab(statsPage, QStringLiteral("Storage statistics"));

  auto* buttons = new QHBoxLayout();
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  back->setToolTip(QStringLiteral("Back to the previous screen."));
  start_ = new QPushButton(QStringLiteral("&Start"), this);
  start_->setObjectName(QStringLiteral("start"));
  start_->setToolTip(QStringLiteral("Start the import or export now."));
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  help->setObjectName(QStringLiteral("help"));
  help->setToolTip(QStringLiteral("Need help?"));
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  connect(back, &QPushButton::clicked, this, &FileControl::Back);
  connect(start_, &QPushButton::clicked, this, &FileControl::Start);
  connect(help, &QPushButton::clicked, this, &FileControl::Help);
  connect(compress, &QPushButton::clicked, this, &FileControl::Compress);
  connect(remove, &QPushButton::clicked, this, &FileControl::OpenDelete);
  connect(tabs_, &QTabWidget::currentChanged, this, &FileControl::UpdateButtons);
  // activated is emitted only for the user's picks, so the setCurrentIndex inside ChooseImport and
  // ChooseExport does not call them again.
  connect(importChoice_, &QComboBox::activated, this, &FileControl::ChooseImport);
  connect(exportChoice_, &QComboBox::activated, this, &FileControl::ChooseExport);
  connect(importBrowse_, &QToolButton::clicked, this, [this] {
    // 0 asks for the import file and 1 for the export file; a cancelled dialog gives an empty name
    // and leaves the field as it was.
    const QString file = ChooseFile(0);
    if (!file.isEmpty()) importFile_->setText(QDir::toNativeSeparators(file));
  });
  connect(exportBrowse_, &QToolButton::clicked, this, [this] {
    const QString file = ChooseFile(1);
    if (!file.isEmpty()) exportFile_->setText(QDir::toNativeSeparators(file));
  });
  resize(720, 560);
}

bool FileControl::Open() {
  FillStatistics();
  bool ok = false;
  // The opening text picks the tab: "1" opens the export tab. Anything that is not a number from 0
  // to 2, such as an empty text, opens the statistics tab.
  const int tab = OpeningText().trimmed().toInt(&ok);
  tabs_->setCurrentIndex(ok && tab >= 0 && tab <= 2 ? tab : kStatisticsTab);
  UpdateButtons();
  return true;
}

void FileControl::FillStatistics() {
  try {
    // If the statistics query fails, the user is told; the path, size and version below are still
    // filled in.
    stats_->FillList(QStringLiteral("select * from view_stats order by type, name"),
                     QStringLiteral("&Information;Type;Count"));
  } catch (const DbError& e) {
    ShowMessage(kProblem, QStringLiteral("The storage statistics cannot be read.\r\n\r\nThe error is: ") + e.Message());
  }
  path_->setText(QDir::toNativeSeparators(Paths().databasePath));
  size_->setText(SizeInMegabytes(DatabaseSize(Paths().databasePath)));
  version_->setText(Settings().Slot(14));
}

// The statistics tab has nothing to start, so Start is hidden there.
void FileControl::UpdateButtons() { start_->setVisible(tabs_->currentIndex() != kStatisticsTab); }

void FileControl::ChooseImport(int index) {
  const QList<TransferChoice> choices = ImportChoices();
  // The box shows the index that SkipSeparator returns. A negative index leaves every field
  // enabled, with no choice made.
  index = SkipSeparator(choices, index);
  importChoice_->setCurrentIndex(index);
  // Only an exchange path that an earlier pick filled in is cleared; a name the user typed stays
  // when the pick changes.
  if (importFile_->text() == ImportExchangeFile()) importFile_->clear();
  importFile_->setEnabled(true);
  importBrowse_->setEnabled(true);
  separator_->setEnabled(true);
  if (index < 0) return;
  const TransferChoice& c = choices[index];
  if (c.field == TransferChoice::Field::Exchange) {
    importFile_->setText(ImportExchangeFile());
    importFile_->setEnabled(false);
    importBrowse_->setEnabled(false);
  }
  // The separator is only enabled for imports read from a chosen file; exchange and backup imports
  // do not use it.
  separator_->setEnabled(c.field == TransferChoice::Field::File);
}

void FileControl::ChooseExport(int index) {
  const QList<TransferChoice> choices = ExportChoices();
  index = SkipSeparator(choices, index);
  exportChoice_->setCurrentIndex(index);
  if (exportFile_->text() == ExportExchangeFile()) exportFile_->clear();
  exportFile_->setEnabled(true);
  exportBrowse_->setEnabled(true);
  exportNote_->hide();
  if (index < 0) return;
  const TransferChoice& c = choices[index];
  if (c.code == QLatin1String("library")) {
    // The list is not a copy of the library: say so before someone keeps it as one.
    exportNote_->setText(QStringLiteral(
        "This export writes a list of library records to read, print or open in a spreadsheet; it is not a copy "
        "that can be imported again with the records' Bible references and texts. To copy your library to another "
        "Vilmara database, or to keep such a copy, use \"Library Exchange\"."));
    exportNote_->show();
  }
  if (c.field == TransferChoice::Field::Exchange) {
    exportFile_->setText(ExportExchangeFile());
    exportFile_->setEnabled(false);
    exportBrowse_->setEnabled(false);
  }
  // Only file exports whose code does not start with '@' let the user choose between CSV and
  // spreadsheet.
  const bool listExport = c.field == TransferChoice::Field::File && !c.code.startsWith(QLatin1Char('@'));
  csv_->setEnabled(listExport);
  xlsx_->setEnabled(listExport);
  // Encryption can only be chosen for a backup export; for every other export the box is disabled,
  // but its check mark is kept.
  encrypt_->setEnabled(c.field == TransferChoice::Field::Backup);
}

void FileControl::Start() {
  const int tab = tabs_->currentIndex();
  if (tab == kStatisticsTab) return;
  // The choice is checked before the other windows are closed for it.
  if (tab == kExportTab) {
    const QList<TransferChoice> choices = ExportChoices();
    const int index = exportChoice_->currentIndex();
    const QString file = QDir::fromNativeSeparators(exportFile_->text().trimmed());
    // The index is checked again here, separators included, because an entry can be current
    // without passing through ChooseExport.
    if (index < 0 || index >= choices.size() || choices[index].IsSeparator() || file.isEmpty()) {
      ShowMessage(kNote, QStringLiteral("Please select an export function first, and specify a file name."));
      return;
    }
    // If the other windows could not be closed, nothing starts.
    if (!CloseAllWindows(0)) return;
    const TransferChoice& c = choices[index];
    if (c.field == TransferChoice::Field::Backup) {
      RunBackup(file);
      return;
    }
    // ExportRequest may give no request; then nothing starts and no message is shown.
    const auto request = ExportRequest(c.code, file, xlsx_->isChecked() ? ListFormat::kXlsx : ListFormat::kCsv);
    if (request) StartSearch(*request);
    return;
  }
  const QList<TransferChoice> choices = ImportChoices();
  const int index = importChoice_->currentIndex();
  const QString file = QDir::fromNativeSeparators(importFile_->text().trimmed());
  if (index < 0 || index >= choices.size() || choices[index].IsSeparator() || file.isEmpty()) {
    ShowMessage(kMessage, QStringLiteral("Please select an import function first, and specify a file name."));
    return;
  }
  if (!CloseAllWindows(0)) return;
  const TransferChoice& c = choices[index];
  if (c.field == TransferChoice::Field::Backup) {
    // A restore replaces the current data, so it needs a destructive confirmation; a No answer
    // stops before anything is restored.
    if (!ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to restore this backup?") +
                                              QStringLiteral("\r\n") +
                                              QStringLiteral("All changes that you have made since this backup was "
                                                             "made will be lost!")))
      return;
    RunRestore(file);
    return;
  }
  // SeparatorAt turns the box index (semi-colon, comma, tab, in that order) into the separator
  // that the import uses.
  StartImport(ImportRequest{c.code, c.text, file, SeparatorAt(separator_->currentIndex())});
}

namespace {

const QString kEncryptedTitle = QStringLiteral("Encrypted backup");

// A new passphrase, typed twice; nullopt when the user gives up or the two differ (said).
std::optional<QString> AskNewPassphrase() {
  QString first;
  QString second;
  // If the user cancels either prompt, the function returns with no message; only an empty
  // passphrase or a mismatch is reported.
  if (!CurrentDialogs().InputSecret(kEncryptedTitle, QStringLiteral("Passphrase for this backup:"), &first)) return {};
  if (first.isEmpty()) {
    ShowMessage(kMessage, QStringLiteral("An encrypted backup needs a passphrase. The backup was not made."));
    return {};
  }
  if (!CurrentDialogs().InputSecret(kEncryptedTitle, QStringLiteral("The same passphrase again:"), &second)) return {};
  if (first != second) {
    ShowMessage(kProblem, QStringLiteral("The two passphrases differ. The backup was not made."));
    return {};
  }
  return first;
}

}  // namespace

void FileControl::RunBackup(const QString& file) {
  const QString target = QFileInfo(file).absoluteFilePath();
  std::optional<QString> passphrase;
  // The assignment inside the condition fills passphrase only when Encrypt is checked. If no
  // passphrase comes back, no backup is made; an unchecked box leaves it empty and a plain backup
  // is made.
  if (encrypt_->isChecked() && !(passphrase = AskNewPassphrase())) return;
  BackupOptions options;
  // Progress is held at 99 so the bar only reaches 100 once the outcome has been handled below.
  options.progress = [](int percent) { ShowProgress(QStringLiteral("Making backup"), std::min(percent, 99)); };
  ShowProgress(QStringLiteral("Backup"), 0);
  try {
    if (passphrase)
      EncryptedBackupDatabase(CurrentDatabase(), target, BackupKey::Derive(*passphrase), options.progress);
    else
      BackupDatabase(CurrentDatabase(), target, options);
    // The date of the last backup is only moved on by a backup that was made.
    RecordBackup(CurrentDatabase(), Today(), target);
  } catch (const std::exception& e) {
    // Progress is closed before the message, so the bar does not stay over it.
    ShowProgress(QString(), 100);
    ShowMessage(kProblem, QStringLiteral("The backup process has failed. The reason is: ") + QStringLiteral("\r\n\r\n") +
                              QString::fromUtf8(e.what()));
    return;
  }
  ShowProgress(QString(), 100);
  ShowMessage(kMessage, QStringLiteral("The backup process has completed. Please remember to backup your [Pictures] "
                                       "directory."));
  // The statistics are read again after the backup has been recorded in the database.
  FillStatistics();
}

void FileControl::RunRestore(const QString& chosen) {
  // An encrypted backup is opened into a private folder first; what is restored is that copy.
  QTemporaryDir opened;
  QString file = chosen;
  if (IsEncryptedBackup(chosen)) {
    QString passphrase;
    // Cancelling the passphrase prompt leaves everything as it was, with no message.
    if (!CurrentDialogs().InputSecret(kEncryptedTitle, QStringLiteral("The passphrase of this backup:"), &passphrase))
      return;
    file = opened.filePath(QStringLiteral("vilmara.dat"));
    try {
      ShowProgress(QStringLiteral("Opening the backup"), 0);
      // The callback returns true on every call.
      DecryptBackupFile(chosen, file, passphrase, [](int percent) {
        ShowProgress(QStringLiteral("Opening the backup"), std::min(percent, 99));
        return true;
      });
      ShowProgress(QString(), 100);
    } catch (const FileControlError& e) {
      ShowProgress(QString(), 100);
      ShowMessage(kProblem, QStringLiteral("The backup process has failed. The reason is: ") +
                                QStringLiteral("\r\n\r\n") + e.Reason());
      return;
    }
  }
  // A file that cannot be restored is refused before anything is closed.
  const QStringList problems = RestoreProblems(file, VersionCaption());
  if (!problems.isEmpty()) {
    ShowMessage(kProblem, QStringLiteral("The backup process has failed. The reason is: ") + QStringLiteral("\r\n\r\n") +
                              problems.join(QStringLiteral("\r\n")));
    return;
  }
  // The paths are read once here, while the database is still open, and used after it has been
  // closed.
  const AppPaths paths = Paths();
  CloseAllWindows(1);
  // The database is closed first, so its file is no longer held open while the restore writes over
  // it.
  if (HasCurrentDatabase()) CurrentDatabase().Close();
  ShowProgress(QStringLiteral("Backup"), 0);
  try {
    RestoreDatabase(paths.databasePath, QFileInfo(file).absoluteFilePath(), BackupFolder(paths), paths.picturesFolder,
                    [](int percent) { ShowProgress(QStringLiteral("Restoring backup"), std::min(percent, 99)); });
    WriteLog(QStringLiteral("Import Backup ") + QDir::toNativeSeparators(chosen));
    ShowProgress(QString(), 100);
    // The windows are closed, so a message now would go unseen: the program that starts next
    // shows it.
    LeaveStartNote(paths.appFolder, kMessage, QStringLiteral("The backup has been restored successfully."));
  } catch (const std::exception& e) {
    ShowProgress(QString(), 100);
    // The failure is also written to the log, under the restore's own wording.
    WriteLog(QStringLiteral("The restore failed: ") + QString::fromUtf8(e.what()));
    LeaveStartNote(paths.appFolder, kProblem,
                   QStringLiteral("The backup process has failed. The reason is: ") + QStringLiteral("\r\n\r\n") +
                       QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\n") +
                       QStringLiteral("The database was not changed."));
  }
  // The program is restarted whether the restore worked or failed.
  Restart();
}

void FileControl::Compress() {
  // A No answer opens the export tab with its first entry applied, so the user can make a backup
  // first.
  if (!ShowMessage(kConfirm, QStringLiteral("It is recommended to always make a backup before compressing the "
                                            "database!") +
                                 QStringLiteral("\r\n") + QStringLiteral("Have you made a backup?"))) {
    tabs_->setCurrentIndex(kExportTab);
    ChooseExport(0);
    return;
  }
  // Compression needs the other windows closed, like Start(); if they stay open, nothing is done.
  if (!CloseAllWindows(0)) return;
  WriteLog(QStringLiteral("Compress"));
  ShowProgress(QStringLiteral("Compress"), 0);
  CompressResult sizes;
  try {
    // CompressDatabase returns the file size before and after; both are shown in megabytes once it
    // has finished.
    sizes = CompressDatabase(CurrentDatabase(), [](int percent) { ShowProgress(QStringLiteral("Compress"), std::min(percent, 99)); });
  } catch (const std::exception& e) {
    ShowProgress(QString(), 100);
    ShowMessage(kProblem, QStringLiteral("The compression process has failed. The reason is: ") +
                              QStringLiteral("\r\n\r\n") + QString::fromUtf8(e.what()));
    return;
  }
  ShowProgress(QString(), 100);
  ShowMessage(kMessage, QStringLiteral("The compression process is finished.") + QStringLiteral("\r\n\r\n") +
                            QStringLiteral("The database took %1 Mb and now takes %2 Mb.")
                                .arg(SizeInMegabytes(sizes.sizeBefore), SizeInMegabytes(sizes.sizeAfter)));
  // The statistics, and above all the file size, are read again after compressing.
  FillStatistics();
}

// Opens the bulk-delete chooser by its screen name; that chooser leads on to the search that does
// the deleting.
void FileControl::OpenDelete() { OpenScreen(QString::fromLatin1(screen::kDelete)); }

}  // namespace vilmara
