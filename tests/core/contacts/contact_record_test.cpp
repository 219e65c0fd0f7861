/*
 * Checks the contact card helpers: pure functions for tooltips, captions, required fields and the
 * postcode search address, then database functions for link flags, address completion, deletion
 * and picture removal. The ContactData fixture gives each test its own TestDatabase and inserts
 * rows through RunSql and LastInsertId, while the functions under test get t.db(). ContactDelete
 * builds on it with a two-contact household whose rows, notes and picture files are made in SetUp,
 * so each delete can be checked for what goes (Anna's) and what stays (Piet's). Deletion is
 * checked as a whole (DeleteContact), as the row part inside a caller's transaction
 * (DeleteContactRows), and for pictures alone (DeletePictures).
 */
#include "core/contacts/contact_record.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include "core/db/database.h"
#include "core/notes/pictures.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

TEST(ContactCard, BirthdayAndPartnershipTooltips) {
  // A fixed today keeps every expected age independent of the clock.
  const QDate today = D(2025, 6, 1);
  // A null QDate stands for a date that was never entered.
  const QDate none;
  struct Birthday {
    QDate birth, death;
    QString tip;
  };
  // The death date takes the place of today when given. 1960-03-01 to 2025-06-01 has passed the
  // 65th birthday, so 65. With no birth date the tip is empty even when a death date is known.
  const Birthday birthdays[] = {
      {D(1960, 3, 1), none, "Age: 65 year"},
      {D(1960, 3, 1), D(2000, 2, 28), "Deceased on: 39 year"},  // 14608 days: just under 40
      {D(1960, 6, 2), none, "Age: 64 year"},                    // the birthday is tomorrow
      {none, D(2000, 2, 28), ""},
  };
  // The birth date is streamed so a failing row can be told apart.
  for (const Birthday& c : birthdays)
    EXPECT_EQ(BirthdayTooltip(c.birth, c.death, today), c.tip) << c.birth.toString().toStdString();

  // Birthday to birthday, as the lists count: eighteen on the eighteenth birthday (6574 days,
  // under 18 x 365.25), a 29 February birthday from 1 March.
  struct Birthday2 {
    QDate birth, on;
    QString tip;
  };
  // Here the last field is passed as today and the death date is left empty, so the age runs up to
  // that day.
  const Birthday2 birthdays2[] = {
      {D(2001, 6, 1), D(2019, 6, 1), "Age: 18 year"},
      {D(2001, 6, 2), D(2019, 6, 1), "Age: 17 year"},
      {D(2008, 2, 29), D(2026, 2, 28), "Age: 17 year"},
      {D(2008, 2, 29), D(2026, 3, 1), "Age: 18 year"},
  };
  for (const Birthday2& c : birthdays2)
    EXPECT_EQ(BirthdayTooltip(c.birth, {}, c.on), c.tip) << c.birth.toString().toStdString();
  // A death on the eighteenth birthday gives 18 with the "Deceased on" prefix, and the later today
  // plays no part.
  EXPECT_EQ(BirthdayTooltip(D(2001, 3, 10), D(2019, 3, 10), today), "Deceased on: 18 year");
  // Start 2001-03-10 and today 2026-03-10 give exactly 25 on the anniversary itself.
  EXPECT_EQ(PartnershipTooltip(D(2001, 3, 10), {}, {}, {}, D(2026, 3, 10)), "Since: 25 year");

  struct Partnership {
    QDate start, end, headDeath, partnerDeath;
    QString tip;
  };
  // An end date gives "Divorced after" measured to the end: 1990-06-10 to 2000-06-09 is one day
  // short of 10, so 9. Without an end, 1990-06-10 to 2025-06-01 is before the 35th anniversary, so
  // 34. A death of either person, or no start date, leaves the tip empty even when an end date is
  // set.
  const Partnership partnerships[] = {
      {D(1990, 6, 10), D(2000, 6, 9), none, none, "Divorced after: 9 year"},  // 3652 days
      {D(1990, 6, 10), none, none, none, "Since: 34 year"},
      {D(1990, 6, 10), none, D(2010, 1, 1), none, ""},
      {D(1990, 6, 10), D(2000, 6, 9), none, D(2010, 1, 1), ""},
      {none, D(2000, 6, 9), none, none, ""},
  };
  for (const Partnership& c : partnerships)
    EXPECT_EQ(PartnershipTooltip(c.start, c.end, c.headDeath, c.partnerDeath, today), c.tip) << c.tip.toStdString();
}

