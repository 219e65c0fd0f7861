/*
 * Checks the family relation helpers: deleting a relation together with its own Postit notes,
 * parsing the texts that open the family list and edit forms, the required-field check, which
 * contact a detail link leads to, and age in whole years. The FamilyDelete fixture makes one
 * contact with two relations and four notes, only two of which belong to `relation`, so each
 * delete can show exactly which notes go. A trigger that aborts every Family delete shows that a
 * refused delete keeps the row and its notes, also inside a caller's transaction. The last test
 * pins the clock and compares AgeInYears with the fam_age column of view_family.
 */
#include "core/contacts/family.h"

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

class FamilyDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into Contacts (con_fullname, con_firstname) values ('Visser', 'Anna')");
    anna = LastInsertId();
    relation = AddRelation("Visser", "Pieter");
    other = AddRelation("Visser", "Jan");
    // Two notes on the relation, one on the other relation, and a contact's note that
    // happens to carry the same id: only the first two belong to the relation.
    AddNote("F", relation);
    // Two notes make sure the delete takes every matching note, not just one.
    AddNote("F", relation);
    AddNote("F", other);
    // Same id but type C: it belongs to a contact, so it must survive the relation's delete.
    AddNote("C", relation);
  }
  qint64 AddRelation(const QString& surname, const QString& firstname) {
    RunSql("insert into Family (fam_con_id, fam_fullname, fam_firstname) values (?, ?, ?)", {anna, surname, firstname});
    return LastInsertId();
  }
  static void AddNote(const QString& letter, qint64 id) {
    RunSql("insert into Postit (post_type, post_ref_id, post_note, post_clip) values (?, ?, 'call on Sunday', -1)",
           {letter, id});
  }
  static int Notes(const QString& letter, qint64 id) {
    return QueryValue("select count(*) from Postit where post_type = ? and post_ref_id = ?", {letter, id})->toInt();
  }
  static int Relations() { return QueryValue("select count(*) from Family")->toInt(); }

  TestDatabase t;
  qint64 anna = 0, relation = 0, other = 0;
};

}  // namespace

// Only notes with type F and the relation's id go. The other relation's note and the C note with
// the same id stay.
TEST_F(FamilyDelete, TakesTheRelationsOwnNotesAlong) {
  DeleteFamilyRelation(t.db(), relation);
  EXPECT_EQ(QueryValue("select count(*) from Family where fam_id = ?", {relation})->toInt(), 0);
  EXPECT_EQ(Relations(), 1);
  EXPECT_EQ(Notes("F", relation), 0);
  EXPECT_EQ(Notes("F", other), 1);
  EXPECT_EQ(Notes("C", relation), 1);
}

TEST_F(FamilyDelete, ARefusedDeleteKeepsTheRowAndItsNotes) {
  // The trigger makes every delete on Family fail. The relation's two notes are still there
  // afterwards, so removing the notes does not outlast the failed row delete.
  RunSql("create trigger family_in_use before delete on Family begin select raise(abort, 'in use'); end");
  EXPECT_THROW(DeleteFamilyRelation(t.db(), relation), DbError);
  EXPECT_EQ(Relations(), 2);
  EXPECT_EQ(Notes("F", relation), 2);

  // Inside a caller's transaction that goes on, the refusal undoes only the relation's part.
  {
    // The N note is written in the caller's transaction before the refused delete, and the caller
    // then commits. The note is kept and the F notes stay at two, so the failure undoes only the
    // relation's own work and leaves the outer transaction usable.
    Transaction outer(t.db());
    RunSql("insert into Postit (post_type, post_ref_id, post_note) values ('N', 1, 'kept')");
    EXPECT_THROW(DeleteFamilyRelation(t.db(), relation), DbError);
    outer.Commit();
  }
  EXPECT_EQ(Notes("F", relation), 2);
  EXPECT_EQ(Notes("N", 1), 1);
}

// The id is the text before the first ';', trimmed. A text that is not a number gives 0 but still
// yields the name. The name is everything after the first ';', further semicolons included.
// Without a ';' the name is empty.
TEST(FamilyOpening, ListTextGivesTheContactAndName) {
  struct Case {
    QString text;
    qint64 id;
    QString name;
  } cases[] = {
      {"123;Anna Visser", 123, "Anna Visser"},
      {" 123 ;Anna", 123, "Anna"},
      {"123", 123, ""},
      {"123;Anna; de Wit", 123, "Anna; de Wit"},  // the name is the rest of the text
      {"", 0, ""},
      {"12 or 1=1;X", 0, "X"},  // not a number: no contact
      {"*;", 0, ""},
  };
  for (const Case& c : cases) {
    const FamilyListOpening opening = ParseFamilyListOpening(c.text);
    EXPECT_EQ(opening.contactId, c.id) << c.text.toStdString();
    EXPECT_EQ(opening.name, c.name) << c.text.toStdString();
  }
}

