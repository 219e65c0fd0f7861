#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/records/settings.h"
#include "core/db/database.h"
#include "core/notes/note_recovery.h"
#include "core/notes/pictures.h"
#include "core/notes/rtf_plain_text.h"
#include "gui/contacts/contacts.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"
#include "gui/notes/notes.h"
#include "gui/notes/notes_view.h"
#include "gui/notes/pic_list.h"
#include "gui/notes/postit_edit.h"
#include "gui/notes/postit_list.h"
#include "gui/framework/rich_text_toolbar.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class NotesScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    savedPaths = Paths();
    SetPaths(ResolvePaths(t.Folder()));
    QDir().mkpath(Paths().picturesFolder);
    RunSql("insert into NoteTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1), (3, 'Mailing', 2)");
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
  }
  void TearDown() override {
    for (const char* name : {screen::kNotes, screen::kPostitEdit, screen::kPostitList, screen::kPicList,
                             screen::kContacts}) {
      if (Screen* s = LoadedScreen(name)) {
        s->hide();
        delete s;
      }
    }
    CloseWindowsBut();
    SetPaths(savedPaths);
  }
  static void Click(QWidget* s, const char* name) {
    auto* b = s->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }
  static void Choose(QWidget* s, const char* name, const QString& text) {
    auto* list = Field<QComboBox>(s, name);
    ASSERT_NE(list, nullptr);
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
  }
  static int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }
  static QByteArray Png(QColor colour, int width = 64, int height = 48) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
  Notes* OpenNotes(const QString& opening) {
    auto* notes = qobject_cast<Notes*>(OpenScreen(screen::kNotes, opening));
    EXPECT_NE(notes, nullptr);
    QApplication::processEvents();
    return notes;
  }

  TestDatabase t;
  ScriptedDialogs dialogs;
  AppPaths savedPaths;
};

// A note is written with formatting, refused while incomplete, stored, walked to and from,
// changed, and read back the same after the notepad was closed.
TEST_F(NotesScreens, WriteAFormattedNoteAndReadItBack) {
  Notes* notes = OpenNotes("*");
  ASSERT_NE(notes, nullptr);
  // No notes yet: a new one at once, dated today.
  EXPECT_EQ(notes->windowTitle(), "My notepad: New entry");
  EXPECT_EQ(Field<QPushButton>(notes, "insert")->text(), "&Save");
  EXPECT_FALSE(Field<QPushButton>(notes, "delete")->isEnabled());
  EXPECT_FALSE(Field<QPushButton>(notes, "goto_postit")->isEnabled());

  Choose(notes, "note_type_id", "Sermon");
  Field<QLineEdit>(notes, "note_subject")->setText("Funeral Jansen");
  RichTextField* editor = notes->Editor();
  editor->setPlainText("   ");
  Click(notes, "insert");
  EXPECT_TRUE(dialogs.LastText().contains("Type, Subject, Text")) << dialogs.LastText().toStdString();
  EXPECT_EQ(Count("select count(*) from Notes"), 0);

  // "Psalm 23" in bold, then plain words.
  editor->clear();
  editor->setFocus();
  Click(notes->Toolbar(), "bold");
  QTest::keyClicks(editor, "Psalm 23");
  Click(notes->Toolbar(), "bold");
  QTest::keyClicks(editor, " at the grave");
  EXPECT_TRUE(notes->Toolbar()->StatusText().startsWith("Row1 ("));
  Click(notes, "insert");
  ASSERT_EQ(Count("select count(*) from Notes"), 1);
  const qint64 first = notes->ShownId();
  EXPECT_EQ(notes->windowTitle(), "My notepad: [Funeral Jansen]");
  EXPECT_EQ(Field<QPushButton>(notes, "insert")->text(), "&New");
  EXPECT_EQ(RtfToPlainText(QueryValue("select note_rtext from Notes")->toString().toLatin1()),
            "Psalm 23 at the grave");

  // A second note, then back to the first: the change to the second is stored on the way.
  Click(notes, "insert");
  Choose(notes, "note_type_id", "Sermon");
  Field<QLineEdit>(notes, "note_subject")->setText("Easter");
  editor->setPlainText("He is risen");
  Click(notes, "insert");
  Field<QLineEdit>(notes, "note_keywords")->setText("resurrection");
  Click(notes, "conn_first");
  EXPECT_EQ(Count("select count(*) from Notes where note_keywords = 'resurrection'"), 1);
  EXPECT_EQ(notes->ShownId(), first);
  Click(notes, "back");
  EXPECT_FALSE(notes->isVisible());

  // Opened again: newest first, and the first note's words are bold as written.
  notes = OpenNotes("*");
  EXPECT_EQ(Field<QLineEdit>(notes, "note_subject")->text(), "Easter");
  Click(notes, "conn_next");
  ASSERT_EQ(notes->ShownId(), first);
  QTextCursor cursor(notes->Editor()->document());
  cursor.setPosition(3);
  EXPECT_TRUE(cursor.charFormat().fontWeight() >= QFont::Bold);
  cursor.setPosition(15);
  EXPECT_FALSE(cursor.charFormat().fontWeight() >= QFont::Bold);
  EXPECT_EQ(notes->Editor()->toPlainText(), "Psalm 23 at the grave");
  EXPECT_FALSE(notes->Fields().IsChanged());
  Click(notes, "back");

  // One note by its id: nothing to walk, nothing new.
  notes = OpenNotes(QStringLiteral("*%1").arg(first));
  EXPECT_FALSE(notes->NavigationBar()->isVisible());
  EXPECT_FALSE(Field<QPushButton>(notes, "insert")->isEnabled());

  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(notes, "delete");
  EXPECT_EQ(Count("select count(*) from Notes"), 1);
  EXPECT_FALSE(notes->isVisible());
}

