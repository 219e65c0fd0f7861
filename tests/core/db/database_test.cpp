/*
 * Checks the database layer: single values and ';'-joined lists, bound parameters, RowSet
 * navigation and cell storage over many rows, nested transactions, how engine errors surface,
 * refusal to open a file that is not a database, the SQL text helpers, and the choice of journal
 * mode. Each test opens its own TestDatabase, and the free functions RunSql, QueryValue, QueryList
 * and OpenRecords act on it.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/journal_mode.h"
#include "core/db/sql_text.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

// QueryValue gives an empty optional only when there is no row. A null column still yields a
// value.
TEST(Database, QueryValueAnswersCountsNullsAndMissingRows) {
  TestDatabase t;
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);  // a count, not "no row"
  EXPECT_FALSE(QueryValue("select act_id from Actions").has_value());  // no row
  EXPECT_EQ(QueryValue("select -1")->toInt(), -1);                      // a true bit is a value
  // A null read through QueryValue comes back as a null QString variant, unlike RowSet::At, which
  // gives an invalid QVariant for a null cell.
  const QVariant null = *QueryValue("select null");
  EXPECT_EQ(null.typeId(), QMetaType::QString);
  EXPECT_EQ(null.toString(), QString());
  EXPECT_EQ(QueryValue("select type_val from SexTypes where type_id = ?", {3})->toString(), "Female");
}

// Values are joined with ';' and nulls are dropped, so two nulls give an empty string rather than
// ";".
TEST(Database, QueryListSkipsNulls) {
  TestDatabase t;
  EXPECT_EQ(QueryList("select type_val from BankTypes where type_id > 1 order by type_id"), "Petty cash;Bank;Credit card");
  EXPECT_EQ(QueryList("select null union all select null"), "");
  EXPECT_EQ(QueryList("select 'a' union all select null union all select 'b'"), "a;b");
}

// Bound values are stored as given: true is stored as -1 and a QDate as ISO text. The hostile note
// is kept verbatim, and the Contacts table still exists afterwards.
TEST(Database, BoundValuesAreStoredIntactAndNeverRunAsSql) {
  TestDatabase t;
  const QString hostile = "O'Brien'); drop table Contacts; --";
  RunSql("insert into Contacts (con_fullname, con_reminder, con_birthday) values (?, ?, ?)",
         {QString("O'Brien"), true, QDate(1970, 2, 28)});
  const qint64 id = LastInsertId();
  RunSql("update Contacts set con_notes = ? where con_id = ?", {hostile, id});
  RowSet rows = OpenRecords("select con_fullname, con_reminder, con_birthday, con_notes from Contacts");
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Text("con_fullname"), "O'Brien");
  EXPECT_EQ(rows.Value("con_reminder").toInt(), -1);  // bits are 0 / -1
  EXPECT_EQ(rows.Text("con_birthday"), "1970-02-28");
  EXPECT_EQ(rows.Text("con_notes"), hostile);
  EXPECT_EQ(QueryValue("select count(*) from sqlite_master where name = 'Contacts'")->toInt(), 1);
}

// Positions are 1-based: MoveTo(3) lands on type_id 3, and MoveTo(7) on six rows fails. An empty
// set reports a single space. Past the last row, Eof is true and Value gives an invalid QVariant.
// CloseRecords leaves a count of 0.
TEST(Database, RowSetWalksBothWaysAndReportsPosition) {
  TestDatabase t;
  RowSet empty = OpenRecords("select * from Actions");
  EXPECT_EQ(RecordPosition(empty), " ");
  EXPECT_TRUE(empty.Eof());

  RowSet rows = OpenRecords("select type_id from ActionTypes order by type_id");
  ASSERT_EQ(rows.Count(), 6);
  EXPECT_EQ(RecordPosition(rows), " 1 from 6");
  rows.MoveLast();
  EXPECT_EQ(rows.Value(0).toInt(), 6);
  rows.MovePrevious();
  EXPECT_EQ(RecordPosition(rows), " 5 from 6");
  rows.MoveNext();
  rows.MoveNext();
  EXPECT_TRUE(rows.Eof());
  EXPECT_FALSE(rows.Value(0).isValid());
  ASSERT_TRUE(rows.MoveTo(3));
  EXPECT_EQ(rows.Value("TYPE_ID").toInt(), 3);  // column names are found without regard to case
  EXPECT_FALSE(rows.MoveTo(7));
  CloseRecords(rows);
  EXPECT_EQ(rows.Count(), 0);
}

TEST(Database, RowSetCellsKeepTheirTypesAcrossChunks) {
  TestDatabase t;
  // Enough rows for three chunks; texts repeat from row to row (sharing their bytes) and change
  // at chunk edges, with nulls, empty texts and non-ASCII letters among them.
  RowSet rows = OpenRecords(
      "with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
      "select i, case when i % 5 = 0 then null when i % 5 = 1 then '' else 'Grüße ' || (i / 3) end, "
      "i * 0.5, case when i % 4 = 0 then x'00ff' when i % 2 = 0 then cast('b' || i as blob) end from n");
  ASSERT_EQ(rows.Count(), 3000);
  // Sampled rows are at both ends and on either side of 1024 and 2048.
  for (const int r : {0, 1, 2, 3, 4, 1022, 1023, 1024, 1025, 2047, 2048, 2999}) {
    const QVariant& id = rows.At(r, 0);
    EXPECT_EQ(id.typeId(), QMetaType::LongLong);
    EXPECT_EQ(id.toLongLong(), r);
    const QVariant& text = rows.At(r, 1);
    if (r % 5 == 0) {
      EXPECT_FALSE(text.isValid()) << r;
    } else {
      EXPECT_EQ(text.typeId(), QMetaType::QString) << r;
      EXPECT_EQ(text.toString(), r % 5 == 1 ? QString() : QString("Grüße %1").arg(r / 3)) << r;
    }
    EXPECT_EQ(rows.At(r, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(rows.At(r, 2).toDouble(), r * 0.5);
    if (r % 2 == 0) {
      EXPECT_EQ(rows.At(r, 3).typeId(), QMetaType::QByteArray);
      EXPECT_EQ(rows.At(r, 3).toByteArray(), r % 4 == 0 ? QByteArray("\x00\xff", 2) : "b" + QByteArray::number(r));
    } else {
      EXPECT_FALSE(rows.At(r, 3).isValid());
    }
    // ValueAt returns a copy equal to the reference that At returned for the same cell.
    EXPECT_EQ(rows.ValueAt(r, 1), text);  // made afresh, the same value
  }
  const QVariant& first = rows.At(2, 1);
  for (int r = 0; r < rows.Count(); ++r) rows.At(r, 1);
  // Reading every other cell in column 1 must not move or invalidate the reference taken earlier
  // to row 2.
  EXPECT_EQ(&first, &rows.At(2, 1));  // a reference stays good while others are made
  ASSERT_TRUE(rows.MoveTo(2048));
  EXPECT_EQ(rows.Text("i"), "2047");

  // The copy shares or keeps the rows, so it is still readable after the original is closed.
  RowSet copy = rows;
  rows.Close();
  EXPECT_EQ(copy.At(2999, 1).toString(), "Grüße 999");
}

// A Transaction that is destroyed without Commit rolls back. The foreign-key failure on the second
// insert also undoes the first. Nested, an uncommitted inner one undoes only its own insert, and
// the outer Commit keeps the rest.
TEST(Database, TransactionLandsWholeOrNotAtAll) {
  TestDatabase t;
  try {
    Transaction tr(t.db());
    RunSql("insert into Actions (act_notes) values ('first')");
    RunSql("insert into Actions (act_notes, act_status_id) values ('second', 99)");  // no such status
    tr.Commit();
    FAIL() << "the second insert must be refused";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.IsForeignKey());
  }
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);

  {
    Transaction outer(t.db());
    RunSql("insert into Actions (act_notes) values ('kept')");
    {
      Transaction inner(t.db());
      RunSql("insert into Actions (act_notes) values ('dropped')");
    }  // not committed: only the inner part is undone
    outer.Commit();
  }
  EXPECT_EQ(QueryList("select act_notes from Actions"), "kept");
}

TEST(Database, EngineErrorsReachTheCaller) {
  TestDatabase t;
  EXPECT_THROW(RunSql("select * from NoSuchTable"), DbError);
  // Each call runs exactly one statement, and a placeholder without a bound value throws instead
  // of binding null.
  EXPECT_THROW(RunSql("select 1; select 2"), DbError);  // one statement at a time
  EXPECT_THROW(RunSql("select ?", {}), DbError);         // a missing value is not guessed
}

// Database::Open must throw on a non-database file, leave its bytes unchanged, and create no -wal
// file beside it.
TEST(Database, OpeningSomethingThatIsNotADatabaseFailsAndLeavesItUntouched) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray junk = QByteArray("This is a letter, not a database.\n").repeated(200);
  file.write(junk);
  file.close();
  EXPECT_THROW(Database::Open(path), DbError);
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), junk);
  EXPECT_FALSE(QFile::exists(path + "-wal"));
}

// SqlNumber turns a decimal comma into a point and blank input into "0". HasValue is false for
// null, 0, blank text and the text "0", and true for any other number or text.
TEST(SqlText, LiteralHelpers) {
  EXPECT_EQ(SqlText("O'Brien"), "O''Brien");
  EXPECT_EQ(SqlQuoted("O'Brien"), "'O''Brien'");
  EXPECT_EQ(SqlNumber("12,50"), "12.50");
  EXPECT_EQ(SqlNumber("   "), "0");
  EXPECT_EQ(NullToText(QVariant()), "");
  EXPECT_EQ(NullToText(QVariant(5)), "5");
  struct Case { QVariant value; bool expected; };
  const Case cases[] = {{QVariant(), false}, {QVariant(0), false}, {QVariant(QString("  ")), false},
                        {QVariant(QString("0")), false}, {QVariant(-1), true}, {QVariant(QString("x")), true},
                        {QVariant(0.5), true}};
  for (const Case& c : cases) EXPECT_EQ(HasValue(c.value), c.expected) << c.value.toString().toStdString();
}

// Only the listed remote kinds count as network file systems. fuse.portal and an empty type are
// local. A local folder gets WAL, and the open connection reports the same mode.
TEST(Database, NetworkFoldersKeepTheRollbackJournal) {
  for (const char* network : {"nfs", "nfs4", "cifs", "smb3", "9p", "fuse.sshfs", "fuse.smbnetfs"})
    EXPECT_TRUE(vilmara::IsNetworkFileSystem(network)) << network;
  for (const char* local : {"ext4", "btrfs", "xfs", "tmpfs", "overlay", "vfat", "ntfs3", "fuse.portal", ""})
    EXPECT_FALSE(vilmara::IsNetworkFileSystem(local)) << local;
  // The test's own folder is local: WAL, as the database itself says.
  TestDatabase t;
  EXPECT_EQ(vilmara::JournalModeFor(t.Path()), "wal");
  EXPECT_EQ(QueryValue("pragma journal_mode")->toString(), "wal");
}
