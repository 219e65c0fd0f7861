#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/notes/note_recovery.h"
#include "core/notes/notes.h"
#include "core/notes/pictures.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

int Count(TestDatabase& t, const QString& sql, const SqlParams& params = {}) {
  return t->QueryValue(sql, params)->toInt();
}

}  // namespace

// A deleted note takes its clipboard notes and its pictures along, rows and files; the
// pictures of other records stay. Refused, it keeps all of them.
TEST(Notes, DeleteTakesClipboardNotesAndPicturesAlong) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Pictures/";
  t->RunSql("insert into NoteTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1)");
  t->RunSql("insert into Notes (note_id, note_type_id, note_subject, note_rtext) values (5, 2, 'Funeral', 'x'), "
            "(6, 2, 'Wedding', 'y')");
  t->RunSql("insert into Postit (post_type, post_ref_id, post_note, post_clip) values ('N', 5, 'call', -1), "
            "('N', 6, 'keep', -1), ('C', 5, 'a contact', -1)");
  const qint64 first = AddPicture(t.db(), "N", 5, "grave", "a.png", "one", folder);
  const qint64 second = AddPicture(t.db(), "N", 5, "flowers", "b.png", "two", folder);
  const qint64 contacts = AddPicture(t.db(), "C", 5, "face", "c.png", "three", folder);

  // Refused half-way: nothing goes, no file either.
  t->RunSql("create trigger refuse before delete on Notes begin select raise(abort, 'refused'); end");
  EXPECT_THROW(DeleteNote(t.db(), 5, folder), DbError);
  EXPECT_EQ(Count(t, "select count(*) from Pics"), 3);
  EXPECT_EQ(Count(t, "select count(*) from Postit"), 3);
  EXPECT_TRUE(QFile::exists(PictureFile(folder, first)));

  t->RunSql("drop trigger refuse");
  EXPECT_EQ(DeleteNote(t.db(), 5, folder), 2);
  EXPECT_EQ(Count(t, "select count(*) from Notes"), 1);
  EXPECT_EQ(Count(t, "select count(*) from Postit where post_type = 'N' and post_ref_id = 5"), 0);
  EXPECT_EQ(Count(t, "select count(*) from Postit"), 2);  // note 6's and the contact's stay
  EXPECT_FALSE(QFile::exists(PictureFile(folder, first)));
  EXPECT_FALSE(QFile::exists(PictureFile(folder, second)));
  EXPECT_EQ(ReadFile(PictureFile(folder, contacts)), "three");
}