// Id 0 means an unsaved contact and gives "New entry" whatever the names are. The link text is
// "id;name", and the lending text puts the type letter C between them.
TEST(ContactCard, CaptionAndRequiredFields) {
  EXPECT_EQ(ContactCaption(0, "Anna", "Visser"), "My contacts: New entry");
  EXPECT_EQ(ContactCaption(123, "Anna", "Visser"), "My contacts: Anna Visser");
  EXPECT_EQ(ContactLinkText(123, "Anna", "Visser"), "123;Anna Visser");
  EXPECT_EQ(ContactLendingText(123, "Anna", "Visser"), "123;C;Anna Visser");

  // The first argument is the chosen type row. Rows 0 and 1 both count as no type. Missing names
  // are joined with ';', Type before Family name.
  EXPECT_EQ(ContactMissingFields(2, "Visser"), "");
  EXPECT_EQ(ContactMissingFields(1, "Visser"), "Type");  // row 1 is the empty choice
  EXPECT_EQ(ContactMissingFields(0, "Visser"), "Type");
  EXPECT_EQ(ContactMissingFields(2, "   "), "Family name");  // only what is empty is named
  EXPECT_EQ(ContactMissingFields(1, ""), "Type;Family name");
}

// The city comes first and is followed by ", ". When the city is empty it is dropped together with
// its separator.
TEST(ContactCard, PostcodeSearchKeepsTheWholeTextAsOneValue) {
  EXPECT_EQ(PostcodeSearchText("Zwolle", "Kerkstraat 1"), "Zwolle, Kerkstraat 1");
  EXPECT_EQ(PostcodeSearchText("", "Kerkstraat 1"), "Kerkstraat 1");

  // The text holds &, #, + and =, which would split the query, start a fragment or turn into a
  // space if not encoded. It must come back decoded as a single item with no fragment.
  const QString text = "Zwolle, Dijk & Weg 3#b +1=2";
  const QUrl url = PostcodeSearchUrl(text);
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.path(), "/search");
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItems().size(), 1);
  EXPECT_EQ(query.queryItemValue("query", QUrl::FullyDecoded), text);
  EXPECT_TRUE(url.fragment().isEmpty());
}

class ContactData : public ::testing::Test {
 protected:
  // Every contact gets type 1. An empty line1 is stored as NULL rather than "", and the other
  // columns default to a null QVariant, which is also stored as NULL. Returns the new con_id.
  qint64 AddContact(const QString& surname, const QString& line1 = QString(), const QVariant& line2 = QVariant(),
                    const QVariant& postcode = QVariant(), const QVariant& city = QVariant()) {
    RunSql(
        "insert into Contacts (con_type_id, con_fullname, con_adres1, con_adres2, con_postcode, con_city) "
        "values (1, ?, ?, ?, ?, ?)",
        {surname, line1.isEmpty() ? QVariant() : QVariant(line1), line2, postcode, city});
    return LastInsertId();
  }
  qint64 Insert(const QString& sql, const SqlParams& params) {
    RunSql(sql, params);
    return LastInsertId();
  }
  // Reads the first value of the query as an int. The result is dereferenced without a check, so
  // the query must return a row; count(*) always does.
  static int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

  TestDatabase t;
};

