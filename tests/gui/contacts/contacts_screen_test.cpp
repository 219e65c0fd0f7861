/*
 * Tests the contact card: creating, browsing, storing, deleting and swapping contacts, plus its
 * tooltips, links, address picking, captions and the smallest layout. Each test adds contacts
 * through the fixture, opens the card with "*" (newest first) or "*id" (one contact), drives its
 * fields and buttons, and answers its questions through the scripted dialogs. The checks read the
 * window title, the position text, the shown contact id, the dialog texts and the stored rows.
 * Tests that replace screens or settings put the registrations and values back at the end.
 */
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QUrlQuery>

#include "contacts_fixture.h"
#include "core/records/settings.h"
#include "core/notes/pictures.h"
#include "gui/framework/framework.h"
#include "gui/framework/help_window.h"
#include "test_files.h"

using namespace vilmara;
using vilmara::testing::ContactsFixture;
using vilmara::testing::Field;
using vilmara::testing::SaveSnapshot;

namespace {

// The message names only the fields that are empty.
QString Incomplete(const QString& fields) {
  // Builds the expected refusal text, joined with CRLF breaks, around the field names it is given.
  return "It is not possible to save this information (incomplete entry).\r\n\r\nThe following fields have to be "
         "entered:\r\n          " +
         fields + "\r\nAll other fields are optional, although it is best to fill in as much as possible.";
}
// With neither field filled in, both names are listed, joined by a semicolon.
const QString kIncomplete = Incomplete("Type;Family name");
const QString kRefused = "It is not possible to delete this information (it is used elsewhere in Vilmara).";

using ContactsCard = ContactsFixture;

TEST_F(ContactsCard, AnEmptyTableStartsANewContactThatSaveStores) {
  // An empty table opens straight into a new entry, so the insert button reads Save and the links
  // are disabled.
  Contacts* s = Open("*");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "My contacts: New entry");
  EXPECT_EQ(Button(s, "insert")->text(), "&Save");
  EXPECT_FALSE(Button(s, "goto_family")->isEnabled());
  EXPECT_FALSE(Button(s, "delete")->isEnabled());
  EXPECT_EQ(s->property("shownContactId").toLongLong(), 0);

  // Incomplete: no type, then no surname. Reported, and nothing stored.
  Click(s, "insert");
  EXPECT_EQ(dialogs.LastText(), kIncomplete);
  Line(s, "con_fullname")->setText("Visser");
  Click(s, "insert");
  // A family name without a type lists only the type, and a type without a family name lists only
  // the name.
  EXPECT_EQ(dialogs.LastText(), Incomplete("Type"));
  Line(s, "con_fullname")->clear();
  Choose(s, "con_type_id", "Member");
  Click(s, "insert");
  EXPECT_EQ(dialogs.LastText(), Incomplete("Family name"));
  EXPECT_EQ(Count("select count(*) from Contacts"), 0);
  EXPECT_EQ(Button(s, "insert")->text(), "&Save");

  Line(s, "con_fullname")->setText("Visser");
  Line(s, "con_firstname")->setText("Anna");
  Line(s, "con_city")->setText("Zwolle");
  dialogs.Clear();
  Click(s, "insert");
  // A clean save raises no message.
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  const qint64 id = QueryValue("select con_id from Contacts")->toLongLong();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Stored("con_city", id), "Zwolle");
  EXPECT_EQ(Stored("con_type_id", id), "2");
  EXPECT_EQ(Stored("con_reminder", id), "-1");  // a new household's days are reminded
  EXPECT_EQ(Stored("con_remind_all", id), "0");
  EXPECT_EQ(s->windowTitle(), "My contacts: Anna Visser");
  // After saving, the insert button goes back to New, and the card shows the stored id and enables
  // its links.
  EXPECT_EQ(Button(s, "insert")->text(), "&New");
  EXPECT_EQ(Line(s, "con_id")->text(), QString::number(id));
  for (const char* link : {"goto_family", "goto_comm", "goto_agenda", "goto_lending", "delete", "swap"})
    EXPECT_TRUE(Button(s, link)->isEnabled()) << link;
  EXPECT_EQ(LoadedScreen("contacts")->property("shownContactId").toLongLong(), id);
  EXPECT_EQ(s->PositionText(), "1 from 1");
}

