/*
 * Drives the finance screens as a user would, against a test database seeded with two classes and
 * one contact, and checks both the widgets and the rows stored in Tax. Each test opens screens
 * through OpenScreen with a semicolon-separated argument, fills fields, and presses buttons.
 * Message and input boxes are answered from replies queued beforehand with InputNext, AnswerNext
 * or ExportNext. Amounts are stored in units of one ten-thousandth, so 12.50 is stored as 125000,
 * and a payment is stored negative. The clock is pinned to 31 March 2026 so that periods such as
 * last month and last quarter select fixed rows.
 */
#include <QApplication>
#include <QChart>
#include <QStyledItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/exchange/printer_choice.h"
#include "core/finance/finance_report.h"
#include "core/records/record_opening.h"
#include "gui/finance/finance_screens.h"
#include "gui/finance/stats_tax.h"
#include "gui/finance/tax_edit.h"
#include "gui/finance/tax_list.h"
#include "gui/finance/tax_list_view.h"
#include "gui/finance/tax_rep.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::DeleteWindows;
using vilmara::testing::Field;
using vilmara::testing::PinnedClock;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::ShownWindow;
using vilmara::testing::TestDatabase;

namespace {

// A contact who is paid a visit: classes Collections (income) and Travel (expense, 12.50 per
// unit, half of it taxable).
class FinanceScreens : public ::testing::Test {
 protected:
  // Registers the screens first so OpenScreen can find them by name. The seeded rows put class 10
  // in group 0, which Received offers, and class 11 in group 1 with a rate of 125000, which the
  // edit screen shows as 12.50 per unit.
  void SetUp() override {
    RegisterAllScreens();
    RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax, type_rate) values "
           "(10, 'Collections', 1, 0, 100, 0), (11, 'Travel', 2, 1, 50, 125000)");
    RunSql("insert into BankTypes (type_id, type_val, type_srt) values (10, 'Bank', 0)");
    RunSql("insert into Contacts (con_id, con_fullname) values (5, 'Jansen')");
  }
  // Deletes the windows of all five finance screens so no screen opened here carries over into the
  // next test.
  void TearDown() override {
    for (const char* name : {screen::kTaxEdit, screen::kTaxList, screen::kTaxListView, screen::kTaxRep,
                             screen::kStatsTax})
      DeleteWindows(QString::fromLatin1(name));
  }

  // Presses New in the list and answers the transaction screen it opened.
  TaxEdit* New(QWidget* list) {
    QTest::mouseClick(Field<QPushButton>(list, "insert"), Qt::LeftButton);
    auto* edit = ShownWindow<TaxEdit>(screen::kTaxEdit);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; callers ASSERT on the returned pointer themselves.
    EXPECT_NE(edit, nullptr);
    return edit;
  }
  // findData gives -1 for an id the box does not offer, and index -1 leaves the box with no
  // choice.
  static void Choose(QComboBox* box, qint64 id) { box->setCurrentIndex(box->findData(id)); }
  // Clears, then sends real key presses rather than calling setText, so the field's own input
  // handling sees the text as typed; "120,50" below goes through this path.
  static void Type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
  }

  // Members are built in declaration order: the clock first, then the database, then the recorded
  // dialogs.
  PinnedClock clock{QDateTime(QDate(2026, 3, 31), QTime(9, 0))};
  TestDatabase t;
  ScriptedDialogs dialogs;
};

