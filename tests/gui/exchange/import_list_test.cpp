/*
 * Tests the import screen as file control opens it: a CSV agenda, a bank statement or a member
 * file is read into a list of checkable records. The user marks rows and picks types, and only the
 * marked rows are written, after a confirming question. Open finds the choice by its code among
 * ImportChoices and starts the import with ';' as the separator. Listed, MarkText and Mark read
 * and set the list, with marks as a string of 'x' for checked and '.' for unchecked. The tests
 * also cover files that cannot be imported, a cancelled import, and the extra class, parish and
 * selection boxes that some imports show.
 */
#include "gui/exchange/import_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/filecontrol/transfer_choices.h"
#include "core/records/starter_set.h"
#include "core/sample/member_file.h"
#include "gui/filecontrol/import_starter.h"
#include "gui/framework/help_window.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Ten columns; the second test's first case leaves out three of them to provoke the missing-fields
// report.
const char* const kAgendaHeader = "Date;From;To;Persons;Parish;Location;Subject;Field1;Field2;Notes\n";

class ImportScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    // The starter set supplies the type lists chosen below by text, such as "Meeting" and "Member
    // household".
    WriteStarterSet(t.db());
    // The parishes get ids 2 and 3, which the stored place type ids are checked against.
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (2, 'Bethel', 1), (3, 'Zion', 2)");
  }
  void TearDown() override { DeleteWindows(screen::kImportList); }

  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    WriteFile(path, bytes);
    return path;
  }
  // Opens the screen as file control does.
  ImportList* Open(const char* code, const QString& path) {
    const QList<TransferChoice> choices = ImportChoices();
    // `code` must be one of ImportChoices' codes, because the found choice is dereferenced without
    // a check.
    const auto choice = std::find_if(choices.begin(), choices.end(),
                                     [code](const TransferChoice& c) { return c.code == QLatin1String(code); });
    StartImport(ImportRequest{QString::fromLatin1(code), choice->text, path, QLatin1Char(';')});
    // Null when the screen did not open, which each test checks with ASSERT_TRUE.
    return ShownWindow<ImportList>(screen::kImportList);
  }
  static QStringList Listed(ImportList* s) {
    QStringList texts;
    for (int i = 0; i < s->Records()->count(); ++i) texts << s->Records()->item(i)->text();
    return texts;
  }
  static QString MarkText(ImportList* s) {
    QString marks;
    for (int i = 0; i < s->Records()->count(); ++i)
      marks += s->Records()->item(i)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('.');
    return marks;
  }
  // `marks` must hold at least one character per listed record.
  static void Mark(ImportList* s, const QString& marks) {
    for (int i = 0; i < s->Records()->count(); ++i)
      s->Records()->item(i)->setCheckState(marks.at(i) == QLatin1Char('x') ? Qt::Checked : Qt::Unchecked);
  }
  static void Click(ImportList* s, const char* button) {
    QTest::mouseClick(Field<QPushButton>(s, button), Qt::LeftButton);
  }
  static void ChooseText(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
  }
  static int Count(const char* table) {
    // The table name is placed into the statement as text, so only fixed names from the tests are
    // passed.
    return QueryValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))->toInt();
  }

  TestDatabase t;
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(ImportScreen, OnlyTheMarkedRecordsAreImportedAfterTheQuestion) {
  // The file has five lines after the header, one of them blank; the title's count of 4 shows that
  // the blank line is skipped.
  ImportList* s = Open("ag_csv", File("agenda.csv", QByteArray(kAgendaHeader) +
                                                         "05-01-2027;10:00;11:00;Ann;Bethel;Hall;Elders;;;\n"
                                                         "\n"
                                                         "06-01-2027;14:00;15:00;Bob;Zion;Vestry;Choir;;;\n"
                                                         "07-01-2027;09:30;10:00;Cor;;Home;Visit;;;\n"
                                                         "08-01-2027;19:00;21:00;Dee;Bethel;Church;Synod;;;\n"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "Importing information: CSV file -> Agenda (4)");
  // Each record is shown as its date in dd-MMM-yyyy form, its start time and its persons.
  EXPECT_EQ(Listed(s), (QStringList{"05-Jan-2027 10:00 Ann", "06-Jan-2027 14:00 Bob", "07-Jan-2027 09:30 Cor",
                                    "08-Jan-2027 19:00 Dee"}));
  EXPECT_EQ(MarkText(s), "....");
  // The selection and class boxes appear only for member files and bank statements, as the last
  // two tests show.
  EXPECT_FALSE(Field<QComboBox>(s, "sel")->isVisible());
  EXPECT_FALSE(Field<QComboBox>(s, "class_id")->isVisible());
  EXPECT_FALSE(ProgressShown());
  Click(s, "help");
  EXPECT_EQ(ShownHelpPage(), ":/help/file_control.html");

  // The marks: between two marked lines, reversed, all off, all on.
  Mark(s, "x.x.");
  Click(s, "select_between");
  EXPECT_EQ(MarkText(s), "xxx.");
  Click(s, "select_rev");
  EXPECT_EQ(MarkText(s), "...x");
  Click(s, "select_all");
  EXPECT_EQ(MarkText(s), "xxxx");
  Click(s, "select_none");
  EXPECT_EQ(MarkText(s), "....");

  // Without a type, or without a mark, nothing is asked.
  Click(s, "import");
  EXPECT_EQ(dialogs.LastText(), "Please select a type for this new entry.");
  ChooseText(Field<QComboBox>(s, "type_id"), "Meeting");
  Click(s, "import");
  EXPECT_EQ(dialogs.LastText(), "Please mark the records that you want to import.");

  Mark(s, "x.xx");
  // Answering No to the question leaves the Agenda table empty.
  dialogs.AnswerNext(Dialogs::Answer::No);
  Click(s, "import");
  EXPECT_EQ(dialogs.LastText(),
            "Are you sure you want to start the import? It cannot be undone.\r\n"
            "It is best practise to always make a backup before you import information!");
  EXPECT_EQ(Count("Agenda"), 0);

  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(s, "import");
  EXPECT_EQ(dialogs.LastText(), "The import is finished.");
  const RowSet rows = OpenRecords("select ag_subject, ag_date, ag_start, ag_place_type_id, t.type_val from Agenda "
                                  "join CommTypes t on t.type_id = ag_type_id order by ag_date");
  // Three rows were marked: "x.xx" skips Bob.
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.At(0, 0).toString(), "Elders");
  EXPECT_EQ(rows.At(0, 1).toString(), "2027-01-05");
  // Ann's parish Bethel has id 2; Cor's empty Parish column is stored as place type 1.
  EXPECT_EQ(rows.At(0, 3).toInt(), 2);
  EXPECT_EQ(rows.At(1, 0).toString(), "Visit");
  EXPECT_EQ(rows.At(1, 3).toInt(), 1);
  EXPECT_EQ(rows.At(2, 4).toString(), "Meeting");
  // After the import the screen switches to its results page, at index 1.
  EXPECT_EQ(Field<QTabWidget>(s, "pages")->currentIndex(), 1);
  EXPECT_EQ(s->Results()->toPlainText(),
            "Nr of records in file: 4\nNr of records selected: 3\nNr of records added: 3");
  // What was imported is unmarked, so a second click cannot write it twice.
  EXPECT_EQ(MarkText(s), "....");
}