TEST_F(ContactsCard, BrowsesNewestFirstStoresOnEveryMoveAndStaysAtTheEnds) {
  const qint64 a = AddContact("Aalders", "Anna");
  AddContact("Bakker", "Bram");
  const qint64 c = AddContact("Claassen", "Cor");
  Contacts* s = Open("*");
  // "*" shows the newest contact first, which is c, the last one added.
  EXPECT_EQ(s->property("shownContactId").toLongLong(), c);
  EXPECT_EQ(s->PositionText(), "1 from 3");
  EXPECT_EQ(Field<QLabel>(s, "conn_position")->text(), "1 from 3");
  EXPECT_EQ(Button(s, "insert")->text(), "&New");

  // At the start, Previous moves nothing and stores nothing.
  Line(s, "con_city")->setText("Kampen");
  // On the first row Previous leaves the typed city in place, and nothing is written.
  Click(s, "conn_previous");
  EXPECT_EQ(s->property("shownContactId").toLongLong(), c);
  EXPECT_EQ(Stored("con_city", c), "");
  EXPECT_EQ(Line(s, "con_city")->text(), "Kampen");

  Click(s, "conn_next");  // stores the change on the way
  EXPECT_EQ(Stored("con_city", c), "Kampen");
  EXPECT_EQ(s->PositionText(), "2 from 3");
  Click(s, "conn_last");
  EXPECT_EQ(s->property("shownContactId").toLongLong(), a);
  EXPECT_EQ(s->windowTitle(), "My contacts: Anna Aalders");
  // Next on the last row stays on row 3 of 3.
  Click(s, "conn_next");
  EXPECT_EQ(s->PositionText(), "3 from 3");

  // A change that cannot be stored keeps the card where it is.
  Line(s, "con_fullname")->clear();
  // The empty family name blocks the move, so the card stays on a and a keeps its stored name.
  Click(s, "conn_first");
  EXPECT_EQ(dialogs.LastText(), Incomplete("Family name"));
  EXPECT_EQ(s->property("shownContactId").toLongLong(), a);
  EXPECT_EQ(Stored("con_fullname", a), "Aalders");

  // New appends a contact at the end; Save stores it there.
  Line(s, "con_fullname")->setText("Aalders");
  // New adds a row after the ones loaded when the card opened, so the position becomes 4 of 4.
  Click(s, "insert");
  EXPECT_EQ(s->PositionText(), "4 from 4");
  Choose(s, "con_type_id", "Friend");
  Line(s, "con_fullname")->setText("Dekker");
  Click(s, "insert");
  EXPECT_EQ(Count("select count(*) from Contacts"), 4);
  EXPECT_EQ(s->PositionText(), "4 from 4");
  // The new contact was appended at the end of the loaded order, so First still returns c rather
  // than the newest row.
  Click(s, "conn_first");
  EXPECT_EQ(s->property("shownContactId").toLongLong(), c);
}

