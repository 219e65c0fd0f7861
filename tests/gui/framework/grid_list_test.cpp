#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QHeaderView>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "core/exchange/printer_choice.h"
#include "fault_injection.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

namespace {
class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setObjectName("notes_list");
    window.resize(600, 400);
    grid = new GridList(&window);
    grid->resize(580, 380);
    for (int i = 1; i <= 12; ++i)
      RunSql("insert into Notes (note_subject, note_date, note_keywords) values (?, ?, ?)",
             {QString("Note %1").arg(i), QString("2026-01-%1").arg(i, 2, 10, QChar('0')), i % 2 ? "odd" : "even"});
    ClearUserSettings();
  }
  const QString sql = "select note_id, note_subject, note_date, note_keywords from Notes order by note_id";
  TestDatabase t;
  ScriptedDialogs dialogs;
  QWidget window;
  GridList* grid;
};
}  // namespace

TEST_F(Grid, FillsHidesAndShowsDates) {
  grid->FillList(sql, ";Subject;&Date");
  EXPECT_EQ(grid->RowCount(), 12);
  EXPECT_TRUE(grid->isColumnHidden(0));
  EXPECT_FALSE(grid->isColumnHidden(1));
  EXPECT_TRUE(grid->isColumnHidden(3));  // no entry: hidden
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Date");
  EXPECT_EQ(grid->Text(1, 3), "01-Jan-2026");
  EXPECT_EQ(grid->Value(1, 3).toString(), "2026-01-01");

  grid->FillList("select * from Notes where note_id < 0", "");
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(grid->CurrentRow(), 0);
  EXPECT_EQ(grid->model()->columnCount(), 6);  // an empty column list shows every column
  EXPECT_FALSE(grid->isColumnHidden(5));
}

TEST_F(Grid, RefreshInPlaceKeepsFilterSortAndRow) {
  grid->FillList(sql, ";Subject;Date;Keywords");
  grid->sortByColumn(2, Qt::DescendingOrder);
  grid->FilterList({{3, FilterCondition::Op::Equal, QString("even")}});
  ASSERT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Text(1, 2), "Note 12");
  grid->SetCurrentRow(6);
  EXPECT_EQ(grid->Text(6, 2), "Note 2");

  RunSql("delete from Notes where note_subject in ('Note 2', 'Note 4')");
  grid->FillList(sql, ";Subject;Date;Keywords");
  EXPECT_EQ(grid->RowCount(), 4);        // still filtered
  EXPECT_EQ(grid->Text(1, 2), "Note 12");  // still sorted
  EXPECT_EQ(grid->CurrentRow(), 4);      // min(remembered row, row count)
}

TEST_F(Grid, LayoutIsSavedRestoredAndReset) {
  grid->FillList(sql, ";Subject;Date;Keywords");
  const int standardWidth = grid->columnWidth(1);
  grid->horizontalHeader()->moveSection(3, 1);
  grid->setColumnWidth(1, standardWidth + 77);
  grid->sortByColumn(1, Qt::DescendingOrder);
  grid->SaveLayout();
  EXPECT_FALSE(UserSetting(UserSettingOp::Read, "notes_list.grid..C").isEmpty());
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "notes_list.grid..S"), "1;d");

  // The list opened again: the user's layout is back.
  GridList again(&window);
  again.resize(580, 380);
  again.FillList(sql, ";Subject;Date;Keywords");
  EXPECT_EQ(again.horizontalHeader()->visualIndex(3), 1);
  EXPECT_EQ(again.columnWidth(1), standardWidth + 77);
  EXPECT_EQ(again.Text(1, 2), "Note 9");  // text order, descending

  again.RestoreLayout();
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "notes_list.grid..C", "*"), "*");
  EXPECT_EQ(again.horizontalHeader()->visualIndex(3), 3);
  EXPECT_TRUE(again.isColumnHidden(0));
  EXPECT_EQ(again.Text(1, 2), "Note 1");  // the query's own order
}

