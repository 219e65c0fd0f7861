/*
 * Checks that BuildSearch turns a search kind's criteria into one statement over the kind's view,
 * with typed values bound as parameters, and that its results agree with CountFound, FoundIds and
 * hand-written SQL over the tables. DemoSearch builds one sample parish per suite and only reads
 * it; SmallSearch gives each test an empty database holding just the rows its cases need. The
 * helpers make criteria by column name, so a field missing from a kind fails through FieldIndex.
 * Presentation text, captions and ActionStatement are checked at the end.
 */
#include "core/search/search_statement.h"

#include <gtest/gtest.h>

#include <QSet>

#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/library/library_texts.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"
#include "core/search/search_fields.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// The date the sample parish is built around; special days are rebuilt from it, and the
// field-by-field loop uses it as every date criterion.
const QDate kBase(2025, 3, 15);

// Collects each row's first column into a set, so order and repeated ids do not matter when
// comparing with the found ids.
QSet<qint64> Ids(Database& db, const QString& sql, const SqlParams& params = {}) {
  QSet<qint64> ids;
  const RowSet rows = db.OpenRecords(sql, params);
  for (int r = 0; r < rows.Count(); ++r) ids.insert(rows.At(r, 0).toLongLong());
  return ids;
}

// Returns -1 after recording a failure, so a missing column fails the test without stopping the
// other cases.
int FieldIndex(const SearchKindInfo& kind, const QString& column) {
  for (int i = 0; i < kind.fields.size(); ++i)
    if (kind.fields[i].column == column) return i;
  ADD_FAILURE() << "no field " << column.toStdString() << " in " << kind.name.toStdString();
  return -1;
}

// With to left empty one value is searched; the cases below show text fields then match by
// containing it (like '%er%') and numeric fields by equality (act_ranking=2).
SearchCriterion Text(const SearchKindInfo& kind, const char* column, const QString& from, const QString& to = {}) {
  SearchCriterion c;
  c.field = FieldIndex(kind, QLatin1String(column));
  c.from = from;
  c.to = to;
  return c;
}

SearchCriterion Dates(const SearchKindInfo& kind, const char* column, QDate from, QDate to) {
  SearchCriterion c;
  c.field = FieldIndex(kind, QLatin1String(column));
  c.dateFrom = from;
  c.dateTo = to;
  return c;
}

// The chosen values are compared with the type's text, type_val, not with its id.
SearchCriterion Chosen(const SearchKindInfo& kind, const char* column, const QStringList& values) {
  SearchCriterion c;
  c.field = FieldIndex(kind, QLatin1String(column));
  c.chosen = values;
  return c;
}

// One demo parish for the tests that only read it.
class DemoSearch : public ::testing::Test {
 protected:
  // Fills the sample parish, loads its settings, rebuilds 365 days of special days from kBase and
  // makes the library text index, once for every DemoSearch test; no test here writes to it.
  static void SetUpTestSuite() {
    t_ = new TestDatabase;
    SampleOptions options;
    options.baseDate = kBase;
    FillSampleParish(t_->db(), options);
    LoadSettings(t_->db());
    RebuildSpecialDays(t_->db(), kBase, 365);
    EnsureLibraryTextIndex(t_->db());
  }
  static void TearDownTestSuite() {
    delete t_;
    t_ = nullptr;
  }
  static Database& db() { return t_->db(); }

  // Passes the view's actual columns so the builder can fall back when a sort column is not in the
  // view.
  static SearchBuild Build(const SearchKindInfo& kind, const QList<SearchCriterion>& criteria,
                           const QString& fullText = {}) {
    SearchRequest request;
    request.criteria = criteria;
    request.fullText = fullText;
    request.presentation = SearchPresentation::Default(int(kind.fields.size()));
    return BuildSearch(&db(), kind, request, ViewColumns(db(), kind.view));
  }
  // A set, since a hand-written query can repeat an id, for example one library record per service
  // in LibraryUses.
  static QSet<qint64> Found(const SearchBuild& build) {
    const QList<qint64> ids = FoundIds(db(), build.found);
    return QSet<qint64>(ids.begin(), ids.end());
  }