TEST_F(ContactsCard, MovingNeverWritesOverAContactChangedOrDeletedElsewhere) {
  const qint64 a = AddContact("Aalders", "Anna");
  const qint64 c = AddContact("Claassen", "Cor");
  Contacts* s = Open("*");
  ASSERT_EQ(s->ShownContactId(), c);

  // Another window stored another city: No shows the stored contact, and the card stays.
  RunSql("update Contacts set con_city = 'Zwolle' where con_id = ?", {c});
  Line(s, "con_city")->setText("Kampen");
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(s, "conn_next");
  EXPECT_TRUE(dialogs.LastText().startsWith("This information has been changed in another window meanwhile."));
  EXPECT_EQ(s->ShownContactId(), c);
  // Answering No drops the typed value and shows the city stored elsewhere.
  EXPECT_EQ(Line(s, "con_city")->text(), "Zwolle");

  // Yes stores the user's version over it, and the card moves on.
  RunSql("update Contacts set con_city = 'Hattem' where con_id = ?", {c});
  Line(s, "con_city")->setText("Kampen");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(s, "conn_next");
  // Answering Yes writes the typed value over the other change, and the move goes ahead.
  EXPECT_EQ(Stored("con_city", c), "Kampen");
  EXPECT_EQ(s->ShownContactId(), a);

  // Deleted meanwhile: said; No keeps what was typed, Yes gives it up and the card moves on.
  RunSql("delete from Contacts where con_id = ?", {a});
  Line(s, "con_city")->setText("Urk");
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(s, "conn_first");
  // Answering No keeps the typed value and the card, and inserts no new row.
  EXPECT_TRUE(dialogs.LastText().startsWith("This information no longer exists."));
  EXPECT_EQ(Line(s, "con_city")->text(), "Urk");
  EXPECT_EQ(Count("select count(*) from Contacts"), 1);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(s, "conn_first");
  // Answering Yes drops the edit, and the card moves on to the one contact left.
  EXPECT_EQ(s->ShownContactId(), c);
  EXPECT_EQ(s->PositionText(), "1 from 1");
  EXPECT_EQ(Count("select count(*) from Contacts"), 1);

  // A read that fails on the way is reported, and the program goes on.
  AddContact("Dekker");
  s = Open("*");
  // Renaming the table makes the next read fail while the card is open.
  RunSql("alter table Contacts rename to ContactsAway");
  dialogs.Clear();
  Click(s, "conn_next");
  EXPECT_TRUE(dialogs.LastText().startsWith("It is not possible to view this information."))
      << dialogs.LastText().toStdString();
  EXPECT_TRUE(s->isVisible());
  // Renames the table back so that later steps and TearDown see the table again.
  RunSql("alter table ContactsAway rename to Contacts");
}

TEST_F(ContactsCard, ABirthDateInTheFutureIsRefusedOnTheCardAndTheFamilyScreen) {
  const qint64 id = AddContact("Visser", "Anna");
  Contacts* s = Open("*");
  // The pinned day is 1 Jun 2025, so 2 Jun lies one day ahead.
  Date(s, "con_part_birthday")->Edit()->setText("2-6-2025");  // tomorrow
  Click(s, "back");
  EXPECT_EQ(dialogs.LastText(), "The date of birth 02-Jun-2025 lies in the future. Please check your entry.");
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(Stored("con_part_birthday", id), "");
  Date(s, "con_part_birthday")->Edit()->setText("1-6-2025");  // today: a newborn
  Click(s, "back");
  // Today's date is accepted, and Back stores it and closes the card.
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(Stored("con_part_birthday", id), "2025-06-01");

  RunSql("insert into Family (fam_con_id, fam_fullname, fam_family_type_id) values (?, 'Visser', 1)", {id});
  // The opening text "U;contact;family row;" opens the family row for update.
  auto* member = qobject_cast<RecordScreen*>(OpenScreen("family_edit", QString("U;%1;%2;").arg(id).arg(LastInsertId())));
  ASSERT_NE(member, nullptr);
  Date(member, "fam_birthday")->Edit()->setText("1-1-2030");
  member->Back();
  EXPECT_EQ(dialogs.LastText(), "The date of birth 01-Jan-2030 lies in the future. Please check your entry.");
  EXPECT_TRUE(member->isVisible());
  EXPECT_EQ(Count("select count(*) from Family where fam_birthday is not null"), 0);
  // Cancel closes the refused family screen without storing.
  member->Cancel();
}

