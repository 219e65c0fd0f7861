/*
 * Drives the library record screen and its helper screens (Bible references, My texts, copying,
 * find and replace, and browsing) through named widgets, then checks stored rows, files and window
 * texts. The LibraryScreens fixture points the app paths at a fresh test folder, builds the
 * library text index and inserts two library types and two Bible books, John sorted 43 and Romans
 * 45. ScriptedDialogs queues answers and chosen files and records each message, so a test queues
 * what a step will ask before clicking. TearDown hides and deletes the loaded screens and restores
 * the saved paths.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/library_texts.h"
#include "core/notes/pictures.h"
#include "core/records/data_events.h"
#include "core/records/lists_of_values.h"
#include "core/records/record_opening.h"
#include "gui/framework/browsing_screen.h"
#include "gui/framework/find_replace.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "gui/library/bible_edit.h"
#include "gui/library/bible_list.h"
#include "gui/library/library.h"
#include "gui/library/library_copy.h"
#include "gui/library/library_text.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Holds the test database, the scripted dialogs and the paths in force before SetUp, which
// TearDown puts back.
class LibraryScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    // Paths are saved before SetPaths so TearDown can restore them; the pictures folder must exist
    // before pictures are added or copied.
    savedPaths = Paths();
    SetPaths(ResolvePaths(t.Folder()));
    QDir().mkpath(Paths().picturesFolder);
    // The text index is made up front so FindInLibraryTexts can find saved texts.
    EnsureLibraryTextIndex(t.db());
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1), (3, 'Book', 2)");
    // type_srt 43 for John and 45 for Romans set book order, so John lists before Romans whatever
    // order the references are entered in.
    RunSql("insert into BibleTypes (type_id, type_val, type_srt) values (2, 'John', 43), (3, 'Romans', 45)");
  }
  void TearDown() override {
    for (const char* name : {screen::kLibrary, screen::kBibleList, screen::kLibraryText, screen::kContacts,
                             screen::kNotes}) {
      // Only screens that were loaded are hidden and deleted; hiding first closes the window
      // before the object goes.
      if (Screen* s = LoadedScreen(name)) {
        s->hide();
        delete s;
      }
    }
    CloseWindowsBut();
    SetPaths(savedPaths);
  }
  // Clicks whether or not the button is enabled; events are processed so the click's effects are
  // visible to the next check.
  static void Click(QWidget* s, const char* name) {
    auto* b = s->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }
  // Chooses by caption, not by stored id, and does not emit activated.
  static void Choose(QWidget* s, const char* name, const QString& text) {
    auto* list = Field<QComboBox>(s, name);
    ASSERT_NE(list, nullptr) << name;
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
  }
  static int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

  // Adds a reference through the list and the reference screen, as the user does.
  void AddReference(BibleList* list, const QString& book, const QString& from, const QString& to) {
    // Back on the edit stores the reference; an unreadable passage leaves the edit open with a
    // message.
    Click(list, "insert");
    auto* edit = ShownWindow<BibleEdit>(screen::kBibleEdit);
    ASSERT_NE(edit, nullptr);
    Choose(edit, "bible_type_id", book);
    Field<QLineEdit>(edit, "from")->setText(from);
    Field<QLineEdit>(edit, "to")->setText(to);
    Click(edit, "back");
  }

  TestDatabase t;
  ScriptedDialogs dialogs;
  AppPaths savedPaths;
};

TEST_F(LibraryScreens, AddReferencesAndTextCopyStepAndDeleteTheCopy) {
  // An empty library starts a new record at once.
  auto* library = qobject_cast<Library*>(OpenScreen(screen::kLibrary, "*"));
  ASSERT_NE(library, nullptr);
  // With no records the screen opens in new-entry mode: insert reads &Save and goto_bible is
  // disabled until the record has an id.
  EXPECT_EQ(Field<QPushButton>(library, "insert")->text(), "&Save");
  EXPECT_EQ(library->windowTitle(), "My libary: New entry");
  EXPECT_FALSE(Field<QPushButton>(library, "goto_bible")->isEnabled());

  // The ".." picker wants the type first.
  Click(library, "pick_lib_author");
  EXPECT_EQ(dialogs.LastText(), "Please enter the type first.");

  // Saving without a type is refused, and the record stays on screen.
  Field<QLineEdit>(library, "lib_title")->setText("Born again");
  Click(library, "insert");
  // The refusal text names the missing field, here Type; nothing is stored.
  EXPECT_TRUE(dialogs.LastText().startsWith("It is not possible to save this information (incomplete entry)."));
  EXPECT_TRUE(dialogs.LastText().contains("Type"));
  EXPECT_EQ(Count("select count(*) from Library"), 0);

  Choose(library, "lib_type_id", "Sermon");
  Field<QLineEdit>(library, "lib_author")->setText("J. de Vries");
  Click(library, "insert");
  ASSERT_EQ(Count("select count(*) from Library"), 1);
  // ShownRecordId gives the stored lib_id once saved, and insert reads &New again.
  const qint64 id = library->ShownRecordId();
  EXPECT_GT(id, 0);
  EXPECT_EQ(library->windowTitle(), "My library: [Born again]");
  EXPECT_EQ(Field<QPushButton>(library, "insert")->text(), "&New");
  EXPECT_TRUE(Field<QPushButton>(library, "goto_bible")->isEnabled());

  // Two references through the list; the record shows them in book order, underlined.
  Click(library, "goto_bible");
  // goto_bible opened the list as a loaded screen, so it is fetched with LoadedScreen.
  auto* list = qobject_cast<BibleList*>(LoadedScreen(screen::kBibleList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Bible references in [Born again] (0)");
  // Romans is entered before John, yet the record lists John first by book sort. The stored range
  // is chapter times 1000 plus verse: 3:16 to 3:18 becomes 3016 to 3018, and the whole chapter 8
  // spans 8000 to 8999.
  AddReference(list, "Romans", "8", "");
  AddReference(list, "John", "3:16", "3:18");
  EXPECT_EQ(list->windowTitle(), "Bible references in [Born again] (2)");
  EXPECT_EQ(Count("select count(*) from BibleRefs where bible_lib_id = ? and bible_from = 3016 and bible_to = 3018 "
                  "and bible_ref = '3:16 - 3:18'",
                  {id}),
            1);
  EXPECT_EQ(Count("select count(*) from BibleRefs where bible_from = 8000 and bible_to = 8999 and bible_ref = '8'"), 1);
  list->Back();
  // The library is made active and shown again through OpenScreen with empty text, which reads the
  // reference and text indicators afresh.
  QApplication::setActiveWindow(library);
  library->activateWindow();
  QApplication::processEvents();
  OpenScreen(screen::kLibrary, "");  // shown again: the indicators are read again
  EXPECT_EQ(Field<QLineEdit>(library, "bible_ref")->text(), "John 3:16 - 3:18; Romans 8");
  EXPECT_TRUE(Field<QPushButton>(library, "goto_bible")->font().underline());

  // A text through "My texts".
  Click(library, "goto_text");
  auto* text = qobject_cast<LibraryText*>(LoadedScreen(screen::kLibraryText));
  ASSERT_NE(text, nullptr);
  // The My texts title adds the record's references after its title.
  EXPECT_EQ(text->windowTitle(), "My texts about [Born again John 3:16 - 3:18; Romans 8]");
  QTest::keyClicks(text->Text(), "For God so loved the world");
  Click(text, "back");
  // Back stores the typed text and indexes it, so a search for one word returns this record's id.
  EXPECT_EQ(FindInLibraryTexts(t.db(), "loved"), QSet<qint64>{id});

  // A picture, then a copy with everything.
  const qint64 picture = AddPicture(t.db(), "L", id, "Pulpit", "pulpit.jpg", "JPEG", Paths().picturesFolder);
  Click(library, "copy");
  auto* copyScreen = ShownWindow<LibraryCopy>(screen::kLibraryCopy);
  ASSERT_NE(copyScreen, nullptr);
  for (const char* option : {"copy_bible", "copy_text", "copy_pictures", "copy_reference"})
    Field<QCheckBox>(copyScreen, option)->setChecked(true);
  Click(copyScreen, "yes");
  EXPECT_EQ(dialogs.LastText(), "The copy has been made - you can now edit this record.");
  const qint64 copy = library->ShownRecordId();
  ASSERT_NE(copy, id);
  EXPECT_EQ(Field<QLineEdit>(library, "lib_title")->text(), "Born again (copy)");
  // The copy is shown at once as the second of two records, its title carrying a suffix.
  EXPECT_EQ(library->PositionText(), "2 from 2");
  EXPECT_EQ(Count("select count(*) from BibleRefs where bible_lib_id = ?", {copy}), 2);
  EXPECT_EQ(FindInLibraryTexts(t.db(), "loved"), (QSet<qint64>{id, copy}));
  // The copy's picture gets its own Pics row and its own file with the same content as the
  // original's.
  const qint64 copiedPicture =
      QueryValue("select pic_id from Pics where pic_type = 'L' and pic_ref_id = ?", {copy})->toLongLong();
  EXPECT_EQ(ReadFile(PictureFile(Paths().picturesFolder, copiedPicture)), "JPEG");

  // Stepping stores the change on the way.
  Field<QLineEdit>(library, "lib_remark")->setText("Edited copy");
  // Moving to the first record saves the edited remark on the copy before leaving it.
  Click(library, "conn_first");
  EXPECT_EQ(library->ShownRecordId(), id);  // newest first: the original was the only one then
  EXPECT_EQ(QueryValue("select lib_remark from Library where lib_id = ?", {copy})->toString(), "Edited copy");
  Click(library, "conn_last");
  EXPECT_EQ(library->ShownRecordId(), copy);

  // Deleting the copy takes its rows and its picture file, and leaves the original whole.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(library, "delete");
  EXPECT_EQ(Count("select count(*) from Library"), 1);
  EXPECT_EQ(Count("select count(*) from BibleRefs where bible_lib_id = ?", {copy}), 0);
  // The copy's picture file is removed while the original's stays, and the text search finds only
  // the original again.
  EXPECT_FALSE(QFile::exists(PictureFile(Paths().picturesFolder, copiedPicture)));
  EXPECT_TRUE(QFile::exists(PictureFile(Paths().picturesFolder, picture)));
  EXPECT_EQ(FindInLibraryTexts(t.db(), "loved"), QSet<qint64>{id});
  EXPECT_EQ(library->ShownRecordId(), id);
  // After the delete the original is shown as the only record.
  EXPECT_EQ(library->PositionText(), "1 from 1");
}

TEST_F(LibraryScreens, DeletingAUsedRecordAsksTwiceAndTheLastOneClosesTheScreen) {
  RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Used')");
  const qint64 id = LastInsertId();
  // Two uses tie the record to services, so deleting it asks a second question.
  RunSql("insert into LibraryUses (libuse_lib_id, libuse_rost_id) values (?1, 4), (?1, 5)", {id});
  auto* library = qobject_cast<Library*>(OpenScreen(screen::kLibrary, "*"));
  ASSERT_NE(library, nullptr);
  // Answers are used in order: Yes to the first question, No to the second, which stops the delete
  // and keeps both uses.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(library, "delete");
  EXPECT_EQ(dialogs.LastText(),
            "This library record is linked to one or more sevices.\r\n\r\nAre you sure you want to delete this "
            "information?");
  EXPECT_EQ(Count("select count(*) from LibraryUses"), 2);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  // With two Yes answers the record and its uses are deleted; it was the last record, so the
  // screen hides.
  Click(library, "delete");
  EXPECT_EQ(Count("select count(*) from Library"), 0);
  EXPECT_EQ(Count("select count(*) from LibraryUses"), 0);
  EXPECT_FALSE(library->isVisible());
}

TEST_F(LibraryScreens, AWrongPassageIsSaidAndNeverStored) {
  RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Psalms')");
  const qint64 id = LastInsertId();
  // The title after the id may itself contain a semicolon: "Psalms; a study" appears whole in the
  // window title.
  auto* list = qobject_cast<BibleList*>(OpenScreen(screen::kBibleList, QString("%1;Psalms; a study").arg(id)));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Bible references in [Psalms; a study] (0)");
  Click(list, "insert");
  // The screen deletes itself once it closes.
  QPointer<BibleEdit> edit = ShownWindow<BibleEdit>(screen::kBibleEdit);
  ASSERT_NE(edit, nullptr);
  Choose(edit, "bible_type_id", "John");
  Field<QLineEdit>(edit, "from")->setText("4:1");
  // A passage ending before it starts is refused; the edit stays open with the typed text and
  // nothing is stored.
  Field<QLineEdit>(edit, "to")->setText("3:2");
  Click(edit, "back");
  EXPECT_EQ(dialogs.LastText(), "The bible reference [4:1 - 3:2] is not correct. Please check your entry.");
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(Field<QLineEdit>(edit, "from")->text(), "4:1");
  EXPECT_EQ(Count("select count(*) from BibleRefs"), 0);

  // A book without a passage is refused too.
  Field<QLineEdit>(edit, "from")->clear();
  Field<QLineEdit>(edit, "to")->clear();
  Click(edit, "back");
  EXPECT_EQ(dialogs.LastText(), "The bible reference [ - ] is not correct. Please check your entry.");
  Choose(edit, "bible_type_id", "John");
  // A chapter alone is stored as the whole chapter, 3000 to 3999.
  Field<QLineEdit>(edit, "from")->setText("3");
  Click(edit, "back");
  EXPECT_TRUE(edit.isNull() || !edit->isVisible());
  EXPECT_EQ(Count("select count(*) from BibleRefs where bible_lib_id = ? and bible_from = 3000 and bible_to = 3999",
                  {id}),
            1);
}

// A passage that cannot be read does not hold the user: Escape gives up the edit and the
// stored reference stays as it was; a readable change is stored by Escape as by Back.
TEST_F(LibraryScreens, EscapeLeavesAnUnreadablePassageWithTheStoredReference) {
  RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Psalms')");
  const qint64 id = LastInsertId();
  RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref, bible_notes) "
         "values (?, 2, 3016, 3016, '3:16', 'kept')",
         {id});
  auto* list = qobject_cast<BibleList*>(OpenScreen(screen::kBibleList, QString("%1;Psalms").arg(id)));
  ASSERT_NE(list, nullptr);
  // Each case edits the one stored reference and presses Escape; expectedFrom and expectedTo give
  // the row that must exist afterwards, and 3016 means the stored reference is unchanged, note
  // 'kept' included.
  const struct {
    const char* from;
    const char* to;
    int expectedFrom;
    int expectedTo;
  } cases[] = {
      {"Hezekiah 1:1", "", 3016, 3016},
      {"3:99", "2", 3016, 3016},
      {"4:1", "3:2", 3016, 3016},
      {"3:17", "", 3017, 3017},  // readable: stored
  };
  // Row 1 is the single reference; the note is changed every time so the check can tell a stored
  // edit from a dropped one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    list->Grid()->SetCurrentRow(1);
    Click(list, "update");
    QPointer<BibleEdit> edit = ShownWindow<BibleEdit>(screen::kBibleEdit);
    ASSERT_NE(edit, nullptr);
    Field<QLineEdit>(edit, "from")->setText(c.from);
    Field<QLineEdit>(edit, "to")->setText(c.to);
    Field<QLineEdit>(edit, "bible_notes")->setText("changed");
    // Messages are cleared so the check below sees only what Escape itself shows, which must be
    // nothing, even for an unreadable passage.
    dialogs.Clear();
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(edit.isNull() || !edit->isVisible());
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastText().toStdString();
    // For "3:17" the row becomes 3017 to 3017 with note 'changed'; the other three cases keep 3016
    // and 'kept'.
    const bool stored = c.expectedFrom != 3016;
    EXPECT_EQ(Count("select count(*) from BibleRefs where bible_lib_id = ? and bible_from = ? and bible_to = ? and "
                    "bible_notes = ?",
                    {id, c.expectedFrom, c.expectedTo, stored ? "changed" : "kept"}),
              1);
    // In every case the table still holds one row, so Escape never adds a second reference.
    EXPECT_EQ(Count("select count(*) from BibleRefs"), 1);
  }
}

// Every screen that walks its rows shows, after a delete, the row before the deleted one, or
// the first row when the first was deleted; never a new row at the end.
TEST_F(LibraryScreens, BrowsingScreensShowTheNeighbourAfterADelete) {
  RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
  RunSql("insert into NoteTypes (type_id, type_val, type_srt) values (2, 'General', 1)");
  // Four rows per table with ids 1 to 4; newest first shows them as 4, 3, 2, 1.
  for (int i = 1; i <= 4; ++i) {
    RunSql("insert into Library (lib_id, lib_type_id, lib_title) values (?, 2, ?)", {i, QString("Title %1").arg(i)});
    RunSql("insert into Contacts (con_id, con_type_id, con_fullname) values (?, 2, ?)", {i, QString("Name %1").arg(i)});
    RunSql("insert into Notes (note_id, note_type_id, note_subject, note_rtext) values (?, 2, ?, '{\\rtf1 x}')",
           {i, QString("Subject %1").arg(i)});
  }
  // Every unscripted question is answered Yes, so each delete goes ahead without queued answers.
  dialogs.AnswerUnscriptedWith(Dialogs::Answer::Yes);
  const struct {
    const char* screen;
    const char* table;
  } screens[] = {{screen::kLibrary, "Library"}, {screen::kContacts, "Contacts"}, {screen::kNotes, "Notes"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    auto* browsing = qobject_cast<BrowsingScreen*>(OpenScreen(s.screen, "*"));
    ASSERT_NE(browsing, nullptr);
    // Newest first: 4, 3, 2, 1.
    ASSERT_EQ(browsing->PositionText(), "1 from 4");
    ASSERT_EQ(browsing->ShownId(), 4);
    // Deleting id 4 at position 1 shows id 3 as first of 3; after MoveLast, deleting id 1 shows id
    // 2 as 2 from 2.
    Click(browsing, "delete");
    EXPECT_EQ(browsing->PositionText(), "1 from 3");
    EXPECT_EQ(browsing->ShownId(), 3);
    EXPECT_FALSE(browsing->IsNewRow());
    browsing->MoveLast();
    ASSERT_EQ(browsing->ShownId(), 1);
    Click(browsing, "delete");
    EXPECT_EQ(browsing->PositionText(), "2 from 2");
    EXPECT_EQ(browsing->ShownId(), 2);
    EXPECT_EQ(Count(QString("select count(*) from %1").arg(s.table)), 2);
    // Back leaves the screen before the next screen type is tried.
    browsing->Back();
  }
}

TEST_F(LibraryScreens, MyTextsKeepsNoEmptyTextAndKeepsItsTextWhenAFileCannotBeRead) {
  RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Advent')");
  const qint64 id = LastInsertId();
  auto* text = qobject_cast<LibraryText*>(OpenScreen(screen::kLibraryText, QString("*%1;Advent").arg(id)));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->windowTitle(), "My texts about [Advent]");
  // Blanks and empty lines are no text: no row is left.
  QTest::keyClicks(text->Text(), "   ");
  QTest::keyClick(text->Text(), Qt::Key_Return);
  // Blanks and a return leave no row in LibraryDocs after Back.
  Click(text, "back");
  EXPECT_EQ(Count("select count(*) from LibraryDocs"), 0);

  // The screen is opened again because Back closed it.
  text = qobject_cast<LibraryText*>(OpenScreen(screen::kLibraryText, QString("*%1;Advent").arg(id)));
  QTest::keyClicks(text->Text(), "Prepare the way");
  // A file that is not RTF is said, and the text stays.
  const QString broken = t.Folder() + "/broken.rtf";
  WriteFile(broken, "This is no rich text at all");
  // FileNext queues the file the next file dialog returns; the Yes answers whether to overwrite
  // the text.
  dialogs.FileNext(broken);
  dialogs.AnswerNext(Dialogs::Answer::Yes);  // overwrite the text?
  Click(text, "openit");
  EXPECT_TRUE(dialogs.LastText().contains("cannot be read as a rich text (RTF) file")) << dialogs.LastText().toStdString();
  // The load fails and the text typed before stays.
  EXPECT_EQ(text->Text()->toPlainText(), "Prepare the way");

  // Saved as a file and opened again, the formatting comes back.
  QTextCursor all = text->Text()->textCursor();
  // The whole text is selected so bold applies to every character.
  all.select(QTextCursor::Document);
  text->Text()->setTextCursor(all);
  Click(text, "bold");
  const QString saved = t.Folder() + "/advent.rtf";
  dialogs.FileNext(saved);
  Click(text, "saveit");
  // The saved file starts with the RTF header; reopening it after clearing restores the text and
  // the bold weight of the first fragment.
  EXPECT_TRUE(ReadFile(saved).startsWith("{\\rtf1"));
  text->Text()->clear();
  dialogs.FileNext(saved);
  Click(text, "openit");
  EXPECT_EQ(text->Text()->toPlainText(), "Prepare the way");
  EXPECT_TRUE(text->Text()->document()->begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
  Click(text, "back");
  // The search is made in upper case and still finds the stored text.
  EXPECT_EQ(FindInLibraryTexts(t.db(), "PREPARE"), QSet<qint64>{id});

  // Delete asks, then takes the row.
  text = qobject_cast<LibraryText*>(OpenScreen(screen::kLibraryText, QString("*%1;Advent").arg(id)));
  // Reopened, the screen shows the stored text; Delete with the queued Yes removes the row and its
  // index entry.
  EXPECT_EQ(text->Text()->toPlainText(), "Prepare the way");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(text, "delete");
  EXPECT_EQ(Count("select count(*) from LibraryDocs"), 0);
  EXPECT_TRUE(FindInLibraryTexts(t.db(), "prepare").isEmpty());
}

TEST_F(LibraryScreens, SearchAndReplaceWorksOnTheTextAndUndoesAsOneStep) {
  RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Grace')");
  const qint64 id = LastInsertId();
  auto* text = qobject_cast<LibraryText*>(OpenScreen(screen::kLibraryText, QString("*%1;Grace").arg(id)));
  ASSERT_NE(text, nullptr);
  text->Text()->setPlainText("Grace upon grace; graceful GRACE.");
  // The caret is put at the end to show that Search starts at the start regardless.
  text->Text()->moveCursor(QTextCursor::End);
  Click(text, "find");
  // The find window is a child of the text screen, named find_replace.
  auto* window = text->findChild<FindReplace*>("find_replace");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());

  // The window's own words.
  const struct {
    const char* name;
    const char* caption;
    const char* tip;
  } buttons[] = {
      {"search", "&Search", "Click here to search."},
      {"replace_one", "&Replace", "Replace the selected text."},
      {"replace_all", "Replace &All", "Replace all found texts."},
      {"back", "&Back", ""},
      {"whole_word", "&Whole word", ""},
      {"match_case", "&Match case", ""},
      {"replacing", "Search and replace", ""},
  };
  for (const auto& b : buttons) {
    auto* button = window->findChild<QAbstractButton*>(b.name);
    ASSERT_NE(button, nullptr) << b.name;
    EXPECT_EQ(button->text(), b.caption);
    // An empty tip means the tooltip is not checked.
    if (*b.tip) {
      EXPECT_EQ(button->toolTip(), b.tip);
    }
  }
  QStringList labels;
  for (QLabel* label : window->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Search &for"));
  EXPECT_TRUE(labels.contains("Replace &by"));
  // Replacing shows only while it is ticked.
  EXPECT_FALSE(window->ReplaceField()->isVisible());
  window->findChild<QCheckBox*>("replacing")->setChecked(true);
  EXPECT_TRUE(window->ReplaceField()->isVisible());

  // "Search" starts at the start whatever the caret, "Next" goes on, and the end is said,
  // not gone round.
  window->FindField()->setText("grace");
  // Without match case "grace" matches at 0, 11, 18 (inside graceful) and 27 (GRACE); four finds
  // select these, the fifth says the end and turns Next back into Search, and the next find starts
  // at 0 again.
  EXPECT_TRUE(window->FindNext());
  EXPECT_EQ(text->Text()->textCursor().selectionStart(), 0);
  EXPECT_EQ(window->findChild<QPushButton*>("search")->text(), "&Next");
  EXPECT_TRUE(window->FindNext());
  EXPECT_EQ(text->Text()->textCursor().selectionStart(), 11);
  EXPECT_TRUE(window->FindNext());
  EXPECT_TRUE(window->FindNext());
  EXPECT_EQ(text->Text()->textCursor().selectionStart(), 27);
  dialogs.Clear();
  EXPECT_FALSE(window->FindNext());
  EXPECT_EQ(dialogs.LastText(), "End of the document.");
  EXPECT_EQ(window->findChild<QPushButton*>("search")->text(), "&Search");
  EXPECT_TRUE(window->FindNext());
  EXPECT_EQ(text->Text()->textCursor().selectionStart(), 0);

  window->findChild<QCheckBox*>("match_case")->setChecked(true);
  window->ReplaceField()->setText("mercy");
  // With match case only the lowercase matches at 11 and 18 are replaced, so graceful becomes
  // mercyful; one undo restores both.
  EXPECT_EQ(window->ReplaceAll(), 2);
  EXPECT_EQ(text->Text()->toPlainText(), "Grace upon mercy; mercyful GRACE.");
  EXPECT_EQ(window->Status(), "2 places replaced.");
  EXPECT_EQ(dialogs.LastText(), "End of the document.");
  text->Text()->undo();
  EXPECT_EQ(text->Text()->toPlainText(), "Grace upon grace; graceful GRACE.");

  // One at a time: a replacement that holds the text is passed, not replaced again.
  window->FindField()->setText("a");
  window->ReplaceField()->setText("ab");
  text->Text()->setPlainText("a a");
  EXPECT_TRUE(window->FindNext());
  EXPECT_TRUE(window->ReplaceOne());
  EXPECT_FALSE(window->ReplaceOne());
  EXPECT_EQ(text->Text()->toPlainText(), "ab ab");
  EXPECT_EQ(dialogs.LastText(), "End of the document.");

  window->FindField()->setText("hope");
  // A text that never occurs gives the not-found message.
  EXPECT_FALSE(window->FindNext());
  EXPECT_EQ(dialogs.LastText(), "The search text has not been found.");
  // Yes is queued for the question close asks about the changed text.
  dialogs.AnswerNext(Dialogs::Answer::Yes);  // the changed text is given up
  text->close();
}

}  // namespace

// The reference screen's books and the use screen's services follow what is added meanwhile elsewhere.
TEST_F(LibraryScreens, ChoicesOfferWhatIsAddedWhileTheyAreOpen) {
  RunSql("insert into Library (lib_type_id, lib_title) values (2, 'Advent')");
  const QString lib = QString::number(LastInsertId());
  RunSql("insert into PlaceTypes (type_val) values ('North')");
  const qint64 north = LastInsertId();

  // RecordOpening::Add(lib) builds the text that opens the edit screen to add a row for this
  // record.
  ASSERT_TRUE(OpenScreen(screen::kBibleEdit, RecordOpening::Add(lib).Text()));
  auto* edit = ShownWindow<BibleEdit>(screen::kBibleEdit);
  ASSERT_NE(edit, nullptr);
  Choose(edit, "bible_type_id", "Romans");
  ListRow book;
  book.description = "Genesis";
  book.sort = "1";
  // Genesis with sort 1 is stored the way the settings screen stores a line; the open edit rereads
  // its books, lists Genesis first and keeps Romans chosen.
  StoreListRow(t.db(), "BibleTypes", book);  // as the settings screen stores a line
  auto* books = Field<QComboBox>(edit, "bible_type_id");
  EXPECT_EQ(books->itemText(0), "Genesis");
  EXPECT_EQ(books->currentText(), "Romans");  // what was chosen stays chosen

  ASSERT_TRUE(OpenScreen(screen::kLibraryUseEdit, RecordOpening::Add(lib).Text()));
  auto* use = ShownWindow<QWidget>(screen::kLibraryUseEdit);
  ASSERT_NE(use, nullptr);
  auto* services = Field<QComboBox>(use, "libuse_rost_id");
  // No Roster rows exist yet, so no service is offered.
  EXPECT_EQ(services->count(), 0);
  RunSql("insert into Roster (rost_date, rost_time, rost_place_type_id) values ('2026-12-20', '10:00', ?)", {north});
  // Announcing the Roster change, as a save does, makes the open use screen read its services
  // again; the new one shows its place name.
  DataEvents::Instance().Announce("Roster", LastInsertId());  // as the save step does
  ASSERT_EQ(services->count(), 1);
  EXPECT_TRUE(services->itemText(0).contains("North"));
  // Every question asked when the screens close at teardown is answered Yes.
  dialogs.AnswerUnscriptedWith(Dialogs::Answer::Yes);  // closing the screens throws away what was chosen
}