// The first flag is family. Anna appears only as fam_rel_con_id in Piet's row, yet that flag alone
// turns on, so both sides of a Family row count. After her communication, agenda and lending rows
// are added, all four flags are set.
TEST_F(ContactData, LinksAreUnderlinedForFamilyOnEitherSide) {
  const qint64 anna = AddContact("Visser");
  const qint64 piet = AddContact("Bakker");
  EXPECT_EQ(ReadContactLinks(t.db(), anna), ContactLinks{});

  // Anna is only the related person in Piet's family row.
  Insert("insert into Family (fam_con_id, fam_rel_con_id) values (?, ?)", {piet, anna});
  EXPECT_EQ(ReadContactLinks(t.db(), anna), (ContactLinks{true, false, false, false}));

  Insert("insert into Communication (comm_con_id) values (?)", {anna});
  Insert("insert into Agenda (ag_con_id, ag_date) values (?, '2025-01-01')", {anna});
  Insert(
      "insert into Lending (lend_con_id, lend_date, lend_lib_desc, lend_con_desc) values (?, '2025-01-01', 'b', 'c')",
      {anna});
  EXPECT_EQ(ReadContactLinks(t.db(), anna), (ContactLinks{true, true, true, true}));
  // Piet owns only the family row, so he has the family flag and nothing else.
  EXPECT_EQ(ReadContactLinks(t.db(), piet), (ContactLinks{true, false, false, false}));
  // Id 0 is no contact, so no flag is set.
  EXPECT_EQ(ReadContactLinks(t.db(), 0), ContactLinks{});
}

TEST_F(ContactData, AddressCompletionTakesTheFirstContactWithExactlyThatLine) {
  AddContact("Visser", "Kerkstraat 1", "Achterhuis", "8011 AB", "Zwolle");
  AddContact("Bakker", "Kerkstraat 1", "Voorhuis", "9999 ZZ", "Elders");
  AddContact("Smit", "'s-Gravenweg 2", QVariant(), QVariant(), "Den Haag");

  // Visser and Bakker share the line, and Visser's rest comes back, so the first inserted match
  // wins.
  const auto rest = CompleteAddress(t.db(), "Kerkstraat 1");
  ASSERT_TRUE(rest.has_value());
  EXPECT_EQ(rest->line2, "Achterhuis");
  EXPECT_EQ(rest->postcode, "8011 AB");
  EXPECT_EQ(rest->city, "Zwolle");

  const auto quoted = CompleteAddress(t.db(), "'s-Gravenweg 2");  // an apostrophe is only text
  ASSERT_TRUE(quoted.has_value());
  EXPECT_EQ(quoted->line2, "");  // null comes back empty
  EXPECT_EQ(quoted->city, "Den Haag");

  // A text that only contains the stored line does not match, so the match is exact, not a prefix
  // or a substring.
  EXPECT_FALSE(CompleteAddress(t.db(), "Kerkstraat 1 Kerkstraat 1").has_value());
  // A text shaped like SQL matches nothing, which shows the line is bound as a value.
  EXPECT_FALSE(CompleteAddress(t.db(), "x' or '1'='1").has_value());
}