TEST_F(ContactsCard, AgeTooltipsFollowTheDateFields) {
  AddContact("Visser", "Anna");
  Contacts* s = Open("*");
  DateField* birth = Date(s, "con_birthday");
  DateField* since = Date(s, "con_part_start");
  Date(s, "con_birthday")->Edit()->setText("01-Mar-1960");
  // Counted on the pinned 1 Jun 2025: a birth on 1 Mar 1960 gives 65.
  EXPECT_EQ(birth->toolTip(), "Age: 65 year");
  Date(s, "con_deathday")->Edit()->setText("28-Feb-2000");
  // With a death date the age stops there: 28 Feb 2000 is one day before the 40th birthday, so 39.
  EXPECT_EQ(birth->toolTip(), "Deceased on: 39 year");
  EXPECT_EQ(birth->Edit()->toolTip(), birth->toolTip());

  Date(s, "con_part_birthday")->Edit()->setText("10-Jun-1962");
  // The partner's birthday on 10 Jun has not yet come on 1 Jun 2025, so 62.
  EXPECT_EQ(Date(s, "con_part_birthday")->toolTip(), "Age: 62 year");
  Date(s, "con_part_start")->Edit()->setText("10-Jun-1990");
  Date(s, "con_part_end")->Edit()->setText("09-Jun-2000");
  // While the head has a death date, the together-since tooltip is empty.
  EXPECT_EQ(since->toolTip(), "");  // the head has died
  Date(s, "con_deathday")->Edit()->clear();
  // 10 Jun 1990 to 9 Jun 2000 is one day short of ten years, so 9.
  EXPECT_EQ(since->toolTip(), "Divorced after: 9 year");
  Date(s, "con_part_end")->Edit()->clear();
  // With no end date it counts to 1 Jun 2025: one day short of 35 years, so 34.
  EXPECT_EQ(since->toolTip(), "Since: 34 year");
  Date(s, "con_part_deathday")->Edit()->setText("1-1-2020");
  // A partner's death date empties the tooltip again.
  EXPECT_EQ(since->toolTip(), "");
}

TEST_F(ContactsCard, SwapTwiceGivesEveryFieldBack) {
  const qint64 id = AddContact("Visser", "Anna");
  RunSql(
      "update Contacts set con_initials = 'A.', con_sex_type_id = 3, con_birthday = '1960-03-01', "
      "con_baptday = '1960-05-01', con_part_fullname = 'Bakker', con_part_firstname = 'Bram', "
      "con_part_sex_type_id = 2, con_part_deathday = '2020-01-01', con_adres1 = 'Kerkstraat 1', "
      "con_part_start = '1985-05-10', con_notes = 'Visit after the summer.' where con_id = ?",
      {id});
  Contacts* s = Open("*");
  // Keeps an image of the filled card under that name.
  SaveSnapshot(s, "contacts_card");
  const char* fields[] = {"con_fullname",         "con_initials",
                          "con_firstname",        "con_sex_type_id",
                          "con_member_type_id",   "con_birthday",
                          "con_deathday",         "con_baptday",
                          "con_profday",          "con_part_fullname",
                          "con_part_initials",    "con_part_firstname",
                          "con_part_sex_type_id", "con_part_member_type_id",
                          "con_part_birthday",    "con_part_deathday",
                          "con_part_baptday",     "con_part_profday",
                          "con_adres1",           "con_type_id"};
  // Comparing the values read through the card's own binder covers combos and dates as well as
  // text.
  FieldBinder binder;  // reads any kind of field the way the card stores it
  auto values = [&] {
    QStringList out;
    for (const char* f : fields) out << binder.ValueOf(s->findChild<QWidget*>(f)).toString();
    return out;
  };
  const QStringList before = values();

  dialogs.AnswerNext(Dialogs::Answer::No);
  // No at the swap question leaves every field as it was.
  Click(s, "swap");
  EXPECT_EQ(values(), before);
  EXPECT_TRUE(dialogs.LastText().startsWith("This function swaps the head of the family and the partner."));

  // With no No queued the question is accepted and the swap happens.
  Click(s, "swap");
  EXPECT_EQ(Line(s, "con_fullname")->text(), "Bakker");
  EXPECT_EQ(Line(s, "con_part_firstname")->text(), "Anna");
  EXPECT_EQ(Date(s, "con_deathday")->IsoDate(), "2020-01-01");
  EXPECT_EQ(Date(s, "con_part_birthday")->IsoDate(), "1960-03-01");
  // The head now has the partner's sex type, 2 in the setup.
  EXPECT_EQ(Field<QComboBox>(s, "con_sex_type_id")->currentText(), "Male");
  EXPECT_EQ(Line(s, "con_adres1")->text(), "Kerkstraat 1");
  EXPECT_EQ(s->windowTitle(), "My contacts: Bram Bakker");
  EXPECT_EQ(Stored("con_fullname", id), "Visser");  // stored only like any other edit

  Click(s, "swap");
  // A second swap restores the head and partner fields exactly.
  EXPECT_EQ(values(), before);
}

