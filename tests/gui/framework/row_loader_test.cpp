// A result of any size reaches the window in parts, in order, the first before the last is read.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/db/row_loader.h"
#include "gui/framework/loaded_rows_model.h"
#include "screen_driving.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;
using vilmara::testing::WaitUntil;

namespace {
const char* const kHundredThousand =
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
    "select i, 'row ' || i as label from n";
}

TEST(RowLoader, HundredThousandRowsArriveInPartsAndInOrder) {
  TestDatabase t;
  RowLoader loader(t.Path(), kHundredThousand);
  LoadedRowsModel model;
  model.Follow(&loader);
  QList<int> sizes, readWhenHanded;
  qint64 expected = 1;
  bool ordered = true;
  QObject::connect(&loader, &RowLoader::PartRead, [&](std::shared_ptr<RowSet> part, int readSoFar) {
    sizes << part->Count();
    readWhenHanded << readSoFar;
    for (int r = 0; r < part->Count(); ++r) ordered &= part->At(r, 0).toLongLong() == expected++;
  });
  QSignalSpy finished(&loader, &RowLoader::Finished);
  loader.Start();
  // The first part is on the screen as soon as it arrives, while the rest is still coming or
  // waits for the view to ask for it.
  ASSERT_TRUE(WaitUntil([&] { return model.rowCount() > 0; }));
  EXPECT_EQ(model.rowCount(), RowSet::kChunkRows);
  EXPECT_TRUE(model.canFetchMore(QModelIndex()));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "label");
  ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
  EXPECT_EQ(finished.first().first().toString(), QString());

  ASSERT_GT(sizes.size(), 90);
  EXPECT_EQ(sizes.first(), RowSet::kChunkRows);
  // The first part left the reader when it had read only that part.
  EXPECT_EQ(readWhenHanded.first(), RowSet::kChunkRows);
  EXPECT_EQ(readWhenHanded.last(), 100000);
  EXPECT_TRUE(ordered);

  while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
  ASSERT_EQ(model.rowCount(), 100000);
  EXPECT_EQ(model.data(model.index(99999, 1)).toString(), "row 100000");
  EXPECT_EQ(model.data(model.index(54321, 0)).toLongLong(), 54322);
}

TEST(RowLoader, CancelStopsAnEndlessResultAndErrorsAreSaid) {
  TestDatabase t;
  RowLoader endless(t.Path(), "with recursive n(i) as (select 1 union all select i + 1 from n) select i from n");
  QSignalSpy parts(&endless, &RowLoader::PartRead);
  QSignalSpy finished(&endless, &RowLoader::Finished);
  endless.Start();
  ASSERT_TRUE(WaitUntil([&] { return parts.count() > 2; }));
  endless.Cancel();
  ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
  EXPECT_EQ(finished.first().first().toString(), "cancelled");

  RowLoader wrong(t.Path(), "select * from NoSuchTable");
  QSignalSpy failed(&wrong, &RowLoader::Finished);
  wrong.Start();
  ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1; }));
  EXPECT_TRUE(failed.first().first().toString().contains("NoSuchTable"));
}
