/*
 * Tests the mail merge path from the database to a finished letter. TakeMailingSnapshot reads the
 * contacts a search found into MailingRows under field-name headers, AddAttentionColumn appends
 * the salutation column, and MergeLetter replaces bracketed field names in an RTF template with
 * one row's values. Letters are checked through ReadRtf, so the comparisons are on the text a
 * reader would show, not on the RTF bytes. MailingSnapshot tests share a sample parish filled in
 * SetUp, while the last test builds its own database with one contact and a pinned clock so that
 * dates and ages come out fixed.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "core/db/database.h"
#include "core/mailing/mail_merge.h"
#include "core/notes/notes.h"
#include "core/notes/rtf_reader.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"
#include "core/search/found_records.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Uses both [MemberNr] and [Member Nr] for the one member-number column, puts [Date] in with no
// column of that name, and includes the misspelt [Nmae] to show that an unknown field is left as
// typed.
const QByteArray kTemplate =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
    "[Attn of]\\par [Address line 1]\\par [Zip code] [Place]\\par "
    "\\par Dear [First name],\\par Member [MemberNr] / [Member Nr], [Date]. [Nmae] stays.\\par }";

// Reads the merged RTF the way the program shows it, so an escape the merge failed to make would
// show up as stray text or lost characters.
QString PlainText(const QByteArray& rtf) {
  QTextDocument document;
  ReadRtf(rtf, document);
  return document.toPlainText();
}

// True if any run of text is heavier than normal. A value such as "J{\\b1 an}}" must not switch on
// bold or close the template's groups.
bool AnyBold(const QByteArray& rtf) {
  QTextDocument document;
  ReadRtf(rtf, document);
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().fontWeight() > QFont::Normal) return true;
  return false;
}

// Same order as the values built in the loop below; MergeLetter pairs headers and values by
// position.
const QStringList kHeaders = {"Number", "First name", "Address line 1", "Zip code", "Place", "Member Nr", "Attn of"};

}  // namespace

// Every kind of value lands in the letter as the user typed it: characters that mean something
// in RTF, line breaks, letters beyond ASCII and a value that looks like another field. The
// member number answers to both of its names; today's date and unknown fields behave.
TEST(MergeLetter, ValuesShowExactlyAndFieldsAreFilled) {
  struct Case {
    const char* what;
    QString firstName;
    QString street;
    QString expectedStreet;
  };
  // The last case checks that values are not scanned for fields again: "[Place]" and "[Date]"
  // inside values come out literally.
  const Case cases[] = {
      {"plain", "Jan", "Kerkstraat 1", "Kerkstraat 1"},
      {"rtf characters", "J{\\b1 an}}", "a\\par b {\\rtf1 x}", "a\\par b {\\rtf1 x}"},
      {"line breaks", "Jan", "Kerkstraat 1\r\nboven", "Kerkstraat 1\nboven"},
      {"unicode", "Zoë", "Ørstedvej 7", "Ørstedvej 7"},
      {"a field in a value", "[Place]", "[Date]", "[Date]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList values = {"17", c.firstName, c.street, "1234 AB", "Dorp", "M-0042", "mr de Vries"};
    const QByteArray letter = MergeLetter(kTemplate, kHeaders, values, QDate(2026, 12, 13));
    // "\r\n" in a value becomes a single line break. Dates show as dd-MMM-yyyy with an English
    // short month name, so 13 December 2026 becomes "13-Dec-2026".
    const QString expected = "mr de Vries\n" + c.expectedStreet + "\n1234 AB Dorp\n\nDear " + c.firstName +
                             ",\nMember M-0042 / M-0042, 13-Dec-2026. [Nmae] stays.";
    EXPECT_EQ(PlainText(letter).trimmed(), expected);
    EXPECT_FALSE(AnyBold(letter)) << letter.toStdString();
  }
}

TEST(MergeLetter, FieldNamesAreExactAndTheFirstColumnOfAHeaderCounts) {
  // Case and spaces count: "[name]" and "[Name ]" stay as typed. Of the two "Name" columns the
  // first wins ("first"), and a column named Date is used before today's date.
  const QByteArray tpl = "{\\rtf1 [name] [Name] [Name ] [Date]}";
  const QByteArray letter =
      MergeLetter(tpl, {"Name", "Name", "Date"}, {"first", "second", "a column named Date"}, QDate(2026, 1, 2));
  EXPECT_EQ(letter, "{\\rtf1 [name] first [Name ] a column named Date}");
  // Without any columns only the date is known.
  EXPECT_EQ(MergeLetter("[Date][[Date]]", {}, {}, QDate(2026, 1, 2)), "02-Jan-2026[02-Jan-2026]");
  // A free-field label beyond ASCII is found as the RTF source writes it.
  EXPECT_EQ(MergeLetter("[Beroep \\u233?]", {"Beroep é"}, {"koster"}, QDate()), "koster");
}

TEST(SurnameDisplayForm, PrefixesComeFirst) {
  // A prefix after a comma, or trailing with no comma as in "Berg van den", moves to the front.
  // Hyphenated names, names with apostrophes and names that already start with their prefix are
  // left as they are.
  const std::pair<QString, QString> cases[] = {
      {"Vries, de", "de Vries"},       {"Berg van den", "van den Berg"}, {"Berg, van den", "van den Berg"},
      {"Jansen-de Vries", "Jansen-de Vries"}, {"Jansen", "Jansen"},     {"", ""},
      {"O'Neill", "O'Neill"},          {"de Boer", "de Boer"},           {"van der Berg", "van der Berg"},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(SurnameDisplayForm(stored), shown) << stored.toStdString();
}

// Gender is compared without regard to case ("female", "MALE"), and the surname is shown prefix
// first. Without a Gender column no column is added at all, as the second table shows.
TEST(AddAttentionColumn, AddedOnceFromNameAndGender) {
  MailingRows rows;
  rows.headers = {"Number", "Name", "Gender"};
  rows.rows = {{"1", "Vries, de", "Male"}, {"2", "Bakker", "female"}, {"3", "Smit", ""}, {"4", "Mol", "MALE"}};
  AddAttentionColumn(rows);
  AddAttentionColumn(rows);  // a second run over the same rows adds no second column
  ASSERT_EQ(rows.headers, QStringList({"Number", "Name", "Gender", "Attn of"}));
  EXPECT_EQ(rows.Value(0, "Attn of"), "mr de Vries");
  EXPECT_EQ(rows.Value(1, "Attn of"), "mrs Bakker");
  EXPECT_EQ(rows.Value(2, "Attn of"), "mrs Smit");  // no gender: "mrs", as the salutation always did
  EXPECT_EQ(rows.Value(3, "Attn of"), "mr Mol");

  MailingRows noGender;
  noGender.headers = {"Name"};
  noGender.rows = {{"Smit"}};
  AddAttentionColumn(noGender);
  EXPECT_EQ(noGender.headers, QStringList({"Name"}));
}

class MailingSnapshot : public ::testing::Test {
 protected:
  // The Demo sample gives enough households for the snapshot test to assert more than 50.
  void SetUp() override { FillSampleParish(t.db(), {SampleSize::Demo, QDate(2026, 12, 12), 20240229, QString()}); }
  // The single "?" in the statement is bound to values {0}, so "con_id > 0" selects every
  // household with a name, ordered by name and then id.
  FoundRecords Households() const {
    FoundRecords f;
    f.kind = SearchKind::kContacts;
    f.statement = "select con_id, con_fullname from search_contacts where con_fullname is not null and con_id > ? "
                  "order by con_fullname, con_id";
    f.values = {0};
    f.columns = {"con_id", "con_fullname"};
    f.action = FoundAction::kMailing;
    f.mailingName = "Christmas letter";
    return f;
  }
  TestDatabase t;
};

// The run reads every column of the view, names them as the field picker does, shows dates
// as the lists do and adds the salutation; the chosen ids keep the order of the search.
TEST_F(MailingSnapshot, EveryColumnOfTheViewUnderItsFieldName) {
  // The third free-field label is empty, so its column keeps the view's own name, "con_spec3", as
  // the header check below expects.
  const QStringList labels = {"Occupation", "Travelling", ""};
  const MailingRows rows = TakeMailingSnapshot(t.db(), Households(), labels);
  const int households =
      t->QueryValue("select count(*) from search_contacts where con_fullname is not null")->toInt();
  ASSERT_GT(households, 50);
  EXPECT_EQ(rows.Count(), households);
  for (const char* header : {"Number", "Type of contact", "Name", "Gender", "Date of birth", "Address line 1",
                             "Zip code", "Place", "Member Nr", "Remarks", "Keywords", "Occupation", "Travelling",
                             "con_spec3", "Attn of"})
    EXPECT_TRUE(rows.headers.contains(header)) << header;
  EXPECT_EQ(rows.headers.last(), "Attn of");

  // One household checked against the table itself.
  const RowSet first = t->OpenRecords(
      "select con_id, con_fullname, con_birthday, con_member_ref, con_city from search_contacts where con_fullname "
      "is not null order by con_fullname, con_id limit 1");
  EXPECT_EQ(rows.Value(0, "Number"), first.At(0, 0).toString());
  EXPECT_EQ(rows.Value(0, "Name"), first.At(0, 1).toString());
  EXPECT_EQ(rows.Value(0, "Member Nr"), first.At(0, 3).toString());
  EXPECT_EQ(rows.Value(0, "Place"), first.At(0, 4).toString());
  // A household may have no birth date. Only a stored date is checked, and only its first ten
  // characters are read as an ISO date.
  if (!first.At(0, 2).isNull()) {
    const QDate born = QDate::fromString(first.At(0, 2).toString().left(10), Qt::ISODate);
    EXPECT_EQ(rows.Value(0, "Date of birth"), born.toString("dd-") + QLocale(QLocale::English).monthName(born.month(), QLocale::ShortFormat) + born.toString("-yyyy"));
  }
  // Both "mr" and "mrs" pass this check; it only shows that the salutation column was filled.
  EXPECT_TRUE(rows.Value(0, "Attn of").startsWith("mr"));

  FoundRecords chosen = Households();
  // The ids are chosen in reverse order (row 5, then row 2), so a result in search order shows
  // that the snapshot does not follow the order of the id list.
  const qint64 a = rows.Value(5, "Number").toLongLong();
  const qint64 b = rows.Value(2, "Number").toLongLong();
  chosen.ids = {a, b};
  const MailingRows two = TakeMailingSnapshot(t.db(), chosen, labels);
  ASSERT_EQ(two.Count(), 2);
  EXPECT_EQ(two.Value(0, "Number").toLongLong(), b);  // the search's order, not the order chosen
  EXPECT_EQ(two.Value(1, "Number").toLongLong(), a);
}

TEST_F(MailingSnapshot, TemplatesAreNotesOfTheTypeMailing) {
  // A second call returns the same id and adds no second "Mailing" note type, as the count below
  // confirms.
  const qint64 type = MailingTypeId(t.db());
  EXPECT_EQ(MailingTypeId(t.db()), type);
  EXPECT_EQ(t->QueryValue("select count(*) from NoteTypes where type_val = 'Mailing'")->toInt(), 1);
  const QStringList names = MailingTemplateNames(t.db());
  EXPECT_TRUE(names.contains("Christmas letter"));
  EXPECT_FALSE(MailingTemplate(t.db(), "Christmas letter").isEmpty());
  // Names compare as the notepad compares subjects: without regard to case.
  EXPECT_EQ(MailingTemplate(t.db(), "christmas letter"), MailingTemplate(t.db(), "Christmas letter"));
  // A name with a quote is a name, not SQL.
  t->RunSql("insert into Notes (note_type_id, note_subject, note_rtext) values (?, ?, ?)",
            {type, "Pastor's letter' or '1'='1", "{\\rtf1 x}"});
  EXPECT_EQ(MailingTemplate(t.db(), "Pastor's letter' or '1'='1"), "{\\rtf1 x}");
  EXPECT_TRUE(MailingTemplate(t.db(), "' or '1'='1").isEmpty());
}

// Every field the notepad offers for a template merges the column it names, the contact's free
// fields included: one contact whose every field holds a value of its own, one template with
// every offered field, and a table of what each must become.
TEST(MailingFieldsMerge, EveryOfferedFieldFillsItsOwnColumn) {
  // With the clock pinned to 13 Dec 2026, a birth on 1 Jan 1961 gives age 65 and the partner's on
  // 1 Jan 1958 gives 68.
  TestDatabase t;
  PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
  SettingsArray settings;
  settings.SetSlot(21, DefaultFreeFieldLabels());  // ...;Special remarks;Group;Occupation;...
  const QStringList labels = ContactFreeFieldLabels(settings);
  ASSERT_EQ(labels, QStringList({"Special remarks", "Group", "Occupation"}));

  // These ids are the ones the contact row refers to, so type, membership, section and marital
  // state show as text. Sex ids 2 and 3 come out as "Male" and "Female" in the table below.
  t->RunScript(
      "insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1);"
      "insert into MemberTypes (type_id, type_val, type_srt) values (2, 'Communicant', 1), (3, 'Baptised member', 2);"
      "insert into AreaTypes (type_id, type_val, type_srt) values (2, 'North', 1);"
      "insert into MaritalTypes (type_id, type_val, type_srt) values (2, 'Married', 1);");
  t->RunSql(
      "insert into Contacts (con_id, con_type_id, con_fullname, con_initials, con_firstname, con_sex_type_id, "
      "con_member_type_id, con_birthday, con_deathday, con_baptday, con_profday, con_part_fullname, "
      "con_part_initials, con_part_firstname, con_part_sex_type_id, con_part_member_type_id, con_part_birthday, "
      "con_part_deathday, con_part_baptday, con_part_profday, con_marital_type_id, con_part_start, con_part_end, "
      "con_children, con_adres1, con_adres2, con_postcode, con_city, con_area_type_id, con_telhome, con_telwork, "
      "con_telgsm, con_fax, con_email, con_member_ref, con_member_notes, con_spec1, con_spec2, con_spec3, "
      "con_keywords, con_notes) values (41, 2, 'Vries, de', 'J.P.', 'Jan', 2, 2, '1961-01-01', '2090-02-02', "
      "'1961-03-03', '1979-04-04', 'Bakker', 'A.M.', 'Anna', 3, 3, '1958-01-01', '2091-05-05', '1958-06-06', "
      "'1977-07-07', 2, '1983-08-08', '2001-09-09', 3, 'Kerkstraat 1', 'Achterom 2', '1234 AB', 'Dorp', 2, "
      "'010-111', '010-222', '06-333', '010-444', 'jan@example.org', 'M-0042', 'elder since 1990', "
      "'Reads aloud', 'Flower team', 'Shop owner', 'choir', 'Pastoral notes')");

  FoundRecords found;
  found.kind = SearchKind::kContacts;
  found.statement = "select con_id, con_fullname from search_contacts where con_id = ?";
  found.values = {41};
  found.columns = {"con_id", "con_fullname"};
  found.action = FoundAction::kMailing;
  const MailingRows rows = TakeMailingSnapshot(t.db(), found, labels);
  ASSERT_EQ(rows.Count(), 1);

  const QStringList offered = MailingFields(labels);
  QByteArray tpl = "{\\rtf1\\ansi ";
  // One line per offered field, "Name=[Name]", so line i of the merged text belongs to offered
  // field i.
  for (const QString& field : offered) tpl += (field + "=[" + field + "]\\par ").toUtf8();
  tpl += "}";
  const QStringList lines =
      PlainText(MergeLetter(tpl, rows.headers, rows.rows.first(), QDate(2026, 12, 13))).split('\n');

  const std::pair<const char*, QString> expected[] = {
      {"Date", "13-Dec-2026"},
      {"Number", "41"},
      {"Type of contact", "Member"},
      {"Attn of", "mr de Vries"},
      {"Name", "Vries, de"},
      {"Initials", "J.P."},
      {"First name", "Jan"},
      {"Gender", "Male"},
      {"Membership", "Communicant"},
      {"Date of birth", "01-Jan-1961"},
      {"Age", "65"},
      {"Deceased", "02-Feb-2090"},
      {"Baptised", "03-Mar-1961"},
      {"Confession", "04-Apr-1979"},
      {"Partner name", "Bakker"},
      {"Partner initials", "A.M."},
      {"Partner first name", "Anna"},
      {"Partner gender", "Female"},
      {"Partner membership", "Baptised member"},
      {"Partner date of birth", "01-Jan-1958"},
      {"Partner age", "68"},
      {"Partner deceased", "05-May-2091"},
      {"Partner baptised", "06-Jun-1958"},
      {"Partner confession", "07-Jul-1977"},
      {"Address line 1", "Kerkstraat 1"},
      {"Address line 2", "Achterom 2"},
      {"Zip code", "1234 AB"},
      {"Place", "Dorp"},
      {"Section", "North"},
      {"Marital state", "Married"},
      {"Since", "08-Aug-1983"},
      {"Divorced", "09-Sep-2001"},
      {"Children", "3"},
      {"Tel home", "010-111"},
      {"Tel work", "010-222"},
      {"Tel mobile", "06-333"},
      {"Email", "jan@example.org"},
      {"Fax", "010-444"},
      {"MemberNr", "M-0042"},
      {"Remarks", "elder since 1990"},
      {"Special remarks", "Reads aloud"},
      {"Group", "Flower team"},
      {"Occupation", "Shop owner"},
      {"Keywords", "choir"},
  };
  // Equal sizes mean no offered field goes unchecked and the table holds no field that is not
  // offered.
  ASSERT_EQ(offered.size(), std::size(expected));
  for (int i = 0; i < offered.size(); ++i) {
    const auto& [field, value] = expected[i];
    SCOPED_TRACE(field);
    EXPECT_EQ(offered[i], field);
    // lines.value(i) yields an empty string past the end, so a missing line fails the check
    // instead of reading out of range.
    EXPECT_EQ(lines.value(i), QString::fromUtf8(field) + "=" + value);
  }
}
