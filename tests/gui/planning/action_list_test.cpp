/*
 * GUI tests for the "action_list" screen working with the "action_edit" screen it opens. Pressing
 * New opens the edit screen, and its Back stores the row and updates the list's title count and
 * grid. The list orders rows by priority and then by ready date. Its "outstanding" checkbox
 * filters out finished statuses. A 300-row snapshot checks how a large list looks. The list screen
 * stays loaded between uses, so its checkbox state carries over from one test to the next.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/list_screen.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/screen_registry.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::TestDatabase;

namespace {
// The list opens the edit screen itself, so the screen is found among the visible top-level
// widgets by object name. The result is nullptr when none is shown.
RecordScreen* OpenActionScreen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "action_edit" && w->isVisible()) return qobject_cast<RecordScreen*>(w);
  return nullptr;
}
}  // namespace

TEST(ActionList, NewEditFilterAndOrder) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RegisterAllScreens();
  auto* list = qobject_cast<ListScreen*>(OpenScreen("action_list", ""));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->windowTitle(), "My actions (0)");
  // Edit and Delete stay disabled while the list has no rows.
  EXPECT_FALSE(list->findChild<QPushButton*>("edit")->isEnabled());
  EXPECT_FALSE(list->findChild<QPushButton*>("delete")->isEnabled());

  QTest::mouseClick(list->findChild<QPushButton*>("new"), Qt::LeftButton);
  RecordScreen* add = OpenActionScreen();
  ASSERT_TRUE(add);
  EXPECT_EQ(add->windowTitle(), "Add information");
  add->findChild<QLineEdit*>("act_notes")->setText("Write to the Van der Bergs");
  add->findChild<DateField*>("act_date")->Edit()->setText("20-12-2026");
  // After Back stores the new row, the list title already reads (1) without an explicit Refresh
  // call.
  QTest::mouseClick(add->BackButton(), Qt::LeftButton);
  EXPECT_EQ(list->windowTitle(), "My actions (1)");
  // Grid rows count from 1 and column 5 holds the description, as the ordering loop below also
  // assumes.
  EXPECT_EQ(list->Grid()->Text(1, 5), "Write to the Van der Bergs");
  EXPECT_TRUE(list->findChild<QPushButton*>("edit")->isEnabled());
  QApplication::processEvents();

  // Equal priority: earliest ready date first; higher priority before both.
  RunSql("insert into Actions (act_ranking, act_notes, act_date, act_status_id) values "
         "(5, 'later', '2027-01-10', 2), (5, 'sooner', '2027-01-02', 2), (9, 'urgent', '2027-03-01', 3), "
         "(9, 'done', '2026-01-01', 5)");
  // Rows inserted directly with SQL appear only after Refresh.
  list->Refresh();
  // The count is 4 and not 5 because the "done" row has status 5, which the outstanding filter
  // hides. Ranking 9 comes first, then the two ranking-5 rows by date (01-02 before 01-10), and
  // last the row added through the screen.
  EXPECT_EQ(list->windowTitle(), "My actions (4)");
  QStringList order;
  for (int r = 1; r <= list->Grid()->RowCount(); ++r) order << list->Grid()->Text(r, 5);
  EXPECT_EQ(order, (QStringList{"urgent", "sooner", "later", "Write to the Van der Bergs"}));

  // Unticking refreshes the list by itself. The "done" row has ranking 9 and the earlier date
  // 2026-01-01, so it becomes row 1 and shows "Finished".
  list->findChild<QCheckBox*>("outstanding")->setChecked(false);  // finished ones too
  EXPECT_EQ(list->windowTitle(), "My actions (5)");
  EXPECT_EQ(list->Grid()->Text(1, 4), "Finished");
  // Back hides the list but does not unload it, so LoadedScreen returns the same pointer.
  list->Back();
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(LoadedScreen("action_list"), list);  // stays loaded
}

TEST(ActionList, AFewHundredActionsLookLikeANativeList) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RegisterAllScreens();
  const char* tasks[] = {"Visit Mrs O'Neill after her operation", "Prepare the Advent service",
                         "Call the Bäckers about the baptism", "Write to the Van der Bergs",
                         "Order candles for Christmas Eve", "Elders' meeting: agenda"};
  // Statuses run 2 + i % 5, so from 2 to 6. Statuses 5 and 6 come from i % 5 being 3 or 4, which
  // is 120 of the 300 rows, leaving 180 outstanding. Only every third row gets a start date.
  for (int i = 0; i < 300; ++i)
    RunSql("insert into Actions (act_ranking, act_notes, act_status_id, act_start, act_date) values (?, ?, ?, ?, ?)",
           {i % 10, QString("%1 (%2)").arg(tasks[i % 6]).arg(i), 2 + i % 5,
            i % 3 ? QVariant() : QVariant(QDate(2026, 12, 1).addDays(i % 40)), QDate(2026, 12, 10).addDays(i % 60)});
  auto* list = qobject_cast<ListScreen*>(OpenScreen("action_list", ""));
  ASSERT_TRUE(list);
  // A fixed size keeps the snapshot's layout the same from run to run.
  list->resize(820, 560);
  list->findChild<QCheckBox*>("outstanding")->setChecked(true);  // the list stays loaded between uses
  list->Refresh();
  EXPECT_EQ(list->windowTitle(), "My actions (180)");  // statuses 5 and 6 are not outstanding
  SaveSnapshot(list, "action_list");
  list->Back();
}
