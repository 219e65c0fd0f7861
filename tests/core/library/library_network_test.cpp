/*
 * Runs the library's cross-reference features against a test database: links between records, uses
 * of records in Roster services, lending, keyword editing, Explorer filters and categories,
 * previews, the attached thesaurus and reference lists. The LibraryNetwork fixture seeds type
 * tables, three records and two services. Most tests get SQL and parameters from a query builder,
 * run them with OpenRecords and compare the returned ids in order. The Thesaurus fixture writes
 * and opens a thesaurus file before each test, and a few tests call text functions without a
 * fixture.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "core/db/database.h"
#include "core/exchange/mdb_file.h"
#include "core/library/explorer.h"
#include "core/library/lending.h"
#include "core/library/library_links.h"
#include "core/library/library_references.h"
#include "core/library/library_uses.h"
#include "core/library/thesaurus.h"
#include "test_database.h"
#include "thesaurus_file.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Record a is a Sermon with type of service Morning service and year Year B. The Books b and c
// share an author whose name holds an apostrophe; c has Morning service, and both use type id 1
// where SetUp inserts no such row. Service s1 has a place, Morning service, Year B, a subject and
// notes; s2 is a later Wedding with no year.
class LibraryNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1), (3, 'Book', 2), "
           "(4, 'Service order', 3)");
    RunSql("insert into SermonTypes (type_id, type_val, type_srt) values (2, 'Morning service', 1), (3, 'Wedding', 2)");
    RunSql("insert into YearTypes (type_id, type_val, type_srt) values (2, 'Year B', 1)");
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (2, 'Zwolle', 1)");
    a = AddRecord(2, "Born again", "J. de Vries", 2, 2);
    b = AddRecord(3, "The new birth", "O'Brien", 1, 1);
    c = AddRecord(3, "Commentary on John", "O'Brien", 2, 1);
    RunSql("insert into Roster (rost_date, rost_time, rost_place_type_id, rost_sermon_type_id, rost_year_type_id, "
           "rost_subject, rost_notes) values ('2026-12-06', '10:00', 2, 2, 2, 'Advent', 'Choir sings')");
    s1 = LastInsertId();
    RunSql("insert into Roster (rost_date, rost_time, rost_place_type_id, rost_sermon_type_id) "
           "values ('2026-12-13', '10:00', 2, 3)");
    s2 = LastInsertId();
  }
  // Parameters are bound, so an author with an apostrophe is stored as typed; returns the new
  // lib_id.
  static qint64 AddRecord(int type, const char* title, const char* author, int sermon, int year) {
    RunSql("insert into Library (lib_type_id, lib_title, lib_author, lib_sermon_type_id, lib_year_type_id) "
           "values (?, ?, ?, ?, ?)",
           {type, QString::fromUtf8(title), QString::fromUtf8(author), sermon, year});
    return LastInsertId();
  }
  // Reads one column of every row as an id and keeps row order, so comparing with a QList also
  // checks the query's ordering. column says where the id sits, for example 3 in link rows and 2
  // in a record's service rows.
  static QList<qint64> Ids(const QString& sql, const SqlParams& params, int column = 0) {
    QList<qint64> ids;
    const RowSet rows = OpenRecords(sql, params);
    for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, column).toLongLong();
    return ids;
  }
  TestDatabase t;
  qint64 a = 0, b = 0, c = 0, s1 = 0, s2 = 0;
};

// AddLibraryLink returns the new link id, or 0 when the link is refused. The link is one
// LibraryRefs row, and LibraryLinksSql finds it from either end.
TEST_F(LibraryNetwork, LinkIsSeenFromBothRecordsAndStoredOnce) {
  ASSERT_GT(AddLibraryLink(t.db(), a, b), 0);
  // Each side lists the record at the other end, with that record's columns.
  const RowSet fromA = OpenRecords(LibraryLinksSql(), {a});
  ASSERT_EQ(fromA.Count(), 1);
  EXPECT_EQ(fromA.Value("lib_id").toLongLong(), b);
  EXPECT_EQ(fromA.Value("lib_author").toString(), "O'Brien");
  const RowSet fromB = OpenRecords(LibraryLinksSql(), {b});
  ASSERT_EQ(fromB.Count(), 1);
  EXPECT_EQ(fromB.Value("lib_id").toLongLong(), a);
  EXPECT_EQ(fromB.Value("type").toString(), "Sermon");
  EXPECT_TRUE(OpenRecords(LibraryLinksSql(), {c}).Count() == 0);

  // Neither a link to itself nor a second link between the same two, in either direction.
  EXPECT_FALSE(LinkRefusal(t.db(), a, a).isEmpty());
  EXPECT_EQ(AddLibraryLink(t.db(), a, a), 0);
  EXPECT_EQ(AddLibraryLink(t.db(), a, b), 0);
  EXPECT_EQ(AddLibraryLink(t.db(), b, a), 0);
  EXPECT_EQ(QueryValue("select count(*) from LibraryRefs")->toInt(), 1);
  // Editing the link itself is not a duplicate of it; pointing it at a third record is fine.
  const qint64 link = fromA.Value("libref_id").toLongLong();
  // Passing the link's own id as the last argument leaves that row out of the duplicate check, so
  // reversing its ends is accepted.
  EXPECT_TRUE(LinkRefusal(t.db(), b, a, link).isEmpty());
  EXPECT_TRUE(LinkRefusal(t.db(), a, c, link).isEmpty());
  EXPECT_GT(AddLibraryLink(t.db(), c, a), 0);
  // a now links to b and c, both Books. "Commentary on John" sorts before "The new birth", so c
  // comes first.
  EXPECT_EQ(Ids(LibraryLinksSql(), {a}, 3), (QList<qint64>{c, b}));  // by type, then title
}

// Column 1 reads "type: title author (Nr.id)". With true the query takes a type name and lists
// only that type, with c before b by title.
TEST_F(LibraryNetwork, LinkChoiceOffersRecordsByTitleOrOfOneType) {
  const RowSet all = OpenRecords(LinkChoiceSql(false));
  ASSERT_EQ(all.Count(), 3);
  EXPECT_EQ(all.At(0, 1).toString(), QString("Sermon: Born again J. de Vries (Nr.%1)").arg(a));
  EXPECT_EQ(Ids(LinkChoiceSql(true), {QString("Book")}), (QList<qint64>{c, b}));
}

// Keywords match as whole words regardless of case, and a multi-word keyword counts as one unit.
// "hopeful", "hopes" and "hope-full" do not match "hope". AddKeyword takes out any match and
// appends the keyword at the end; RemoveKeyword leaves the other words.
TEST(Keywords, AddAndRemoveWholeKeywords) {
  struct Case {
    const char* field;
    const char* keyword;
    const char* added;
    const char* removed;
  };
  const Case cases[] = {
      {"", "hope", "hope", ""},
      {"hopeful faith", "hope", "hopeful faith hope", "hopeful faith"},
      {"faith hope love", "hope", "faith love hope", "faith love"},
      {"faith HOPE love", "hope", "faith love hope", "faith love"},      // case does not matter
      {"hope", "hope", "hope", ""},
      {"faith, hope, love", "hope", "faith, love hope", "faith, love"},  // the user's commas stay
      {"faith;hope;love", "love", "faith; hope love", "faith; hope"},
      {"grace  hope", "Hope", "grace Hope", "grace"},
      {"Holy Spirit Easter", "Holy Spirit", "Easter Holy Spirit", "Easter"},
      {"hopes hope-full", "hope", "hopes hope-full hope", "hopes hope-full"},
      {"a.b", ".", "a.b .", "a.b"},  // the keyword is a word, not a pattern
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    // The third argument is the longest text allowed; 100 leaves room in every case here, so no
    // refusal is expected.
    const KeywordEdit added = AddKeyword(k.field, k.keyword, 100);
    EXPECT_TRUE(added.refusal.isEmpty());
    EXPECT_EQ(added.text, QString::fromUtf8(k.added));
    EXPECT_EQ(RemoveKeyword(k.field, k.keyword), QString::fromUtf8(k.removed));
  }
  EXPECT_TRUE(HasKeyword("faith Hope", "hope"));
  EXPECT_FALSE(HasKeyword("hopeful", "hope"));
}

// 46 characters plus " hope" would be 51, over the limit of 50, so the edit is refused and the
// field is returned unchanged. 45 plus five is exactly 50 and is accepted.
TEST(Keywords, ResultThatDoesNotFitIsRefused) {
  const QString full(46, 'x');
  const KeywordEdit tooLong = AddKeyword(full, "hope", 50);
  EXPECT_FALSE(tooLong.refusal.isEmpty());
  EXPECT_EQ(tooLong.text, full);
  EXPECT_EQ(AddKeyword(QString(45, 'x'), "hope", 50).text.size(), 50);
  // A keyword already there moves to the end without growing the field.
  EXPECT_TRUE(AddKeyword(QString(45, 'x') + " hope", "hope", 50).refusal.isEmpty());
  // ReplaceKeyword swaps the whole field for the keyword and refuses a keyword longer than the
  // limit.
  EXPECT_FALSE(ReplaceKeyword("", QString(51, 'y'), 50).refusal.isEmpty());
  EXPECT_EQ(ReplaceKeyword("faith hope", "love", 50).text, "love");
}

// AddLibraryUse joins a record to a service and returns 0 for a pair that is already joined;
// UseRefusal reports that case.
TEST_F(LibraryNetwork, UsesFromEitherSide) {
  ASSERT_GT(AddLibraryUse(t.db(), a, s1), 0);
  ASSERT_GT(AddLibraryUse(t.db(), a, s2), 0);
  EXPECT_EQ(AddLibraryUse(t.db(), a, s1), 0);  // once per service
  EXPECT_FALSE(UseRefusal(t.db(), a, s1).isEmpty());

  // From the record: its services, newest first.
  const UsesQuery services = ServicesOfRecordQuery(a);
  // Column 2 of the record's service rows holds the roster id; the later service s2 comes first.
  EXPECT_EQ(Ids(services.sql, services.params, 2), (QList<qint64>{s2, s1}));
  EXPECT_EQ(OpenRecords(services.sql, services.params).Value("place").toString(), "Zwolle");

  // From the service: the records used, and the others that share its type and year.
  ServiceLibraryOpening service = ServiceLibraryOpening::Parse(QString("%1;06-Dec-2026 Zwolle;Morning service;Year B").arg(s1));
  EXPECT_EQ(service.Caption(), "My library for 06-Dec-2026 Zwolle (Morning service / Year B)");
  const UsesQuery used = UsedInServiceQuery(s1);
  EXPECT_EQ(Ids(used.sql, used.params), (QList<qint64>{a}));
  ServiceLibraryOptions options;
  // With default options a record needs both the service's type and its year. Records already used
  // in the service, like a, are left out, and b matches neither.
  UsesQuery other = OtherForServiceQuery(service, options);
  EXPECT_TRUE(Ids(other.sql, other.params).isEmpty());  // c has the type of service but not the year
  options.sameYear = false;
  other = OtherForServiceQuery(service, options);
  EXPECT_EQ(Ids(other.sql, other.params), (QList<qint64>{c}));
  // A service without type and year: every record not yet used in it.
  const ServiceLibraryOpening bare = ServiceLibraryOpening::Parse(QString::number(s1));
  other = OtherForServiceQuery(bare, ServiceLibraryOptions{});
  EXPECT_EQ(Ids(other.sql, other.params), (QList<qint64>{c, b}));
  other = OtherForServiceQuery(bare, ServiceLibraryOptions{false, false, true});
  EXPECT_TRUE(Ids(other.sql, other.params).isEmpty());  // no record has a type holding "service"

  // Deleting a use deletes the link only.
  DeleteLibraryUse(t.db(), a, s1);
  EXPECT_EQ(Ids(services.sql, services.params, 2), (QList<qint64>{s2}));
  EXPECT_EQ(QueryValue("select count(*) from Roster")->toInt(), 2);
  EXPECT_EQ(QueryValue("select count(*) from Library")->toInt(), 3);
}

// Each filter value has its own flag, and an empty value or a cleared flag applies no filter.
// Services come in date order, s1 then s2, and column 1 shows date, time and place.
TEST_F(LibraryNetwork, ServiceChoiceFollowsTheRecordsTypeAndYearWhenAsked) {
  EXPECT_EQ(Ids(ServiceChoiceQuery("", true, "", true).sql, {}), (QList<qint64>{s1, s2}));
  const UsesQuery sermon = ServiceChoiceQuery("Wedding", true, "", true);
  EXPECT_EQ(Ids(sermon.sql, sermon.params), (QList<qint64>{s2}));
  const UsesQuery unchecked = ServiceChoiceQuery("Wedding", false, "Year B", false);
  EXPECT_EQ(Ids(unchecked.sql, unchecked.params), (QList<qint64>{s1, s2}));
  const UsesQuery both = ServiceChoiceQuery("Morning service", true, "Year B", true);
  const RowSet rows = OpenRecords(both.sql, both.params);
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.At(0, 1).toString(), "06-Dec-2026 10:00 Zwolle");
}

// The new record takes the service's date into its title, and its type of service, year, subject
// and notes. It gets the given author and is recorded as used in that service. An unknown service
// id gives 0.
TEST_F(LibraryNetwork, NewRecordForServiceTakesTheServicesData) {
  const qint64 id = NewLibraryRecordForService(t.db(), s1, "Ds. Jansen");
  ASSERT_GT(id, 0);
  const RowSet row = OpenRecords("select * from view_library where lib_id=?", {id});
  EXPECT_EQ(row.Value("type").toString(), "Service order");  // the type named after services
  EXPECT_EQ(row.Value("lib_title").toString(), "Information on service 06-Dec-2026");
  EXPECT_EQ(row.Value("lib_author").toString(), "Ds. Jansen");
  EXPECT_EQ(row.Value("sermon").toString(), "Morning service");
  EXPECT_EQ(row.Value("year").toString(), "Year B");
  EXPECT_EQ(row.Value("lib_subject").toString(), "Advent");
  EXPECT_EQ(row.Value("lib_notes").toString(), "Choir sings");
  EXPECT_EQ(Ids(UsedInServiceQuery(s1).sql, {s1}), (QList<qint64>{a == id ? a : id}));
  EXPECT_EQ(NewLibraryRecordForService(t.db(), 9999, "x"), 0);
  // Without a type named after services, the first type by its order.
  RunSql("update LibraryTypes set type_val='Order' where type_id=4");
  const qint64 second = NewLibraryRecordForService(t.db(), s2, "");
  // After the rename no type name holds "service", so the type with the lowest type_srt, Sermon
  // with id 2, is taken.
  EXPECT_EQ(QueryValue("select lib_type_id from Library where lib_id=?", {second})->toInt(), 2);
}

// A lending row is outstanding while it has no actual return date and lend_lost is 0. The loop
// inserts five rows lent from record a and keeps the ids of the two still out. The sixth row,
// lend_type 0 for contact 7, is something borrowed.
TEST_F(LibraryNetwork, OutstandingLendingForATableOfDates) {
  struct Entry {
    const char* lent;
    const char* actual;
    int lost;
    bool outstanding;
  };
  const Entry entries[] = {
      {"2026-01-05", nullptr, 0, true},        // still out
      {"2026-02-01", "2026-02-20", 0, false},  // came back
      {"2026-03-01", nullptr, -1, false},      // lost
      {"2026-03-02", "2026-03-02", 0, false},  // back the same day
      {"2025-12-31", nullptr, 0, true},
  };
  QList<qint64> expected;
  for (const Entry& e : entries) {
    RunSql("insert into Lending (lend_type, lend_lib_id, lend_date, lend_lib_desc, lend_con_desc, lend_date_act, lend_lost) "
           "values (1, ?, ?, 'Bible', 'Anna', ?, ?)",
           {a, QString(e.lent), e.actual ? QVariant(QString(e.actual)) : QVariant(), e.lost});
    if (e.outstanding) expected << LastInsertId();
  }
  RunSql("insert into Lending (lend_type, lend_con_id, lend_date, lend_lib_desc, lend_con_desc, lend_lost) "
         "values (0, 7, '2026-04-01', 'Hymn book', 'Piet', 0)");
  const qint64 borrowed = LastInsertId();

  const LendingOwner all = LendingOwner::Parse("");
  EXPECT_TRUE(all.All());
  LendingQuery q = LendingListQuery(all, false);
  EXPECT_EQ(OpenRecords(q.sql, q.params).Count(), 6);
  // With true the list holds outstanding rows only: the borrowed row and the two still out, from
  // the latest lending date down.
  q = LendingListQuery(all, true);
  EXPECT_EQ(Ids(q.sql, q.params), (QList<qint64>{borrowed, expected[0], expected[1]}));  // newest first

  // The owner text holds an id, a letter for the kind of owner (L for a library record, C for a
  // contact) and a title. Everything after the second semicolon is the title, further semicolons
  // included.
  const LendingOwner record = LendingOwner::Parse(QString("%1;L;Born again; part 2").arg(a));
  EXPECT_EQ(record.title, "Born again; part 2");
  q = LendingListQuery(record, true);
  EXPECT_EQ(Ids(q.sql, q.params), expected);
  q = LendingListQuery(LendingOwner::Parse("7;C;Piet"), false);
  EXPECT_EQ(Ids(q.sql, q.params), (QList<qint64>{borrowed}));
  // lend_type 0 shows as status "Borrowed". The caption puts the owner in brackets only when a
  // name is given, and ends with the count.
  EXPECT_EQ(OpenRecords(q.sql, q.params).Value("status").toString(), "Borrowed");
  EXPECT_EQ(LendingCaption("Piet", 1), "My lending register for [Piet] (1)");
  EXPECT_EQ(LendingCaption("", 6), "My lending register (6)");
}

// Either return date may be null. A date on the lending day passes, and one day earlier is
// refused, with a separate message for each date.
TEST(Lending, ReturnDatesBeforeTheLendingDateAreRefused) {
  const QDate lent(2026, 5, 10);
  EXPECT_TRUE(LendingDateRefusal(lent, lent, lent).isEmpty());  // the same day is fine
  EXPECT_TRUE(LendingDateRefusal(lent, {}, {}).isEmpty());
  EXPECT_EQ(LendingDateRefusal(lent, lent.addDays(-1), {}), "The expected return date cannot be before the lending date.");
  EXPECT_EQ(LendingDateRefusal(lent, {}, lent.addDays(-1)), "The actual return date cannot be before the lending date.");
}

// An 80-character title makes "Sermon: " plus title 88 characters long; LendingObjectName cuts it
// to 50.
TEST_F(LibraryNetwork, LendingNamesAreCutTo50) {
  RunSql("update Library set lib_title=? where lib_id=?", {QString(80, 'T'), a});
  const QString name = LendingObjectName(t.db(), a);
  EXPECT_EQ(name.size(), 50);
  EXPECT_TRUE(name.startsWith("Sermon: TTT"));
}

// ExplorerListOf gives the SQL of the loaded list. ExplorerConditions turns the choice fields,
// free text and keyword text into FilterConditions, and matching keeps, in list order, the rows
// that Matches accepts for every condition. Choices are positional: 0 is the type, 1 the author, 3
// the Bible book and 4 the type of service, and an empty choice adds no condition.
TEST_F(LibraryNetwork, ExplorerFiltersNarrowTheLoadedList) {
  RunSql("update Library set lib_keywords='faith hope' where lib_id in (?, ?)", {a, c});
  const ExplorerList list = ExplorerListOf(ExplorerKind::Library, true, QStringList(13));
  const RowSet rows = OpenRecords(list.sql);
  auto matching = [&rows](const QList<FilterCondition>& conditions) {
    QList<qint64> ids;
    for (int r = 0; r < rows.Count(); ++r) {
      bool all = true;
      for (const FilterCondition& c : conditions) all = all && Matches(rows.At(r, c.column), c);
      if (all) ids << rows.At(r, 0).toLongLong();
    }
    return ids;
  };
  struct Case {
    QStringList choices;
    const char* text;
    const char* keywords;
    QList<qint64> ids;
  };
  // Keywords were set on a and c only. "HOPE" finds them because case is ignored, and the choice
  // Book narrows that to c.
  const Case cases[] = {
      {{}, "", "", {a, c, b}},                              // by author, then title
      {{"Book"}, "", "HOPE", {c}},                          // type and keyword
      {{"", "", "", ""}, "", "hope", {a, c}},               // the type cleared: keyword only
      {{"", "O'Brien"}, "", "", {c, b}},                    // an author with an apostrophe
      {{}, "birth", "", {b}},                               // the title or subject
      {{"", "", "", "John"}, "", "", {a, c, b}},            // no Bible book in the short list
      {{"", "", "", "", "Morning service"}, "", "", {a, c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    const QList<FilterCondition> conditions =
        ExplorerConditions(ExplorerKind::Library, rows.Columns(), {k.choices, k.text, k.keywords});
    EXPECT_EQ(matching(conditions), k.ids);
  }
  EXPECT_EQ(ExplorerCaption("", 3), "Select with the Explorer (3)");
}

// ExplorerCategories builds the fixed categories plus one for the filled label. labels[1] adds
// "Series", which reads lib_spec2, so b's value Advent leads back to b. ExplorerValues lists a
// category's distinct values, with types in their sort order, and ExplorerRecords lists the
// records under one value.
TEST_F(LibraryNetwork, ExplorerCategoriesReadValuesThenRecords) {
  QStringList labels(13);
  labels[1] = "Series";
  RunSql("update Library set lib_spec2='Advent' where lib_id=?", {b});
  const QList<ExplorerCategory> library = ExplorerCategories(ExplorerKind::Library, labels);
  QStringList captions;
  for (const ExplorerCategory& c : library) captions << c.caption;
  EXPECT_EQ(captions, (QStringList{"Type of document", "Author(s)", "Subject", "Place/source", "Bible book",
                                   "Type of service", "Liturgical year", "Series"}));
  EXPECT_EQ(ExplorerValues(t.db(), library[0]), (QStringList{"Sermon", "Book"}));
  EXPECT_EQ(ExplorerValues(t.db(), library[1]), (QStringList{"J. de Vries", "O'Brien"}));
  EXPECT_TRUE(ExplorerValues(t.db(), library[2]).isEmpty());  // no subjects: no children
  const QList<ExplorerRecord> byAuthor = ExplorerRecords(t.db(), library[1], "O'Brien");
  ASSERT_EQ(byAuthor.size(), 2);
  EXPECT_EQ(byAuthor[0].id, c);
  EXPECT_EQ(byAuthor[0].text, QString("Book: Commentary on John O'Brien (Nr.%1)").arg(c));
  EXPECT_EQ(ExplorerRecords(t.db(), library[7], "Advent").value(0).id, b);

  // A title holding "(Nr." does not change which record a leaf stands for.
  RunSql("update Library set lib_title='Notes (Nr.99)' where lib_id=?", {a});
  EXPECT_EQ(ExplorerRecords(t.db(), library[1], "J. de Vries").value(0).id, a);

  // For contacts, labels[6] adds a "Group" category over con_spec3, and ContactPreview shows that
  // caption padded like the others.
  RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
  RunSql("insert into Contacts (con_type_id, con_fullname, con_city, con_spec3) values (2, 'Bakker', 'Zwolle', 'choir')");
  const qint64 contact = LastInsertId();
  labels[6] = "Group";
  const QList<ExplorerCategory> contacts = ExplorerCategories(ExplorerKind::Contacts, labels);
  EXPECT_EQ(contacts.back().caption, "Group");
  EXPECT_EQ(ExplorerValues(t.db(), contacts.back()), QStringList{"choir"});
  EXPECT_EQ(ExplorerRecords(t.db(), contacts.back(), "choir").value(0).id, contact);
  EXPECT_TRUE(ContactPreview(t.db(), contact, labels).contains("Group          \t: choir"));
}

// Captions are padded to 15 characters and followed by a tab and ": ", and each value is its own
// paragraph. Bible references come in book order by type_srt, John before Romans, although Romans
// was inserted first. Later references are indented under the first one, and the subject "," and
// the empty fields are left out.
TEST_F(LibraryNetwork, PreviewShowsFilledValuesUnderPaddedCaptions) {
  RunSql("insert into BibleTypes (type_id, type_val, type_srt) values (2, 'John', 43), (3, 'Romans', 45)");
  RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref) "
         "values (?1, 3, 8000, 8999, '8'), (?1, 2, 3016, 3016, '3:16')", {a});
  RunSql("update Library set lib_subject=',', lib_notes='Preached twice' where lib_id=?", {a});
  const QString preview = LibraryPreview(t.db(), a, QStringList(13));
  EXPECT_EQ(preview, QString("Number         \t: Sermon %1\n\n"
                             "Author(s)      \t: J. de Vries\n\n"
                             "Title          \t: Born again\n\n"
                             "Bible ref.     \t: John 3:16\n"
                             "                    \t  Romans 8\n\n"
                             "Notes          \t: Preached twice").arg(a));
}

// The state is stored as three fields separated by "|". Text that does not parse gives tab 0, and
// a parsed state writes back the same text.
TEST(ExplorerStateText, RoundTrips) {
  EXPECT_FALSE(ExplorerState::Parse("1|0|0").contacts);
  EXPECT_EQ(ExplorerState::Parse("garbage").tab, 0);
  const ExplorerState state = ExplorerState::Parse("0|1|1");
  EXPECT_TRUE(state.contacts);
  EXPECT_EQ(state.tab, 1);
  EXPECT_EQ(state.Text(), "0|1|1");
}

// Each test writes a thesaurus file into the test folder and opens it. This makes a converted copy
// at ThesaurusCopyPath and attaches it to the database as palster.
class Thesaurus : public ::testing::Test {
 protected:
  void SetUp() override {
    file = t.Folder() + "/palster.mdb";
    WriteThesaurusFile(file);
    OpenThesaurus(t.db(), file);
  }
  TestDatabase t;
  QString file;
};

TEST_F(Thesaurus, ConvertedOnceAndAttachedReadOnly) {
  EXPECT_TRUE(ThesaurusAttached(t.db()));
  EXPECT_TRUE(QFileInfo::exists(ThesaurusCopyPath(file)));
  // ClassValues lists the children of a path of class values; an empty path gives the top level.
  EXPECT_EQ(ClassValues(t.db(), {}), (QStringList{"100 Bijbel", "200 Kerk"}));
  EXPECT_EQ(ClassValues(t.db(), {"100 Bijbel"}), (QStringList{"110 Oude Testament", "120 Nieuwe Testament"}));
  // The same value under two parents: each path has its own children and note.
  EXPECT_EQ(ClassValues(t.db(), {"200 Kerk", "220 Geschiedenis"}), QStringList{"112 Profeten"});
  EXPECT_EQ(ClassNote(t.db(), {"200 Kerk", "220 Geschiedenis", "112 Profeten"}),
            "Profeten in de kerk\nProfetische bewegingen.");
  EXPECT_EQ(ClassNote(t.db(), {"100 Bijbel", "110 Oude Testament", "111 Pentateuch"}),
            "De vijf boeken van Mozes\n. Genesis tot en met Deuteronomium.");
  EXPECT_TRUE(ClassValues(t.db(), {"200 Kerk", "210 Liturgie"}).isEmpty());  // a leaf: empty levels below

  // KeywordsFrom lists the keywords that start with the given text, regardless of case.
  // KeywordInfo gives the preferred term and the note, and a keyword without a referral names
  // itself as the term to use.
  EXPECT_EQ(KeywordsFrom(t.db(), "a"), (QStringList{"Advent", "Avondmaal"}));
  EXPECT_TRUE(KeywordsFrom(t.db(), "Z").isEmpty());
  const ThesaurusKeyword preferred = KeywordInfo(t.db(), "Avondmaal");
  EXPECT_EQ(preferred.use, "Heilig Avondmaal");
  EXPECT_EQ(preferred.note, "Neem: Heilig Avondmaal");
  EXPECT_EQ(KeywordInfo(t.db(), "Hoop").use, "Hoop");
  EXPECT_EQ(KeywordInfo(t.db(), "Hoop").note, "Verwachting.");

  // The attached thesaurus is read-only, so a delete from it throws DbError.
  EXPECT_THROW(RunSql("delete from palster.Trefwoorden"), DbError);
}

// OpenThesaurus converts again only when the source file has changed. The 20 ms sleep and the 4096
// appended zero bytes make both the modification time and the size differ from the first write.
TEST_F(Thesaurus, ConvertedAgainWhenTheFileChanges) {
  const QString copy = ThesaurusCopyPath(file);
  const QDateTime made = QFileInfo(copy).lastModified();
  OpenThesaurus(t.db(), file);  // unchanged: the copy stays
  EXPECT_EQ(QFileInfo(copy).lastModified(), made);

  QThread::msleep(20);
  WriteThesaurusFile(file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write(QByteArray(4096, '\0'));  // another size
  f.close();
  OpenThesaurus(t.db(), file);
  EXPECT_NE(QFileInfo(copy).lastModified(), made);
  EXPECT_EQ(KeywordsFrom(t.db(), "H").size(), 2);
}

// A file that is not a database makes OpenThesaurus throw and leaves neither an attachment nor a
// copy file behind.
TEST(ThesaurusFile, UnreadableFileLeavesNothingAttached) {
  TestDatabase t;
  const QString file = t.Folder() + "/palster.mdb";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database");
  f.close();
  EXPECT_ANY_THROW(OpenThesaurus(t.db(), file));
  EXPECT_FALSE(ThesaurusAttached(t.db()));
  EXPECT_FALSE(QFileInfo::exists(ThesaurusCopyPath(file)));
}

TEST(References, WebAddressesAndFileNames) {
  const QStringList texts = {
      "See www.example.org/sermons, and the notes",
      "http://a.nl/x?y=1;https://b.org\r\nmore text www.example.org/sermons",
      "nothing here: http: only",
  };
  EXPECT_EQ(FindWebAddresses(texts),
            (QStringList{"http://www.example.org/sermons", "http://a.nl/x?y=1", "https://b.org"}));
  EXPECT_TRUE(FindWebAddresses({"mywww.site"}).isEmpty());
  // SplitFileNames splits on semicolons, trims each name and drops the empty ones.
  EXPECT_EQ(SplitFileNames(" a.doc; ;b.mp3 ;"), (QStringList{"a.doc", "b.mp3"}));
  EXPECT_TRUE(SplitFileNames("").isEmpty());
}

// LinkedLines lists the records linked to b, and ServiceLines lists the services that use it. Each
// line carries the id it stands for, and a service line reads date, time, place and notes.
TEST_F(LibraryNetwork, ReferencesOfARecord) {
  AddLibraryLink(t.db(), c, b);
  AddLibraryUse(t.db(), b, s1);
  const QList<ReferenceLine> linked = LinkedLines(t.db(), b);
  ASSERT_EQ(linked.size(), 1);
  EXPECT_EQ(linked[0].id, c);
  const QList<ReferenceLine> services = ServiceLines(t.db(), b);
  ASSERT_EQ(services.size(), 1);
  EXPECT_EQ(services[0].id, s1);
  EXPECT_EQ(services[0].text, "06-Dec-2026 10:00 Zwolle Choir sings");

  // Records by the same author, an apostrophe in the name included; the record itself is not one.
  QStringList labels(13);
  labels[2] = "Series";
  // With labels[2] filled there are ten criteria, and the last one compares lib_spec3. Criterion 1
  // compares the author and criterion 6 the subject.
  const QList<SimilarCriterion> criteria = SimilarCriteria(labels);
  EXPECT_EQ(criteria.size(), 10);
  EXPECT_EQ(criteria.back().column, "lib_spec3");
  const QList<ReferenceLine> sameAuthor = SimilarLines(t.db(), b, criteria[1]);
  ASSERT_EQ(sameAuthor.size(), 1);
  EXPECT_EQ(sameAuthor[0].id, c);
  EXPECT_EQ(sameAuthor[0].text, QString("Book: Commentary on John O'Brien (Nr.%1)").arg(c));
  EXPECT_TRUE(SimilarLines(t.db(), b, criteria[6]).isEmpty());  // no subject: nothing shares it
}

}  // namespace
