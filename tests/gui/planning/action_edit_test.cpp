/*
 * GUI tests for the "action_edit" record screen in its three modes, add ("I;0;0"), edit ("U;;id")
 * and delete ("D;;id"), checked against the Actions table of the fixture's TestDatabase. Each test
 * opens a screen by its opening text, fills or changes fields through the real widgets, and
 * presses Back, Cancel, Escape or Return. It then reads the stored row back with OpenRecords or
 * QueryValue. Questions the screen asks take their answers from ScriptedDialogs, and each answer
 * must be queued with AnswerNext before the click that asks.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::TestDatabase;

namespace {

// gtest builds the members before SetUp runs, so the database and the scripted dialogs are in
// place before any screen is opened.
class ActionScreen : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAllScreens(); }

  // The first letter of the opening text selects the mode, as the titles checked below show.
  // EXPECT_NE is used rather than ASSERT_NE because gtest allows fatal assertions only in
  // functions that return void.
  RecordScreen* Open(const QString& openingText) {
    auto* screen = qobject_cast<RecordScreen*>(OpenScreen("action_edit", openingText));
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // findChild matches on object name and returns nullptr when there is no such child, and callers
  // dereference the result straight away.
  template <typename T>
  T* Field(RecordScreen* screen, const char* name) {
    return screen->findChild<T*>(QString::fromLatin1(name));
  }
  // The description is cleared and then typed key by key, so the field's 50-character limit and
  // its edit tracking apply as they would for a user. Dates go in as raw text and are judged only
  // when the screen stores, as the refusals test shows.
  void Fill(RecordScreen* s, const QString& description, const QString& start, const QString& ready) {
    QLineEdit* d = Field<QLineEdit>(s, "act_notes");
    d->clear();
    QTest::keyClicks(d, description);
    Field<DateField>(s, "act_start")->Edit()->setText(start);
    Field<DateField>(s, "act_date")->Edit()->setText(ready);
  }

  TestDatabase t;
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(ActionScreen, AddEditDelete) {
  RecordScreen* add = Open("I;0;0");
  ASSERT_TRUE(add);
  EXPECT_EQ(add->windowTitle(), "Add information");
  EXPECT_EQ(add->BackButton()->text(), "&Back");
  EXPECT_EQ(add->BackButton()->toolTip(), "Back to the previous screen. Your new entry is automatically saved.");
  EXPECT_FALSE(add->CancelButton()->isVisible());
  EXPECT_EQ(Field<QComboBox>(add, "act_ranking")->currentText(), "0");
  EXPECT_EQ(Field<QLineEdit>(add, "act_notes")->maxLength(), 50);
  SaveSnapshot(add, "action_add");

  // Both date spellings are accepted and stored in ISO form: "14-12-2026" becomes 2026-12-14 and
  // "20-Dec-2026" becomes 2026-12-20.
  Fill(add, "Visit Mrs O'Neill", "14-12-2026", "20-Dec-2026");
  Field<QComboBox>(add, "act_ranking")->setCurrentIndex(7);
  // Index 1 shows "Pending", but the stored act_status_id is 2, so the combo's index is not the
  // status id.
  Field<QComboBox>(add, "act_status_id")->setCurrentIndex(1);  // Pending
  // The QPointer becomes null if Back deletes the screen, so the check below passes whether the
  // screen is hidden or destroyed.
  QPointer<RecordScreen> guard(add);
  QTest::mouseClick(add->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastText().toStdString();
  EXPECT_TRUE(guard.isNull() || !guard->isVisible());
  RowSet row = OpenRecords("select * from Actions");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Text("act_notes"), "Visit Mrs O'Neill");
  EXPECT_EQ(row.Value("act_ranking").toInt(), 7);
  EXPECT_EQ(row.Value("act_status_id").toInt(), 2);
  EXPECT_EQ(row.Text("act_start"), "2026-12-14");
  EXPECT_EQ(row.Text("act_date"), "2026-12-20");
  // act_text was never touched, so it is stored as NULL and not as an empty string.
  EXPECT_TRUE(row.Value("act_text").isNull());
  const qint64 id = row.Value("act_id").toLongLong();
  QApplication::processEvents();

  RecordScreen* edit = Open(QString("U;;%1").arg(id));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->windowTitle(), "Edit information");
  EXPECT_EQ(Field<DateField>(edit, "act_date")->Text(), "20-Dec-2026");
  EXPECT_EQ(Field<QComboBox>(edit, "act_status_id")->currentText(), "Pending");
  Field<QPlainTextEdit>(edit, "act_text")->setPlainText("Bring the parish letter.");
  // An emptied date field is stored as NULL, as the query two lines below shows.
  Field<DateField>(edit, "act_start")->Edit()->clear();
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  EXPECT_EQ(QueryValue("select act_text from Actions")->toString(), "Bring the parish letter.");
  EXPECT_TRUE(QueryValue("select act_start is null from Actions")->toInt());
  QApplication::processEvents();

  // In delete mode Back is the Yes button and Cancel is the No button.
  RecordScreen* del = Open(QString("D;;%1").arg(id));
  ASSERT_TRUE(del);
  EXPECT_EQ(del->windowTitle(), "Delete information");
  EXPECT_EQ(del->ConfirmationLabel()->text(), "Do you want to delete this information ?");
  EXPECT_EQ(del->BackButton()->text(), "&Yes");
  EXPECT_EQ(del->BackButton()->toolTip(), "Back to the previous screen. This record will be deleted.");
  EXPECT_EQ(del->CancelButton()->text(), "&No");
  EXPECT_TRUE(del->CancelButton()->isVisible());
  SaveSnapshot(del, "action_delete");
  QTest::mouseClick(del->CancelButton(), Qt::LeftButton);  // "No" keeps it
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 1);
  QApplication::processEvents();

  // Escape, and Enter on the No that has the focus, answer No as well: Back is the Yes here.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    // Each key gets a fresh delete screen, and the focus starts on No. Return therefore presses
    // No, while Escape is sent to the window itself.
    QPointer<RecordScreen> asked(Open(QString("D;;%1").arg(id)));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->focusWidget(), asked->CancelButton());
    // The cast gives both branches of the conditional the same type.
    QTest::keyClick(key == Qt::Key_Escape ? static_cast<QWidget*>(asked) : asked->CancelButton(), key);
    QApplication::processEvents();
    EXPECT_TRUE(asked.isNull() || !asked->isVisible()) << key;
    EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 1) << key;
  }

  del = Open(QString("D;;%1").arg(id));
  QTest::mouseClick(del->BackButton(), Qt::LeftButton);
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
}

TEST_F(ActionScreen, RefusalsStayOrCloseAndLose) {
  RecordScreen* s = Open("I;0;0");
  ASSERT_TRUE(s);
  // With no ready date the store is refused. The message lists the missing fields with CRLF line
  // ends and asks whether to close and lose the entry.
  Fill(s, "Prepare the Advent service", "", "");  // no ready date

  // No to the close-and-lose question keeps the screen open, and the outcome is recorded as Stay.
  dialogs.AnswerNext(Dialogs::Answer::No);  // stay
  QTest::mouseClick(s->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->LastOutcome().result, SaveResult::Stay);
  EXPECT_TRUE(dialogs.LastText().contains("          Priority, Description, Date\r\n"));
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);

  // Dates that parse but come in the wrong order get their own message, and the screen stays open.
  Fill(s, "Prepare the Advent service", "20-12-2026", "13-12-2026");  // ready before the start
  QTest::mouseClick(s->BackButton(), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "The start date has to be before the 'ready' date.");
  EXPECT_TRUE(s->isVisible());

  Fill(s, "Prepare the Advent service", "", "31-2-2026");  // not a date: the field keeps the focus
  // Clearing first makes sure LastText comes from this click and not from the previous one.
  dialogs.Clear();
  QTest::mouseClick(s->BackButton(), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "You have to enter a valid date, or leave the field empty,");
  EXPECT_TRUE(s->isVisible());

  Fill(s, "Prepare the Advent service", "", "");
  QPointer<RecordScreen> guard(s);
  // Yes discards the new entry, so no row is written.
  dialogs.AnswerNext(Dialogs::Answer::Yes);  // close and lose
  QTest::mouseClick(s->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(guard.isNull() || !guard->isVisible());
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
}

TEST_F(ActionScreen, ClosingWithChangesAsks) {
  RunSql("insert into Actions (act_notes, act_date, act_ranking) values ('Call the elders', '2026-12-20', 3)");
  const qint64 id = LastInsertId();

  RecordScreen* s = Open(QString("U;;%1").arg(id));
  ASSERT_TRUE(s);
  // With nothing changed, close asks no question.
  s->close();  // nothing changed: nothing to ask
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  QApplication::processEvents();

  s = Open(QString("U;;%1").arg(id));
  Field<QLineEdit>(s, "act_notes")->setText("Call the deacons");
  dialogs.AnswerNext(Dialogs::Answer::No);
  s->close();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(dialogs.LastText(), "Do you want to close the window [Edit information]?\r\nChanges will be discarded.");
  // Yes closes the screen and discards the typed change, so the stored row keeps its old text.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  s->close();
  EXPECT_EQ(QueryValue("select act_notes from Actions")->toString(), "Call the elders");

  QApplication::processEvents();
  s = Open(QString("U;;%1").arg(id));
  Field<QLineEdit>(s, "act_notes")->setText("Call the deacons");
  // The screen is made the active window first, so the Escape press reaches it as it would from a
  // user. Unlike close, Escape acts as Back and stores the change.
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  QTest::keyClick(Field<QLineEdit>(s, "act_notes"), Qt::Key_Escape);  // Escape is Back: stores
  EXPECT_EQ(QueryValue("select act_notes from Actions")->toString(), "Call the deacons");
}