// The rate box comes once per class chosen, not each time the amount gets the focus; an
// empty or cancelled answer leaves the amount and the count as they were.
TEST_F(FinanceScreens, TheRateIsAskedOncePerClassAndNoAnswerKeepsTheAmount) {
  // A second expense class with its own rate, 80000 or 8.00 per unit, so the test can switch
  // between two classes that both ask.
  RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax, type_rate) values "
         "(12, 'Hymn books', 3, 1, 100, 80000)");
  auto* list = qobject_cast<TaxList*>(OpenScreen(screen::kTaxList, "C;5;Jansen, Piet"));
  ASSERT_TRUE(list);
  QPointer<TaxEdit> edit = New(list);
  ASSERT_TRUE(edit);
  // Focus-in only reaches the amount field while its window is active, so the window is activated
  // before any tabbing.
  edit->activateWindow();
  QApplication::setActiveWindow(edit);
  auto* amount = Field<AmountField>(edit, "tax_amount");
  auto* count = Field<QLineEdit>(edit, "tax_qty");
  auto* description = Field<QLineEdit>(edit, "tax_desc");
  // Counts only the boxes titled "Rate per unit", since other messages are recorded in the same
  // list.
  const auto rateBoxes = [&] {
    int n = 0;
    for (const auto& shown : dialogs.Messages()) n += shown.title == "Rate per unit";
    return n;
  };
  // TabFocusReason imitates arriving by Tab, and processEvents lets the focus-in handler and its
  // scripted input box run before the checks.
  const auto tabInto = [&](QWidget* field) {
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  };

  Choose(Field<QComboBox>(edit, "tax_type_id"), 11);
  dialogs.InputNext("4");
  tabInto(amount);
  // Class 11 asks once: the answer 4 times 12.50 gives 50.00, and the count field takes the 4.
  EXPECT_EQ(rateBoxes(), 1);
  EXPECT_EQ(amount->text(), "50.00");
  EXPECT_EQ(count->text(), "4");

  // Tabbing through the form again asks nothing.
  tabInto(description);
  // Leaving and re-entering the amount under the same class shows no new box, so the count stays
  // at 1.
  tabInto(amount);
  EXPECT_EQ(rateBoxes(), 1);
  EXPECT_EQ(amount->text(), "50.00");

  // Another class asks again; an empty answer, and a cancelled box, change nothing.
  Choose(Field<QComboBox>(edit, "tax_type_id"), 12);
  // The empty answer still counts as a box shown, the second one, but the 50.00 and 4 from before
  // remain.
  dialogs.InputNext("");
  tabInto(description);
  tabInto(amount);
  EXPECT_EQ(rateBoxes(), 2);
  EXPECT_EQ(amount->text(), "50.00");
  EXPECT_EQ(count->text(), "4");
  Choose(Field<QComboBox>(edit, "tax_type_id"), 11);
  // The false makes this the cancelled box. Switching back to class 11 asks anew even though it
  // was answered earlier, so asking follows each change of class, not the classes seen so far.
  dialogs.InputNext("7", false);
  tabInto(description);
  tabInto(amount);
  EXPECT_EQ(rateBoxes(), 3);
  EXPECT_EQ(amount->text(), "50.00");
  EXPECT_EQ(count->text(), "4");
  // Back to the class with a real answer: the amount follows it.
  Choose(Field<QComboBox>(edit, "tax_type_id"), 12);
  dialogs.InputNext("3");
  tabInto(description);
  tabInto(amount);
  EXPECT_EQ(rateBoxes(), 4);
  // 3 units at 8.00 give 24.00, and the count takes the 3.
  EXPECT_EQ(amount->text(), "24.00");
  EXPECT_EQ(count->text(), "3");
  edit->Cancel();
}

