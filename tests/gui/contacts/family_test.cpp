/*
 * Drives the family relationship list and edit screens through their buttons and check boxes over
 * a fresh test database, then checks both the widgets and the stored rows. The FamilyScreens
 * fixture registers a FakeContacts screen in place of the contact card and seeds lookup types and
 * two contacts, Anna and Bea. Helpers open screens by opening text, click buttons, and process
 * events so each click's work is done before assertions run. A linked relation points at another
 * contact and stores the surname "(contact)". An unlinked relation keeps its own name, dates and
 * types. TearDown cancels open record screens and deletes the kept screens so the next test starts
 * on its own database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/db/database.h"
#include "core/sample/sample_parish.h"
#include "gui/contacts/family_edit.h"
#include "gui/contacts/family_list.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::Field;
using vilmara::testing::PinnedClock;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::TestDatabase;

namespace {

// Stands in for the contact screen: it stays loaded and tells which contact it shows.
class FakeContacts : public Screen {
 public:
  // Uses "contacts" as the registry name, so OpenScreen("contacts") and LoadedScreen("contacts")
  // reach this fake.
  FakeContacts() : Screen(QStringLiteral("contacts"), QStringLiteral("Contacts")) {}
  // Returning true lets the Detail tests keep one pointer to this instance and read its property
  // after each reopening; TearDown deletes it through LoadedScreen.
  bool StaysLoaded() const override { return true; }
  bool Open() override {
    // Drops the first character of the opening text, so "*12" records 12; text that is not a
    // number after the first character gives 0.
    setProperty("shownContactId", OpeningText().mid(1).toLongLong());
    return true;
  }
};

// The note test checks that this message is not among the dialog texts when the note button is
// refused.
const QString kNotAvailable = "This part of Vilmara is not available yet.";

class FamilyScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    // Registered after RegisterAllScreens so that opening "contacts" builds the fake, whose
    // shownContactId the Detail tests read.
    RegisterScreen("contacts", [] { return new FakeContacts(); });
    RunSql("insert into FamilyTypes (type_val, type_srt) values ('Son', 2), ('Daughter', 3), ('Uncle', 9)");
    // Kept because AddLinked stores this type and the first test compares the stored row against
    // it.
    daughter = QueryValue("select type_id from FamilyTypes where type_val = 'Daughter'")->toLongLong();
    RunSql("insert into SexTypes (type_val, type_srt) values ('Male', 1), ('Female', 2)");
    RunSql("insert into MemberTypes (type_val, type_srt) values ('Member', 1)");
    // Anna is listed as "Visser A., Anna", built from surname, initials and first name.
    RunSql(
        "insert into Contacts (con_fullname, con_initials, con_firstname, con_birthday) "
        "values ('Visser', 'A.', 'Anna', '1958-04-02')");
    anna = LastInsertId();
    // Bea's note is expected in column 15 of Anna's list, which shows the other person's data.
    RunSql(
        "insert into Contacts (con_fullname, con_initials, con_firstname, con_birthday, con_notes) "
        "values ('de Wit', 'B.', 'Bea', '1984-09-30', 'sings in the choir')");
    bea = LastInsertId();
  }
  void TearDown() override {
    // Cancels each open record screen before its deferred deletion, so nothing is left on screen
    // or pending when the database goes away.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = qobject_cast<RecordScreen*>(w)) {
        s->Cancel();
        s->deleteLater();
      }
    // The contact and list screens stay loaded between openings, so they must be deleted here or
    // the next test would reuse them.
    delete LoadedScreen("contacts");
    delete LoadedScreen("family_list");
    // Runs the deleteLater calls queued above.
    QApplication::processEvents();
  }

  FamilyList* List(qint64 contact, const QString& name) {
    // The list's opening text is "contact;name", e.g. "1;Anna Visser"; the name appears in the
    // window title. A second call reuses the loaded list, so the tests keep using the first
    // pointer.
    auto* list = qobject_cast<FamilyList*>(OpenScreen("family_list", QString("%1;%2").arg(contact).arg(name)));
    // EXPECT rather than ASSERT because gtest's ASSERT only returns from void functions; callers
    // assert on the result themselves.
    EXPECT_NE(list, nullptr);
    return list;
  }
  FamilyEdit* Edit(const QString& openingText) {
    // The opening text is "mode;contact;relation;", with the modes I (insert with relation 0), U
    // (update) and D (delete) used below.
    auto* edit = qobject_cast<FamilyEdit*>(OpenScreen("family_edit", openingText));
    EXPECT_NE(edit, nullptr);
    return edit;
  }
  // The relation screen the list opened last.
  static FamilyEdit* Shown() {
    FamilyEdit* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<FamilyEdit*>(w); e && e->isVisible() && e->IsActive()) shown = e;
    return shown;
  }
  static void Choose(QWidget* s, const char* name, const QString& text) {
    auto* list = Field<QComboBox>(s, name);
    const int index = list->findText(text);
    // An ASSERT failure here ends only this helper, so the calling test goes on with the old
    // selection.
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
  }
  static void Click(QWidget* s, const char* button) {
    QTest::mouseClick(Field<QPushButton>(s, button), Qt::LeftButton);
    // Lets the work queued by the click, such as storing or opening screens, finish before the
    // caller checks anything.
    QApplication::processEvents();
  }
  static void Back(RecordScreen* s) {
    // The tests use Back to store the record, or to confirm a delete through the scripted dialogs.
    QTest::mouseClick(s->BackButton(), Qt::LeftButton);
    QApplication::processEvents();
  }
  static QStringList Row(FamilyList* list, int row) {
    QStringList cells;
    // Columns 3 to 7 of the one-based row hold the listed contact, relationship, surname, initials
    // and first name of the other person.
    for (int c = 3; c <= 7; ++c) cells << list->Grid()->Text(row, c);
    return cells;
  }
  qint64 AddLinked(qint64 owner, qint64 related) {
    // The surname "(contact)" matches what the edit screen stores for a linked relation (checked
    // in the first test).
    RunSql(
        "insert into Family (fam_con_id, fam_rel_con_id, fam_family_type_id, fam_fullname) "
        "values (?, ?, ?, '(contact)')",
        {owner, related, daughter});
    return LastInsertId();
  }
  qint64 AddUnlinked() {
    // Pieter Visser, owned by Anna, with all four dates and a note, so tests can see which own
    // data is cleared or kept. The lookup ids are read back by value because they are assigned on
    // insert.
    RunSql(
        "insert into Family (fam_con_id, fam_family_type_id, fam_fullname, fam_initials, fam_firstname, "
        "fam_sex_type_id, fam_member_type_id, fam_birthday, fam_deathday, fam_baptday, fam_profday, fam_notes) "
        "values (?, ?, 'Visser', 'P.', 'Pieter', ?, ?, '1931-02-11', '2019-11-02', '1931-03-01', "
        "'1950-05-28', 'Anna''s father')",
        {anna, QueryValue("select type_id from FamilyTypes where type_val = 'Uncle'").value(),
         QueryValue("select type_id from SexTypes where type_val = 'Male'").value(),
         QueryValue("select type_id from MemberTypes where type_val = 'Member'").value()});
    return LastInsertId();
  }
  static void AddNote(qint64 relation) {
    // Note type 'F' with the relation id as its reference; the delete tests count these to see
    // whether the note goes with the relation.
    RunSql("insert into Postit (post_type, post_ref_id, post_note, post_clip) values ('F', ?, 'call', -1)", {relation});
  }
  // Reads the first value of the query as an int.
  static int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

  TestDatabase t;
  ScriptedDialogs dialogs;
  qint64 anna = 0, bea = 0, daughter = 0;
};

}  // namespace

TEST_F(FamilyScreens, LinkedRelationIsListedForBothContactsWithTheOthersData) {
  // A new list has no rows, shown as "(0)" in the title, so only insert is enabled.
  FamilyList* list = List(anna, "Anna Visser");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->windowTitle(), "Family relationships of Anna Visser (0)");
  EXPECT_FALSE(Field<QPushButton>(list, "update")->isEnabled());
  EXPECT_FALSE(Field<QPushButton>(list, "delete")->isEnabled());
  EXPECT_TRUE(Field<QPushButton>(list, "insert")->isEnabled());

  Click(list, "insert");
  FamilyEdit* add = Shown();
  ASSERT_TRUE(add);
  EXPECT_EQ(add->windowTitle(), "Add information");
  EXPECT_EQ(Field<QLabel>(add, "contact")->text(), "Visser A., Anna");
  // The owner herself is kept out of the contacts she can link to.
  EXPECT_EQ(Field<QComboBox>(add, "fam_rel_con_id")->findData(anna), -1);  // not her own relative
  EXPECT_GE(Field<QComboBox>(add, "fam_rel_con_id")->findData(bea), 0);
  Choose(add, "fam_family_type_id", "Daughter");
  // Ticking the box first shows the contact selection, and only then can Bea be chosen.
  Field<QCheckBox>(add, "from_contacts")->setChecked(true);
  Choose(add, "fam_rel_con_id", "de Wit B., Bea");
  Back(add);

  // One row is stored, owned by Anna and pointing at Bea. The own-data fields stay empty apart
  // from the marker surname.
  RowSet stored = OpenRecords("select * from Family");
  ASSERT_EQ(stored.Count(), 1);
  EXPECT_EQ(stored.Value("fam_con_id").toLongLong(), anna);
  EXPECT_EQ(stored.Value("fam_rel_con_id").toLongLong(), bea);
  EXPECT_EQ(stored.Value("fam_family_type_id").toLongLong(), daughter);
  EXPECT_EQ(stored.Text("fam_fullname"), "(contact)");
  EXPECT_TRUE(stored.Value("fam_firstname").isNull());

  // Anna's list shows Bea; Bea's list shows Anna; the relationship is the same on both.
  EXPECT_EQ(list->windowTitle(), "Family relationships of Anna Visser (1)");
  EXPECT_EQ(Row(list, 1), (QStringList{"Visser A., Anna", "Daughter", "de Wit", "B.", "Bea"}));
  EXPECT_EQ(list->Grid()->Text(1, 15), "sings in the choir");
  EXPECT_TRUE(Field<QPushButton>(list, "update")->isEnabled());
  // Reopens the same list for Bea. Her row names her in the owner column and Anna in the
  // other-person columns, under the same relationship.
  List(bea, "Bea de Wit");
  EXPECT_EQ(list->windowTitle(), "Family relationships of Bea de Wit (1)");
  EXPECT_EQ(Row(list, 1), (QStringList{"de Wit B., Bea", "Daughter", "Visser", "A.", "Anna"}));
}

TEST_F(FamilyScreens, DeletingFromEitherListRemovesTheRelationFromBothWithItsNotes) {
  // Each pass starts on empty tables because the previous pass deleted its relation and note.
  for (const bool fromOwner : {true, false}) {
    SCOPED_TRACE(fromOwner ? "from the owner's list" : "from the related contact's list");
    const qint64 relation = AddLinked(anna, bea);
    AddNote(relation);
    // side is the contact whose list deletes; other is checked afterwards to show the row is gone
    // for both.
    const qint64 side = fromOwner ? anna : bea;
    const qint64 other = fromOwner ? bea : anna;
    FamilyList* list = List(side, "one side");
    ASSERT_EQ(list->Grid()->RowCount(), 1);
    Click(list, "delete");
    FamilyEdit* del = Shown();
    ASSERT_TRUE(del);
    EXPECT_EQ(del->windowTitle(), "Delete information");
    EXPECT_EQ(del->RecordId(), relation);
    Back(del);  // "&Yes"
    EXPECT_EQ(Count("select count(*) from Family"), 0);
    EXPECT_EQ(Count("select count(*) from Postit"), 0);
    EXPECT_EQ(list->windowTitle(), "Family relationships of one side (0)");
    EXPECT_FALSE(Field<QPushButton>(list, "delete")->isEnabled());
    // The other contact's list, reopened in the same window, also counts zero.
    List(other, "other side");
    EXPECT_EQ(list->windowTitle(), "Family relationships of other side (0)");
  }
}

TEST_F(FamilyScreens, ARefusedDeleteKeepsTheRelationAndItsNote) {
  const qint64 relation = AddLinked(anna, bea);
  AddNote(relation);
  // SQLite's raise(abort) makes every delete on Family fail, so the screen must report the error
  // and keep both rows.
  RunSql("create trigger family_in_use before delete on Family begin select raise(abort, 'in use'); end");
  // Opens the delete screen directly rather than from a list.
  FamilyEdit* del = Edit(QString("D;%1;%2;").arg(anna).arg(relation));
  ASSERT_TRUE(del);
  Back(del);
  EXPECT_TRUE(dialogs.LastText().startsWith(
      "It is not possible to delete this information (it is used elsewhere in Vilmara)."));
  EXPECT_EQ(Count("select count(*) from Family"), 1);
  EXPECT_EQ(Count("select count(*) from Postit where post_type = 'F' and post_ref_id = ?", {relation}), 1);
  EXPECT_TRUE(del->isVisible());  // the user can still answer "&No"
}

TEST_F(FamilyScreens, DetailLeadsToTheOtherPersonFromEitherSide) {
  const qint64 relation = AddLinked(anna, bea);
  // The fake contact screen starts on Anna, opened with "*" followed by her id.
  Screen* contacts = OpenScreen("contacts", QString("*%1").arg(anna));
  ASSERT_TRUE(contacts);

  // The contact screen shows Anna, who owns the relation: Detail shows Bea.
  FamilyEdit* fromAnna = Edit(QString("U;%1;%2;").arg(anna).arg(relation));
  ASSERT_TRUE(fromAnna);
  EXPECT_TRUE(Field<QCheckBox>(fromAnna, "from_contacts")->isChecked());
  ASSERT_TRUE(Field<QPushButton>(fromAnna, "goto_detail")->isEnabled());
  Click(fromAnna, "goto_detail");
  // Detail reopens the contact screen with Bea's id, which the fake turns into shownContactId.
  EXPECT_EQ(contacts->OpeningText(), QString("*%1").arg(bea));
  EXPECT_EQ(contacts->property("shownContactId").toLongLong(), bea);
  fromAnna->Cancel();

  // Now it shows Bea, the related person: Detail shows Anna.
  FamilyEdit* fromBea = Edit(QString("U;%1;%2;").arg(bea).arg(relation));
  Click(fromBea, "goto_detail");
  EXPECT_EQ(contacts->property("shownContactId").toLongLong(), anna);

  // Without the contact screen on view, Detail shows the owner.
  contacts->hide();
  Click(fromBea, "goto_detail");
  EXPECT_EQ(contacts->OpeningText(), QString("*%1").arg(anna));
  fromBea->Cancel();

  // An unlinked member has nobody to show.
  FamilyEdit* member = Edit(QString("U;%1;%2;").arg(anna).arg(AddUnlinked()));
  EXPECT_FALSE(Field<QPushButton>(member, "goto_detail")->isEnabled());
}

TEST_F(FamilyScreens, TickingTheContactBoxEmptiesTheOwnDataAndClearingItKeepsTheSurname) {
  const qint64 relation = AddUnlinked();
  FamilyEdit* s = Edit(QString("U;%1;%2;").arg(anna).arg(relation));
  ASSERT_TRUE(s);
  auto* box = Field<QCheckBox>(s, "from_contacts");
  auto* detail = Field<QPushButton>(s, "goto_detail");
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(Field<QGroupBox>(s, "data_frame")->isVisible());
  EXPECT_FALSE(Field<QGroupBox>(s, "select_frame")->isVisible());
  EXPECT_EQ(Field<QLineEdit>(s, "fam_firstname")->text(), "Pieter");
  // Writes an image of the screen only when snapshots are enabled.
  SaveSnapshot(s, "family_edit_member");

  // Ticking hides the own data, sets the marker surname, empties texts and dates, and resets both
  // lookups to the item whose data is 1.
  box->setChecked(true);
  EXPECT_FALSE(Field<QGroupBox>(s, "data_frame")->isVisible());
  EXPECT_TRUE(Field<QGroupBox>(s, "select_frame")->isVisible());
  EXPECT_EQ(Field<QLineEdit>(s, "fam_fullname")->text(), "(contact)");
  for (const char* text : {"fam_initials", "fam_firstname", "fam_notes"})
    EXPECT_EQ(Field<QLineEdit>(s, text)->text(), "") << text;
  for (const char* date : {"fam_birthday", "fam_deathday", "fam_baptday", "fam_profday"})
    EXPECT_TRUE(Field<DateField>(s, date)->IsEmpty()) << date;
  for (const char* list : {"fam_sex_type_id", "fam_member_type_id"})
    EXPECT_EQ(Field<QComboBox>(s, list)->currentData().toLongLong(), 1) << list;
  EXPECT_FALSE(detail->isEnabled());  // nobody chosen yet
  Choose(s, "fam_rel_con_id", "de Wit B., Bea");
  EXPECT_TRUE(detail->isEnabled());

  // Unticking resets the chosen contact to 0 but leaves the marker surname in place.
  box->setChecked(false);
  EXPECT_EQ(Field<QComboBox>(s, "fam_rel_con_id")->currentData().toLongLong(), 0);
  EXPECT_EQ(Field<QLineEdit>(s, "fam_fullname")->text(), "(contact)");
  EXPECT_FALSE(detail->isEnabled());
  EXPECT_TRUE(Field<QGroupBox>(s, "data_frame")->isVisible());
  // Back stores the relation with what remains after ticking and unticking.
  Back(s);

  // Stored as an unlinked member (0, not null), with what was left of its data.
  RowSet stored = OpenRecords("select * from Family where fam_id = ?", {relation});
  ASSERT_EQ(stored.Count(), 1);
  EXPECT_EQ(stored.Value("fam_rel_con_id").toLongLong(), 0);
  EXPECT_FALSE(stored.Value("fam_rel_con_id").isNull());
  EXPECT_EQ(stored.Text("fam_fullname"), "(contact)");
  EXPECT_TRUE(stored.Value("fam_birthday").isNull());
  EXPECT_EQ(stored.Value("fam_sex_type_id").toLongLong(), 1);
}

TEST_F(FamilyScreens, IncompleteRelationIsRefusedWithRelationshipAndName) {
  FamilyEdit* s = Edit(QString("I;%1;0;").arg(anna));
  ASSERT_TRUE(s);
  struct Case {
    const char* type;
    const char* surname;
  } refused[] = {{"Daughter", ""}, {"", "Visser"}};
  for (const Case& c : refused) {
    Choose(s, "fam_family_type_id", c.type);
    Field<QLineEdit>(s, "fam_fullname")->setText(c.surname);
    dialogs.Clear();
    // Answering No keeps the screen open, and nothing is stored.
    dialogs.AnswerNext(Dialogs::Answer::No);  // stay
    Back(s);
    EXPECT_TRUE(
        dialogs.LastText().contains("The following fields have to be entered:\r\n          "
                                    "Relationship, Name\r\n"))
        << dialogs.LastText().toStdString();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(Count("select count(*) from Family"), 0);
  }

  // Ticked without a contact chosen: the surname "(contact)" makes it complete.
  Choose(s, "fam_family_type_id", "Daughter");
  Field<QCheckBox>(s, "from_contacts")->setChecked(true);
  dialogs.Clear();
  Back(s);
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastText().toStdString();
  RowSet stored = OpenRecords("select * from Family");
  ASSERT_EQ(stored.Count(), 1);
  EXPECT_EQ(stored.Value("fam_con_id").toLongLong(), anna);
  EXPECT_EQ(stored.Value("fam_rel_con_id").toLongLong(), 0);
}

TEST_F(FamilyScreens, NoteButtonStoresTheRelationFirst) {
  FamilyEdit* s = Edit(QString("I;%1;0;").arg(anna));
  ASSERT_TRUE(s);
  // Incomplete and kept open: nothing stored, no note.
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(s, "goto_postit");
  EXPECT_EQ(Count("select count(*) from Family"), 0);
  EXPECT_FALSE(dialogs.Texts().contains(kNotAvailable));

  Choose(s, "fam_family_type_id", "Son");
  Field<QLineEdit>(s, "fam_fullname")->setText("Visser");
  dialogs.Clear();
  // Once complete, the note button inserts the row first, switches the screen to edit mode, then
  // opens the note screen.
  Click(s, "goto_postit");
  EXPECT_EQ(Count("select count(*) from Family where fam_fullname = 'Visser'"), 1);
  EXPECT_EQ(s->windowTitle(), "Edit information");         // a second store updates the same row
  EXPECT_EQ(dialogs.Texts(), QStringList{});
  bool noteShown = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "postit_edit" && w->isVisible()) noteShown = true;
  EXPECT_TRUE(noteShown);
  // The note screen is deleted by hand because TearDown does not look for it.
  delete LoadedScreen("postit_edit");
}

TEST_F(FamilyScreens, DateOfBirthTooltipShowsTheAge) {
  // Today is fixed at 1 January 2026. For the 11-Feb-1931 birthday, 2026 minus 1931 is 95, less
  // one because that day is still to come, giving 94.
  PinnedClock clock(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
  FamilyEdit* s = Edit(QString("U;%1;%2;").arg(anna).arg(AddUnlinked()));
  ASSERT_TRUE(s);
  auto* birth = Field<DateField>(s, "fam_birthday");
  EXPECT_EQ(birth->toolTip(), "Age: 94 year");  // 11-Feb-1931, as shown
  birth->Edit()->setText("1-1-2001");
  EXPECT_EQ(birth->toolTip(), "Age: 25 year");  // the birthday itself counts
  // Text that is not a date clears the tooltip.
  birth->Edit()->setText("no date");
  EXPECT_EQ(birth->toolTip(), "");
}

// The screens over the demo parish, to look at with VILMARA_SNAPSHOT_DIR set.
TEST(FamilyDemo, ListAndRelationOverTheDemoParish) {
  // Uses its own database and dialogs because it is not part of the fixture.
  TestDatabase t;
  ScriptedDialogs dialogs;
  RegisterAllScreens();
  SampleOptions demo;
  // Fixes the demo data's base date so its content does not change with the real date.
  demo.baseDate = QDate(2026, 1, 1);
  FillSampleParish(t.db(), demo);
  // A household with both kinds of relation.
  const RowSet owner = OpenRecords(
      "select fam_con_id, con_name from view_family group by fam_con_id "
      "having max(fam_rel_con_id) > 0 and min(fam_rel_con_id) = 0 order by count(*) desc limit 1");
  ASSERT_EQ(owner.Count(), 1);
  const qint64 id = owner.At(0, 0).toLongLong();
  auto* list =
      qobject_cast<FamilyList*>(OpenScreen("family_list", QString("%1;%2").arg(id).arg(owner.Text("con_name"))));
  ASSERT_TRUE(list);
  const int rows = list->Grid()->RowCount();
  // The list shows every view_family row of that owner.
  EXPECT_EQ(rows, QueryValue("select count(*) from view_family where fam_con_id = ?", {id})->toInt());
  if (qEnvironmentVariableIsSet("VILMARA_SNAPSHOT_DIR")) {
    SaveSnapshot(list, "family_list");
    for (int r = 1; r <= rows; ++r) {
      // Column 17 holds the related contact id; above 0 means the relation is linked.
      const bool linked = list->Grid()->Value(r, 17).toLongLong() > 0;
      list->Grid()->SetCurrentRow(r);
      QTest::mouseClick(list->findChild<QPushButton*>("update"), Qt::LeftButton);
      // Saves and cancels each visible edit screen, so only one is open per row.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<FamilyEdit*>(w); e && e->isVisible()) {
          SaveSnapshot(e, linked ? "family_edit_linked" : "family_edit_member");
          e->Cancel();
        }
      QApplication::processEvents();
    }
  }
  delete LoadedScreen("family_list");
}
