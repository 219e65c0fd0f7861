/*
 * Drives the file control screen and the About, Tips and bulk-delete windows through their
 * widgets. The fixture registers every screen, points the app paths at a fresh TestDatabase folder
 * and loads settings from it, and replaces the program restart with a counter so that a restore
 * can be checked without restarting; TearDown restores the hooks and deletes the windows so tests
 * do not see each other's screens. Open passes an opening argument that picks the starting tab,
 * "0" for import, "1" for export and empty for the statistics tab at index 2 as the tests use it.
 * ScriptedDialogs answers each question in the order it is asked.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/filecontrol/backup.h"
#include "core/filecontrol/encrypted_backup.h"
#include "core/records/settings.h"
#include "gui/filecontrol/about.h"
#include "gui/filecontrol/delete_chooser.h"
#include "gui/filecontrol/filecontrol.h"
#include "gui/filecontrol/tips.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/screen_registry.h"
#include "gui/mainwindow/app_control.h"
#include "jet_writer.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class FileControlScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    // The closing flag is reset in both SetUp and TearDown, so a flag raised by one test never
    // reaches the next.
    SetClosingFlag(0);
    ClearUserSettings();
    SetPaths(ResolvePaths(t.Folder()));
    LoadSettings(t.db());
    // Each restart request only bumps the counter, so a test can count restarts and then read the
    // database files directly.
    SetRestartStarterForTesting([this](const QString&, const QStringList&) { ++restarts; });
  }
  void TearDown() override {
    SetRestartStarterForTesting({});
    RegisterSearchStarter({});
    SetClosingFlag(0);
    // The file control screen is kept loaded under its name and deleted directly; the other
    // screens may have several windows, so they are deleted by screen name.
    delete LoadedScreen(screen::kFilecontrol);
    DeleteWindows(screen::kDelete);
    DeleteWindows(screen::kAbout);
    DeleteWindows(screen::kTips);
  }
  FileControl* Open(const QString& opening) {
    auto* s = qobject_cast<FileControl*>(OpenScreen(screen::kFilecontrol, opening));
    EXPECT_NE(s, nullptr);
    return s;
  }
  // setCurrentIndex alone does not emit activated, which Qt emits only for a user pick, and the
  // screen reacts to activated, so the signal is emitted by hand.
  void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  QString Name() {
    return t->QueryValue("select con_fullname from Contacts where con_id=1")->toString();
  }

  TestDatabase t;
  int restarts = 0;
};

}  // namespace

TEST_F(FileControlScreen, BackUpChangeARowRestoreAndTheRowIsAsItWas) {
  t->RunSql("insert into Contacts (con_id, con_fullname) values (1, 'Jansen')");
  // The backup goes into a subfolder, which is made first so that the export itself does not have
  // to create it.
  const QString backup = QDir(t.Folder()).filePath("stick/vilmara-backup.dat");
  QDir().mkpath(QFileInfo(backup).path());

  {
    ScriptedDialogs dialogs;
    dialogs.AnswerNext(Dialogs::Answer::Yes);  // close the other windows
    FileControl* s = Open("1");
    EXPECT_EQ(s->Tabs()->currentIndex(), 1);
    // The first export choice makes the file that the restore below reads back; with it the CSV
    // format option is switched off.
    Choose(s->ExportChoice(), 0);
    s->ExportFile()->setText(backup);
    EXPECT_FALSE(Field<QRadioButton>(s, "csv")->isEnabled());
    QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.LastText().startsWith("The backup process has completed.")) << dialogs.LastText().toStdString();
    EXPECT_TRUE(QFile::exists(backup));
  }
  // A successful backup leaves this settings slot filled.
  EXPECT_FALSE(Settings().Slot(20).isEmpty());
  t->RunSql("update Contacts set con_fullname='Pietersen' where con_id=1");
  ASSERT_EQ(Name(), "Pietersen");

  {
    ScriptedDialogs dialogs;
    dialogs.AnswerNext(Dialogs::Answer::Yes);  // close the other windows
    // The second Yes confirms the restore after the windows have been closed.
    dialogs.AnswerNext(Dialogs::Answer::Yes);  // restore this backup
    FileControl* s = Open("0");
    Choose(s->ImportChoice(), 0);
    EXPECT_FALSE(Field<QComboBox>(s, "separator")->isEnabled());
    s->ImportFile()->setText(backup);
    QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
    ASSERT_GE(dialogs.Messages().size(), 2);
    EXPECT_TRUE(dialogs.Messages()[1].defaultNo);  // Enter keeps the database as it is
  }
  // The restore ends in exactly one restart request.
  EXPECT_EQ(restarts, 1);
  // The windows are closed on the way to the restart: the result waits for the next start.
  int kind = -1;
  // TakeStartNote returns the stored note and its kind and removes it, which is why the second
  // call comes back empty.
  EXPECT_EQ(TakeStartNote(t.Folder(), &kind), "The backup has been restored successfully.");
  EXPECT_EQ(kind, kMessage);
  EXPECT_TRUE(TakeStartNote(t.Folder(), &kind).isEmpty());  // shown once
  // After the restore no database is current, so the file can be reopened here and shows the row
  // as it was at backup time.
  EXPECT_FALSE(HasCurrentDatabase());
  auto reopened = Database::Open(t.Path());
  EXPECT_EQ(reopened->QueryValue("select con_fullname from Contacts where con_id=1")->toString(), "Jansen");
}

// A plain text file stands in for the backup; both questions are answered Yes, so the refusal
// below can come only from the check of the file itself.
TEST_F(FileControlScreen, ARefusedRestoreClosesNothingAndChangesNothing) {
  QFile text(QDir(t.Folder()).filePath("letter.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Dear parish");
  text.close();
  ScriptedDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  FileControl* s = Open("0");
  Choose(s->ImportChoice(), 0);
  s->ImportFile()->setText(text.fileName());
  QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  EXPECT_TRUE(dialogs.LastText().contains("is not a Vilmara database")) << dialogs.LastText().toStdString();
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(HasCurrentDatabase());
  // The screen is still shown and the database still current: a refused restore closes and
  // restarts nothing.
  EXPECT_TRUE(s->isVisible());
}

TEST_F(FileControlScreen, ChoicesFillTheFileFieldAndExportsStartTheirSearch) {
  QList<FoundRecords> started;
  // The search starter is replaced so that each export or delete request is recorded instead of
  // run.
  RegisterSearchStarter([&started](const FoundRecords& r) { started << r; });
  ScriptedDialogs dialogs;
  FileControl* s = Open("1");
  // A separator line moves on to the next choice.
  Choose(s->ExportChoice(), 1);
  EXPECT_EQ(s->ExportChoice()->currentText(), "Library Exchange");
  // Library Exchange writes to a fixed file, so the field is filled with that name and locked.
  EXPECT_FALSE(s->ExportFile()->isEnabled());
  EXPECT_TRUE(s->ExportFile()->text().endsWith("exchange.sqlite"));
  EXPECT_FALSE(Field<QLabel>(s, "export_note")->isVisible());
  // The library's list says that it is no copy of the library, and which export is.
  Choose(s->ExportChoice(), s->ExportChoice()->findText("Library -> file"));
  EXPECT_TRUE(Field<QLabel>(s, "export_note")->isVisible());
  EXPECT_TRUE(Field<QLabel>(s, "export_note")->text().contains("use \"Library Exchange\""));
  // A plain list export clears the file field and unlocks it for typing, and hides the library
  // note again.
  Choose(s->ExportChoice(), s->ExportChoice()->findText("Contacts -> file"));
  EXPECT_FALSE(Field<QLabel>(s, "export_note")->isVisible());
  EXPECT_TRUE(s->ExportFile()->isEnabled());
  EXPECT_TRUE(s->ExportFile()->text().isEmpty());

  // Nothing to export to: a note, and nothing is closed.
  QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "Please select an export function first, and specify a file name.");

  // The path holds a semicolon and a space; the export is not run here but handed to the search,
  // which must get the path unchanged together with the xlsx format.
  s->ExportFile()->setText("/data/members; 2026.xlsx");
  Field<QRadioButton>(s, "xlsx")->setChecked(true);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0].kind, SearchKind::kContacts);
  EXPECT_EQ(started[0].action, FoundAction::kListExport);
  EXPECT_EQ(started[0].listFormat, ListFormat::kXlsx);
  EXPECT_EQ(started[0].filePath, "/data/members; 2026.xlsx");

  // The bulk delete: the chosen kind goes to the search with the delete action.
  s->Tabs()->setCurrentIndex(2);
  // The delete button on the third tab opens the chooser, whose picked kind goes to the search
  // with the delete action.
  QTest::mouseClick(Field<QPushButton>(s, "delete"), Qt::LeftButton);
  QPointer<DeleteChooser> chooser = ShownWindow<DeleteChooser>(screen::kDelete);
  ASSERT_TRUE(chooser);
  Field<QRadioButton>(chooser, "choice_agenda")->setChecked(true);
  QTest::mouseClick(Field<QPushButton>(chooser, "next"), Qt::LeftButton);
  ASSERT_EQ(started.size(), 2);
  EXPECT_EQ(started[1].kind, SearchKind::kAgenda);
  EXPECT_EQ(started[1].action, FoundAction::kDelete);
  // Processing events lets the chooser's close take effect; the QPointer turns null if the window
  // was deleted, so the check covers both outcomes.
  QApplication::processEvents();
  EXPECT_FALSE(chooser && chooser->isVisible());

  // An import opens the import screen, which reads the chosen file with the chosen separator
  // at once. A "|" in the file's name is part of the name.
  s->Tabs()->setCurrentIndex(0);
  const QString books = QDir(t.Folder()).filePath("books | 2026.csv");
  // A header row and one record whose quoted title holds a comma; the list below shows the title
  // read back whole.
  WriteFile(books,
            "Number,Author(s),Title,Subtitle,Place/source,Publisher,Edition,Page,Remarks,Subject,Type of service,"
            "Liturgical year,Bible: book,Bible: from/to,Bible: notes,Field1,Field2,Field3,Field4,Keywords,Notes,"
            "File names\n17,Brown,\"Hope, at last\"\n");
  Choose(s->ImportChoice(), s->ImportChoice()->findText("CSV file -> Library"));
  s->ImportFile()->setText(books);
  Field<QComboBox>(s, "separator")->setCurrentIndex(1);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  QPointer<Screen> import = ShownWindow<Screen>(screen::kImportList);
  ASSERT_TRUE(import);
  // The window title names the import choice and ends with the number of records read.
  EXPECT_EQ(import->windowTitle(), "Importing information: CSV file -> Library (1)");
  auto* records = Field<QListWidget>(import, "imp_list");
  ASSERT_EQ(records->count(), 1);
  EXPECT_EQ(records->item(0)->text(), "Brown: Hope, at last (17)");
  // The import window is deleted here because TearDown does not clear that screen.
  delete import;
}

TEST_F(FileControlScreen, TheStatisticsShowTheDatabaseAndCompressionReportsBothSizes) {
  ScriptedDialogs dialogs;
  FileControl* s = Open("");
  // With an empty opening the statistics tab is shown, where the start button is hidden.
  EXPECT_EQ(s->Tabs()->currentIndex(), 2);
  EXPECT_FALSE(Field<QPushButton>(s, "start")->isVisible());
  EXPECT_EQ(Field<QLabel>(s, "database_path")->text(), QDir::toNativeSeparators(t.Path()));
  EXPECT_FALSE(Field<QLabel>(s, "file_size")->text().isEmpty());

  // No backup yet: the export of a full backup is offered instead.
  dialogs.AnswerNext(Dialogs::Answer::No);
  // With no backup made yet, answering No switches to the export tab with Full backup chosen
  // instead of compressing.
  QTest::mouseClick(Field<QPushButton>(s, "compress"), Qt::LeftButton);
  EXPECT_EQ(s->Tabs()->currentIndex(), 1);
  EXPECT_EQ(s->ExportChoice()->currentText(), "Full backup");

  s->Tabs()->setCurrentIndex(2);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  // Two Yes answers let the compression go ahead this time.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  QTest::mouseClick(Field<QPushButton>(s, "compress"), Qt::LeftButton);
  EXPECT_TRUE(dialogs.LastText().startsWith("The compression process is finished.")) << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.LastText().contains(" Mb and now takes ")) << dialogs.LastText().toStdString();
  // Unlike a restore, compression leaves the database current.
  EXPECT_TRUE(HasCurrentDatabase());
}

TEST_F(FileControlScreen, TheTipOfTheDayWalksTheTipsAndRemembersWhereItWas) {
  // Writes a tips file with three tips as a Jet table at the path the Tips screen reads.
  JetTable tips{"Tips", {{"tip_id", JetType::LongInteger}, {"tip_rtext", JetType::Memo}}, {}, QString()};
  for (int i = 1; i <= 3; ++i) tips.rows.push_back({i, QStringLiteral("Tip number %1.").arg(i)});
  WriteJetFile(Paths().tipsPath, {tips});
  UserSetting(UserSettingOp::Store, "tips", "13");
  ScriptedDialogs dialogs;
  QPointer<Tips> w = qobject_cast<Tips*>(OpenScreen(screen::kTips));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Text()->toPlainText(), "Tip number 1.");  // after the last comes the first
  EXPECT_EQ(w->Caption()->text(), "Tip 1 from 3");
  QTest::mouseClick(Field<QToolButton>(w, "next"), Qt::LeftButton);
  EXPECT_EQ(w->Text()->toPlainText(), "Tip number 2.");
  QTest::mouseClick(Field<QPushButton>(w, "ok"), Qt::LeftButton);
  // Closing with OK after moving to the second tip stores the tips setting again, checked here as
  // the value it must hold.
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "tips"), "12");

  // Without a tips file: nothing at start, a note when asked for.
  QFile::remove(Paths().tipsPath);
  // Opened with "start" and no tips file, the screen shows nothing and no message; opened plainly
  // it reports that there are no tips.
  EXPECT_EQ(OpenScreen(screen::kTips, "start"), nullptr);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_EQ(OpenScreen(screen::kTips), nullptr);
  EXPECT_EQ(dialogs.LastText(), "There are no tips to show.");
}

TEST_F(FileControlScreen, TheAboutBoxShowsVersionUserAndWhereTheDatabaseIs) {
  Settings().SetSlot(1, "Anna de Vries");
  Settings().SetSlot(14, "1.5.2");
  QPointer<About> about = qobject_cast<About*>(OpenScreen(screen::kAbout));
  ASSERT_TRUE(about);
  // The version line ends with the value of settings slot 14 in parentheses.
  EXPECT_TRUE(about->Fact("version").endsWith(" (1.5.2)")) << about->Fact("version").toStdString();
  EXPECT_EQ(about->Fact("user"), "Anna de Vries");
  EXPECT_EQ(about->Fact("database"), QDir::toNativeSeparators(t.Path()));
  // With no modules the fact reads none, and the SQLite fact is never empty.
  EXPECT_EQ(about->Fact("modules"), "none");
  EXPECT_FALSE(about->Fact("sqlite").isEmpty());
  // Escape closes the box; processing events lets the close happen before its visibility is
  // checked.
  QTest::keyClick(about, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(about && about->isVisible());
}

TEST_F(FileControlScreen, AnEncryptedBackupRestoresOnlyWithItsPassphrase) {
  // Quick keys make the encryption run fast in tests; they are turned off again at the end.
  UseQuickBackupKeysForTesting(true);
  t->RunSql("insert into Contacts (con_id, con_fullname) values (1, 'Jansen')");
  const QString backup = QDir(t.Folder()).filePath("vilmara-backup.vbk");
  {
    // Two passphrases that differ make no backup; the same one twice makes a sealed one.
    ScriptedDialogs dialogs;
    dialogs.AnswerNext(Dialogs::Answer::Yes);  // close the other windows
    dialogs.InputNext("Psalm 23");
    // The second passphrase is the confirmation; because it differs from the first, no file is
    // written.
    dialogs.InputNext("Psalm 32");
    FileControl* s = Open("1");
    Choose(s->ExportChoice(), 0);
    s->ExportFile()->setText(backup);
    auto* encrypt = Field<QCheckBox>(s, "encrypt");
    ASSERT_TRUE(encrypt->isEnabled());
    encrypt->setChecked(true);
    QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
    EXPECT_EQ(dialogs.LastText(), "The two passphrases differ. The backup was not made.");
    EXPECT_FALSE(QFile::exists(backup));

    // The screen stays open, so the second try reuses it and queues one answer per dialog again.
    dialogs.AnswerNext(Dialogs::Answer::Yes);
    dialogs.InputNext("Psalm 23");
    dialogs.InputNext("Psalm 23");
    QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.LastText().startsWith("The backup process has completed.")) << dialogs.LastText().toStdString();
    EXPECT_TRUE(IsEncryptedBackup(backup));
  }
  t->RunSql("update Contacts set con_fullname='Pietersen' where con_id=1");
  {
    ScriptedDialogs dialogs;
    dialogs.AnswerNext(Dialogs::Answer::Yes);  // close the other windows
    dialogs.AnswerNext(Dialogs::Answer::Yes);  // restore this backup
    // A wrong passphrase stops the restore before any restart, and the changed row stays as it is.
    dialogs.InputNext("Psalm 24");
    FileControl* s = Open("0");
    Choose(s->ImportChoice(), 0);
    s->ImportFile()->setText(backup);
    QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.LastText().contains("The passphrase is wrong")) << dialogs.LastText().toStdString();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(Name(), "Pietersen");

    dialogs.AnswerNext(Dialogs::Answer::Yes);
    dialogs.AnswerNext(Dialogs::Answer::Yes);
    // The right passphrase lets the restore go on, and it ends in the one restart counted below.
    dialogs.InputNext("Psalm 23");
    QTest::mouseClick(Field<QPushButton>(s, "start"), Qt::LeftButton);
  }
  EXPECT_EQ(restarts, 1);
  auto reopened = Database::Open(t.Path());
  EXPECT_EQ(reopened->QueryValue("select con_fullname from Contacts where con_id=1")->toString(), "Jansen");
  UseQuickBackupKeysForTesting(false);
}
