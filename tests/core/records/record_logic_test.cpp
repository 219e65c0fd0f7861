/*
 * Exercises the helpers a record form relies on: error and message dialogs, time lists, typed
 * dates, SaveRecord on a RecordBinding, the value picker and the RecordOpening text.
 * ScriptedDialogs answers every dialog, and each answer must be queued with AnswerNext before the
 * call that asks. Saves are checked through QueryValue against the TestDatabase, so each test sees
 * both the returned SaveResult and what was really written or rolled back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/records/error_report.h"
#include "core/records/record_binding.h"
#include "core/records/data_events.h"
#include "core/records/record_opening.h"
#include "core/records/save_record.h"
#include "core/records/time_list.h"
#include "core/records/value_picker.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

TEST(ErrorReport, TextsAndAnswers) {
  ScriptedDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  // The first letter of the text selects the message. The dialog answer comes back as 6 for Yes
  // and 7 for No.
  EXPECT_EQ(ReportError("X"), 6);
  EXPECT_EQ(dialogs.LastTitle(), "Note");
  EXPECT_EQ(dialogs.LastText(),
            "It is not possible to save this information (incomplete entry).\r\n\r\n\r\n"
            "Do you want to close this window ? Any pending changes will not be saved.");
  dialogs.AnswerNext(Dialogs::Answer::No);
  // Everything after the code letter is the list of required fields, indented into the message.
  EXPECT_EQ(ReportError("XPriority, Description, Date"), 7);
  EXPECT_TRUE(dialogs.LastText().contains("The following fields have to be entered:\r\n          Priority, Description, Date\r\n"
                                          "All other fields are optional"));
  // A delete error puts the database error text into the message, asks no question, and returns 0.
  EXPECT_EQ(ReportError("D", "FOREIGN KEY constraint failed"), 0);
  EXPECT_EQ(dialogs.LastText(),
            "It is not possible to delete this information (it is used elsewhere in Vilmara).\r\n\r\n"
            "The error is: FOREIGN KEY constraint failed");
  EXPECT_EQ(ErrorReportText("A"), "You have to enter a valid date, or leave the field empty,");
  EXPECT_EQ(ErrorReportText("Q"), "It is not possible to view this information.");
}

TEST(ErrorReport, ShowMessageKinds) {
  ScriptedDialogs dialogs;
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  EXPECT_TRUE(ShowMessage(kConfirm, "Sure?"));
  dialogs.AnswerNext(Dialogs::Answer::No);
  EXPECT_FALSE(ShowMessage(kConfirm, "Sure?"));
  EXPECT_EQ(dialogs.LastTitle(), "Confirm");
  // Kinds other than kConfirm return true whatever the answer. The last title shows that the
  // unknown kind 5 appears as a plain Message.
  for (int kind : {int(kNote), int(kProblem), 5}) EXPECT_TRUE(ShowMessage(kind, "x"));
  EXPECT_EQ(dialogs.LastTitle(), "Message");
  // %f in the text is replaced by the third argument.
  ShowMessage(kProblem, "The file [%f] does not exist.", "a.csv");
  EXPECT_EQ(dialogs.LastText(), "The file [a.csv] does not exist.");
}

TEST(TimeList, FillNormalizeFollow) {
  // Runs from 8 to 22 in steps of 15 minutes, with both ends included.
  const QStringList items = TimeListItems(8, 22, 15);
  EXPECT_EQ(items.first(), "08:00");
  EXPECT_EQ(items[1], "08:15");
  EXPECT_EQ(items[items.size() - 2], "21:45");
  EXPECT_EQ(items.last(), "22:00");
  // A step of 0 behaves as 15 minutes, so the list still reaches its end.
  EXPECT_EQ(TimeListItems(9, 10, 0), (QStringList{"09:00", "09:15", "09:30", "09:45", "10:00"}));  // no endless loop

  const struct {
    const char* typed;
    const char* result;  // nullptr: rejected
  } cases[] = {{"930", nullptr}, {"9:30", "09:30"}, {"00:30", nullptr}, {"10:00", "10:00"},
               {"23:59", "23:59"}, {"24:00", nullptr}, {"12:60", nullptr}, {"", ""}, {"abc", nullptr}};
  for (const auto& c : cases) {
    const auto r = NormalizeTime(c.typed);
    if (c.result) {
      ASSERT_TRUE(r.has_value()) << c.typed;
      EXPECT_EQ(*r, c.result) << c.typed;
    } else {
      EXPECT_FALSE(r.has_value()) << c.typed;
    }
  }
  // The start is kept when the end is empty or earlier. A later end is taken instead.
  EXPECT_EQ(FollowUntil("10:00", ""), "10:00");
  EXPECT_EQ(FollowUntil("10:00", "09:00"), "10:00");
  EXPECT_EQ(FollowUntil("10:00", "11:00"), "11:00");
}

TEST(Dates, WhatUsersTypeAndOpeningTexts) {
  const struct {
    const char* typed;
    QDate date;
  } cases[] = {{"31-12-2026", QDate(2026, 12, 31)}, {"31/12/2026", QDate(2026, 12, 31)},
               {"31.12.26", QDate(2026, 12, 31)},   {"31-Dec-2026", QDate(2026, 12, 31)},
               {"5 mei 1948", QDate(1948, 5, 5)},   {"2026-12-31", QDate(2026, 12, 31)},
               {"29-2-2023", QDate()},              {"tomorrow", QDate()}};
  // Day comes first, and -, / and . all separate. A two-digit year 26 means 2026, and English and
  // Dutch month names are read, as is ISO order. An impossible day or a word gives an invalid
  // QDate.
  for (const auto& c : cases) EXPECT_EQ(ParseUserDate(c.typed), c.date) << c.typed;
  // An opening text marks a date with a leading asterisk. The asterisk alone gives no date.
  EXPECT_EQ(ParseOpeningDate("*2026-12-12"), QDate(2026, 12, 12));
  EXPECT_FALSE(ParseOpeningDate("*").isValid());
}

TEST(SaveRecord, StoresDiscardsOrStays) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RecordBinding action(t.db(), "Actions", "act_id");
  action.StartNew();
  action.SetValue("act_notes", "Call the Bäckers");

  dialogs.AnswerNext(Dialogs::Answer::No);
  // A non-empty list of missing fields blocks the insert. No keeps the window open, Yes drops the
  // entry, and neither writes a row.
  EXPECT_EQ(SaveRecord(action, 'I', "Priority, Description, Date").result, SaveResult::Stay);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  EXPECT_EQ(SaveRecord(action, 'I', "Priority, Description, Date").result, SaveResult::Discarded);
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);

  // With nothing missing, the insert is stored and the outcome carries the new id used below.
  const SaveOutcome stored = SaveRecord(action, 'I', "");
  ASSERT_EQ(stored.result, SaveResult::Stored);
  EXPECT_EQ(QueryValue("select act_notes from Actions where act_id = ?", {stored.id})->toString(), "Call the Bäckers");

  // A refusal in the further writes rolls the row back too, and the binding forgets the id.
  RecordBinding second(t.db(), "Actions", "act_id");
  second.StartNew();
  second.SetValue("act_notes", "Series head");
  dialogs.AnswerNext(Dialogs::Answer::No);
  // The callback gets the new row's id and makes further writes. Their failure is reported with
  // the database error text, and the answer No keeps the window.
  const SaveOutcome refused = SaveRecord(second, 'I', "", [&](qint64) {
    RunSql("insert into Actions (act_status_id) values (77)");  // no such status
  });
  EXPECT_EQ(refused.result, SaveResult::Stay);
  EXPECT_TRUE(dialogs.LastText().contains("The error is: FOREIGN KEY constraint failed"));
  EXPECT_TRUE(second.IsNew());
  // Only the action stored earlier remains.
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 1);

  RecordBinding existing(t.db(), "Actions", "act_id");
  ASSERT_TRUE(existing.Load(stored.id));
  // Mode 'D' deletes the loaded row and reports Stored.
  EXPECT_EQ(SaveRecord(existing, 'D', "").result, SaveResult::Stored);
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
  // An unknown column throws DbError instead of being ignored.
  EXPECT_THROW(existing.SetValue("no_such_column", 1), DbError);
}

TEST(ValuePicker, ChoicesAndAnswers) {
  TestDatabase t;
  for (const char* city : {"Zwolle", "Amsterdam", "", "Zwolle"})
    RunSql("insert into Contacts (con_city) values (?)", {QString(city)});
  // Choices come back distinct and sorted, without empty values. The second call shows that the
  // table argument may carry a where clause.
  EXPECT_EQ(PickValueChoices(t.db(), "contacts", "con_city"), (QStringList{"Amsterdam", "Zwolle"}));
  EXPECT_EQ(PickValueChoices(t.db(), "contacts where con_city like 'Z%'", "con_city"), QStringList{"Zwolle"});
  // Add appends the picked value to the current text, Replace swaps it in, and Back leaves the
  // text as it was.
  EXPECT_EQ(ApplyPickedValue("Zwolle ", Dialogs::PickAnswer::Add, "Amsterdam"), "Zwolle Amsterdam");
  EXPECT_EQ(ApplyPickedValue("Zwolle", Dialogs::PickAnswer::Replace, "Amsterdam"), "Amsterdam");
  EXPECT_EQ(ApplyPickedValue("Zwolle", Dialogs::PickAnswer::Back, "Amsterdam"), "Zwolle");
}

// Two windows on one row: the second save neither overwrites the first blindly nor claims to
// have stored what it did not.
TEST(SaveRecord, RowChangedOrDeletedElsewhere) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  QList<QString> announced;
  // Collects the table name of each DataChanged signal, so the test can check that a stored save
  // announces its table.
  const auto connection = QObject::connect(&DataEvents::Instance(), &DataEvents::DataChanged,
                                           [&](const QString& table, qint64) { announced << table; });
  RunSql("insert into Actions (act_notes, act_text) values ('Visit', 'first')");
  const qint64 id = QueryValue("select act_id from Actions")->toLongLong();
  RecordBinding mine(t.db(), "Actions", "act_id");
  RecordBinding theirs(t.db(), "Actions", "act_id");
  ASSERT_TRUE(mine.Load(id));
  ASSERT_TRUE(theirs.Load(id));

  theirs.SetValue("act_text", "theirs");
  // theirs now differs from what mine loaded, but only in act_text.
  ASSERT_EQ(SaveRecord(theirs, 'U', "").result, SaveResult::Stored);
  EXPECT_EQ(announced, QList<QString>{"Actions"});

  // A column the other window did not touch is stored without a question.
  mine.SetValue("act_notes", "Visit the Bäckers");
  ASSERT_EQ(SaveRecord(mine, 'U', "").result, SaveResult::Stored);
  EXPECT_EQ(dialogs.Messages().size(), 0);

  // The same column: the user is asked. No shows the stored version.
  mine.SetValue("act_text", "mine");
  dialogs.AnswerNext(Dialogs::Answer::No);
  // Reload tells the caller to show the stored row. The database keeps the other window's text.
  EXPECT_EQ(SaveRecord(mine, 'U', "").result, SaveResult::Reload);
  EXPECT_EQ(dialogs.LastText().section("\r\n", 0, 0), "This information has been changed in another window meanwhile.");
  EXPECT_EQ(QueryValue("select act_text from Actions")->toString(), "theirs");
  // Yes keeps the user's version, stored over the other one.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  EXPECT_EQ(SaveRecord(mine, 'U', "").result, SaveResult::Stored);
  EXPECT_EQ(QueryValue("select act_text from Actions")->toString(), "mine");

  // Deleted meanwhile: said, nothing is written, and the screen may stay with the edits.
  RunSql("delete from Actions");
  mine.SetValue("act_text", "again");
  dialogs.AnswerNext(Dialogs::Answer::No);
  // With the row gone, No keeps the screen and nothing is written, and the binding still holds the
  // unsaved value.
  EXPECT_EQ(SaveRecord(mine, 'U', "").result, SaveResult::Stay);
  EXPECT_TRUE(dialogs.LastText().startsWith("This information no longer exists."));
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
  EXPECT_EQ(mine.Value("act_text").toString(), "again");
  // The lambda captures a local of this test, so it must not be called after the test ends.
  QObject::disconnect(connection);
}

TEST(RecordOpening, TextFormAndItsParts) {
  // The text is mode;parent;id;extra. A new record has id 0, and an edit has an empty parent.
  EXPECT_EQ(RecordOpening::Add("12", "V").Text(), "I;12;0;V");
  EXPECT_EQ(RecordOpening::Edit(7).Text(), "U;;7;");
  // A ";" in the extra text is kept and shifts nothing.
  const auto read = RecordOpening::Parse("D;3;41;Visit; the Smiths");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->mode, QChar('D'));
  EXPECT_EQ(read->parent, "3");
  EXPECT_EQ(read->id, 41);
  EXPECT_EQ(read->extra, "Visit; the Smiths");
  EXPECT_EQ(RecordOpening::Parse(RecordOpening::Delete(41, "3", "Visit; the Smiths").Text())->extra,
            "Visit; the Smiths");
  // Without a mode it is an edit; without an id there is nothing to edit.
  const auto bare = RecordOpening::Parse(";;5");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->mode, QChar('U'));
  EXPECT_FALSE(RecordOpening::Parse(""));
  // These are refused: a missing id, an id that is not a number, an unknown or doubled mode, and a
  // negative id.
  for (const char* wrong : {"U;;", "D;1;x", "X;1;2", "UU;1;2", "U;1;-4"})
    EXPECT_FALSE(RecordOpening::Parse(wrong)) << wrong;
  // A ';' in this argument would move the fields that follow it, so Text() throws instead of
  // writing it.
  EXPECT_THROW((void)RecordOpening::Edit(1, "a;b").Text(), std::invalid_argument);
}

// While another program writes, a save says the database is locked: the entry is fine, the
// screen stays, and nothing speaks of an incomplete entry.
TEST(SaveRecord, ALockedDatabaseHasItsOwnMessage) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  // A 50 ms busy timeout makes the save give up quickly while the other connection holds the write
  // lock.
  sqlite3_busy_timeout(t->Handle(), 50);
  auto other = Database::Open(t.Path());
  // begin immediate takes the write lock at once and keeps it until the commit below.
  other->RunSql("begin immediate");
  other->RunSql("insert into Actions (act_notes) values ('the other program')");

  RecordBinding action(t.db(), "Actions", "act_id");
  action.StartNew();
  action.SetValue("act_notes", "Visit the Smiths");
  const SaveOutcome locked = SaveRecord(action, 'I', "");
  EXPECT_EQ(locked.result, SaveResult::Stay);
  EXPECT_TRUE(action.IsNew());
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.LastText().contains("the database is locked")) << dialogs.LastText().toStdString();
  EXPECT_FALSE(dialogs.LastText().contains("incomplete entry"));

  other->RunSql("commit");
  // Once the lock is released, the same binding, still new, saves normally. The other program's
  // row makes the count two.
  EXPECT_EQ(SaveRecord(action, 'I', "").result, SaveResult::Stored);
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 2);
}