  static TestDatabase* t_;
};
TestDatabase* DemoSearch::t_ = nullptr;

// Every kind, searched through its view with the statement the builder made, finds the same
// records as a statement written by hand over the tables.
TEST_F(DemoSearch, EveryKindFindsWhatHandWrittenSqlFinds) {
  const QStringList labels;
  auto kind = [&labels](const char* name) { return SearchKindFor(QLatin1String(name), labels); };
  const SearchKindInfo library = kind("library"), contacts = kind("contacts"), agenda = kind("agenda"),
                       notes = kind("notes"), comm = kind("comm"), roster = kind("roster"),
                       special = kind("specialdays"), actions = kind("actions"), lending = kind("lending"),
                       tax = kind("tax"), libraryExtra = kind("library_extra"), contactsExtra = kind("contacts_extra");

  // Type names are read from the demo data, not fixed: the lowest type id above 1, or for day
  // types the first name in sort order.
  const QString firstMember = db().QueryValue("select type_val from MemberTypes where type_id>1 order by type_id")->toString();
  const QString firstComm = db().QueryValue("select type_val from CommTypes where type_id>1 order by type_id")->toString();
  const QString firstDay = db().QueryValue("select type_val from SpecialDays join DayTypes on "
                                            "DayTypes.type_id=SpecialDays.type_id order by 1")->toString();
  const QString firstFamily = db().QueryValue("select type_val from FamilyTypes where type_id>1 order by type_id")->toString();

  SearchCriterion notMember = Chosen(contacts, "con_member*", {firstMember});
  notMember.negate = true;
  // orWithPrevious joins with or, and the case below shows and binding first: (name and
  // membership) or age. The hand-written age is this year minus the birth year, less one while
  // this year's birthday is still ahead: born 1980-06-01 and searched on 2025-03-15 gives 45 - 1 =
  // 44.
  SearchCriterion orAge = Text(contacts, "con_age", "40", "49");
  orAge.orWithPrevious = true;

  struct Case {
    const char* what;
    SearchKindInfo kind;
    QList<SearchCriterion> criteria;
    QString sql;
    SqlParams params = {};
  };
  // Each case pairs criteria with SQL over the tables, params filling its ? marks. The extra kinds
  // find records through linked rows: library_extra yields library ids of services in the range.
  // Amounts typed in whole units are compared times 10000, so 5 to 100 becomes 50000 to 1000000.
  const QList<Case> cases = {
      {"library title range", library, {Text(library, "lib_title", "b", "m")},
       "select lib_id from Library where lib_title >= 'b%' and lib_title <= 'm%'"},
      {"library with services in a year", libraryExtra,
       {Dates(libraryExtra, "rost_date", QDate(2024, 1, 1), QDate(2024, 12, 31))},
       "select libuse_lib_id from LibraryUses join Roster on rost_id=libuse_rost_id "
       "where rost_date between '2024-01-01' and '2024-12-31'"},
      {"contacts: name contains, and not a membership", contacts,
       {Text(contacts, "con_fullname", "er"), notMember},
       "select con_id from Contacts join MemberTypes on type_id=con_member_type_id "
       "where con_fullname like '%er%' and type_val<>?",
       {firstMember}},
      {"contacts: a and b or c", contacts,
       {Text(contacts, "con_fullname", "er"), Chosen(contacts, "con_member*", {firstMember}), orAge},
       "select con_id from Contacts join MemberTypes on type_id=con_member_type_id "
       "where (con_fullname like '%er%' and type_val=?) or "
       "(cast(strftime('%Y',date()) as integer)-cast(substr(con_birthday,1,4) as integer)"
       "-(strftime('%m-%d',date())<substr(con_birthday,6,5))) between 40 and 49",
       {firstMember}},
      {"contacts with a family relation", contactsExtra, {Chosen(contactsExtra, "family", {firstFamily})},
       "select fam_con_id from Family join FamilyTypes on type_id=fam_family_type_id where type_val=?",
       {firstFamily}},
      {"agenda: subject and a year", agenda,
       {Text(agenda, "ag_subject", "visit"), Dates(agenda, "ag_date", QDate(2024, 1, 1), QDate(2024, 6, 30))},
       "select ag_id from Agenda where ag_subject like '%visit%' and ag_date between '2024-01-01' and '2024-06-30'"},
      {"notes by number", notes, {Text(notes, "note_id", "3", "12")},
       "select note_id from Notes where note_id between 3 and 12"},
      {"communication by type", comm, {Chosen(comm, "type*", {firstComm})},
       "select comm_id from Communication join CommTypes on type_id=comm_type_id where type_val=?", {firstComm}},
      {"services in a half year", roster, {Dates(roster, "rost_date", QDate(2024, 7, 1), QDate(2024, 12, 31))},
       "select rost_id from Roster where rost_date between '2024-07-01' and '2024-12-31'"},
      {"special days of a type", special, {Chosen(special, "daytype", {firstDay})},
       "select SpecialDays.con_id from SpecialDays join DayTypes on DayTypes.type_id=SpecialDays.type_id "
       "join Contacts on Contacts.con_id=SpecialDays.con_id where type_val=?",
       {firstDay}},
      {"actions of priority 2", actions, {Text(actions, "act_ranking", "2")},
       "select act_id from Actions where act_ranking=2"},
      {"lending lent out", lending, {Chosen(lending, "status", {"Lend out"})},
       "select lend_id from Lending where lend_type<>0"},
      // As texts, 9.5 would lie after 100; as numbers it lies between 5 and 100.
      {"transactions by amount", tax, {Text(tax, "tax_amount", "5", "100")},
       "select tax_id from Tax where tax_amount between 50000 and 1000000"},
      {"transactions by count", tax, {Text(tax, "tax_qty", "2", "10")},
       "select tax_id from Tax where tax_qty between 2 and 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SearchBuild build = Build(c.kind, c.criteria);
    // Every typed value is bound: the only literal is the escape mark of like.
    EXPECT_FALSE(QString(build.found.statement).remove(QStringLiteral(" escape '\\'")).contains(QLatin1String("'")))
        << build.found.statement.toStdString();
    const QSet<qint64> expected = Ids(db(), QString::fromLatin1(c.sql.toLatin1()), c.params);
    // An empty expected set would let the equality below pass for any statement.
    EXPECT_FALSE(expected.isEmpty()) << "the demo parish should hold such records";
    EXPECT_EQ(Found(build), expected);
    // CountFound must equal the number of lines the statement returns with its bound values.
    EXPECT_EQ(CountFound(db(), build), db().OpenRecords(build.found.statement, build.found.values).Count());
  }
}

TEST_F(DemoSearch, NoCriteriaListsEveryRecordAndEveryKindSortsOnEveryField) {
  for (const char* name : {"library", "library_extra", "contacts", "contacts_extra", "agenda", "notes", "comm",
                           "roster", "specialdays", "actions", "lending", "tax"}) {
    SCOPED_TRACE(name);
    const SearchKindInfo kind = SearchKindFor(QLatin1String(name), {});
    const SearchBuild all = Build(kind, {});
    EXPECT_FALSE(all.found.statement.contains(QLatin1String(" where ")));
    const qint64 rows = db().QueryValue("select count(distinct " + kind.idColumn + ") from " + kind.view)->toLongLong();
    EXPECT_EQ(FoundIds(db(), all.found).size(), rows);
    // The count is the number of lines the list shows, however it is counted.
    for (bool verses : {false, true}) {
      SearchRequest request;
      request.showBibleVerses = verses;
      const SearchBuild build = BuildSearch(&db(), kind, request, ViewColumns(db(), kind.view));
      EXPECT_EQ(CountFound(db(), build), db().OpenRecords(build.found.statement).Count()) << verses;
    }
    // Every field as the first sort, every field as a criterion with something typed: the
    // statement runs (a sort column a view lacks falls back to the shown column).
    for (int f = 0; f < kind.fields.size(); ++f) {
      SearchRequest request;
      request.presentation = SearchPresentation::Default(int(kind.fields.size()));
      // Three sort slots; -1 leaves the second and third empty.
      request.presentation.sort = {f, -1, -1};
      SearchCriterion c;
      c.field = f;
      // A text, a date range and a choice are all filled, so the criterion holds a value whatever
      // type field f has; it need only run, not match.
      c.from = QStringLiteral("1");
      c.dateFrom = c.dateTo = kBase;
      c.chosen = {QStringLiteral("x")};
      request.criteria = {c};
      const SearchBuild build = BuildSearch(&db(), kind, request, ViewColumns(db(), kind.view));
      EXPECT_NO_THROW(CountFound(db(), build)) << kind.fields[f].caption.toStdString();
      EXPECT_NO_THROW(db().OpenRecords(build.found.statement, build.found.values))
          << build.found.statement.toStdString();
    }
  }
}

TEST_F(DemoSearch, ResultColumnsFollowThePresentation) {
  const SearchKindInfo kind = SearchKindFor(QStringLiteral("library"), {});
  SearchRequest request;
  request.presentation = SearchPresentation::Default(int(kind.fields.size()));
  for (auto& e : request.presentation.entries) e.shown = false;  // even Number: it stays
  request.presentation.sort = {FieldIndex(kind, "bible_ref*"), -1, -1};
  const SearchBuild build = BuildSearch(&db(), kind, request, ViewColumns(db(), kind.view));
  EXPECT_EQ(build.found.columns, QStringList{"Number"});
  // Sorted on the passage although no Bible column is shown: the sort columns come after.
  EXPECT_EQ(build.found.statement,
            "select distinct [lib_id],[bible_srt],[bible_from] from search_library order by [bible_srt],[bible_from]");

  request.presentation = SearchPresentation::Default(int(kind.fields.size()));
  const SearchBuild all = BuildSearch(&db(), kind, request, ViewColumns(db(), kind.view));
  EXPECT_FALSE(all.found.columns.contains("Notes"));  // long notes are never a column
  EXPECT_FALSE(all.found.columns.contains("Bible: book"));  // only with "Show all bible verses"
  request.showBibleVerses = true;
  EXPECT_TRUE(BuildSearch(&db(), kind, request).found.columns.contains("Bible: book"));
  // The grid's headers are the statement's first columns.
  const RowSet rows = db().OpenRecords(all.found.statement + " limit 1");
  ASSERT_GE(rows.ColumnCount(), all.found.columns.size());
  // The Number header sits over lib_id.
  EXPECT_EQ(rows.Columns().mid(0, 3), (QStringList{"lib_id", "type", "lib_author"}));
}

// Each test gets its own empty database, filled only with what its cases need.
class SmallSearch : public ::testing::Test {
 protected:
  SearchBuild Build(const SearchKindInfo& kind, const QList<SearchCriterion>& criteria, const QString& fullText = {}) {
    SearchRequest request;
    request.criteria = criteria;
    request.fullText = fullText;
    return BuildSearch(&t.db(), kind, request, ViewColumns(t.db(), kind.view));
  }
  QList<qint64> Found(const SearchBuild& build) {
    QList<qint64> ids = FoundIds(t.db(), build.found);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  qint64 AddLibrary(const QString& title) {
    t->RunSql("insert into Library (lib_type_id, lib_title) values (1, ?)", {title});
    return t->LastInsertId();
  }
  TestDatabase t;
  SearchKindInfo library = SearchKindFor(QStringLiteral("library"), {});
};

TEST_F(SmallSearch, TypedCharactersAreFoundAsTheyStand) {
  // The other two titles are decoys: read as a like pattern with % and _ as wildcards, "50%_"
  // would also match "500 off" and "50%Xoff", so finding only odd shows the typed characters are
  // matched literally.
  const qint64 odd = AddLibrary("O'Brien: 50%_off; 'quoted'");
  AddLibrary("O'Brien: 500 off");
  AddLibrary("O'Brien: 50%Xoff");
  const QList<std::pair<QString, QList<qint64>>> cases = {
      {"50%_", {odd}},
      {"'quoted'", {odd}},
      {"off; '", {odd}},
      {"O'Brien: 50%_off; 'quoted'", {odd}},
  };
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(Found(Build(library, {Text(library, "lib_title", typed)})), expected);
    // kAllFields looks for the typed text in every field and must find the same record.
    SearchCriterion all;
    all.field = SearchCriterion::kAllFields;
    all.from = typed;
    EXPECT_EQ(Found(Build(library, {all})), expected);
  }
  // Written out for the SQL screen, the same search is plain SQL that finds the same.
  const SearchBuild build = Build(library, {Text(library, "lib_title", "'quoted'")});
  // StatementWithValues writes the bound values into the text, quotes included, so the plain SQL
  // still runs and finds odd.
  const QString plain = StatementWithValues(build.found.statement, build.found.values);
  EXPECT_FALSE(plain.contains('?'));
  EXPECT_EQ(Ids(t.db(), plain), QSet<qint64>{odd});
}

TEST_F(SmallSearch, BiblePassagesMatchWhenTheyOverlap) {
  const qint64 lib = AddLibrary("John 3");
  t->RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref) "
            "values (?, 1, 3016, 3018, '3:16 - 3:18')", {lib});
  const int passage = FieldIndex(library, "bible_ref*");
  // Found when the typed range and the stored 3:16 to 3:18 share a verse, ends that touch
  // included; a chapter alone, "3", covers the whole chapter.
  struct Case {
    const char* from;
    const char* to;
    bool found;
  } cases[] = {
      {"3:10", "3:17", true},   // overlaps the start
      {"3:17", "", true},       // inside
      {"3:18", "4:2", true},    // touches the end
      {"3:1", "3:16", true},    // touches the start
      {"3", "", true},          // the whole chapter
      {"3:19", "3:30", false},  // just after
      {"2:1", "3:15", false},   // just before
      {"4", "5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " - " + c.to);
    SearchCriterion criterion;
    criterion.field = passage;
    criterion.from = QLatin1String(c.from);
    criterion.to = QLatin1String(c.to);
    const SearchBuild build = Build(library, {criterion});
    EXPECT_TRUE(build.refusals.isEmpty());
    EXPECT_EQ(Found(build), c.found ? QList<qint64>{lib} : QList<qint64>{});
  }
  // A passage that ends before it starts is said and left out: the search lists everything.
  SearchCriterion wrong;
  wrong.field = passage;
  wrong.from = "4:1";
  wrong.to = "3:1";
  const SearchBuild build = Build(library, {wrong});
  EXPECT_FALSE(build.refusals.isEmpty());
  EXPECT_FALSE(build.found.statement.contains(" where "));
}