TEST(Notes, ACompleteNoteHasTypeSubjectAndText) {
  struct Case {
    qint64 type;
    const char* subject;
    const char* text;
    const char* missing;
  } cases[] = {
      {2, "Visit", "Said much", ""},
      {2, "Visit", "   \n\t ", "Type, Subject, Text"},  // only spaces: no text
      {1, "Visit", "Said much", "Type, Subject, Text"},  // the empty choice is no type
      {2, "  ", "Said much", "Type, Subject, Text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NoteMissingFields(c.type, c.subject, c.text), QString::fromLatin1(c.missing)) << c.subject << c.text;
}

// The notepad's own search: subject or keywords, any case, newest first; what the user
// types is text, not a pattern.
TEST(Notes, SearchLooksInSubjectsAndKeywords) {
  TestDatabase t;
  t->RunSql("insert into Notes (note_id, note_subject, note_keywords) values (1, 'Funeral Jansen', 'grief'), "
            "(2, 'Sermon', 'Easter, GRIEF'), (3, '100% sure', null), (4, 'Budget', 'money')");
  EXPECT_EQ(NoteIdsMatching(t.db(), "grief"), (QList<qint64>{2, 1}));
  EXPECT_EQ(NoteIdsMatching(t.db(), "%"), QList<qint64>{3});
  EXPECT_EQ(NoteIdsMatching(t.db(), "o'brien"), QList<qint64>{});
  EXPECT_EQ(NoteIdsMatching(t.db(), "  "), (QList<qint64>{4, 3, 2, 1}));
}

TEST(Notes, MailingTemplatesAreTheTypeMailingExactly) {
  TestDatabase t;
  t->RunSql("insert into NoteTypes (type_id, type_val, type_srt) values (2, 'Mailing', 1), (3, 'mailing ', 2)");
  EXPECT_TRUE(IsMailingType(t.db(), 2));
  EXPECT_FALSE(IsMailingType(t.db(), 3));
  EXPECT_FALSE(IsMailingType(t.db(), 1));
}

// The field picker's two pages and what a typed number inserts on each.
TEST(Notes, MailingFieldPicker) {
  const QStringList fields = MailingFields({" Elder ", "Choir", ""});
  ASSERT_EQ(fields.size(), 44);
  EXPECT_EQ(fields.at(40), "Elder");
  EXPECT_EQ(fields.last(), "Keywords");
  const QString first = MailingFieldPrompt(fields, MailingPage::First);
  EXPECT_TRUE(first.startsWith("Select a field from the below list:\n1 = Date\n2 = Number\n"));
  EXPECT_TRUE(first.endsWith("20 = Partner date of birth\n\n99 = Next ..."));
  EXPECT_TRUE(MailingFieldPrompt(fields, MailingPage::Second).contains("21 = Partner age\n"));

  struct Case {
    MailingPage page;
    const char* typed;
    std::optional<QString> insert;
    std::optional<MailingPage> turn;
  } cases[] = {
      {MailingPage::First, "5", "[Name]", std::nullopt},
      {MailingPage::First, "21", std::nullopt, std::nullopt},
      {MailingPage::First, "0", std::nullopt, std::nullopt},
      {MailingPage::First, "abc", std::nullopt, std::nullopt},
      {MailingPage::First, "99", std::nullopt, MailingPage::Second},
      {MailingPage::Second, "20", "[Partner date of birth]", std::nullopt},
      {MailingPage::Second, "19", std::nullopt, std::nullopt},
      {MailingPage::Second, "41", "[Elder]", std::nullopt},
      {MailingPage::Second, "43", std::nullopt, std::nullopt},  // a free field without label
      {MailingPage::Second, "44", "[Keywords]", std::nullopt},
      {MailingPage::Second, "45", std::nullopt, std::nullopt},
      {MailingPage::Second, "99", std::nullopt, MailingPage::First},
  };
  for (const Case& c : cases) {
    const MailingAnswer answer = MailingFieldAnswer(fields, c.page, c.typed);
    EXPECT_EQ(answer.insert, c.insert) << c.typed;
    EXPECT_EQ(answer.turnTo, c.turn) << c.typed;
  }
}

// ---- clipboard notes ---------------------------------------------------------------------------

// Every kind of record can carry a note: pinned with its first text, taken off the clipboard
// and back, and gone with an emptied text.
TEST(ClipboardNotes, PinnedAndUnpinnedOnEveryKindOfRecord) {
  TestDatabase t;
  for (const char* letter : {"A", "C", "F", "G", "L", "M", "N", "R", "T"}) {
    SCOPED_TRACE(letter);
    const auto opening = ClipboardNoteOpening::Parse(QStringLiteral("%1;12;Caption of %1").arg(letter));
    ASSERT_TRUE(opening);
    // Opened and left empty: no row.
    ClipboardNote note = ReadClipboardNote(t.db(), opening->letter, opening->id);
    EXPECT_EQ(note.postId, 0);
    note.description = opening->description;
    EXPECT_EQ(StoreClipboardNote(t.db(), opening->letter, opening->id, note), 0);
    EXPECT_FALSE(HasClipboardNote(t.db(), letter, 12));

    note.text = "Ring before visiting";
    note.postId = StoreClipboardNote(t.db(), opening->letter, opening->id, note);
    EXPECT_TRUE(HasClipboardNote(t.db(), letter, 12));
    EXPECT_FALSE(HasClipboardNote(t.db(), letter, 13));
    EXPECT_EQ(Count(t, "select count(*) from view_postit where post_type = ? and post_clip <> 0", {letter}), 1);
    EXPECT_EQ(t->QueryValue("select expl from view_postit where post_type = ?", {letter})->toString(),
              QStringLiteral("Caption of %1Ring before visiting").arg(letter));

    note.onClipboard = false;
    note.description = QStringLiteral("New caption");
    StoreClipboardNote(t.db(), letter, 12, note);
    EXPECT_EQ(Count(t, "select count(*) from view_postit where post_type = ? and post_clip <> 0", {letter}), 0);
    const ClipboardNote read = ReadClipboardNote(t.db(), letter, 12);
    EXPECT_EQ(read.postId, note.postId);  // still pinned to its record
    EXPECT_EQ(read.text, "Ring before visiting");
    EXPECT_FALSE(read.onClipboard);
    EXPECT_EQ(read.description, "New caption");

    note.text = "  \n ";
    EXPECT_EQ(StoreClipboardNote(t.db(), letter, 12, note), 0);
    EXPECT_FALSE(HasClipboardNote(t.db(), letter, 12));
  }
  EXPECT_EQ(Count(t, "select count(*) from Postit"), 0);
}

TEST(ClipboardNotes, OpeningText) {
  const auto opening = ClipboardNoteOpening::Parse("C;123;My contacts: Jansen; Piet");
  ASSERT_TRUE(opening);
  EXPECT_EQ(*opening, (ClipboardNoteOpening{"C", 123, "My contacts: Jansen"}));
  EXPECT_EQ(ClipboardNoteOpening::Parse("L;7;" + QString(150, 'x'))->description.size(), 100);
  EXPECT_EQ(ClipboardNoteOpening::Parse("N;8")->description, "");
  for (const char* bad : {"", "C;;x", "C;abc;x", "C;0;x", "CC;5;x"}) EXPECT_FALSE(ClipboardNoteOpening::Parse(bad)) << bad;
}

// A note deleted from the clipboard while its window was open comes back when the window
// is left with a text: what the user wrote is not lost. A note whose record was deleted
// meanwhile does not: it would be pinned to nothing.
TEST(ClipboardNotes, ANoteDeletedMeanwhileIsAddedAgainWhileItsRecordExists) {
  TestDatabase t;
  t->RunSql("insert into Contacts (con_id, con_fullname) values (4, 'Jansen'), (5, 'Visser')");
  ClipboardNote note{0, "first", true, "Card"};
  note.postId = StoreClipboardNote(t.db(), "C", 4, note);
  DeleteClipboardNote(t.db(), note.postId);
  note.text = "second";
  EXPECT_GT(StoreClipboardNote(t.db(), "C", 4, note), 0);
  EXPECT_EQ(ReadClipboardNote(t.db(), "C", 4).text, "second");

  ClipboardNote other{0, "gone", true, "Card"};
  other.postId = StoreClipboardNote(t.db(), "C", 5, other);
  t->RunSql("delete from Contacts where con_id = 5");
  DeleteClipboardNotes(t.db(), "C", 5);
  EXPECT_EQ(StoreClipboardNote(t.db(), "C", 5, other), 0);
  EXPECT_FALSE(HasClipboardNote(t.db(), "C", 5));
}

TEST(ClipboardNotes, KindsAndDetailTargets) {
  const QStringList kinds = ClipboardKinds(false).split(';');
  ASSERT_EQ(kinds.size(), 13);
  EXPECT_EQ(kinds.at(8), "Notepad");
  EXPECT_EQ(ClipboardKindLetter(false, 8), "N");
  EXPECT_EQ(ClipboardKindLetter(false, 2), "");  // a separator
  EXPECT_EQ(ClipboardKindLetter(false, 12), "T");
  EXPECT_EQ(ClipboardKindLetter(true, 2), "C");

  EXPECT_EQ(ClipboardDetailTarget("C", 9).screen, "contacts");
  EXPECT_EQ(ClipboardDetailTarget("C", 9).openingText, "*9");
  EXPECT_EQ(ClipboardDetailTarget("N", 9).openingText, "*9");
  EXPECT_EQ(ClipboardDetailTarget("A", 9).screen, "agenda_edit");
  EXPECT_EQ(ClipboardDetailTarget("A", 9).openingText, "U;0;9;");
  EXPECT_EQ(ClipboardDetailTarget("X", 9).screen, "");
}

// ---- pictures ----------------------------------------------------------------------------------

TEST(Pictures, DescriptionsAreStoredCut) {
  TestDatabase t;
  const qint64 id = StorePictureDescription(t.db(), 0, "C", 3, QString(60, 'd'));
  EXPECT_EQ(t->QueryValue("select length(pic_desc) from Pics where pic_id = ?", {id})->toInt(), 50);
  EXPECT_EQ(StorePictureDescription(t.db(), id, "C", 3, "Wedding"), id);
  EXPECT_EQ(t->QueryValue("select pic_desc from Pics where pic_id = ?", {id})->toString(), "Wedding");
  EXPECT_EQ(Count(t, "select count(*) from Pics"), 1);
}

// Replacing a picture: the id stays, the old file is whole until the new one takes its name,
// and a crash between the two is settled at the next start. The same file again changes
// nothing; a file that cannot be read leaves the old picture.
TEST(Pictures, ReplaceWritesAside) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Pictures/";
  const qint64 id = AddPicture(t.db(), "C", 3, "Face", "old.jpg", "old picture", folder);
  const QString chosen = t.Folder() + "/new.jpg";
  WriteFile(chosen, "new picture");

  EXPECT_EQ(ReplacePictureFile(t.db(), id, chosen, folder), PictureReplaced::Replaced);
  EXPECT_EQ(ReadFile(PictureFile(folder, id)), "new picture");
  EXPECT_EQ(t->QueryValue("select pic_file from Pics where pic_id = ?", {id})->toString(), "new.jpg");
  EXPECT_EQ(ReplacePictureFile(t.db(), id, chosen, folder), PictureReplaced::Unchanged);
  // Its own file chosen: before, this deleted the picture and then copied nothing.
  EXPECT_EQ(ReplacePictureFile(t.db(), id, PictureFile(folder, id), folder), PictureReplaced::Unchanged);
  EXPECT_EQ(ReadFile(PictureFile(folder, id)), "new picture");

  EXPECT_THROW(ReplacePictureFile(t.db(), id, t.Folder() + "/missing.jpg", folder), DbError);
  EXPECT_EQ(ReadFile(PictureFile(folder, id)), "new picture");

  // A crash after the copy, before the rename: the old picture is still whole...
  WriteFile(chosen, "newest picture");
  ASSERT_TRUE(WritePictureReplacement(t.db(), id, chosen, folder));
  EXPECT_EQ(ReadFile(PictureFile(folder, id)), "new picture");
  // ... and the next start puts the new one in its place.
  EXPECT_EQ(RecoverPictureFiles(t.db(), folder).renamed, 1);
  EXPECT_EQ(ReadFile(PictureFile(folder, id)), "newest picture");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::number(id)});
}