TEST_F(ImportScreen, AFileThatCannotBeImportedSaysWhyAndListsNothing) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;
    const char* results;  // a part of the results page
  };
  const QByteArray good = "05-01-2027;10:00;11:00;Ann;Bethel;Hall;Elders;;;\n";
  const Case cases[] = {
      {"columns.csv", "Date;From;To;Parish;Location;Subject;Notes\n" + good,
       "Your import file does not contain all required fields.\r\nPlease see the results screen for details",
       "These are the missing fields:\nPersons\nField1\nField2"},
      {"lists.csv", QByteArray(kAgendaHeader) + good + "06-01-2027;10:00;11:00;Ann;Atlantis;Hall;Elders;;;\n",
       "You first need to amend your lists of values before the import can be completed.\r\n"
       "Please see the results screen for details",
       "The following information is missing:\nLine 3, Parish: \"Atlantis\" is not in the list Parishes.\n"
       "Please go to My settings -> Lists of values to edit your lists."},
      {"dates.csv", QByteArray(kAgendaHeader) + good + good + good + good + good + "31-02-2027;10:00;;;;;;;;\n",
       "Your import file needs to be corrected before the import can be completed.\r\n"
       "Please see the results screen for details",
       "Please correct these values in the file:\nLine 7, Date: \"31-02-2027\" is not a date."},
  };
  // In each case no records are listed and the results page is shown. Import with a type then only
  // asks for marks, so nothing can be written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Clear();
    ImportList* s = Open("ag_csv", File(c.name, c.bytes));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Records()->count(), 0);
    EXPECT_EQ(dialogs.LastTitle(), "Note");
    EXPECT_EQ(dialogs.LastText(), c.message);
    EXPECT_TRUE(s->Results()->toPlainText().contains(QString::fromUtf8(c.results)))
        << s->Results()->toPlainText().toStdString();
    EXPECT_EQ(Field<QTabWidget>(s, "pages")->currentIndex(), 1);
    ChooseText(Field<QComboBox>(s, "type_id"), "Meeting");
    Click(s, "import");
    EXPECT_EQ(dialogs.LastText(), "Please mark the records that you want to import.");
    // The window is closed so the next case's Open creates a fresh screen.
    DeleteWindows(screen::kImportList);
  }
  EXPECT_EQ(Count("Agenda"), 0);

  // A file that is not there cannot be read at all: a problem, with the reason.
  dialogs.Clear();
  // With an unreadable file the title carries no record count, unlike the "(4)" in the first test.
  ImportList* s = Open("ag_csv", dir.filePath("gone.csv"));
  ASSERT_TRUE(s);
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_TRUE(dialogs.LastText().startsWith("The file cannot be read")) << dialogs.LastText().toStdString();
  EXPECT_EQ(s->windowTitle(), "Importing information: CSV file -> Agenda");
}