// Full-text syntax as the cases show: + requires a word, - excludes one, a bare word beside a +
// word is optional ("moses" keeps graceA), and quotes ask for the phrase.
TEST_F(SmallSearch, FullTextNarrowsTheOtherCriteria) {
  EnsureLibraryTextIndex(t.db());
  auto rtf = [](const char* words) { return QByteArray("{\\rtf1\\ansi ") + words + "\\par}"; };
  const qint64 graceA = AddLibrary("Advent grace");
  const qint64 graceB = AddLibrary("Lent grace");
  const qint64 lawA = AddLibrary("Advent law");
  const qint64 both = AddLibrary("Advent both");
  StoreLibraryText(t.db(), graceA, rtf("Amazing grace"));
  StoreLibraryText(t.db(), graceB, rtf("Grace upon grace"));
  StoreLibraryText(t.db(), lawA, rtf("The law of Moses"));
  StoreLibraryText(t.db(), both, rtf("Grace and law"));
  const SearchCriterion advent = Text(library, "lib_title", "advent");
  SearchCriterion lent = Text(library, "lib_title", "lent");
  lent.orWithPrevious = true;

  // Advent titles are graceA, lawA and both; lawA's text has no grace.
  EXPECT_EQ(Found(Build(library, {advent}, "grace")), (QList<qint64>{graceA, both}));
  EXPECT_EQ(Found(Build(library, {advent}, "+grace -law")), QList<qint64>{graceA});
  EXPECT_EQ(Found(Build(library, {advent}, "+grace -law moses")), QList<qint64>{graceA});
  EXPECT_EQ(Found(Build(library, {advent}, "\"grace and\"")), QList<qint64>{both});
  // "or" in the criteria stays inside them: the full text still narrows both sides.
  EXPECT_EQ(Found(Build(library, {advent, lent}, "grace -law")), (QList<qint64>{graceA, graceB}));
  const SearchBuild none = Build(library, {advent}, "zzyzx");
  // A word no text holds leaves an id list of only -1, so the statement stays valid and, as
  // checked, finds nothing.
  EXPECT_TRUE(none.found.statement.contains("[lib_id] in (-1)"));
  EXPECT_TRUE(Found(none).isEmpty());
}

