// The screen framework's promises: an error never ends the program, a save never overwrites
// another window's work blindly, and a field stores only what its column can hold.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/field_binder.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/guard.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"
#include "fault_injection.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::Field;
using vilmara::testing::TestDatabase;
using vilmara::testing::VisibleWindows;

namespace {

// A whole record screen of six fields, as a new screen is written on the form builder.
class TaskScreen : public RecordScreen {
 public:
  // Registered under "task_edit" in SetUp, so OpenScreen("task_edit", ...) builds this screen;
  // each form call names the column its field binds to, and the tests find the fields by those
  // names.
  TaskScreen() : RecordScreen("task_edit", "Actions", "Actions", "act_id") {
    FormBuilder form(this);
    // A combo box of the numbers 0 to 99: index 7 is stored as 7, because the list starts at 0.
    form.NumberChoice("act_ranking", "&Priority", 0, 99);
    // The entries are read from ActionTypes when the screen opens; the test stores index 2 and
    // reads back id 3.
    form.Beside().Choice("act_status_id", "&Status", "ActionTypes");
    form.Text("act_notes", "&Description");
    form.Date("act_start", "Starts &on");
    form.Beside().Date("act_date", "&Ready before");
    form.Notes("act_text", "&Notes");
  }
};

// Each test gets its own test database and scripted dialogs; SetUp registers every screen and then
// adds the six-field screen.
class RecordFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    RegisterScreen("task_edit", [] { return new TaskScreen(); });
  }

  TestDatabase t;
  ScriptedDialogs dialogs;
};

// Throws from event(), so any event sent to it checks that an exception leaving an event handler
// is reported rather than ending the program.
class EventThatFails : public QObject {
 public:
  bool event(QEvent*) override { throw DbError(10, "disk I/O error"); }
};

}  // namespace

TEST_F(RecordFramework, AnErrorIsReportedAndTheProgramGoesOn) {
  // A screen whose making fails, a record that no longer exists, a database that is gone.
  RegisterScreen("broken", []() -> Screen* { throw DbError(11, "database disk image is malformed"); });
  // A factory that throws makes OpenScreen return nullptr, and the DbError text reaches the user.
  EXPECT_EQ(OpenScreen("broken"), nullptr);
  EXPECT_TRUE(dialogs.LastText().contains("database disk image is malformed"));

  // Opening record 999 for change, which the test database does not hold, gives a message and
  // leaves no window of that screen.
  EXPECT_EQ(OpenScreen(screen::kActionEdit, "U;;999"), nullptr);
  EXPECT_TRUE(dialogs.LastText().contains("no longer exists"));
  EXPECT_EQ(VisibleWindows(screen::kActionEdit), 0);

  // With no current database, opening a new-record screen yields exactly one message and no
  // window.
  SetCurrentDatabase(nullptr);
  dialogs.Clear();
  EXPECT_EQ(OpenScreen(screen::kActionEdit, "I;0;0"), nullptr);
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(VisibleWindows(screen::kActionEdit), 0);
  // A slot that reaches the database, and the last resort for anything else.
  Guarded([] { QueryValue("select 1"); })();
  EXPECT_TRUE(dialogs.LastText().contains("No database is open."));
  // The database is set back before the last step so it, and the fixture, use it again.
  SetCurrentDatabase(&t.db());

  EventThatFails target;
  QEvent event(QEvent::User);
  // sendEvent calls target.event directly, so the DbError thrown there must be caught on the way
  // out.
  QCoreApplication::sendEvent(&target, &event);
  EXPECT_TRUE(dialogs.LastText().contains("disk I/O error"));
}