// A household with everything that hangs on it, and a neighbour whose rows must stay.
class ContactDelete : public ContactData {
 protected:
  // Anna gets her own family row (fam_rel_con_id 0), a communication row and three pictures with
  // files. Piet gets his own family row, a communication row and one picture. Piet's row that
  // names Anna as related (relatedFamily) belongs with Anna's things. Each record carries one
  // Postit note typed C (contact), F (family) or M (communication), seven notes in total.
  void SetUp() override {
    pictures = t.Folder() + "/Pictures/";
    QDir().mkpath(pictures);
    anna = AddContact("Visser");
    piet = AddContact("Bakker");
    ownFamily = Insert("insert into Family (fam_con_id, fam_rel_con_id) values (?, 0)", {anna});
    relatedFamily = Insert("insert into Family (fam_con_id, fam_rel_con_id) values (?, ?)", {piet, anna});
    pietFamily = Insert("insert into Family (fam_con_id, fam_rel_con_id) values (?, 0)", {piet});
    comm = Insert("insert into Communication (comm_con_id) values (?)", {anna});
    pietComm = Insert("insert into Communication (comm_con_id) values (?)", {piet});
    for (const auto& [letter, id] : {std::pair<QString, qint64>{"C", anna},
                                     {"F", ownFamily},
                                     {"F", relatedFamily},
                                     {"M", comm},
                                     {"C", piet},
                                     {"F", pietFamily},
                                     {"M", pietComm}})
      Insert("insert into Postit (post_type, post_ref_id, post_note) values (?, ?, 'note')", {letter, id});
    for (int i = 0; i < 3; ++i) {
      // PictureFile gives the path for a Pics id in the folder. A file is written there so that
      // its removal can be seen.
      const qint64 pic = Insert("insert into Pics (pic_type, pic_ref_id, pic_desc) values ('C', ?, 'photo')", {anna});
      annaFiles << PictureFile(pictures, pic);
      vilmara::testing::WriteFile(annaFiles.last(), "image");
    }
    const qint64 pietPic = Insert("insert into Pics (pic_type, pic_ref_id) values ('C', ?)", {piet});
    pietFile = PictureFile(pictures, pietPic);
    vilmara::testing::WriteFile(pietFile, "image");
  }

  // Sums the row counts of five tables into one number, compared before and after a refused
  // delete.
  int Rows() {
    return Count(
        "select (select count(*) from Contacts) + (select count(*) from Family) + "
        "(select count(*) from Communication) + (select count(*) from Postit) + (select count(*) from Pics)");
  }
  // True only while all three of Anna's files and Piet's file exist.
  bool AllFilesThere() const {
    for (const QString& f : annaFiles)
      if (!QFile::exists(f)) return false;
    return QFile::exists(pietFile);
  }

  QString pictures;
  qint64 anna = 0, piet = 0, ownFamily = 0, relatedFamily = 0, pietFamily = 0, comm = 0, pietComm = 0;
  QStringList annaFiles;
  QString pietFile;
};

TEST_F(ContactDelete, TakesEveryDependantAndThePictureFiles) {
  const ContactDeleteResult result = DeleteContact(t.db(), anna, pictures);
  EXPECT_TRUE(result.deleted);
  EXPECT_TRUE(result.refusal.isEmpty());

  EXPECT_EQ(Count("select count(*) from Contacts where con_id = ?", {anna}), 0);
  // ?1 is used twice, so the one bound id covers both sides of the Family row.
  EXPECT_EQ(Count("select count(*) from Family where fam_con_id = ?1 or fam_rel_con_id = ?1", {anna}), 0);
  EXPECT_EQ(Count("select count(*) from Communication where comm_con_id = ?", {anna}), 0);
  EXPECT_EQ(Count("select count(*) from Pics where pic_ref_id = ?", {anna}), 0);
  // These are the notes of Anna, of both family rows she is in (her own and the one in Piet's
  // row), and of her communication row.
  EXPECT_EQ(Count("select count(*) from Postit where (post_type = 'C' and post_ref_id = ?) or "
                  "(post_type = 'F' and post_ref_id in (?, ?)) or (post_type = 'M' and post_ref_id = ?)",
                  {anna, ownFamily, relatedFamily, comm}),
            0);
  for (const QString& f : annaFiles) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();

  // Piet keeps his own family row, communication, notes and picture.
  EXPECT_EQ(Count("select count(*) from Family where fam_id = ?", {pietFamily}), 1);
  EXPECT_EQ(Count("select count(*) from Communication where comm_id = ?", {pietComm}), 1);
  // Seven notes less Anna's four leaves Piet's three.
  EXPECT_EQ(Count("select count(*) from Postit"), 3);
  EXPECT_TRUE(QFile::exists(pietFile));
}