TEST_F(ImportScreen, ACancelledImportLeavesNothingBehind) {
  QByteArray bytes = kAgendaHeader;
  // Nine agenda lines, dated 01-02-2027 to 09-02-2027, all with the subject "Talk".
  for (int day = 1; day <= 9; ++day) bytes += QByteArray("0") + QByteArray::number(day) + "-02-2027;10:00;;;;;Talk;;;\n";
  ImportList* s = Open("ag_csv", File("agenda.csv", bytes));
  ASSERT_TRUE(s);
  ChooseText(Field<QComboBox>(s, "type_id"), "Meeting");
  Click(s, "select_all");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  // The timer fires once the import's event loop is running with its progress dialog, after the
  // scripted Yes; if no such dialog exists it does nothing.
  QTimer::singleShot(0, s, [s] {
    if (auto* progress = s->findChild<QProgressDialog*>("import_progress")) progress->cancel();
  });
  Click(s, "import");
  EXPECT_EQ(dialogs.LastText(), "The import was cancelled. Nothing has been imported.");
  EXPECT_EQ(Count("Agenda"), 0);
  // Cancelling keeps every mark and writes no row, so the user can start the same import again.
  EXPECT_EQ(MarkText(s), "xxxxxxxxx");
  EXPECT_EQ(s->findChild<QProgressDialog*>("import_progress"), nullptr);
}