TEST_F(RecordFramework, SixFieldsFromTheFormBuilder) {
  // "I;0;0" opens the screen for a new record.
  auto* s = qobject_cast<RecordScreen*>(OpenScreen("task_edit", "I;0;0"));
  ASSERT_TRUE(s);
  // Named after their columns, labelled, the labels' accelerators on their fields.
  for (const char* column : {"act_ranking", "act_status_id", "act_notes", "act_start", "act_date", "act_text"}) {
    QWidget* field = Field<QWidget>(s, column);
    ASSERT_TRUE(field) << column;
    bool labelled = false;
    // A label counts if its buddy is the field itself or the field's focus proxy, for fields whose
    // focus goes to an inner widget.
    for (QLabel* l : s->findChildren<QLabel*>()) labelled |= l->buddy() == field || l->buddy() == field->focusProxy();
    EXPECT_TRUE(labelled) << column;
  }
  EXPECT_EQ(Field<QLineEdit>(s, "act_notes")->maxLength(), 50);
  // The status list is read when the screen opens.
  EXPECT_GT(Field<QComboBox>(s, "act_status_id")->count(), 5);
  Field<QComboBox>(s, "act_ranking")->setCurrentIndex(7);
  Field<QComboBox>(s, "act_status_id")->setCurrentIndex(2);
  QTest::keyClicks(Field<QLineEdit>(s, "act_notes"), "Order the hymn books");
  // Typed as day-month-year; it is stored as 2026-12-24.
  Field<DateField>(s, "act_date")->Edit()->setText("24-12-2026");
  Field<QPlainTextEdit>(s, "act_text")->setPlainText("Forty copies");
  // Back saves the record, so exactly one row is then in Actions.
  s->Back();
  const RowSet row = OpenRecords("select act_ranking, act_status_id, act_notes, act_date, act_text from Actions");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.At(0, 0).toInt(), 7);
  EXPECT_EQ(row.At(0, 1).toInt(), 3);  // the third entry, "Waiting"
  EXPECT_EQ(row.At(0, 2).toString(), "Order the hymn books");
  EXPECT_EQ(row.At(0, 3).toString(), "2026-12-24");
  EXPECT_EQ(row.At(0, 4).toString(), "Forty copies");
}

TEST_F(RecordFramework, ASaveOnARowChangedOrDeletedElsewhere) {
  RunSql("insert into Actions (act_ranking, act_notes, act_date) values (3, 'Visit', '2026-12-20')");
  const qint64 id = QueryValue("select act_id from Actions")->toLongLong();
  auto* s = qobject_cast<RecordScreen*>(OpenScreen(screen::kActionEdit, QString("U;;%1").arg(id)));
  ASSERT_TRUE(s);
  QLineEdit* description = Field<QLineEdit>(s, "act_notes");

  // Another window changed the description: No shows the stored version, in the same window.
  RunSql("update Actions set act_notes = 'Visit the Smiths'");
  description->setText("Visit the Jansens");
  // No to the conflict question reloads the stored text into the same window, and what was typed
  // is dropped.
  dialogs.AnswerNext(Dialogs::Answer::No);
  s->Back();
  EXPECT_TRUE(dialogs.LastText().startsWith("This information has been changed in another window meanwhile."))
      << dialogs.Texts().join("|").toStdString();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(description->text(), "Visit the Smiths");

  // Deleted meanwhile: said, and the screen stays with what was typed.
  RunSql("delete from Actions");
  description->setText("Visit the Jansens");
  dialogs.AnswerNext(Dialogs::Answer::No);
  // With the row deleted, the save reports it and inserts nothing, as the count below checks.
  s->Back();
  EXPECT_TRUE(dialogs.LastText().startsWith("This information no longer exists."));
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(description->text(), "Visit the Jansens");
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
  // Cancel closes the screen without a further save.
  s->Cancel();
}