// A mailing template takes merge fields, once it is stored; a new note of that type does not.
TEST_F(NotesScreens, MailingFieldsGoIntoStoredTemplates) {
  Notes* notes = OpenNotes("*");
  Choose(notes, "note_type_id", "Mailing");
  Field<QLineEdit>(notes, "note_subject")->setText("Christmas letter");
  notes->Editor()->setPlainText("Dear ");
  EXPECT_FALSE(Field<QPushButton>(notes, "mailing")->isVisible());
  Click(notes, "insert");
  ASSERT_TRUE(Field<QPushButton>(notes, "mailing")->isVisible());

  notes->Editor()->moveCursor(QTextCursor::End);
  dialogs.InputNext("99");
  dialogs.InputNext("20");
  Click(notes, "mailing");
  dialogs.InputNext("21");  // not on the first page: nothing
  Click(notes, "mailing");
  EXPECT_EQ(notes->Editor()->toPlainText(), "Dear [Partner date of birth]");

  // The contact's free fields are offered under their own labels, the ones the merge fills.
  const QString savedLabels = Settings().Slot(21);
  Settings().SetSlot(21, DefaultFreeFieldLabels());
  dialogs.Clear();
  dialogs.InputNext("99");
  dialogs.InputNext("43");
  Click(notes, "mailing");
  Settings().SetSlot(21, savedLabels);
  ASSERT_EQ(dialogs.Messages().size(), 2);
  EXPECT_TRUE(dialogs.Messages()[1].text.contains("40 = Remarks\n41 = Special remarks\n42 = Group\n43 = Occupation\n"
                                                 "44 = Keywords\n"))
      << dialogs.Messages()[1].text.toStdString();
  EXPECT_EQ(notes->Editor()->toPlainText(), "Dear [Partner date of birth][Occupation]");
}