TEST_F(Grid, HideColumnAsksAndNeverHidesTheFirst) {
  grid->FillList(sql, "Id;Subject;Date");
  grid->HideColumnAsked(0);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_FALSE(grid->isColumnHidden(0));
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  grid->HideColumnAsked(2);
  EXPECT_TRUE(grid->isColumnHidden(2));
  EXPECT_TRUE(dialogs.LastText().startsWith("Are you sure you want to hide the column [Date]?"));
}

TEST_F(Grid, OpenFromListModesAndCancelledExport) {
  grid->FillList(sql, ";Subject");
  EXPECT_TRUE(grid->OpenFromList("", "notes_edit"));  // no mode: is a row current?
  EXPECT_EQ(grid->CurrentRow(), 1);
  grid->OpenFromList("U", "notes_edit");  // no such screen yet
  EXPECT_EQ(dialogs.LastText(), "This part of Vilmara is not available yet.");

  dialogs.Clear();
  EXPECT_FALSE(grid->ExportList().has_value());  // the user went back: nothing happens
  EXPECT_EQ(dialogs.Messages().size(), 1);
}

TEST_F(Grid, ExportsWhatTheUserSeesInTheShownOrder) {
  RunSql("update Notes set note_subject = ? where note_id = 1", {QString("Say \"amen\";\r\nthen sing")});
  grid->FillList(sql, ";Subject;Date");
  grid->horizontalHeader()->moveSection(2, 1);  // Date before Subject
  grid->sortByColumn(1, Qt::AscendingOrder);
  QTemporaryDir dir;
  const QString file = dir.path() + "/notes;list.csv";  // a ";" in the name stays part of it
  dialogs.ExportNext(ExportChoice::Csv(file));
  const auto ok = grid->ExportList();
  ASSERT_TRUE(ok.has_value());
  EXPECT_TRUE(*ok);
  EXPECT_EQ(dialogs.LastText(), "The export file has been created.");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  EXPECT_EQ(lines.value(0), "\"Date\",\"Subject\"\r");
  EXPECT_EQ(lines.value(1), "\"10-Jan-2026\",\"Note 10\"\r");
  EXPECT_TRUE(lines.join('\n').contains("\"01-Jan-2026\",\"Say \"\"amen\"\";then sing\""));
}

TEST_F(Grid, SpreadsheetGoesToTheChosenFileOrSaysWhereItIs) {
  grid->FillList(sql, ";Subject;Date");
  QTemporaryDir dir;
  const QString file = dir.path() + "/notes.xlsx";
  dialogs.ExportNext(ExportChoice::Workbook(file));
  EXPECT_EQ(grid->ExportList(), std::optional<bool>(true));
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(dialogs.LastText(), "The export file has been created.");

  // Without a file name it is opened; when nothing opens it, the user learns where it is.
  QList<QUrl> opened;
  SetUrlOpenerForTesting([&](const QUrl& url) {
    opened << url;
    return false;
  });
  dialogs.ExportNext(ExportChoice::Workbook());
  EXPECT_EQ(grid->ExportList(), std::optional<bool>(true));
  SetUrlOpenerForTesting({});
  ASSERT_EQ(opened.size(), 1);
  const QString temporary = opened[0].toLocalFile();
  EXPECT_TRUE(QFile::exists(temporary));
  EXPECT_TRUE(dialogs.LastText().startsWith("No program could open the spreadsheet. It has been saved as:"));
  EXPECT_TRUE(dialogs.LastText().endsWith(QDir::toNativeSeparators(temporary)));
  QFile::remove(temporary);

  // Opened: the user is told the name too, so that the file can be found and kept.
  opened.clear();
  SetUrlOpenerForTesting([&](const QUrl& url) {
    opened << url;
    return true;
  });
  dialogs.ExportNext(ExportChoice::Workbook());
  EXPECT_EQ(grid->ExportList(), std::optional<bool>(true));
  SetUrlOpenerForTesting({});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(dialogs.LastText().startsWith("The spreadsheet has been opened. It is saved in the temporary folder as:"));
  EXPECT_TRUE(dialogs.LastText().contains(QDir::toNativeSeparators(opened[0].toLocalFile())));
  QFile::remove(opened[0].toLocalFile());
}