TEST_F(ContactsCard, FamilyUnderlineAlsoForTheRelatedPersonAndAfterActivation) {
  const qint64 anna = AddContact("Visser", "Anna");
  const qint64 piet = AddContact("Bakker", "Piet");
  // Piet's family row names Anna as the related person, so Anna's card underlines the family link
  // as well.
  RunSql("insert into Family (fam_con_id, fam_rel_con_id) values (?, ?)", {piet, anna});
  // "*" followed by an id opens that one contact only.
  Contacts* s = Open("*" + QString::number(anna));
  EXPECT_EQ(s->property("shownContactId").toLongLong(), anna);
  EXPECT_TRUE(Button(s, "goto_family")->font().underline());
  EXPECT_FALSE(Button(s, "goto_comm")->font().underline());
  EXPECT_FALSE(Button(s, "insert")->isEnabled());  // one contact: no New
  EXPECT_EQ(s->PositionText(), "1 from 1");

  // Shown again without a reload: only the underlines are read anew, the edit stays.
  RunSql("insert into Communication (comm_con_id) values (?)", {anna});
  Line(s, "con_city")->setText("Kampen");
  // Opening with the bare id, without "*", shows the card again without reloading it.
  Open(QString::number(anna));
  EXPECT_TRUE(Button(s, "goto_comm")->font().underline());
  EXPECT_EQ(Line(s, "con_city")->text(), "Kampen");
}

TEST_F(ContactsCard, PickedAddressLineBringsTheRestOfTheAddress) {
  RunSql(
      "insert into Contacts (con_type_id, con_fullname, con_adres1, con_adres2, con_postcode, con_city) values "
      "(2, 'Visser', 'Kerkstraat 1', 'Achterhuis', '8011 AB', 'Zwolle'), (2, 'Bakker', 'Dorpsweg 9', NULL, NULL, "
      "'Ens')");
  // Bakker was inserted last, so it is the newest and is shown first.
  Contacts* s = Open("*");  // Bakker, the newest
  // Queues the pick answer and value, so the pick list returns them without any input.
  dialogs.PickNext(Dialogs::PickAnswer::Replace, "Kerkstraat 1");
  Click(s, "pick_con_adres1");
  // The offered values are the address lines of all contacts, in sorted order.
  EXPECT_EQ(dialogs.LastPickValues(), (QStringList{"Dorpsweg 9", "Kerkstraat 1"}));
  EXPECT_EQ(Line(s, "con_adres1")->text(), "Kerkstraat 1");
  // Replacing with a line that belongs to a contact copies the rest of that contact's address.
  EXPECT_EQ(Line(s, "con_adres2")->text(), "Achterhuis");
  EXPECT_EQ(Line(s, "con_postcode")->text(), "8011 AB");
  EXPECT_EQ(Line(s, "con_city")->text(), "Zwolle");

  // Added behind what is there: no contact has that line, so the rest stays.
  Line(s, "con_adres1")->setText("Dorpsweg 9");
  dialogs.PickNext(Dialogs::PickAnswer::Add, "Kerkstraat 1");
  Click(s, "pick_con_adres1");
  // Add appends the picked text after what is there with a space, and the other address fields
  // stay.
  EXPECT_EQ(Line(s, "con_adres1")->text(), "Dorpsweg 9 Kerkstraat 1");
  EXPECT_EQ(Line(s, "con_city")->text(), "Zwolle");
}

