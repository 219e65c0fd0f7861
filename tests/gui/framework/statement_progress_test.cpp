#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "gui/framework/statement_progress.h"
#include "test_database.h"
#include "screen_driving.h"

using namespace vilmara;
using vilmara::testing::ShownWindow;
using vilmara::testing::TestDatabase;

namespace {

StatementProgress* ShownProgress() { return ShownWindow<StatementProgress>("statement_progress"); }

}  // namespace

// A statement without end shows the progress window after a moment; its Cancel stops the
// statement, the window goes, and the connection serves the next statement.
TEST(StatementProgress, CancelStopsAStatementWithoutEnd) {
  TestDatabase t;
  bool sawWindow = false;
  bool modal = false;
  std::function<void()> clickWhenShown = [&] {
    if (StatementProgress* shown = ShownProgress()) {
      sawWindow = true;
      modal = shown->isModal();
      shown->CancelButton()->click();
      return;
    }
    QTimer::singleShot(20, clickWhenShown);
  };
  QTimer::singleShot(0, clickWhenShown);
  int rows = -1;
  const bool done = RunCancellable(t.db(), "Search", [&] {
    rows = t->OpenRecords("with recursive n(i) as (select 1 union all select i + 1 from n) select i from n").Count();
  }, 100);
  EXPECT_FALSE(done);
  EXPECT_TRUE(sawWindow);
  EXPECT_TRUE(modal);
  EXPECT_EQ(rows, -1);
  QApplication::processEvents();
  EXPECT_EQ(ShownProgress(), nullptr);
  EXPECT_EQ(t->QueryValue("select count(*) from Settings")->toInt(), 1);
}

// Work that ends quickly never shows the window; other errors reach the caller.
TEST(StatementProgress, QuickWorkAndOtherErrors) {
  TestDatabase t;
  int count = 0;
  EXPECT_TRUE(RunCancellable(t.db(), "Search", [&] { count = t->QueryValue("select count(*) from Settings")->toInt(); }));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ShownProgress(), nullptr);
  EXPECT_THROW(RunCancellable(t.db(), "Search", [&] { t->OpenRecords("select * from NoSuchTable"); }), DbError);
}
