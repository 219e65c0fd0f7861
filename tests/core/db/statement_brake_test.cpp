/*
 * Checks StatementBrake, which keeps a callback on a connection while it is in scope and stops a
 * running statement once the callback returns false. An endless recursive query must end in a
 * cancelled DbError after exactly 50 calls, and the connection must still work after the brake is
 * gone. A statement that finishes on its own must return all its rows without the brake being
 * pulled.
 */
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/statement_brake.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {
// A statement without end, as a user can type one.
const char* const kEndless = "with recursive n(i) as (select 1 union all select i + 1 from n) select i from n";
}  // namespace

TEST(StatementBrake, StopsAStatementWithoutEndAndLeavesTheConnectionUsable) {
  TestDatabase t;
  int asked = 0;
  {
    // The callback answers true 49 times and false on the 50th call.
    StatementBrake brake(t.db(), [&] { return ++asked < 50; });
    try {
      t->OpenRecords(kEndless);
      FAIL() << "the endless statement came to an end";
    } catch (const DbError& e) {
      EXPECT_TRUE(IsCancelled(e)) << e.what();
    }
    EXPECT_TRUE(brake.Pulled());
    // Exactly 50 shows the callback is not asked again once it has returned false.
    EXPECT_EQ(asked, 50);
  }
  // Without the brake everything runs as before, on the same connection.
  EXPECT_EQ(t->QueryValue("select type_val from Settings where type_id = 14")->toString(), "0");
}

TEST(StatementBrake, AStatementThatEndsIsNotTouched) {
  TestDatabase t;
  int asked = 0;
  StatementBrake brake(t.db(), [&] {
    ++asked;
    return true;
  }, 100);
  const RowSet rows = t->OpenRecords("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                     "select i from n");
  EXPECT_EQ(rows.Count(), 20000);
  EXPECT_GT(asked, 0);
  EXPECT_FALSE(brake.Pulled());
  // 19 is SQLite's constraint error code; IsCancelled must not take it for a cancellation.
  EXPECT_FALSE(IsCancelled(DbError(19, "constraint")));
}
