/*
 * Checks the SQL functions available on a test database connection and the rewriter that turns
 * older SQL forms into SQLite. Check runs each expression as a bare select and compares the first
 * column as text, with "<null>" for null. The rewriter tests call RewriteDialect directly,
 * checking Ok and the exact output. One of them runs a rewritten statement to confirm it gives the
 * result the older form would.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/sql_rewriter.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::PinnedClock;
using vilmara::testing::TestDatabase;

namespace {
struct Case {
  const char* expression;
  const char* expected;  // as text; "<null>" for null
};

// The expression is spliced into the statement text as written, so each case must be a complete
// SQL expression.
void Check(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const RowSet rows = OpenRecords(QString("select %1").arg(c.expression));
    const QVariant v = rows.Value(0);
    const QString got = v.isNull() ? QString("<null>") : v.toString();
    EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.expression;
  }
}
}  // namespace

// Differences count boundaries crossed, not elapsed time. Two minutes across midnight are 1 day.
// Week differences count Sundays passed: Saturday to Sunday is 1 week, but Sunday to Saturday is
// 0. 31 December to 1 January is 1 month and 1 year. A null or unreadable date gives null.
TEST(Dialect, DateDiff) {
  TestDatabase t;
  Check({
      {"datediff('d','2024-12-31','2025-01-01')", "1"},
      {"datediff('d','2025-01-01','2024-12-31')", "-1"},
      {"datediff('d','2024-02-28','2024-03-01')", "2"},
      {"datediff('d','2026-12-12 23:59:00','2026-12-13 00:01:00')", "1"},  // days count dates, not hours
      {"datediff('d','12-Dec-2026','2026-12-25')", "13"},                   // the shown form is a date too
      {"datediff('ww','2022-12-31','2023-01-01')", "1"},                    // Saturday to Sunday
      {"datediff('ww','2023-01-01','2023-01-07')", "0"},                    // Sunday to Saturday
      {"datediff('ww','2024-12-28','2025-01-04')", "1"},
      {"datediff('ww','2025-01-04','2024-12-28')", "-1"},
      {"datediff('m','2024-12-31','2025-01-01')", "1"},
      {"datediff('m','2024-01-31','2024-02-01')", "1"},
      {"datediff('yyyy','2024-12-31','2025-01-01')", "1"},
      {"datediff('yy','2025-01-01','2025-12-31')", "0"},
      {"datediff('d',null,'2025-01-01')", "<null>"},
      {"datediff('d','not a date','2025-01-01')", "<null>"},
  });
}

// Adding months keeps the day unless the target month is shorter, in which case it falls to that
// month's last day: 2024-01-31 plus 1 month is 2024-02-29. Adding hours can carry into the next
// day and year.
TEST(Dialect, DateAddClampsToTheEndOfTheMonth) {
  TestDatabase t;
  Check({
      {"dateadd('m',1,'2024-01-31')", "2024-02-29"},
      {"dateadd('m',1,'2023-01-31')", "2023-02-28"},
      {"dateadd('m',-1,'2024-03-31')", "2024-02-29"},
      {"dateadd('m',11,'2024-01-31')", "2024-12-31"},
      {"dateadd('yyyy',1,'2024-02-29')", "2025-02-28"},
      {"dateadd('d',1,'2024-12-31')", "2025-01-01"},
      {"dateadd('ww',1,'2024-12-28')", "2025-01-04"},
      {"dateadd('h',2,'2024-12-31 23:00:00')", "2025-01-01 01:00:00"},
      {"dateadd('d',1,null)", "<null>"},
  });
}

// Out-of-range parts roll over: month 13 of 2024 is January 2025, day 0 is the last day of the
// previous month, and 29 February 2023 becomes 1 March.
TEST(Dialect, DateSerialRollsOver) {
  TestDatabase t;
  Check({
      {"dateserial(2023,2,29)", "2023-03-01"},
      {"dateserial(2024,2,29)", "2024-02-29"},
      {"dateserial(2024,13,1)", "2025-01-01"},
      {"dateserial(2025,1,0)", "2024-12-31"},
      {"dateserial(2024,0,15)", "2023-12-15"},
  });
}

// Typed SQL may hand the date functions any number: beyond the range of dates they give no
// date, never an overflowed one.
TEST(Dialect, AbsurdNumbersGiveNoDate) {
  // The last reachable year is 9999: 2024 plus 7975 years succeeds, but plus 8000 gives null. Four
  // million days from 2024 is also past it, as are infinities and numbers beyond 64-bit range.
  TestDatabase t;
  Check({
      {"dateadd('d',1e300,'2024-01-01')", "<null>"},
      {"dateadd('m',-1e18,'2024-01-01')", "<null>"},
      {"dateadd('yyyy',3000000000,'2024-01-01')", "<null>"},
      {"dateadd('q',900000000,'2024-01-01')", "<null>"},
      {"dateadd('s',9.2e18,'2024-01-01 10:00:00')", "<null>"},
      {"dateadd('h',-1e15,'2024-01-01 10:00:00')", "<null>"},
      {"dateadd('d',1/0.0,'2024-01-01')", "<null>"},
      {"dateadd('yyyy',8000,'2024-01-01')", "<null>"},
      {"dateadd('yyyy',7975,'2024-01-01')", "9999-01-01"},
      {"dateserial(1e20,1,1)", "<null>"},
      {"dateserial(2024,-3e9,1)", "<null>"},
      {"dateserial(2024,1,4e9)", "<null>"},
      {"dateserial(2024,1,4e6)", "<null>"},
  });
}

// Names are in English. In week numbers, weeks start on Sunday and week 1 holds 1 January, so
// Sunday 2022-01-02 is week 2 and 2022-12-31 is week 53. '00' pads without truncating, and
// '#,##0.00' groups thousands. 2.675 gives 2.68 even though the stored double lies just below
// 2.675.
TEST(Dialect, FormatDatesAndNumbersInEnglish) {
  TestDatabase t;
  Check({
      {"format('2026-12-12','ddd')", "Sat"},
      {"format('2026-12-13','dddd')", "Sunday"},
      {"format('2026-12-12','mmm yyyy')", "Dec 2026"},
      {"format('2026-01-05','dd-mmm-yyyy')", "05-Jan-2026"},
      {"format('2024-02-29','mmdd')", "0229"},
      {"format('2024-02-09','dd-mm')", "09-02"},
      {"format('2026-12-12 09:05:00','hh:mm')", "09:05"},
      {"format('2022-01-01','ww')", "1"},   // a Saturday: the week of 1 January is week 1
      {"format('2022-01-02','ww')", "2"},   // weeks start on Sunday
      {"format('2022-12-31','ww')", "53"},
      {"format('2023-01-01','ww')", "1"},
      {"format(5,'00')", "05"},
      {"format(123,'00')", "123"},
      {"format(1234567.891,'#,##0.00')", "1,234,567.89"},
      {"format(0.5,'#,##0.00')", "0.50"},
      {"format(-1234.5,'#,##0.00')", "-1,234.50"},
      {"format(2.675,'#,##0.00')", "2.68"},
      {"format(null,'ddd')", "<null>"},
  });
}

// int floors, so -2.5 gives -3. iif treats null as false. left and right must be quoted as
// identifiers. mid is 1-based. len counts characters, not bytes. like ignores case for non-ASCII
// letters too, and honours an escape character.
TEST(Dialect, TextAndNumberFunctions) {
  TestDatabase t;
  Check({
      {"int(2.9)", "2"},
      {"int(-2.5)", "-3"},  // rounds down, not towards zero
      {"int('12.7')", "12"},
      {"int(null)", "<null>"},
      {"iif(1=1,'yes','no')", "yes"},
      {"iif(null,'yes','no')", "no"},
      {"\"left\"('Vilmara',3)", "Vil"},
      {"\"right\"('Vilmara',3)", "ara"},
      {"mid('Vilmara',2,3)", "ilm"},
      {"mid('Vilmara',5)", "ara"},
      {"len('Bäcker')", "6"},
      {"trim('  a b  ')", "a b"},
      {"year('2024-02-29')", "2024"},
      {"month('2024-02-29')", "2"},
      {"day('29-Feb-2024')", "29"},
      {"'Élise' like 'é%'", "1"},
      {"'ÉLISE' like '%lis_'", "1"},
      {"'abc' like 'a_'", "0"},
      {"'50%' like '50\\%' escape '\\'", "1"},
  });
}

TEST(Dialect, NowAndDateFollowTheProgramClock) {
  TestDatabase t;
  // The clock is pinned 30 seconds before midnight, so now() and date() give these exact values,
  // and one day remains until 2027-01-01.
  PinnedClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
  Check({{"now()", "2026-12-31 23:59:30"}, {"date()", "2026-12-31"}, {"datediff('d',now(),'2027-01-01')", "1"}});
}

// Only function calls named left are quoted, and left join is left alone. & becomes a
// concatenation in which null acts as empty text, including inside call arguments. #...# dates
// become ISO text, with seconds added to times. top n moves to a trailing limit, also within a
// subquery. Quoted text is never touched. A bare now gains parentheses, and true and false become
// -1 and 0.
TEST(Rewriter, TurnsTheOldFormsIntoSqlite) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"select left(con_fullname, 3) from Contacts", "select \"left\"(con_fullname, 3) from Contacts"},
      {"select * from a left join b on a.x=b.y", "select * from a left join b on a.x=b.y"},
      {"select con_fullname & ' ' & con_initials from Contacts",
       "select (ifnull(con_fullname,'')||ifnull(' ','')||ifnull(con_initials,'')) from Contacts"},
      {"select a.x & f(b, c & d) from t",
       "select (ifnull(a.x,'')||ifnull(f(b, (ifnull(c,'')||ifnull(d,''))),'')) from t"},
      {"select * from Agenda where ag_date > #12/31/2024#", "select * from Agenda where ag_date > '2024-12-31'"},
      {"select * from Agenda where ag_date = #2024-02-29 10:30#",
       "select * from Agenda where ag_date = '2024-02-29 10:30:00'"},
      {"delete * from Actions where act_id=1", "delete from Actions where act_id=1"},
      {"select top 3 rost_id from Roster order by rost_date", "select rost_id from Roster order by rost_date limit 3"},
      {"select * from (select top 2 type_val from SexTypes) x", "select * from (select type_val from SexTypes limit 2) x"},
      {"select 'a & b, left(x), #1/1/2020#', now from t", "select 'a & b, left(x), #1/1/2020#', now() from t"},
      {"select x from t where flag = true or other = false", "select x from t where flag = -1 or other = 0"},
      {"select now() from t", "select now() from t"},
  };
  for (const auto& c : cases) {
    const RewriteResult r = RewriteDialect(QString::fromUtf8(c.in));
    EXPECT_TRUE(r.Ok()) << c.in << ": " << r.error.toStdString();
    EXPECT_EQ(r.sql, QString::fromUtf8(c.out)) << c.in;
  }
}

// Each statement here is refused rather than rewritten approximately: & mixed with + or *, top
// with percent or with union, an impossible date, or an unclosed quote.
TEST(Rewriter, RefusesWhatItCannotRewriteExactly) {
  for (const char* sql : {"select a + 1 & b from t", "select a & b * 2 from t", "select top 10 percent * from t",
                          "select * from t where d = #2024-02-30#", "select 'unclosed from t",
                          "select top 1 a from t union select b from u"}) {
    const RewriteResult r = RewriteDialect(QString::fromUtf8(sql));
    EXPECT_FALSE(r.Ok()) << sql;
  }
}

TEST(Rewriter, RewrittenStatementsRunWithTheOldMeaning) {
  TestDatabase t;
  RunSql("insert into Contacts (con_fullname, con_initials, con_firstname) values ('Jansen', null, 'Piet')");
  const RewriteResult r =
      RewriteDialect("select top 1 con_fullname & ' ' & con_initials & ', ' & con_firstname from Contacts");
  ASSERT_TRUE(r.Ok()) << r.error.toStdString();
  // The null initials become empty text instead of nulling the whole result, so the two spaces
  // meet as "Jansen , Piet".
  EXPECT_EQ(QueryValue(r.sql)->toString(), "Jansen , Piet");
}
