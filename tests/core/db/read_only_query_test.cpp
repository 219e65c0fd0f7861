#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/db/database.h"
#include "core/db/read_only_query.h"
#include "core/db/schema.h"

using namespace vilmara;

TEST(ReadOnlyQuery, LetsThroughWhatOnlyReadsIncludingThePragmasThatRead) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  CreateNewDatabase(path);
  auto db = Database::Open(path, Database::Mode::ReadOnly);

  const char* const reads[] = {
      "select count(*) from Contacts",
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3) select i from n",
      "select * from view_contacts_names",
      "explain select * from Contacts",
      "pragma table_info(Contacts)",
      "pragma foreign_key_list('Agenda')",
      "pragma integrity_check",
      "pragma quick_check(5)",
      "pragma user_version",
      "pragma main.page_count",
      "select name from pragma_table_info('Agenda') where pk",
      "select 1;  ;  -- and a comment after it",
  };
  for (const char* sql : reads) {
    SCOPED_TRACE(sql);
    ReadOnlyQuery query(db->Handle(), QString::fromUtf8(sql));
    // Result is read right after construction and again once Step returns false, so a statement
    // accepted at first but stopped while running still fails here.
    EXPECT_EQ(query.Result(), ReadOnlyQuery::Outcome::Ready) << query.Message().toStdString();
    int rows = 0;
    while (query.Step()) ++rows;
    EXPECT_EQ(query.Result(), ReadOnlyQuery::Outcome::Ready) << query.Message().toStdString();
    // Each read returns at least one row on the new database, so a Step that gives up at once
    // while still reporting Ready is caught too.
    EXPECT_GT(rows, 0);
  }

  // A pragma reached through a table-valued function is judged when it runs.
  ReadOnlyQuery hidden(db->Handle(), QStringLiteral("select * from pragma_optimize"));
  while (hidden.Step()) {
  }
  EXPECT_EQ(hidden.Result(), ReadOnlyQuery::Outcome::Refused);
  EXPECT_TRUE(hidden.Message().contains("optimize")) << hidden.Message().toStdString();

  // fts3_tokenizer hands out the engine's raw pointers, and would take one: refused in any form.
  for (const char* sql : {"select fts3_tokenizer('simple')", "select hex(FTS3_TOKENIZER('porter'))",
                          "select fts3_tokenizer('mine', x'0000000000000000')"}) {
    SCOPED_TRACE(sql);
    ReadOnlyQuery query(db->Handle(), QString::fromUtf8(sql));
    while (query.Step()) {
    }
    // Any outcome but Ready passes, so the three forms need not fail the same way.
    EXPECT_NE(query.Result(), ReadOnlyQuery::Outcome::Ready);
  }
}

TEST(ReadOnlyQuery, RefusesAConnectionThatCanWriteAndLeavesItAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/vilmara.dat";
  CreateNewDatabase(path);
  auto db = Database::Open(path, Database::Mode::ReadWrite);
  {
    ReadOnlyQuery query(db->Handle(), QStringLiteral("select 1"));
    EXPECT_EQ(query.Result(), ReadOnlyQuery::Outcome::Refused);
    EXPECT_FALSE(query.Step());
  }
  // The guard goes with the query: the program's own statements work as before.
  EXPECT_EQ(sqlite3_limit(db->Handle(), SQLITE_LIMIT_ATTACHED, -1), 10);
  db->RunSql(QStringLiteral("pragma user_version = 3"));
  EXPECT_EQ(db->QueryValue(QStringLiteral("pragma user_version"))->toInt(), 3);
}