// The mode letter is uppercased ('d' becomes 'D') and defaults to 'U' for an empty text. A missing
// or non-numeric field gives 0 without affecting the other ids, and "40 " still reads as 40.
TEST(FamilyOpening, EditTextGivesModeContactAndRelation) {
  struct Case {
    QString text;
    char mode;
    qint64 contact;
    qint64 relation;
  } cases[] = {
      {"I;17;0;", 'I', 17, 0}, {"U;17;40;", 'U', 17, 40}, {"d;17;40", 'D', 17, 40},
      {"U;17", 'U', 17, 0},    {"", 'U', 0, 0},           {"U;x;40 ", 'U', 0, 40},
  };
  for (const Case& c : cases) {
    const FamilyEditOpening opening = ParseFamilyEditOpening(c.text);
    EXPECT_EQ(opening.mode, QLatin1Char(c.mode)) << c.text.toStdString();
    EXPECT_EQ(opening.contactId, c.contact) << c.text.toStdString();
    EXPECT_EQ(opening.relationId, c.relation) << c.text.toStdString();
  }
}

// The relationship is missing for type 0 or 1. The name is missing only when the surname is blank
// after trimming and no related contact is set. Either case gives the same fixed text, unlike
// ContactMissingFields, which names only what is empty.
TEST(FamilyChecks, MissingFieldsNeedARelationshipAndAPerson) {
  const QString missing = "Relationship, Name";
  struct Case {
    qint64 type;
    QString surname;
    qint64 related;
    QString expected;
  } cases[] = {
      {5, "Visser", 0, ""},       // unlinked member
      {5, "(contact)", 9, ""},    // linked relation
      {5, "(contact)", 0, ""},    // ticked, no contact chosen yet: the surname carries it
      {5, "", 9, ""},             // a contact without the usual surname is still complete
      {5, "", 0, missing},        // neither a surname nor a contact
      {5, "   ", 0, missing},     // a blank surname is no surname
      {1, "Visser", 0, missing},  // the empty choice is no relationship
      {0, "Visser", 9, missing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FamilyMissingFields(c.type, c.surname, c.related), c.expected)
        << c.type << " '" << c.surname.toStdString() << "' " << c.related;
}

TEST(FamilyDetail, LeadsToTheOtherPersonOfALinkedRelation) {
  const qint64 owner = 10, related = 20;
  // The related contact is returned only for a linked relation with a chosen contact, seen from
  // the owner. Every other case leads to the owner.
  EXPECT_EQ(FamilyDetailTarget(owner, related, true, owner), related);  // seen from the owner
  EXPECT_EQ(FamilyDetailTarget(owner, related, true, related), owner);  // seen from the related contact
  EXPECT_EQ(FamilyDetailTarget(owner, related, true, 0), owner);        // no contact shown
  EXPECT_EQ(FamilyDetailTarget(owner, related, false, owner), owner);   // unlinked
  EXPECT_EQ(FamilyDetailTarget(owner, 0, true, owner), owner);          // ticked, nobody chosen
}

// The birthday itself counts. A 29 February birthday turns over on 1 March in a non-leap year:
// 1944-02-29 is 81 on 2026-02-28 and 82 on 2026-03-01. A null birth date gives an empty tooltip.
TEST(FamilyAge, WholeYearsFromBirthdayToBirthday) {
  struct Case {
    QDate birth, today;
    QString tooltip;
  } cases[] = {
      {QDate(2000, 1, 1), QDate(2026, 1, 1), "Age: 26 year"},
      // The birthday itself counts: 25 on the day.
      {QDate(2001, 1, 1), QDate(2026, 1, 1), "Age: 25 year"},
      {QDate(2001, 1, 2), QDate(2026, 1, 1), "Age: 24 year"},
      {QDate(1944, 2, 29), QDate(2026, 2, 28), "Age: 81 year"},
      {QDate(1980, 6, 15), QDate(2026, 6, 16), "Age: 46 year"},
      {QDate(2026, 6, 14), QDate(2026, 6, 15), "Age: 0 year"},
      {QDate(1944, 2, 29), QDate(2026, 3, 1), "Age: 82 year"},
      {QDate(), QDate(2026, 1, 1), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AgeTooltip(c.birth, c.today), c.tooltip) << c.birth.toString(Qt::ISODate).toStdString();
}

TEST(FamilyAge, AgreesWithTheFamilyList) {
  TestDatabase t;
  // The pinned time lines the view's fam_age up with the date passed to AgeInYears below, so both
  // are reckoned on 2026-01-01.
  vilmara::testing::PinnedClock clock(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
  RunSql("insert into Contacts (con_fullname) values ('Visser')");
  const qint64 anna = LastInsertId();
  // Birth dates on the day, a year earlier, mid-year and the day before give ages 25, 26, 45 and
  // 0.
  for (const char* birth : {"2001-01-01", "2000-01-01", "1980-06-15", "2025-12-31"})
    RunSql("insert into Family (fam_con_id, fam_fullname, fam_birthday) values (?, 'Visser', ?)", {anna, birth});
  const RowSet rows = OpenRecords("select fam_birthday, fam_age from view_family where fam_con_id = ?", {anna});
  ASSERT_EQ(rows.Count(), 4);
  for (int r = 0; r < rows.Count(); ++r)
    EXPECT_EQ(AgeInYears(QDate::fromString(rows.At(r, 0).toString(), Qt::ISODate), QDate(2026, 1, 1)),
              rows.At(r, 1).toInt())
        << rows.At(r, 0).toString().toStdString();
}