// A list exported onto a full disk, as a CSV file, a spreadsheet or a PDF: the user hears of
// the failure, and the file exported earlier under that name is as it was.
TEST_F(Grid, AnExportOntoAFullDiskKeepsTheEarlierFile) {
  grid->FillList(sql, ";Subject;Date");
  QTemporaryDir dir;
  struct Case {
    ExportChoice choice;
    QString file;
  };
  CurrentPrinterChoice() = PrinterChoice{true, {}, dir.path() + "/notes.pdf", false};
  for (const Case& c : {Case{ExportChoice::Csv(dir.path() + "/notes.csv"), dir.path() + "/notes.csv"},
                        Case{ExportChoice::Workbook(dir.path() + "/notes.xlsx"), dir.path() + "/notes.xlsx"},
                        Case{ExportChoice::Print(), dir.path() + "/notes.pdf"}}) {
    SCOPED_TRACE(c.file.toStdString());
    dialogs.ExportNext(c.choice);
    ASSERT_EQ(grid->ExportList(), std::optional<bool>(true));
    const QByteArray earlier = vilmara::testing::ReadFile(c.file);
    ASSERT_FALSE(earlier.isEmpty());
    dialogs.ExportNext(c.choice);
    std::optional<bool> exported;
    {
      vilmara::testing::FullDisk disk(0);
      exported = grid->ExportList();
    }
    EXPECT_EQ(exported, std::optional<bool>(false));
    EXPECT_EQ(dialogs.LastTitle(), "Problem");
    EXPECT_EQ(vilmara::testing::ReadFile(c.file), earlier);
  }
  QStringList left = QDir(dir.path()).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, (QStringList{"notes.csv", "notes.pdf", "notes.xlsx"}));
}

namespace {
// The ids of the rows shown, in the shown order.
QList<int> ShownIds(const GridList& grid) {
  QList<int> ids;
  for (int r = 1; r <= grid.RowCount(); ++r) ids << grid.Value(r, 1).toInt();
  return ids;
}

const QString kMixedCells =
    "select * from (values (1, 'Bäcker'), (2, 'ÉLISE Berg'), (3, '2026-01-05'), (4, 12.5), (5, null), (6, ''), "
    "(7, 'élise'), (8, 'O''Neill'), (9, 42), (10, '2026-12-12 09:30:00'), (11, 'a'), (12, 'A'))";
}  // namespace

TEST_F(Grid, TextFiltersFindWhatMatchesFinds) {
  grid->FillList(kMixedCells, "Id;Cell");
  const RowSet cells = OpenRecords(kMixedCells);
  using Op = FilterCondition::Op;
  for (const Op op : {Op::Contains, Op::StartsWith}) {
    for (const QString needle : {"élise", "ÉLISE", "BÄCK", "jan-2026", "2026-01", "05-jan", "12.50", "12.5", "",
                                  "berg", "o'n", "09:30", "%", "4"}) {
      const FilterCondition condition{1, op, needle};
      QList<int> expected;
      for (int r = 0; r < cells.Count(); ++r)
        if (Matches(cells.At(r, 1), condition)) expected << cells.At(r, 0).toInt();
      grid->FilterList({condition});
      EXPECT_EQ(ShownIds(*grid), expected) << (op == Op::Contains ? "contains " : "starts with ") << needle.toStdString();
    }
  }
  grid->FilterList({});
  EXPECT_EQ(grid->RowCount(), 12);
}

TEST_F(Grid, SortPutsEmptyFirstThenNumbersThenTextsAndKeepsTiesInOrder) {
  grid->FillList(kMixedCells, "Id;Cell");
  grid->sortByColumn(1, Qt::AscendingOrder);
  EXPECT_EQ(ShownIds(*grid), (QList<int>{5, 4, 9, 6, 3, 10, 11, 12, 1, 8, 7, 2}));
  grid->sortByColumn(1, Qt::DescendingOrder);
  EXPECT_EQ(ShownIds(*grid), (QList<int>{2, 7, 8, 1, 11, 12, 10, 3, 6, 9, 4, 5}));
}