TEST_F(ContactsCard, DeleteTakesTheDependantsOrIsRefusedWhole) {
  const qint64 older = AddContact("Aalders", "Anna");
  const qint64 anna = AddContact("Visser", "Anna");
  const qint64 piet = AddContact("Bakker", "Piet");
  RunSql("insert into Family (fam_con_id) values (?)", {anna});
  RunSql("insert into Family (fam_con_id, fam_rel_con_id) values (?, ?)", {piet, anna});
  RunSql("insert into Communication (comm_con_id) values (?)", {anna});
  RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('C', ?, 'call back')", {anna});
  RunSql("insert into Pics (pic_type, pic_ref_id) values ('C', ?)", {anna});
  const QString file = PictureFile(Paths().picturesFolder, LastInsertId());
  vilmara::testing::WriteFile(file, "photo");
  RunSql("insert into Agenda (ag_con_id, ag_date) values (?, '2025-06-10')", {anna});
  auto dependants = [&] {
    // The numbered parameter ?1 binds the same id in each subquery. Before the delete the sum is
    // 5: 2 family rows, 1 talk, 1 note and 1 picture.
    return Count(
        "select (select count(*) from Family where fam_con_id = ?1 or fam_rel_con_id = ?1) + "
        "(select count(*) from Communication where comm_con_id = ?1) + "
        "(select count(*) from Postit where post_ref_id = ?1) + (select count(*) from Pics where pic_ref_id = ?1)",
        {anna});
  };

  Contacts* s = Open("*");
  // Newest first is Piet, Anna, Aalders, so one Next shows Anna.
  Click(s, "conn_next");
  ASSERT_EQ(s->property("shownContactId").toLongLong(), anna);

  // No at the question: nothing happens.
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(s, "delete");
  EXPECT_EQ(dialogs.LastText(),
            "Do you want to delete this information?\r\n\r\nAll family relationships of and "
            "communication with this contact will be deleted as well !");
  // The question defaults to No, so Enter keeps the contact.
  EXPECT_TRUE(dialogs.Messages().last().defaultNo);  // Enter keeps the contact
  EXPECT_EQ(dependants(), 5);

  // The appointment keeps the contact, and with it everything else.
  Click(s, "delete");
  EXPECT_TRUE(dialogs.LastText().startsWith(kRefused)) << dialogs.LastText().toStdString();
  EXPECT_EQ(dependants(), 5);
  EXPECT_EQ(Count("select count(*) from Contacts where con_id = ?", {anna}), 1);
  // A refused delete removes nothing: not the dependants, and not the picture file.
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(s->property("shownContactId").toLongLong(), anna);

  RunSql("delete from Agenda");
  Click(s, "delete");
  EXPECT_EQ(Count("select count(*) from Contacts where con_id = ?", {anna}), 0);
  EXPECT_EQ(dependants(), 0);
  // The delete takes the picture file on disk along with the Pics row.
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(Count("select count(*) from Contacts"), 2);
  // Back to the contact before it in the list.
  EXPECT_EQ(s->property("shownContactId").toLongLong(), piet);
  // Piet is shown, as 1 of the 2 contacts left.
  EXPECT_EQ(s->PositionText(), "1 from 2");

  // The last one of a single-contact card: the card closes.
  Contacts* one = Open("*" + QString::number(older));
  Click(one, "delete");
  EXPECT_FALSE(one->isVisible());
  // With its only contact deleted the card closes and is no longer marked open.
  EXPECT_FALSE(one->IsMarkedOpen());
}

TEST_F(ContactsCard, BackStoresOrAsksBeforeLosingTheChange) {
  const qint64 id = AddContact("Visser", "Anna");
  Contacts* s = Open("*");
  Line(s, "con_fullname")->clear();
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(s, "back");
  // The close question is appended to the incomplete-entry message.
  EXPECT_TRUE(dialogs.LastText().startsWith(Incomplete("Family name")));
  EXPECT_TRUE(dialogs.LastText().endsWith("Do you want to close this window ? Any pending changes will not be saved."));
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(Line(s, "con_fullname")->text(), "");

  // The next answer is not No, so the change is dropped and the card closes.
  Click(s, "back");  // Yes: the change is given up
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(Stored("con_fullname", id), "Visser");
  // The card stays loaded after closing and still holds its contact.
  EXPECT_EQ(LoadedScreen("contacts"), s);  // stays loaded, shows its contact
  EXPECT_EQ(s->property("shownContactId").toLongLong(), id);

  s = Open("*");
  Line(s, "con_telhome")->setText("038-1234567");
  // A complete change is stored on Back without a question.
  Click(s, "back");
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(Stored("con_telhome", id), "038-1234567");

  // The title-bar button asks only when something would be lost.
  s = Open("*");
  Line(s, "con_telhome")->setText("0");
  dialogs.AnswerNext(Dialogs::Answer::No);
  // A change that would be lost makes close ask first; No keeps the window.
  s->close();
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(dialogs.LastText(),
            "Do you want to close the window [My contacts: Anna Visser]?\r\nChanges will be discarded.");
  // The second close goes through, and the unsaved "0" is not stored.
  s->close();
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(Stored("con_telhome", id), "038-1234567");
}