// The first three numbers are the sort fields; each later entry is a tick digit then a field
// index, so "13" is field 3 shown and "02" field 2 hidden. Fields not listed are added unticked at
// the end.
TEST(SearchPresentation, StoredTextIsReadBackWithinTheKindsFields) {
  const SearchPresentation p = SearchPresentation::FromText("3,1,2,10,13,02,11", 5);
  EXPECT_EQ(p.sort, (std::array<int, 3>{3, 1, 2}));
  EXPECT_EQ(p.ToText(), "3,1,2,10,13,02,11,04");  // field 4 missing: added, unticked

  // Damaged or from a longer list: out-of-range sorts keep the default, entries stop there.
  const SearchPresentation damaged = SearchPresentation::FromText("99,-7,x,13,10,19,12", 5);
  // 99 and -7 are out of range for 5 fields and x is no number, so the sorts keep 1, 2, 3. Entries
  // read 13 and 10, stop at 19 as no field 9 exists, then Number is put first and fields 1, 2 and
  // 4 follow unticked.
  EXPECT_EQ(damaged.sort, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(damaged.ToText(), "1,2,3,10,13,01,02,04");  // Number first; stops at 19
  // Empty text for 3 fields: sorts 1, 2 and none, every field shown in order.
  EXPECT_EQ(SearchPresentation::FromText("", 3).ToText(), "1,2,-1,10,11,12");
}

TEST(SearchCaption, FollowsTheAction) {
  const SearchKindInfo kind = SearchKindFor(QStringLiteral("tax"), {});
  EXPECT_EQ(SearchCaption(kind, FoundAction::kList), "Search in: My transactions");
  EXPECT_EQ(FoundTitle(SearchCaption(kind, FoundAction::kList)), "Found information in: My transactions");
  EXPECT_EQ(SearchCaption(kind, FoundAction::kDelete), "Select information for deletion (My transactions)");
  // ActionStatement swaps the distinct id column for every view column, keeping the where and
  // order clauses.
  EXPECT_EQ(ActionStatement("select distinct [tax_id] from search_tax where [tax_qty] = ? order by [tax_id]"),
            "select * from search_tax where [tax_qty] = ? order by [tax_id]");
}

}  // namespace