TEST_F(Grid, RefreshSortsAndFiltersTheNewTexts) {
  grid->FillList(sql, ";Subject;Date;Keywords");
  grid->sortByColumn(1, Qt::AscendingOrder);
  grid->FilterList({{1, FilterCondition::Op::Contains, QString("note 1")}});
  EXPECT_EQ(ShownIds(*grid), (QList<int>{1, 10, 11, 12}));

  // Same number of rows, other texts: nothing worked out for the old rows may be used.
  RunSql("update Notes set note_subject = 'Note 0' where note_id = 12");
  RunSql("update Notes set note_subject = 'Note 19' where note_id = 5");
  grid->FillList(sql, ";Subject;Date;Keywords");
  EXPECT_EQ(ShownIds(*grid), (QList<int>{1, 10, 11, 5}));
  grid->FilterList({});
  EXPECT_EQ(ShownIds(*grid).mid(0, 4), (QList<int>{12, 1, 10, 11}));
}

TEST_F(Grid, FilteredAwayCurrentRowHandsOverToTheNextShown) {
  grid->FillList(sql, ";Subject;Date;Keywords");
  grid->sortByColumn(2, Qt::DescendingOrder);  // Note 12 ... Note 1
  grid->SetCurrentRow(4);                         // Note 9, odd
  grid->FilterList({{3, FilterCondition::Op::Equal, QString("even")}});
  EXPECT_EQ(grid->Value(grid->CurrentRow(), 1).toInt(), 8);  // the next one down that is shown
  grid->SetCurrentRow(grid->RowCount());                      // Note 2, the last
  grid->FilterList({{3, FilterCondition::Op::Equal, QString("odd")}});
  EXPECT_EQ(grid->Value(grid->CurrentRow(), 1).toInt(), 1);  // none after it: the last one before
  grid->FilterList({{3, FilterCondition::Op::Equal, QString("none")}});
  EXPECT_EQ(grid->CurrentRow(), 0);
  EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty() || grid->RowCount() == 0);
}

TEST_F(Grid, ColumnsFitTheFirstRowsAndFollowTheGridsWidth) {
  // Filled first while empty (a family without relations yet), then refreshed in place once a
  // row is there: the columns are sized on that row, not left at their headers' width.
  const QString sql = "select note_id, note_keywords, note_subject from Notes where note_date = ?";
  const QString longSubject = "Baptised member, confession in the old church";
  GridList family(&window);
  family.resize(580, 380);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  family.FillList(sql, ";&Keywords;Subject", {"2026-02-01"});
  ASSERT_EQ(family.RowCount(), 0);
  RunSql("insert into Notes (note_subject, note_keywords, note_date) values (?, 'visit', '2026-02-01')", {longSubject});
  family.FillList(sql, ";&Keywords;Subject", {"2026-02-01"});
  ASSERT_EQ(family.RowCount(), 1);
  EXPECT_GE(family.columnWidth(2), family.fontMetrics().horizontalAdvance(longSubject));

  // Filled at one width and shown at another: the stretching column takes up the rest.
  auto usedWidth = [&family] {
    int used = 0;
    for (int c = 0; c < family.model()->columnCount(); ++c)
      if (!family.isColumnHidden(c)) used += family.columnWidth(c);
    return used;
  };
  window.resize(1000, 400);
  family.resize(900, 380);
  QApplication::processEvents();
  const int room = family.viewport()->width();
  ASSERT_GT(room, 800);
  EXPECT_GE(usedWidth(), room - 4);
  EXPECT_LE(usedWidth(), room);

  // Narrowing the rows is not the user sizing a column: the stretching column still follows.
  family.FilterList({FilterCondition{1, FilterCondition::Op::Contains, QString("visit")}});
  family.resize(800, 380);
  QApplication::processEvents();
  EXPECT_GE(usedWidth(), family.viewport()->width() - 4);
  EXPECT_LE(usedWidth(), family.viewport()->width());

  // Once the user sizes a column, the widths stay the user's.
  family.setColumnWidth(2, 120);
  const int keywords = family.columnWidth(1);
  family.resize(700, 380);
  QApplication::processEvents();
  EXPECT_EQ(family.columnWidth(1), keywords);
  EXPECT_EQ(family.columnWidth(2), 120);
}
