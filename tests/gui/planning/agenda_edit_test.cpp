/*
 * GUI tests for the "agenda_edit" appointment screen. A recurring appointment is stored as a head
 * row, whose ag_repeat starts with "R" and ends with the last date. Each repetition is its own
 * row, whose ag_repeat is "A" followed by the head's id. Storing or changing a series writes the
 * head and its repetitions together and reports the series size. Other tests cover time and
 * contact checks, making a copy, contact locking by opening text, deleting a series head, and
 * shortcut buttons that store before they act. FlowDialogs records every message and plays back
 * the answers queued with AnswerNext, and fault injection makes the database refuse chosen
 * inserts.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda_edit.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"
#include "fault_injection.h"

using namespace vilmara;
using vilmara::testing::FlowDialogs;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::TestDatabase;

namespace {

// The count includes the head. A weekly series from 5 to 26 January gives 4 (5, 12, 19 and 26
// January), and unticking gives 0.
const QString kAdded = "%1 appointments have been added to your agenda.";

class AgendaScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    // The tests later expect Meeting to be stored as type id 2 and Visit as type id 3.
    RunSql("insert into CommTypes (type_val, type_srt) values ('Meeting', 1), ('Visit', 2)");
    RunSql("insert into Contacts (con_fullname, con_initials, con_firstname, con_adres1, con_city) "
           "values ('Jansen', 'J.', 'Jan', 'Kerkstraat 1', 'Utrecht')");
    jansen = LastInsertId();
  }
  // Cancel leaves each open record screen without storing. deleteLater and processEvents then
  // carry out the deletions before TearDown returns, while the fixture's database members still
  // exist.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = qobject_cast<RecordScreen*>(w)) {
        s->Cancel();
        s->deleteLater();
      }
    QApplication::processEvents();
  }

  RecordScreen* Open(const QString& openingText) {
    auto* screen = qobject_cast<RecordScreen*>(OpenScreen("agenda_edit", openingText));
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  template <typename T>
  static T* Field(RecordScreen* screen, const char* name) {
    T* w = screen->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void SetDate(RecordScreen* s, const char* name, const QString& text) {
    Field<DateField>(s, name)->Edit()->setText(text);
  }
  // A failed ASSERT_GE returns only from this helper, and the test itself goes on.
  static void Choose(RecordScreen* s, const char* name, const QString& text) {
    auto* list = Field<QComboBox>(s, name);
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
  }
  // Date, times and subject of a plain appointment.
  static void Fill(RecordScreen* s, const QString& date, const QString& start, const QString& end,
                   const QString& subject) {
    SetDate(s, "ag_date", date);
    // The time combos are editable, and the times are set as typed text.
    Field<QComboBox>(s, "ag_start")->setEditText(start);
    Field<QComboBox>(s, "ag_end")->setEditText(end);
    Field<QLineEdit>(s, "ag_subject")->setText(subject);
  }
  static void Recur(RecordScreen* s, const QString& interval, const QString& last) {
    // Ticking the box is what shows repeat_frame, so it comes before choosing the interval and the
    // last date.
    Field<QCheckBox>(s, "ag_recurring")->setChecked(true);
    Choose(s, "repeat_interval", interval);
    SetDate(s, "repeat_date", last);
  }
  static void Click(RecordScreen* s, const char* button) {
    QTest::mouseClick(Field<QPushButton>(s, button), Qt::LeftButton);
  }
  void Back(RecordScreen* s) {
    // processEvents lets the close and any follow-up screens settle before the next check.
    QTest::mouseClick(s->BackButton(), Qt::LeftButton);
    QApplication::processEvents();
  }
  // An appointment added through the screen as a weekly series from 5 to 26 January 2005.
  qint64 AddWeeklySeries() {
    // The head is found as a row whose ag_repeat starts with R. Callers make sure only one such
    // row exists, for example after the previous head was deleted.
    RecordScreen* s = Open("I;0;0;");
    Fill(s, "5-1-2005", "19:30", "21:00", "Bible study");
    Choose(s, "ag_type_id", "Meeting");
    Field<QLineEdit>(s, "ag_place")->setText("Church hall");
    Recur(s, "Week", "26-Jan-2005");
    Back(s);
    return QueryValue("select ag_id from Agenda where ag_repeat like 'R%'")->toLongLong();
  }
  static QStringList RepetitionDates(qint64 head) {
    // QueryList returns the values joined by ';'. The head itself is not among them, because its
    // ag_repeat starts with R.
    return QueryList("select ag_date from Agenda where ag_repeat = ? order by ag_date", {QString("A%1").arg(head)})
        .split(';', Qt::SkipEmptyParts);
  }
  static int Count(const QString& where = "1=1") {
    return QueryValue("select count(*) from Agenda where " + where)->toInt();
  }

  TestDatabase t;
  FlowDialogs dialogs;
  qint64 jansen = 0;
};

}  // namespace

TEST_F(AgendaScreen, NewSeriesWritesItsRepetitionsAndTellsHowMany) {
  RecordScreen* s = Open("I;0;0;");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "Add information");
  EXPECT_FALSE(Field<QWidget>(s, "repeat_frame")->isVisible());
  SaveSnapshot(s, "agenda_add");
  Fill(s, "5-1-2005", "19:30", "21:00", "Bible study");
  Choose(s, "ag_type_id", "Meeting");
  Field<QLineEdit>(s, "ag_place")->setText("Church hall");
  Field<QLineEdit>(s, "ag_persons")->setText("the elders");
  Field<QPlainTextEdit>(s, "ag_notes")->setPlainText("Luke 15");
  Field<QCheckBox>(s, "ag_recurring")->setChecked(true);
  EXPECT_TRUE(Field<QWidget>(s, "repeat_frame")->isVisible());
  EXPECT_FALSE(Field<QPushButton>(s, "copyit")->isEnabled());

  // Ticked without an interval: nothing is stored.
  Back(s);
  EXPECT_EQ(dialogs.LastText(), "For recurring appointments you must select both fields!");
  EXPECT_EQ(Count(), 0);

  Recur(s, "Week", "26-Jan-2005");
  SaveSnapshot(s, "agenda_series");
  dialogs.Clear();
  Back(s);
  // The message reports 4: the head on 5 January and repetitions on 12, 19 and 26 January.
  EXPECT_EQ(dialogs.Texts(), QStringList{kAdded.arg(4)});
  const qint64 head = QueryValue("select ag_id from Agenda where ag_date = '2005-01-05'")->toLongLong();
  EXPECT_EQ(QueryValue("select ag_repeat from Agenda where ag_id = ?", {head})->toString(), "R126-Jan-2005");
  EXPECT_EQ(RepetitionDates(head), QStringList({"2005-01-12", "2005-01-19", "2005-01-26"}));
  RowSet rep = OpenRecords("select * from Agenda where ag_date = '2005-01-19'");
  EXPECT_EQ(rep.Text("ag_start"), "19:30");
  EXPECT_EQ(rep.Text("ag_end"), "21:00");
  EXPECT_EQ(rep.Text("ag_subject"), "Bible study");
  EXPECT_EQ(rep.Text("ag_place"), "Church hall");
  EXPECT_EQ(rep.Text("ag_notes"), "Luke 15");
  EXPECT_EQ(rep.Value("ag_type_id").toInt(), 2);
  // Time, subject, place, notes and type are copied to the repetitions, but ag_persons is not.
  EXPECT_TRUE(rep.Value("ag_persons").isNull());  // not copied
}

TEST_F(AgendaScreen, SeriesHeadUnchangedChangedAndUnticked) {
  const qint64 head = AddWeeklySeries();
  ASSERT_GT(head, 0);
  // These ids show whether storing without changes rewrites the repetitions.
  const QString firstIds = QueryList("select ag_id from Agenda order by ag_id");

  // Shown again: ticked, Week, the last date. Stored unchanged: nothing further, no message.
  RecordScreen* s = Open(QString("U;0;%1;").arg(head));
  EXPECT_TRUE(Field<QCheckBox>(s, "ag_recurring")->isChecked());
  EXPECT_EQ(Field<QComboBox>(s, "repeat_interval")->currentText(), "Week");
  EXPECT_EQ(Field<DateField>(s, "repeat_date")->Text(), "26-Jan-2005");
  EXPECT_FALSE(Field<QPushButton>(s, "copyit")->isEnabled());
  dialogs.Clear();
  Back(s);
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastText().toStdString();
  // The ids are unchanged, so the repetitions were not deleted and written again.
  EXPECT_EQ(QueryList("select ag_id from Agenda order by ag_id"), firstIds);

  // Editing one repetition keeps it in the series.
  const qint64 second = QueryValue("select ag_id from Agenda where ag_date = '2005-01-12'")->toLongLong();
  s = Open(QString("U;0;%1").arg(second));
  // A repetition opens unticked. Only the head carries the series.
  EXPECT_FALSE(Field<QCheckBox>(s, "ag_recurring")->isChecked());
  Field<QLineEdit>(s, "ag_subject")->setText("Bible study (moved)");
  Back(s);
  EXPECT_EQ(QueryValue("select ag_repeat from Agenda where ag_id = ?", {second})->toString(), QString("A%1").arg(head));
  EXPECT_EQ(Count(), 4);

  // A new last date replaces the series, the edited repetition included.
  s = Open(QString("U;0;%1").arg(head));
  // Moving the last date to 19 January rewrites the series as 5, 12 and 19 January, which is 3
  // rows. The edited repetition is replaced, so its "moved" subject is gone.
  SetDate(s, "repeat_date", "19-Jan-2005");
  dialogs.Clear();
  Back(s);
  EXPECT_EQ(dialogs.Texts(), QStringList{kAdded.arg(3)});
  EXPECT_EQ(RepetitionDates(head), QStringList({"2005-01-12", "2005-01-19"}));
  EXPECT_EQ(Count("ag_subject like '%moved%'"), 0);

  // Unticked: the repetitions go, and the message says 0.
  s = Open(QString("U;0;%1").arg(head));
  // Unticking hides the repeat fields and enables copyit. Storing then removes the repetitions,
  // reports 0 and clears ag_repeat on the head.
  Field<QCheckBox>(s, "ag_recurring")->setChecked(false);
  EXPECT_FALSE(Field<QWidget>(s, "repeat_frame")->isVisible());
  EXPECT_TRUE(Field<QPushButton>(s, "copyit")->isEnabled());
  SaveSnapshot(s, "agenda_edit_unticked");
  dialogs.Clear();
  Back(s);
  EXPECT_EQ(dialogs.Texts(), QStringList{kAdded.arg(0)});
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(QueryValue("select ag_repeat from Agenda")->toString().isEmpty());
}

TEST_F(AgendaScreen, RefusedStoreWritesNoRepetitions) {
  RecordScreen* s = Open("I;0;0;");
  Fill(s, "5-1-2005", "19:30", "21:00", "");  // no subject
  // Daily from 5 to 10 January makes 6 appointments once the store succeeds.
  Recur(s, "Day", "10-Jan-2005");
  dialogs.AnswerNext(Dialogs::Answer::No);  // stay
  Back(s);
  EXPECT_TRUE(dialogs.LastText().contains("          Date and time, Subject\r\n"));
  EXPECT_EQ(s->LastOutcome().result, SaveResult::Stay);
  EXPECT_EQ(Count(), 0);

  // The database refuses a repetition: the appointment itself is not stored either.
  vilmara::testing::FailInsertsWhen(t.db(), "Agenda", "new.ag_date = '2005-01-08'");
  Field<QLineEdit>(s, "ag_subject")->setText("Retreat");
  dialogs.Clear();
  // No keeps the screen open after the database error, so the same entry can be stored again.
  dialogs.AnswerNext(Dialogs::Answer::No);
  Back(s);
  EXPECT_TRUE(dialogs.LastText().contains("database or disk is full")) << dialogs.LastText().toStdString();
  EXPECT_FALSE(dialogs.Texts().contains(kAdded.arg(6)));
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(s->isVisible());

  // Once the database takes it, the whole series lands at once.
  vilmara::testing::RemoveInjectedFaults(t.db());
  dialogs.Clear();
  // The same unchanged screen now stores all six rows at once.
  Back(s);
  EXPECT_EQ(dialogs.Texts(), QStringList{kAdded.arg(6)});
  EXPECT_EQ(Count(), 6);
}

TEST_F(AgendaScreen, RepeatMakesACopyWithItsOwnId) {
  RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_fam, ag_subject, ag_place, "
         "ag_spec1, ag_free) values (2, '2026-03-04', '10:00', '11:00', ?, 'Anna', 'Pastoral visit', "
         "'Kerkstraat 1, Utrecht', 'wheelchair', -1)",
         {jansen});
  const qint64 id = LastInsertId();
  RecordScreen* s = Open(QString("U;0;%1").arg(id));
  ASSERT_TRUE(Field<QPushButton>(s, "copyit")->isEnabled());
  // Answering No makes no copy, and the screen keeps showing the original.
  dialogs.AnswerNext(Dialogs::Answer::No);  // no copy after all
  Click(s, "copyit");
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(s->RecordId(), id);

  dialogs.Clear();
  // With no answer queued, the copy is made. The second message asks for the copy's own details.
  Click(s, "copyit");
  EXPECT_EQ(dialogs.Texts(), QStringList({"Do you want to make a copy of this appointment?",
                                          "Now enter the information for this recurring appointment."}));
  ASSERT_EQ(Count(), 2);
  const qint64 copy = QueryValue("select max(ag_id) from Agenda")->toLongLong();
  EXPECT_NE(copy, id);
  EXPECT_EQ(s->RecordId(), copy);  // the screen now shows the copy, to give it its own date
  EXPECT_EQ(s->windowTitle(), "Edit information");
  // In this edit the contact list stays enabled.
  EXPECT_TRUE(Field<QComboBox>(s, "ag_con_id")->isEnabled());
  RowSet c = OpenRecords("select * from Agenda where ag_id = ?", {copy});
  EXPECT_EQ(c.Text("ag_subject"), "Pastoral visit");
  EXPECT_EQ(c.Text("ag_fam"), "Anna");
  EXPECT_EQ(c.Text("ag_spec1"), "wheelchair");
  EXPECT_EQ(c.Value("ag_con_id").toLongLong(), jansen);
  // Contact, family name, place and special fields are copied, but ag_free, stored as -1 in the
  // original, comes back as 0 in the copy.
  EXPECT_EQ(c.Value("ag_free").toInt(), 0);

  // Only the copy gets the new date, and the original keeps 4 March.
  SetDate(s, "ag_date", "11-3-2026");
  Back(s);
  EXPECT_EQ(QueryValue("select ag_date from Agenda where ag_id = ?", {copy})->toString(), "2026-03-11");
  EXPECT_EQ(QueryValue("select ag_date from Agenda where ag_id = ?", {id})->toString(), "2026-03-04");
}

TEST_F(AgendaScreen, VisitNeedsAContactAndOffersItsAddress) {
  // The fourth field of the opening text is "V"; with it the ag_free box is hidden.
  RecordScreen* s = Open("I;0;0;V");
  EXPECT_FALSE(Field<QCheckBox>(s, "ag_free")->isVisible());  // no day off among visits
  EXPECT_FALSE(Field<QPushButton>(s, "goto_comm")->isEnabled());
  Fill(s, "4-3-2026", "10:00", "11:00", "Pastoral visit");
  Choose(s, "ag_type_id", "Visit");
  // The Visit type without a contact is refused before anything is stored.
  Back(s);
  EXPECT_EQ(dialogs.LastText(), "For visits you must select a contact!");
  EXPECT_EQ(Count(), 0);

  // Choosing a contact asks whether to take its address, so the Yes must be queued before the
  // choice.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Choose(s, "ag_con_id", "Jansen J., Jan");
  EXPECT_EQ(dialogs.LastText(), "Do you want to add this person's address to this appointment?");
  // The place is built from the contact's address line and city, joined by ", ".
  EXPECT_EQ(Field<QLineEdit>(s, "ag_place")->text(), "Kerkstraat 1, Utrecht");
  EXPECT_TRUE(Field<QPushButton>(s, "goto_comm")->isEnabled());
  // The surrounding spaces are trimmed when stored: "  Anna " becomes "Anna".
  Field<QLineEdit>(s, "ag_fam")->setText("  Anna ");
  SaveSnapshot(s, "agenda_visit");
  Back(s);
  RowSet row = OpenRecords("select * from Agenda");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_EQ(row.Value("ag_con_id").toLongLong(), jansen);
  EXPECT_EQ(row.Text("ag_fam"), "Anna");
  EXPECT_EQ(row.Text("ag_place"), "Kerkstraat 1, Utrecht");
  EXPECT_EQ(row.Value("ag_type_id").toInt(), 3);
}

TEST_F(AgendaScreen, TimesInTheWrongOrderAreRefused) {
  RecordScreen* s = Open("I;0;0;");
  // An end time before the start time is refused, and so is a start time without an end time.
  Fill(s, "4-3-2026", "10:00", "9:00", "Elders");
  Back(s);
  EXPECT_EQ(dialogs.LastText(), "The times entered are not correct!");
  EXPECT_EQ(Count(), 0);

  Fill(s, "4-3-2026", "10:00", "", "Elders");  // a start without an end
  Back(s);
  EXPECT_EQ(dialogs.LastText(), "The times entered are not correct!");
  EXPECT_EQ(Count(), 0);

  // Leaving the start time with no end time fills it, as the working day's lists do.
  auto* start = Field<QComboBox>(s, "ag_start");
  start->setEditText("9:30");
  // The test emits editingFinished directly rather than moving the focus. "9:30" is normalised to
  // "09:30" and, because the end is empty, copied to it.
  emit start->lineEdit()->editingFinished();
  EXPECT_EQ(start->currentText(), "09:30");
  EXPECT_EQ(Field<QComboBox>(s, "ag_end")->currentText(), "09:30");

  // No times at all is a whole day.
  Fill(s, "4-3-2026", "", "", "Day off");
  Back(s);
  RowSet row = OpenRecords("select * from Agenda");
  ASSERT_EQ(row.Count(), 1);
  EXPECT_TRUE(row.Value("ag_start").isNull());
  EXPECT_TRUE(row.Value("ag_end").isNull());
}

TEST_F(AgendaScreen, AWrongStartTimeLeavesTheEndTimeAndStoresNothingWrong) {
  RunSql("insert into Agenda (ag_date, ag_start, ag_end, ag_subject) values ('2026-03-04', '15:45', '17:45', 'Elders')");
  const qint64 id = LastInsertId();
  RecordScreen* s = Open(QString("U;0;%1").arg(id));
  auto* start = Field<QComboBox>(s, "ag_start");
  auto* end = Field<QComboBox>(s, "ag_end");

  // Leaving the start time: the message box takes the focus from the end time, which is
  // checked while the box is open.
  start->setEditText("930");
  // DuringNextBox runs the end field's editingFinished while the error box is open, as when the
  // box takes the focus from it. The start is cleared and the end keeps 17:45.
  dialogs.DuringNextBox([end] { emit end->lineEdit()->editingFinished(); });
  emit start->lineEdit()->editingFinished();
  EXPECT_EQ(dialogs.Texts(), QStringList{"The time you entered is not correct!"});
  EXPECT_EQ(start->currentText(), "");
  EXPECT_EQ(end->currentText(), "17:45");

  // Back refuses an end time without a start, and a time that cannot be read.
  Back(s);
  EXPECT_EQ(dialogs.LastText(), "The times entered are not correct!");
  start->setEditText("15:45");
  end->setEditText("930");
  Back(s);
  EXPECT_EQ(dialogs.LastText(), "The time you entered is not correct!");
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(QueryValue("select ag_start || '-' || ag_end from Agenda where ag_id = ?", {id})->toString(), "15:45-17:45");

  // The four digits "1800" are read as 18:00, while the three digits "930" are refused.
  end->setEditText("1800");
  Back(s);
  EXPECT_EQ(QueryValue("select ag_start || '-' || ag_end from Agenda where ag_id = ?", {id})->toString(), "15:45-18:00");
}

TEST_F(AgendaScreen, ContactListLockedUnlessOpenedWithoutOne) {
  RunSql("insert into Agenda (ag_date, ag_subject, ag_con_id) values ('2026-03-04', 'Choir', 0)");
  const qint64 id = LastInsertId();
  struct Case {
    QString opening;
    bool enabled;
    qint64 contact;
  };
  // In these cases a second field of -1 or of a contact id locks the contact list, and a contact
  // id also preselects that contact. A 0 leaves the list free.
  const Case cases[] = {
      {QString("U;-1;%1;").arg(id), false, 0},  // the Today list
      {"I;-1;0", false, 0},                     // the overview
      {QString("I;%1;0").arg(jansen), false, jansen},
      {"I;0;0;", true, 0},
      {QString("U;0;%1;").arg(id), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening.toStdString());
    RecordScreen* s = Open(c.opening);
    auto* contact = Field<QComboBox>(s, "ag_con_id");
    EXPECT_EQ(contact->isEnabled(), c.enabled);
    EXPECT_EQ(contact->currentData().toLongLong(), c.contact);
    // Nothing was changed, so close asks nothing, and the check after the loop confirms that no
    // message was shown.
    s->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_EQ(Count(), 1);
}

TEST_F(AgendaScreen, DeletingAHeadAsksAboutItsSeries) {
  const qint64 head = AddWeeklySeries();
  // Only the Postit row of type 'A' points at the appointment. The 'C' row has the same ref id but
  // a different type and must survive.
  RunSql("insert into Postit (post_type, post_ref_id, post_note, post_clip) values ('A', ?, 'Bring coffee', -1), "
         "('C', ?, 'Not this one', -1)",
         {head, head});

  RecordScreen* s = Open(QString("D;0;%1").arg(head));
  EXPECT_EQ(s->windowTitle(), "Delete information");
  EXPECT_FALSE(Field<QPushButton>(s, "copyit")->isEnabled());
  EXPECT_FALSE(Field<QPushButton>(s, "goto_tax")->isEnabled());
  SaveSnapshot(s, "agenda_delete");
  dialogs.Clear();
  // No deletes only the head, leaving its 3 repetitions. The head's 'A' Postit goes with it.
  dialogs.AnswerNext(Dialogs::Answer::No);  // the repetitions stay
  Back(s);
  EXPECT_EQ(dialogs.Texts(),
            QStringList{"This is a recurring appointment. Do you want delete all subsequent appointments?"});
  // defaultNo means Enter keeps the repetitions.
  EXPECT_TRUE(dialogs.Messages()[0].defaultNo);  // Enter keeps the repetitions
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(RepetitionDates(head).size(), 3);
  EXPECT_EQ(QueryList("select post_type from Postit"), "C");

  // A second series, deleted with its repetitions.
  const qint64 other = AddWeeklySeries();
  ASSERT_NE(other, head);
  // With no answer queued, the second series' repetitions go with their head. The count stays 3,
  // which are the first series' leftover repetitions.
  s = Open(QString("D;0;%1").arg(other));
  Back(s);
  EXPECT_EQ(RepetitionDates(other).size(), 0);
  EXPECT_EQ(Count(), 3);
}

TEST_F(AgendaScreen, ShortcutButtonsStoreFirstAndStay) {
  RecordScreen* s = Open("I;0;0;");
  Fill(s, "4-3-2026", "14:00", "15:00", "Funeral talk");
  EXPECT_FALSE(Field<QPushButton>(s, "copyit")->isEnabled());  // not stored yet
  // goto_tax stores the new appointment first and stays open. It then loads "tax_list" with a link
  // tag built from the id, the date in dd-Mon-yyyy form and the subject.
  Click(s, "goto_tax");
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(Count(), 1);
  const qint64 id = QueryValue("select ag_id from Agenda")->toLongLong();
  // The appointment's transactions, opened with its link tag.
  Screen* transactions = LoadedScreen("tax_list");
  ASSERT_NE(transactions, nullptr);
  EXPECT_EQ(transactions->OpeningText(), QString("A;%1;Appointment on 04-Mar-2026 (Funeral talk)").arg(id));
  // The transactions screen is deleted here so it does not outlive the test.
  delete transactions;
  EXPECT_EQ(s->RecordId(), id);
  EXPECT_EQ(s->windowTitle(), "Edit information");
  EXPECT_TRUE(Field<QPushButton>(s, "copyit")->isEnabled());
  EXPECT_EQ(qobject_cast<AgendaEdit*>(s)->LinkTag(), QString("A;%1;Appointment on 04-Mar-2026 (Funeral talk)").arg(id));

  Field<QLineEdit>(s, "ag_subject")->setText("Funeral talk, Mrs Smit");
  // goto_postit also stores the changed subject first. The stored row is updated in place, and the
  // final count shows it is never stored twice.
  Click(s, "goto_postit");
  EXPECT_EQ(QueryValue("select ag_subject from Agenda")->toString(), "Funeral talk, Mrs Smit");
  Back(s);
  EXPECT_EQ(Count(), 1);  // stored in place, never twice
}