TEST_F(ContactsCard, LinkButtonsOpenTheirScreensWithTheContact) {
  struct Opened {
    QString screen, text;
  };
  // Static, so the local class below can reach it; a local class cannot capture the test's locals.
  static QList<Opened> opened;
  class Recorder : public Screen {
   public:
    explicit Recorder(const QString& name) : Screen(name, "Contacts") {}
    // Staying loaded lets LoadedScreen find the recorders for the cleanup below.
    bool StaysLoaded() const override { return true; }
    bool Open() override {
    opened.push_back({objectName(), OpeningText()});
    return true;
  }
  };
  const QStringList names = {"family_list", "comm_list", "agenda_list", "lend_list",
                             "tax_list",    "pic_list",  "envelop",     "search", "postit_edit"};
  for (const QString& name : names) {
    delete LoadedScreen(name);  // one left by an earlier test would answer instead
    // Each listed name now opens a recorder that keeps the name and the opening text.
    RegisterScreen(name, [name] { return new Recorder(name); });
  }
  opened.clear();

  const qint64 id = AddContact("Visser", "Anna");
  Contacts* s = Open("*");
  const QString n = QString::number(id);
  const struct {
    const char* button;
    QString screen, text;
  } cases[] = {
      {"goto_family", "family_list", n + ";Anna Visser"},
      {"goto_comm", "comm_list", n + ";Anna Visser"},
      {"goto_agenda", "agenda_list", n + ";Anna Visser"},
      {"goto_lending", "lend_list", n + ";C;Anna Visser"},
      {"goto_tax", "tax_list", "C;" + n + ";My contacts: Anna Visser"},
      {"goto_pic", "pic_list", n + ";C"},
      {"goto_postit", "postit_edit", "C;" + n + ";My contacts: Anna Visser"},
      {"goto_envelop", "envelop", ""},
      {"searchit", "search", "*contacts"},
  };
  for (const auto& c : cases) {
    opened.clear();
    Click(s, c.button);
    // Each button opens exactly one screen.
    ASSERT_EQ(opened.size(), 1) << c.button;
    EXPECT_EQ(opened[0].screen, c.screen);
    EXPECT_EQ(opened[0].text, c.text) << c.button;
  }
  // Help shows the card's own page.
  Click(s, "help");
  EXPECT_EQ(ShownHelpPage(), ":/help/contacts.html");

  for (const QString& name : names) {
    delete LoadedScreen(name);
    // Clearing the replacements and registering everything again puts the real screens back.
    RegisterScreen(name, {});
  }
  RegisterAllScreens();
}

TEST_F(ContactsCard, PostcodeButtonSearchesTheMapForTheAddressLeftLast) {
  QList<QUrl> urls;
  // Collects the URLs instead of opening a browser.
  SetUrlOpenerForTesting([&](const QUrl& url) {
    urls << url;
    return true;
  });
  RunSql(
      "insert into Contacts (con_type_id, con_fullname, con_postcode, con_city) values (2, 'Visser', '8011 AB', "
      "'Zwolle')");
  Contacts* s = Open("*");
  // With no address line left yet, the search uses the postcode.
  Click(s, "get_postcode");  // nothing left yet: the postcode
  Line(s, "con_adres1")->setText("Dijk & Weg 3#b");
  // Editing finished on the address line makes that line the last one left, so the search uses the
  // city and that line.
  emit Line(s, "con_adres1")->editingFinished();
  Click(s, "get_postcode");
  // Restored before the asserts, so a failing assert does not leave the test opener installed.
  SetUrlOpenerForTesting({});
  ASSERT_EQ(urls.size(), 2);
  EXPECT_EQ(QUrlQuery(urls[0]).queryItemValue("query", QUrl::FullyDecoded), "8011 AB");
  EXPECT_EQ(urls[1].host(), "www.openstreetmap.org");
  // After decoding, the "&" and "#" come back whole, so they were encoded in the query.
  EXPECT_EQ(QUrlQuery(urls[1]).queryItemValue("query", QUrl::FullyDecoded), "Zwolle, Dijk & Weg 3#b");
}