TEST_F(FinanceScreens, ExpenseAndMonthlyIncomeOfAContactInTheListsAndTheReport) {
  auto* list = qobject_cast<TaxList*>(OpenScreen(screen::kTaxList, "C;5;Jansen, Piet"));
  ASSERT_TRUE(list);
  // The number in brackets counts this contact's transactions: 0 now, 4 after the refresh further
  // down.
  EXPECT_EQ(list->windowTitle(), "My financial transactions related to Jansen, Piet (0)");

  // An expense at the class's rate: four units make 50.00, stored as a payment.
  QPointer<TaxEdit> edit = New(list);
  ASSERT_TRUE(edit);
  // A new transaction starts with the contact's name as reference and with Paid chosen.
  EXPECT_EQ(Field<QLineEdit>(edit, "tax_ref")->text(), "Jansen, Piet");
  EXPECT_TRUE(Field<QRadioButton>(edit, "paid")->isChecked());
  // The date is typed in display form and stored in ISO form, 2026-01-05, as the row check below
  // shows.
  Field<DateField>(edit, "tax_date")->Edit()->setText("05-Jan-2026");
  Choose(Field<QComboBox>(edit, "tax_type_id"), 11);
  edit->activateWindow();
  QApplication::setActiveWindow(edit);
  dialogs.InputNext("4");
  Field<AmountField>(edit, "tax_amount")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(Field<AmountField>(edit, "tax_amount")->text(), "50.00");
  EXPECT_EQ(Field<QLineEdit>(edit, "tax_qty")->text(), "4");
  ASSERT_FALSE(dialogs.Messages().isEmpty());
  EXPECT_TRUE(dialogs.Messages().last().text.startsWith("This transaction has a rate of 12.50 per unit."));
  Type(Field<QLineEdit>(edit, "tax_desc"), "Mileage");
  SaveSnapshot(edit, "tax_edit");
  // Back stores and closes; the QPointer turns null if the window was deleted, so either null or
  // hidden passes.
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(edit.isNull() || !edit->isVisible());
  RowSet row = OpenRecords("select * from Tax");
  ASSERT_EQ(row.Count(), 1);
  // Paid makes the stored amount negative: 4 units at 125000 give 500000, stored as -500000.
  // tax_type C and tax_ref_id 5 come from the list's argument C;5;Jansen, Piet.
  EXPECT_EQ(row.Value("tax_amount").toLongLong(), -500000);
  EXPECT_EQ(row.Value("tax_qty").toLongLong(), 4);
  EXPECT_EQ(row.Text("tax_type"), "C");
  EXPECT_EQ(row.Value("tax_ref_id").toLongLong(), 5);
  EXPECT_EQ(row.Text("tax_ref"), "Jansen, Piet");
  EXPECT_EQ(row.Text("tax_date"), "2026-01-05");
  QApplication::processEvents();

  // An income without its class is refused with the required fields; then it recurs monthly
  // from the last of January.
  dialogs.Clear();
  edit = New(list);
  ASSERT_TRUE(edit);
  QTest::mouseClick(Field<QRadioButton>(edit, "received"), Qt::LeftButton);
  Field<DateField>(edit, "tax_date")->Edit()->setText("31-Jan-2026");
  // A comma is taken as the decimal sign: 120,50 is stored as 1205000.
  Type(Field<AmountField>(edit, "tax_amount"), "120,50");
  Type(Field<QLineEdit>(edit, "tax_desc"), "Collection");
  // No answers the question raised by Back; the screen stays open with nothing stored, so the
  // count stays at 1.
  dialogs.AnswerNext(Dialogs::Answer::No);  // stay and complete it
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  ASSERT_TRUE(edit && edit->isVisible());
  EXPECT_TRUE(dialogs.LastText().contains("Date, Class, Amount, Description")) << dialogs.LastText().toStdString();
  EXPECT_EQ(QueryValue("select count(*) from Tax")->toInt(), 1);

  auto* klass = Field<QComboBox>(edit, "tax_type_id");
  // While Received is chosen, the class box holds only income classes, so expense class 11 is
  // absent.
  EXPECT_EQ(klass->findData(11), -1);  // only income classes while "Received" is chosen
  Choose(klass, 10);
  Field<QCheckBox>(edit, "tax_recurring")->setChecked(true);
  // Index 2 of the interval list repeats monthly; from 31 January until 31 March it yields three
  // dates.
  Field<QComboBox>(edit, "repeat_interval")->setCurrentIndex(2);
  Field<DateField>(edit, "repeat_date")->Edit()->setText("31-Mar-2026");
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "3 transactions have been added.");
  // February has no 31st, so its date falls on the 28th. March is back on the 31st, not 28 March,
  // so a month was not simply added to the February date.
  EXPECT_EQ(QueryList("select tax_date from Tax where tax_amount=1205000 order by tax_date"),
            "2026-01-31;2026-02-28;2026-03-31");
  QApplication::processEvents();
  // Refresh rereads the rows; the title then counts the expense and the three incomes.
  list->Refresh();
  EXPECT_EQ(list->windowTitle(), "My financial transactions related to Jansen, Piet (4)");

  // Both in the general list of the last quarter, amounts with two decimals.
  auto* general = qobject_cast<TaxListView*>(OpenScreen(screen::kTaxListView, ""));
  ASSERT_TRUE(general);
  // Index 1 is the last quarter; with the clock at 31 March 2026, all four rows from January to
  // March fall inside it.
  Field<QComboBox>(general, "period")->setCurrentIndex(1);
  EXPECT_EQ(general->windowTitle(), "My financial transactions (4)");
  // The first grid row holds the latest date, 31 March. Model row 3, which the grid's Text reaches
  // as row 4, is the 5 January expense.
  GridList* grid = general->Grid();
  EXPECT_EQ(grid->Text(1, 4), "31-Mar-2026");
  EXPECT_EQ(grid->Text(4, 5), "Expenses");
  const QModelIndex amount = grid->model()->index(3, 5);
  auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(5));
  ASSERT_TRUE(delegate);
  // The column keeps raw units under kValueRole, and its delegate turns -500000 into the same
  // two-decimal text that FormatAmount gives.
  EXPECT_EQ(delegate->displayText(amount.data(RowSetModel::kValueRole), QLocale()),
            FormatAmount(Money::FromUnits(-500000)));
  Field<QComboBox>(general, "period")->setCurrentIndex(0);  // the last month: 1 to 31 March
  EXPECT_EQ(general->windowTitle(), "My financial transactions (1)");

  // The financial statement of the year, printed to a PDF file and read back.
  auto* report = qobject_cast<TaxRep*>(OpenScreen(screen::kTaxRep, "0;Financial Statement"));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->windowTitle(), "Financial Statement");
  EXPECT_FALSE(report->Grid()->isSortingEnabled());
  Field<DateField>(report, "lstdate0")->SetDate(QDate(2026, 1, 1));
  Field<DateField>(report, "lstdate1")->SetDate(QDate(2026, 12, 31));
  // Over the whole year, the three incomes give 361.50. The first total subtracts the full 50.00
  // expense, giving 311.50; the second subtracts only its taxable half, 25.00, giving 336.50.
  EXPECT_EQ(report->Report().totalFirst.ToString(2), "311.50");
  EXPECT_EQ(report->Report().totalSecond.ToString(2), "336.50");
  const QAbstractItemModel* shown = report->Grid()->model();
  // The Total row is the last one, and its amount is the first total, 3115000 units.
  const int last = shown->rowCount() - 1;
  EXPECT_EQ(shown->index(last, 1).data().toString(), "Total");
  EXPECT_EQ(shown->index(last, 2).data().toString(), FormatAmount(Money::FromUnits(3115000)));
  SaveSnapshot(report, "tax_rep");

  QTemporaryDir out;
  const QString pdf = out.filePath("report.pdf");
  // The shared printer choice writes a PDF to the temporary file. It is reset to a default
  // PrinterChoice right after printing so later tests do not print there.
  CurrentPrinterChoice().toPdf = true;
  CurrentPrinterChoice().pdfFile = pdf;
  dialogs.ExportNext(ExportChoice::Print());
  QTest::mouseClick(Field<QPushButton>(report, "printit"), Qt::LeftButton);
  CurrentPrinterChoice() = PrinterChoice();
  ASSERT_TRUE(QFile::exists(pdf));
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // The file's existence is checked first; reading its text needs pdftotext, so without it the
  // test is skipped rather than failed.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QProcess reader;
  // -layout keeps each table row on one line, which lets the patterns below match a name followed
  // by its two amounts; "-" sends the text to standard output.
  reader.start(pdftotext, {"-layout", pdf, "-"});
  ASSERT_TRUE(reader.waitForFinished());
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(text.contains("Financial Statement")) << text.toStdString();
  EXPECT_TRUE(text.contains("Collections")) << text.toStdString();
  // The income group, the expenses group and the total, each on its own line.
  EXPECT_TRUE(text.contains(QRegularExpression("Income\\s+361\\.50\\s+361\\.50"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Expenses\\s+-50\\.00\\s+-25\\.00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Total\\s+311\\.50\\s+336\\.50"))) << text.toStdString();
}

TEST_F(FinanceScreens, RepeatCopiesTheStoredRowAndASeriesHeadCanGoAlone) {
  // A stored expense with a negative amount, inserted directly so the edit screen opens an
  // existing row.
  RunSql("insert into Tax (tax_type, tax_ref_id, tax_type_id, tax_date, tax_qty, tax_amount, tax_bank_type_id, "
         "tax_desc, tax_ref, tax_place_type_id) values ('C', 5, 11, '2026-01-05', 4, -500000, 10, 'Mileage', "
         "'Jansen, Piet', 1)");
  const qint64 id = LastInsertId();

  // The stored expense shows as paid, whatever its sign; Repeat stores, copies and shows the copy.
  QPointer<TaxEdit> edit = qobject_cast<TaxEdit*>(OpenScreen(screen::kTaxEdit, QString("U;0;%1").arg(id)));
  ASSERT_TRUE(edit);
  EXPECT_TRUE(Field<QRadioButton>(edit, "paid")->isChecked());
  EXPECT_TRUE(Field<QPushButton>(edit, "goto_detail")->isEnabled());
  Type(Field<QLineEdit>(edit, "tax_desc"), "Mileage to the hospital");
  // Yes answers the question raised by Repeat. Afterwards the screen shows the new copy, whose
  // description already carries the change typed before copying.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  QTest::mouseClick(Field<QPushButton>(edit, "copyit"), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "Please enter the information for this recurring transaction.");
  ASSERT_EQ(QueryValue("select count(*) from Tax")->toInt(), 2);
  const qint64 copy = QueryValue("select max(tax_id) from Tax")->toLongLong();
  EXPECT_EQ(edit->RecordId(), copy);
  // Three columns are joined into one string so that a single query checks them together.
  EXPECT_EQ(QueryValue("select tax_desc || '|' || tax_amount || '|' || tax_ref from Tax where tax_id=?", {copy})
                ->toString(),
            "Mileage to the hospital|-500000|Jansen, Piet");
  Field<DateField>(edit, "tax_date")->Edit()->setText("12-Jan-2026");
  Field<QCheckBox>(edit, "tax_recurring")->setChecked(true);
  Field<QComboBox>(edit, "repeat_interval")->setCurrentIndex(1);
  // Index 1 gives three transactions from 12 to 26 January, so the dates are 12, 19 and 26
  // January, seven days apart.
  Field<DateField>(edit, "repeat_date")->Edit()->setText("26-Jan-2026");
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  EXPECT_EQ(dialogs.LastText(), "3 transactions have been added.");
  // Of the four rows now stored, two carry A followed by the copy's id, which ties them to the
  // series the copy heads.
  EXPECT_EQ(QueryValue("select count(*) from Tax where tax_repeat=?", {QString("A%1").arg(copy)})->toInt(), 2);
  QApplication::processEvents();

  // Deleting the head and answering No leaves its repetitions in place.
  edit = qobject_cast<TaxEdit*>(OpenScreen(screen::kTaxEdit, QString("D;0;%1").arg(copy)));
  ASSERT_TRUE(edit);
  dialogs.AnswerNext(Dialogs::Answer::No);
  QTest::mouseClick(edit->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(dialogs.Messages().last().defaultNo);
  EXPECT_EQ(QueryValue("select count(*) from Tax")->toInt(), 3);
  EXPECT_EQ(QueryValue("select count(*) from Tax where tax_id=?", {copy})->toInt(), 0);
}

TEST_F(FinanceScreens, ReportWorkbookHoldsNumbers) {
  // 12345678 units are 1234.5678 and -250000 units are -25; the workbook holds these rounded to
  // two decimals.
  RunSql("insert into Tax (tax_type_id, tax_date, tax_qty, tax_amount, tax_bank_type_id, tax_desc, tax_place_type_id) "
         "values (10, '2026-02-01', 0, 12345678, 10, 'Collection', 1), (11, '2026-02-02', 0, -250000, 10, 'Train', 1)");
  auto* report = qobject_cast<TaxRep*>(OpenScreen(screen::kTaxRep, "3;Cash/bank report"));
  ASSERT_TRUE(report);
  Field<DateField>(report, "lstdate0")->SetDate(QDate(2026, 1, 1));
  QTemporaryDir out;
  const QString book = out.filePath("report.xlsx");
  // The scripted export answer names the workbook file, so clicking exportit writes it without a
  // file dialog.
  dialogs.ExportNext(ExportChoice::Workbook(book));
  QTest::mouseClick(Field<QPushButton>(report, "exportit"), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(book));

  // The system's interpreter, which has the distribution's openpyxl, before one on PATH.
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
  // Every amount cell as "type:value"; the subtotal and total are numbers like the rows.
  const char* script =
      "import sys, openpyxl\n"
      "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
      "for row in sheet.iter_rows(values_only=True):\n"
      "    if row[2] is not None: print(type(row[2]).__name__ + ':' + str(row[2]))\n";
  QProcess check;
  // -c runs the script text, with the workbook path as sys.argv[1].
  check.start(python, {"-c", script, book});
  ASSERT_TRUE(check.waitForFinished());
  const QString result = QString::fromUtf8(check.readAllStandardOutput());
  // A failed run that mentions openpyxl in its error output means the module is missing, which
  // skips the test; any other failure goes on to the checks.
  if (check.exitCode() != 0 && QString::fromUtf8(check.readAllStandardError()).contains("openpyxl"))
    GTEST_SKIP() << "openpyxl is not installed";
  // The total 1209.57 comes from 1234.5678 minus 25, rounded; the whole -25 may come back as an
  // int or as a float.
  EXPECT_TRUE(result.contains("float:1234.57") || result.contains("float:1234.57\n")) << result.toStdString();
  EXPECT_TRUE(result.contains("int:-25") || result.contains("float:-25.0")) << result.toStdString();
  EXPECT_TRUE(result.contains("float:1209.57")) << result.toStdString();  // the total
}

TEST_F(FinanceScreens, StatisticsPerMonthWithTheChart) {
  // Two rows fall in February and one in March, so the monthly view has two rows, and February
  // counts 2.
  RunSql("insert into Tax (tax_type_id, tax_date, tax_qty, tax_amount, tax_bank_type_id, tax_desc, tax_place_type_id) "
         "values (10, '2026-02-01', 0, 1000000, 10, 'Collection', 1), (11, '2026-02-09', 0, -250000, 10, 'Train', 1), "
         "(10, '2026-03-01', 0, 400000, 10, 'Collection', 1)");
  auto* stats = qobject_cast<StatsTax*>(OpenScreen(screen::kStatsTax, ""));
  ASSERT_TRUE(stats);
  // Only the start date is set; all three rows fall after it.
  Field<DateField>(stats, "lstdate0")->SetDate(QDate(2026, 1, 1));
  Field<QComboBox>(stats, "stat_view")->setCurrentIndex(2);
  Field<QCheckBox>(stats, "opt0")->setChecked(false);
  EXPECT_EQ(stats->Grid()->RowCount(), 2);
  EXPECT_EQ(stats->Grid()->Text(1, 1), "2026-02");
  EXPECT_EQ(stats->Grid()->Text(1, 2), "2");
  // The summary total adds the sizes of the three amounts, 1000000 + 250000 + 400000 = 1650000, so
  // in this view the expense counts by its size, not its sign.
  EXPECT_TRUE(stats->Summary().endsWith("Transactions: 3   Total " + FormatAmount(Money::FromUnits(1650000))))
      << stats->Summary().toStdString();
  ASSERT_TRUE(stats->Chart());
  EXPECT_EQ(stats->Chart()->series().size(), 1);
  SaveSnapshot(stats, "stats_tax");
}

}  // namespace