TEST_F(ImportScreen, AStatementTakesItsClassAndParishFromTheScreen) {
  // Two classes are added, Books with type_group 1 and Fees with type_group 0; the imported row is
  // expected to carry Fees' id 21.
  RunSql("insert into TaxTypes (type_id, type_val, type_srt, type_group) values (20, 'Books', 1, 1), (21, 'Fees', 2, 0)");
  RunSql("insert into BankTypes (type_val, type_srt) values ('Savings of the diaconate', 9)");
  const qint64 savings = LastInsertId();
  // The statement holds one credit of 150.00 ("Fee") and one debit of 12.50 ("Bookshop"); marking
  // "x." imports only the credit.
  ImportList* s = Open("tax_rabo", File("statement.xml", R"(<Document><BkToCstmrStmt><Stmt>
      <Ntry><Amt Ccy="EUR">150.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-12-01</Dt></BookgDt>
        <AddtlNtryInf>Fee</AddtlNtryInf></Ntry>
      <Ntry><Amt Ccy="EUR">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-12-02</Dt></BookgDt>
        <AddtlNtryInf>Bookshop</AddtlNtryInf></Ntry>
      </Stmt></BkToCstmrStmt></Document>)"));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->Records()->count(), 2);
  EXPECT_TRUE(Field<QComboBox>(s, "class_id")->isVisible());
  EXPECT_TRUE(Field<QComboBox>(s, "parish_id")->isVisible());
  Mark(s, "x.");
  // Another class reads the statement again; the marks stay.
  ChooseText(Field<QComboBox>(s, "class_id"), "Fees");
  ChooseText(Field<QComboBox>(s, "parish_id"), "Zion");
  EXPECT_EQ(MarkText(s), "x.");
  ChooseText(Field<QComboBox>(s, "type_id"), "Savings of the diaconate");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(s, "import");
  const RowSet rows = OpenRecords("select tax_amount, tax_type_id, tax_place_type_id, tax_bank_type_id from Tax");
  ASSERT_EQ(rows.Count(), 1);
  // 150.00 is stored as 1500000, that is, scaled by 10000.
  EXPECT_EQ(rows.At(0, 0).toLongLong(), 1500000);
  EXPECT_EQ(rows.At(0, 1).toInt(), 21);
  // 3 is Zion, chosen in the parish box, so the parish comes from the screen rather than from the
  // statement.
  EXPECT_EQ(rows.At(0, 2).toInt(), 3);
  EXPECT_EQ(rows.At(0, 3).toLongLong(), savings);
}

TEST_F(ImportScreen, TheMemberAdministrationListsTheChosenMembers) {
  MemberFileOptions options;
  options.households = 12;
  MemberFileSummary summary;
  const QString path = dir.filePath("members.csv");
  ASSERT_TRUE(WriteMemberFile(path, MemberFileLayout::Oyl, options, nullptr, &summary));
  // At least one passive member is needed so that switching the selection box to index 1 lists
  // something.
  ASSERT_GT(summary.passive, 0);
  ImportList* s = Open("con_oyl", path);
  ASSERT_TRUE(s);
  auto* sel = Field<QComboBox>(s, "sel");
  EXPECT_TRUE(sel->isVisible());
  EXPECT_EQ(sel->currentText(), "Active");
  const int active = s->Records()->count();
  // The active list holds one record per household, partner and child.
  EXPECT_EQ(active, summary.households + summary.partners + summary.children);

  sel->setCurrentIndex(1);
  EXPECT_EQ(s->Records()->count(), summary.passive);
  sel->setCurrentIndex(0);
  ASSERT_EQ(s->Records()->count(), active);

  ChooseText(Field<QComboBox>(s, "type_id"), "Member household");
  Click(s, "select_all");
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(s, "import");
  EXPECT_EQ(dialogs.LastText(), "The import is finished.");
  // Importing every active record as "Member household" adds one contact per household, not one
  // per person.
  EXPECT_EQ(Count("Contacts"), summary.households);
  const QString results = s->Results()->toPlainText();
  EXPECT_TRUE(results.contains(QStringLiteral("Nr of families added: %1").arg(summary.households)))
      << results.toStdString();
  // The deceased note is checked only when the generated file holds deceased members.
  if (summary.deceased > 0) {
    EXPECT_TRUE(results.contains("Deceased are not automatically updated.")) << results.toStdString();
  }
}

}  // namespace