// Loading a file over a text asks first; No keeps the text.
TEST_F(NotesScreens, LoadingAFileOverATextAsksFirst) {
  const QString file = t.Folder() + "/letter.rtf";
  WriteFile(file, "{\\rtf1\\ansi {\\b Dear} friends\\par}");
  Notes* notes = OpenNotes("*");
  notes->Editor()->setPlainText("Mine");
  dialogs.FileNext(file);
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(notes, "loadit");
  EXPECT_EQ(notes->Editor()->toPlainText(), "Mine");
  dialogs.FileNext(file);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(notes, "loadit");
  EXPECT_EQ(notes->Editor()->toPlainText(), "Dear friends");
  // Left with an incomplete note: the user gives it up.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(notes, "back");
  EXPECT_EQ(Count("select count(*) from Notes"), 0);
}

// While a note is written, a copy of its text goes to the app folder; what is stored stays
// as stored. After a crash the note offers that copy when it is next opened.
TEST_F(NotesScreens, ARecoveryCopyIsKeptAndOffered) {
  RunSql("insert into Notes (note_id, note_type_id, note_subject, note_rtext) values (7, 2, 'Visit', ?)",
         {QStringLiteral("{\\rtf1 Stored text\\par}")});
  Notes* notes = OpenNotes("*7");
  notes->Editor()->moveCursor(QTextCursor::End);
  QTest::keyClicks(notes->Editor(), " typed");
  const QString copy = NoteRecoveryFile(Paths().appFolder, 7);
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(copy); }));
  EXPECT_EQ(RtfToPlainText(QueryValue("select note_rtext from Notes")->toString().toLatin1()), "Stored text");
  EXPECT_EQ(RtfToPlainText(ReadFile(copy)), "Stored text typed");

  // The program ends here without storing: the notepad goes without a word.
  const QByteArray leftBehind = ReadFile(copy);
  notes->Fields().MarkClean();
  Click(notes, "back");
  delete LoadedScreen(screen::kNotes);
  WriteFile(copy, leftBehind);

  dialogs.AnswerNext(Dialogs::Answer::Yes);
  notes = OpenNotes("*7");
  ASSERT_TRUE(WaitUntil([&] { return notes->Editor()->toPlainText() == "Stored text typed"; }));
  EXPECT_TRUE(dialogs.LastText().contains("ended unexpectedly"));
  Click(notes, "back");
  EXPECT_EQ(RtfToPlainText(QueryValue("select note_rtext from Notes")->toString().toLatin1()), "Stored text typed");
  EXPECT_FALSE(QFile::exists(copy));
}