TEST(Pictures, DeletingRemovesRowsAndFiles) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Pictures/";
  QList<qint64> ids;
  for (const char* name : {"a", "b", "c"}) ids << AddPicture(t.db(), "C", 8, name, name, name, folder);
  const qint64 other = AddPicture(t.db(), "L", 8, "cover", "d", "d", folder);

  DeletePicture(t.db(), ids.takeFirst(), folder);
  EXPECT_EQ(Count(t, "select count(*) from Pics"), 3);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);

  EXPECT_EQ(DeletePictures(t.db(), "C", 8, folder), 2);
  EXPECT_EQ(Count(t, "select count(*) from Pics"), 1);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::number(other)});
}

// A file left in the folder (its row went while the file could not) is never taken over by
// a new picture: the counter starts above it, and it is never lowered.
TEST(Pictures, TheCounterStartsAboveEveryFile) {
  TestDatabase t;
  const QString folder = t.Folder() + "/Pictures/";
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteFile(folder + "57", "a stranger's picture");
  WriteFile(folder + "60.saving", "half");
  WriteFile(folder + "readme.txt", "not ours");
  EXPECT_EQ(RaisePictureCounter(t.db(), folder), 60);
  const qint64 id = AddPicture(t.db(), "C", 1, "new", "n.png", "mine", folder);
  EXPECT_EQ(id, 61);
  EXPECT_EQ(ReadFile(folder + "57"), "a stranger's picture");

  QFile::remove(folder + "57");
  QFile::remove(folder + "60.saving");
  EXPECT_EQ(RaisePictureCounter(t.db(), folder), 61);
  EXPECT_EQ(AddPicture(t.db(), "C", 1, "next", "n.png", "mine", folder), 62);
}

// ---- recovery copies -----------------------------------------------------------------------------

TEST(NoteRecovery, ACopyIsOfferedOnlyWhenItDiffers) {
  TestDatabase t;
  const QString app = t.Folder() + "/";
  EXPECT_FALSE(ReadNoteRecovery(app, 4, "stored"));
  ASSERT_TRUE(WriteNoteRecovery(app, 4, "typed"));
  ASSERT_TRUE(WriteNoteRecovery(app, 0, "a new note"));
  EXPECT_EQ(ReadNoteRecovery(app, 4, "stored"), QByteArray("typed"));
  EXPECT_FALSE(ReadNoteRecovery(app, 4, "typed"));  // stored after all
  EXPECT_EQ(ReadNoteRecovery(app, 0, ""), QByteArray("a new note"));
  RemoveNoteRecovery(app, 4);
  EXPECT_FALSE(ReadNoteRecovery(app, 4, "stored"));
  EXPECT_FALSE(QFile::exists(NoteRecoveryFile(app, 4)));
  // Nothing of it goes into the database.
  EXPECT_EQ(Count(t, "select count(*) from Notes"), 0);
}