TEST_F(ContactsCard, ChoicesCaptionsAndReminderBoxes) {
  // The current caption slot is saved here and put back further down.
  const QString labels = Settings().Slot(21);
  Settings().SetSlot(21, ";;;;Special remarks;;Occupation & work");
  AddContact("Visser", "Anna");
  Contacts* s = Open("*");
  // Every contact has a type: the empty row is not offered there, but is in the other lists.
  auto* type = Field<QComboBox>(s, "con_type_id");
  // The type list has only the two seeded types, with no empty row, so the first type is chosen.
  EXPECT_EQ(type->count(), 2);
  EXPECT_EQ(type->currentText(), "Member");
  EXPECT_EQ(Field<QComboBox>(s, "con_sex_type_id")->itemText(0), "");
  EXPECT_EQ(Field<QComboBox>(s, "con_children")->count(), 10);
  // Twelve children from an import survive an edit of another field.
  const qint64 id = s->property("shownContactId").toLongLong();
  // Twelve lies beyond the ten entries in the children list.
  RunSql("update Contacts set con_children = 12");
  s = Open("*");
  EXPECT_EQ(Field<QComboBox>(s, "con_children")->currentText(), "12");
  Line(s, "con_city")->setText("Kampen");
  Click(s, "back");
  // Editing another field and closing keeps the 12.
  EXPECT_EQ(Stored("con_children", id), "12");
  s = Open("*");
  EXPECT_EQ(Field<QLabel>(s, "label_con_spec1")->text(), "Special remarks");
  // The empty entry between the two named ones shows the default caption.
  EXPECT_EQ(Field<QLabel>(s, "label_con_spec2")->text(), "Field 2");
  // The "&" is doubled so the label shows it instead of reading it as a shortcut.
  EXPECT_EQ(Field<QLabel>(s, "label_con_spec3")->text(), "Occupation && work");  // shown with its "&"
  Settings().SetSlot(21, labels);
  EXPECT_EQ(Line(s, "con_fullname")->maxLength(), 50);

  auto* reminder = Field<QCheckBox>(s, "con_reminder");
  auto* always = Field<QCheckBox>(s, "con_remind_all");
  always->click();
  // Checking remind-all also checks the reminder box.
  EXPECT_TRUE(reminder->isChecked());
  reminder->click();
  // Unchecking the reminder also unchecks remind-all.
  EXPECT_FALSE(always->isChecked());

  // Notes from the member administration: a button only when there are any.
  EXPECT_TRUE(Field<QToolButton>(s, "ext_notes_view")->isHidden());
  RunSql("update Contacts set con_ext_notes = 'Moved in 1999'");
  s = Open("*");
  // Notes in con_ext_notes make the view button appear once the card is opened again.
  EXPECT_FALSE(Field<QToolButton>(s, "ext_notes_view")->isHidden());
}

}  // namespace

TEST_F(ContactsCard, TheSmallestCardStillShowsEveryLabelWhole) {
  AddContact("Visser", "Anna");
  Contacts* s = Open("*");
  // Asks for a size below the card's minimum.
  s->resize(200, 150);  // as small as the user can drag it
  QApplication::processEvents();
  // The minimum size keeps the card wider than the size asked for.
  EXPECT_GT(s->width(), 200);
  for (QLabel* label : s->findChildren<QLabel*>()) {
    // Hidden, wrapping and empty labels are skipped, since their hint says nothing about clipping.
    if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
  }
  // The width of ten "x" characters in the card's font is the least width a line edit may have.
  const int tenCharacters = s->fontMetrics().horizontalAdvance(QString(10, QChar('x')));
  for (QLineEdit* field : s->findChildren<QLineEdit*>()) {
    // Fields whose maximum width is ten characters or less are not checked.
    if (field->isVisible() && field->maximumWidth() > tenCharacters) {
      EXPECT_GE(field->width(), tenCharacters) << field->objectName().toStdString();
    }
  }
}