// A note pinned on a contact through the card's button opens with the card the next time the
// contact is shown; leaving it empty removes it.
TEST_F(NotesScreens, AClipboardNoteBesideTheContactCard) {
  RunSql("insert into Contacts (con_id, con_type_id, con_fullname) values (1, 2, 'Jansen'), (2, 2, 'Pietersen')");
  auto* card = qobject_cast<Contacts*>(OpenScreen(screen::kContacts, "*1"));
  ASSERT_NE(card, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(ShownWindow(screen::kPostitEdit), nullptr);
  Click(card, "goto_postit");
  auto* note = ShownWindow<PostitEdit>(screen::kPostitEdit);
  ASSERT_NE(note, nullptr);
  // In the top left corner, ready to be typed into.
  EXPECT_EQ(note->pos(), note->screen()->availableGeometry().topLeft());
  EXPECT_EQ(note->focusWidget(), Field<QPlainTextEdit>(note, "post_note"));
  // Opened and nothing written yet: no row.
  EXPECT_EQ(Count("select count(*) from Postit"), 0);
  Field<QPlainTextEdit>(note, "post_note")->setPlainText("Wife in hospital");
  Click(note, "back");
  EXPECT_FALSE(note->isVisible());
  EXPECT_EQ(Count("select count(*) from Postit where post_type = 'C' and post_ref_id = 1 and post_clip <> 0 and "
                  "post_note = 'Wife in hospital' and post_ref like '%Jansen%'"),
            1);

  card->hide();
  delete card;
  card = qobject_cast<Contacts*>(OpenScreen(screen::kContacts, "*1"));
  ASSERT_TRUE(WaitUntil([] { return ShownWindow<PostitEdit>(screen::kPostitEdit) != nullptr; }));
  note = ShownWindow<PostitEdit>(screen::kPostitEdit);
  EXPECT_EQ(Field<QPlainTextEdit>(note, "post_note")->toPlainText(), "Wife in hospital");
  EXPECT_TRUE(Field<QPushButton>(card, "goto_postit")->font().bold());

  // Taken off the clipboard: still with its contact, no longer on the list.
  Field<QCheckBox>(note, "post_clip")->setChecked(false);
  Click(note, "back");
  auto* clipboard = qobject_cast<PostitList*>(OpenScreen(screen::kPostitList, "*"));
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (0)");
  EXPECT_EQ(Count("select count(*) from Postit"), 1);

  // The note window's Delete removes the note.
  Click(card, "goto_postit");
  note = ShownWindow<PostitEdit>(screen::kPostitEdit);
  ASSERT_NE(note, nullptr);
  Click(note, "delete");
  EXPECT_EQ(Count("select count(*) from Postit"), 0);
}

// The clipboard lists the pinned notes, filters them by kind and words (an apostrophe is just
// a character), edits the chosen one in place and deletes.
TEST_F(NotesScreens, TheClipboardListsFiltersEditsAndDeletes) {
  RunSql("insert into Postit (post_id, post_type, post_ref_id, post_ref, post_note, post_clip) values "
         "(1, 'C', 5, 'My contacts: Jansen', 'Ring first', -1), (2, 'L', 6, 'My library: Psalms', "
         "'O''Brien''s commentary', -1), (3, 'N', 7, 'My notepad: [Easter]', 'hidden', 0)");
  auto* clipboard = qobject_cast<PostitList*>(OpenScreen(screen::kPostitList, "*"));
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (2)");
  Field<QLineEdit>(clipboard, "search_text")->setText("o'brien");
  Click(clipboard, "search");
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (1)");
  EXPECT_EQ(clipboard->NoteBox()->toPlainText(), "O'Brien's commentary");

  Click(clipboard, "reset");
  Choose(clipboard, "list_type", "Contacts");
  Field<QComboBox>(clipboard, "list_type")->activated(Field<QComboBox>(clipboard, "list_type")->currentIndex());
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (1)");
  clipboard->NoteBox()->setPlainText("Ring first, then visit");
  clipboard->NoteBox()->document()->setModified(true);
  Click(clipboard, "back");
  EXPECT_EQ(QueryValue("select post_note from Postit where post_id = 1")->toString(), "Ring first, then visit");

  clipboard = qobject_cast<PostitList*>(OpenScreen(screen::kPostitList, "*"));
  Click(clipboard, "reset");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(clipboard, "delete");
  EXPECT_EQ(Count("select count(*) from Postit"), 2);
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (1)");
}

// In pictures mode the clipboard lists every picture; deleting one takes its file along, so
// no picture is left behind that nothing can reach.
TEST_F(NotesScreens, TheClipboardListsAndDeletesPictures) {
  const qint64 face = AddPicture(t.db(), "C", 1, "Face", "f.png", Png(Qt::red), Paths().picturesFolder);
  const qint64 cover = AddPicture(t.db(), "L", 2, "Cover", "c.png", Png(Qt::blue), Paths().picturesFolder);
  auto* clipboard = qobject_cast<PostitList*>(OpenScreen(screen::kPostitList, "*"));
  ASSERT_NE(clipboard, nullptr);
  Click(clipboard, "opt_pictures");
  EXPECT_TRUE(clipboard->PicturesMode());
  EXPECT_FALSE(clipboard->NoteBox()->isVisible());
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (2)");
  Choose(clipboard, "list_type", "Library");
  Field<QComboBox>(clipboard, "list_type")->activated(Field<QComboBox>(clipboard, "list_type")->currentIndex());
  EXPECT_EQ(clipboard->windowTitle(), "My clipboard (1)");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(clipboard, "delete");
  EXPECT_EQ(dialogs.LastText(), "Are you sure you want to delete this picture?");
  EXPECT_EQ(Count("select count(*) from Pics where pic_id = ?", {cover}), 0);
  EXPECT_FALSE(QFile::exists(PictureFile(Paths().picturesFolder, cover)));
  EXPECT_TRUE(QFile::exists(PictureFile(Paths().picturesFolder, face)));
}

// Two pictures added to a contact show as thumbnails; a picture whose file is damaged shows
// the placeholder. The files are in the pictures folder under their ids.
TEST_F(NotesScreens, PicturesOfAContactShowAsThumbnails) {
  RunSql("insert into Contacts (con_id, con_type_id, con_fullname) values (1, 2, 'Jansen')");
  const QString red = t.Folder() + "/red.png";
  const QString blue = t.Folder() + "/blue.png";
  WriteFile(red, Png(Qt::red));
  WriteFile(blue, Png(Qt::blue, 400, 300));

  auto* pictures = qobject_cast<PicList*>(OpenScreen(screen::kPicList, "1;C"));
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(pictures->windowTitle(), "My pictures (0)");
  // New and Back without a description or a file: nothing stored.
  Click(pictures, "insert");
  Click(pictures, "back");
  EXPECT_EQ(Count("select count(*) from Pics"), 0);

  pictures = qobject_cast<PicList*>(OpenScreen(screen::kPicList, "1;C"));
  EXPECT_EQ(pictures->Grid()->count(), 0);
  for (const QString& file : {red, blue}) {
    Click(pictures, "insert");
    dialogs.FileNext(file);
    Click(pictures, "update");
  }
  ASSERT_EQ(Count("select count(*) from Pics where pic_type = 'C' and pic_ref_id = 1"), 2);
  const RowSet rows = OpenRecords("select pic_id from Pics order by pic_id");
  EXPECT_EQ(ReadFile(PictureFile(Paths().picturesFolder, rows.At(0, 0).toLongLong())), ReadFile(red));
  EXPECT_EQ(ReadFile(PictureFile(Paths().picturesFolder, rows.At(1, 0).toLongLong())), ReadFile(blue));
  // A third row whose file is not a picture.
  const qint64 broken = AddPicture(t.db(), "C", 1, "Broken", "x.jpg", "\xff\xd8\xff not really", Paths().picturesFolder);

  pictures->Back();
  pictures = qobject_cast<PicList*>(OpenScreen(screen::kPicList, "1;C"));
  ASSERT_EQ(pictures->Grid()->count(), 3);
  EXPECT_EQ(pictures->windowTitle(), "My pictures (3)");
  ASSERT_TRUE(WaitUntil([&] { return pictures->ThumbnailsShown() >= 3; }));
  auto centre = [&](int row) {
    const QImage image = pictures->Grid()->item(row)->icon().pixmap(QSize(112, 112)).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  };
  EXPECT_EQ(centre(0), QColor(Qt::red));
  EXPECT_EQ(centre(1), QColor(Qt::blue));
  EXPECT_NE(centre(2), QColor(Qt::red));
  EXPECT_NE(centre(2), QColor(Qt::blue));
  EXPECT_EQ(pictures->Grid()->item(2)->data(Qt::UserRole).toLongLong(), broken);

  // The description typed in place is stored, cut to its 50 characters.
  pictures->Grid()->item(0)->setText(QString(60, 'd'));
  EXPECT_EQ(Count("select count(*) from Pics where length(pic_desc) = 50"), 1);

  // Deleting the current picture takes its file along.
  pictures->Grid()->setCurrentRow(0);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(pictures, "delete");
  EXPECT_EQ(Count("select count(*) from Pics"), 2);
  EXPECT_FALSE(QFile::exists(PictureFile(Paths().picturesFolder, rows.At(0, 0).toLongLong())));
}

TEST_F(NotesScreens, TheNotesViewerGivesTheTextBack) {
  NotesView view("Notes", "First line");
  view.Editor()->setPlainText("First line\nSecond line");
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_EQ(view.Text(), "First line\nSecond line");
}

}  // namespace