// Each use is added on its own and then cleared again, so every refusal comes from that use alone.
// Unchanged Rows() and all files still present show that nothing was deleted in part. A Tax row
// counts against the contact both as type C on her id and as type M on her communication row.
TEST_F(ContactDelete, IsRefusedWholeWhileOtherRecordsNameTheContact) {
  struct Use {
    const char* what;
    QString sql;
    QString refusal;
  };
  const Use uses[] = {
      {"appointment", "insert into Agenda (ag_con_id, ag_date) values (?, '2025-01-01')",
       "This contact still has appointments."},
      {"lending",
       "insert into Lending (lend_con_id, lend_date, lend_lib_desc, lend_con_desc) values (?, '2025-01-01', 'b', 'c')",
       "This contact still has lending records."},
      {"transaction of the contact",
       "insert into Tax (tax_type, tax_ref_id, tax_date, tax_desc) values ('C', ?, '2025-01-01', 'gift')",
       "This contact still has financial transactions."},
      {"transaction of its communication",
       "insert into Tax (tax_type, tax_ref_id, tax_date, tax_desc) values ('M', ?, '2025-01-01', 'gift')",
       "This contact still has financial transactions."},
  };
  const int before = Rows();
  for (const Use& use : uses) {
    // The description decides whether the bound id is Anna's communication row or Anna herself.
    const bool onComm = QString(use.what).contains("communication");
    Insert(use.sql, {onComm ? comm : anna});
    const ContactDeleteResult result = DeleteContact(t.db(), anna, pictures);
    EXPECT_FALSE(result.deleted) << use.what;
    EXPECT_EQ(result.refusal, use.refusal) << use.what;
    EXPECT_EQ(Rows(), before) << use.what;
    EXPECT_TRUE(AllFilesThere()) << use.what;
    // All three tables are emptied so the next use starts from none.
    RunSql("delete from Agenda");
    RunSql("delete from Lending");
    RunSql("delete from Tax");
  }

  // A transaction on another household's communication row is no reason to refuse.
  Insert("insert into Tax (tax_type, tax_ref_id, tax_date, tax_desc) values ('M', ?, '2025-01-01', 'gift')",
         {pietComm});
  // Piet's appointment and the transaction on Piet's communication row do not block Anna's delete.
  Insert("insert into Agenda (ag_con_id, ag_date) values (?, '2025-01-01')", {piet});
  EXPECT_TRUE(DeleteContact(t.db(), anna, pictures).deleted);
}

// DeleteContactRows deletes rows but only lists the picture files. The Transaction leaves scope
// without Commit, and the rows are expected back, so the caller's rollback undoes the delete.
TEST_F(ContactDelete, RolledBackByTheCallerKeepsRowsAndFiles) {
  const int before = Rows();
  {
    Transaction outer(t.db());
    const ContactDeleteResult result = DeleteContactRows(t.db(), anna, pictures);
    EXPECT_TRUE(result.deleted);
    // The list is compared with order, so files come back in the order the pictures were inserted.
    EXPECT_EQ(result.pictureFiles, annaFiles);
    EXPECT_TRUE(AllFilesThere());  // the files wait for the commit
  }                                // no commit
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(AllFilesThere());
}

// DeletePictures returns the number of Pics rows removed for one type and id.
TEST_F(ContactDelete, PicturesOfOneRecordOnly) {
  RunSql("insert into Pics (pic_type, pic_ref_id) values ('L', ?)", {anna});  // a library record with the same id
  QFile::remove(annaFiles.first());                                           // a picture whose file was never chosen
  // It returns 3 although one file was already gone, so a missing file neither stops the delete
  // nor lowers the count.
  EXPECT_EQ(DeletePictures(t.db(), "C", anna, pictures), 3);
  EXPECT_EQ(Count("select count(*) from Pics where pic_type = 'L'"), 1);
  EXPECT_EQ(Count("select count(*) from Pics where pic_type = 'C' and pic_ref_id = ?", {piet}), 1);
  for (const QString& f : annaFiles) EXPECT_FALSE(QFile::exists(f));
  EXPECT_TRUE(QFile::exists(pietFile));
  // Id 0 removes nothing and returns 0.
  EXPECT_EQ(DeletePictures(t.db(), "C", 0, pictures), 0);
}

}  // namespace