TEST_F(RecordFramework, FieldsStoreOnlyWhatTheirColumnHolds) {
  // A widget the binder cannot store is refused when the screen is built.
  FieldBinder binder;
  QLabel label;
  QTextEdit plainRich;
  // Bind refuses a label and a rich-text editor on a plain-text column with std::logic_error,
  // before any screen exists.
  EXPECT_THROW(binder.Bind(&label, "Actions", "act_notes"), std::logic_error);
  EXPECT_THROW(binder.Bind(&plainRich, "Actions", "act_text"), std::logic_error);

  // Letters cannot be typed into a number; a number outside the range is not stored.
  auto* s = qobject_cast<RecordScreen*>(OpenScreen(screen::kActionEdit, "I;0;0"));
  ASSERT_TRUE(s);
  auto* priority = Field<QComboBox>(s, "act_ranking");
  priority->lineEdit()->clear();
  QTest::keyClicks(priority->lineEdit(), "150abc");
  // The priority field's input is filtered, so the letters never reach its text.
  EXPECT_NE(priority->currentText(), "150abc");
  QTest::keyClicks(Field<QLineEdit>(s, "act_notes"), "Order the hymn books");
  Field<DateField>(s, "act_date")->Edit()->setText("24-12-2026");
  // setEditText sets the text without typing; 150 lies outside 0..99, so Back stores nothing and
  // shows the list message, while 15 is stored.
  priority->setEditText("150");
  dialogs.Clear();
  s->Back();
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
  EXPECT_TRUE(dialogs.Texts().join("|").contains("Choose a value from the list.")) << dialogs.Texts().join("|").toStdString();
  priority->setEditText("15");
  s->Back();
  EXPECT_EQ(QueryValue("select act_ranking from Actions")->toInt(), 15);

  NumberField number(1, 12);
  AmountField amount;
  QWidget holder;
  FieldBinder typed;
  typed.Bind(&number, "Contacts", "con_children", {"Children", false});
  typed.Bind(&amount, "Tax", "tax_amount", {"Amount", false});
  number.setText("42");
  dialogs.Clear();
  // 42 is outside the 1..12 range given to NumberField, so the check fails and names the range.
  EXPECT_FALSE(typed.CheckValues());
  EXPECT_TRUE(dialogs.LastText().contains("from 1 to 12"));
  number.setText("3");
  amount.setText("12,50");
  EXPECT_TRUE(typed.CheckValues());
  EXPECT_EQ(typed.ValueOf(&number).toLongLong(), 3);
  // "12,50" is read with a decimal comma: 12.50 × 10000 = 125000.
  EXPECT_EQ(typed.ValueOf(&amount).toLongLong(), 125000);  // ten-thousandths
  amount.setText("twelve");
  EXPECT_FALSE(typed.CheckValues());
  // Text that is not an amount fails the check and stores as null.
  EXPECT_TRUE(typed.ValueOf(&amount).isNull());
}

TEST_F(RecordFramework, RichTextKeepsItsFormattingThroughTheColumn) {
  RichTextField field;
  FieldBinder binder;
  binder.Bind(&field, "Notes", "note_rtext");
  field.setHtml("<p>Psalm <b>23</b></p>");
  const QVariant stored = binder.ValueOf(&field);
  // The field's value is RTF text, so bold survives a round trip through the column.
  ASSERT_TRUE(stored.toString().startsWith("{\\rtf1"));
  RichTextField again;
  binder.SetValueOf(&again, stored);
  EXPECT_EQ(again.toPlainText(), "Psalm 23");
  QTextCursor cursor(again.document());
  // charFormat gives the format of the character before the cursor, hence the + 1 to land after
  // the "2" of "23".
  cursor.setPosition(again.toPlainText().indexOf("23") + 1);
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
  field.clear();
  // An empty field stores null, not an empty RTF document.
  EXPECT_TRUE(binder.ValueOf(&field).isNull());
}

TEST_F(RecordFramework, AWriteThatFailsKeepsTheScreenAndWhatWasTyped) {
  // One insert into Actions goes through; the next one fails as a full disk would.
  vilmara::testing::FailInsertsAfter(t.db(), "Actions", 1);
  // Opens a new-record screen, types a description and a date, saves with Back, and returns the
  // screen so it can be examined after the save.
  auto add = [](const QString& description) {
    auto* s = qobject_cast<RecordScreen*>(OpenScreen(screen::kActionEdit, "I;0;0"));
    QTest::keyClicks(Field<QLineEdit>(s, "act_notes"), description);
    Field<DateField>(s, "act_date")->Edit()->setText("24-12-2026");
    s->Back();
    return s;
  };
  add("Order the hymn books");
  // The second write meets the full disk: said, nothing stored, the screen keeps the text.
  dialogs.AnswerNext(Dialogs::Answer::No);
  RecordScreen* second = add("Book the hall");
  EXPECT_TRUE(dialogs.LastText().contains("database or disk is full"));
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(Field<QLineEdit>(second, "act_notes")->text(), "Book the hall");
  // group_concat over every row shows only the first description, so the failed insert left no row
  // behind.
  EXPECT_EQ(QueryValue("select group_concat(act_notes) from Actions")->toString(), "Order the hymn books");
  second->Cancel();
}
