/*
 * Drives the search screens end to end against a sample parish database: the search menu, the
 * criteria screen, the results list, the contact screen and the SQL screen. Each test builds
 * criteria through Search's ChooseField and CriteriaRow, clicks buttons, and checks window titles,
 * grid rows and scripted dialog texts against counts worked out with direct SQL on the same
 * database. The fixture fills the database for a fixed base date, points the application paths at
 * the test folder and registers the screens before any test opens one. Answers for message boxes
 * must be queued with AnswerNext before the click that raises them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/sample/sample_parish.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "gui/search/search.h"
#include "gui/search/search_results.h"
#include "gui/search/sql_query.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::Field;
using vilmara::testing::PinnedClock;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::ShownWindow;
using vilmara::testing::TestDatabase;

namespace {

// The sample data and the pinned clock share this date, so dates the sample sets relative to it
// agree with the screens' idea of today.
const QDate kBase(2025, 3, 15);

class SearchScreens : public ::testing::Test {
 protected:
  // The database is filled before the screens are registered. The paths resolve inside the test
  // folder, which is where the SQL test later looks for its Backups folder.
  SearchScreens() : clock_(QDateTime(kBase, QTime(10, 0))) {
    SampleOptions options;
    options.baseDate = kBase;
    FillSampleParish(t_.db(), options);
    AppPaths paths = ResolvePaths(t_.Folder() + QLatin1Char('/'));
    SetPaths(paths);
    RegisterAllScreens();
  }
  // Screens of these names stay alive after a test. Deleting them keeps ShownWindow in a later
  // test from finding a window left over from this one.
  ~SearchScreens() override {
    for (const char* name : {screen::kSearchMenu, screen::kSearch, screen::kSearchResults, screen::kSqlQuery,
                             screen::kContacts, screen::kActionEdit})
      vilmara::testing::DeleteWindows(QLatin1String(name));
    SetPaths(AppPaths{});
  }
  // ASSERT_TRUE inside a void helper leaves only the helper. A missing button still fails the
  // test, but the caller goes on.
  static void Click(QWidget* screen, const char* name) {
    QPushButton* button = Field<QPushButton>(screen, name);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Only the first exact match is ticked. With no match the helper stops, and the text is
  // reported.
  static void Tick(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << text.toStdString();
    items.first()->setCheckState(Qt::Checked);
  }
  // Reads the first column of the first row as a number, so a query must yield one value.
  qint64 Count(const QString& sql, const SqlParams& params = {}) { return t_->QueryValue(sql, params)->toLongLong(); }

  TestDatabase t_;
  ScriptedDialogs dialogs_;
  PinnedClock clock_;
};

TEST_F(SearchScreens, ATwoCriteriaContactSearchIsCountedListedOpenedAndExported) {
  OpenScreen(screen::kSearchMenu);
  QPointer<QWidget> menu = ShownWindow(screen::kSearchMenu);
  ASSERT_TRUE(menu);
  QTest::mouseClick(Field<QRadioButton>(menu, "contacts"), Qt::LeftButton);
  Click(menu, "next");
  QPointer<Search> search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  EXPECT_EQ(search->windowTitle(), "Search in: My contacts");

  // Takes the first membership type with an id above 1, in id order, so the test uses a real value
  // without naming it.
  const QString member = t_->QueryValue("select type_val from MemberTypes where type_id>1 order by type_id")->toString();
  search->ChooseField(0, "Name");
  search->CriteriaRow(0).from->setText("er");
  search->ChooseField(1, "Membership");
  Tick(search->CriteriaRow(1).list, member);
  // Applies the same two criteria the screen is given: a name containing "er", and that
  // membership.
  const qint64 expected = Count("select count(*) from Contacts join MemberTypes on type_id=con_member_type_id "
                                "where con_fullname like '%er%' and type_val=?", {member});
  // Guards against a pass with nothing found, where every later check would hold trivially.
  ASSERT_GT(expected, 0);

  Click(search, "count");
  // The count button reports through a message box and opens no results window.
  EXPECT_EQ(dialogs_.LastText(), QStringLiteral("There are %1 records that meet your search criteria.").arg(expected));

  Click(search, "next");
  QPointer<SearchResults> results = ShownWindow<SearchResults>(screen::kSearchResults);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->windowTitle(), QStringLiteral("Found information in: My contacts (%1)").arg(expected));
  EXPECT_EQ(results->Grid()->RowCount(), expected);
  // The header model counts columns from 0. The test reads column 3 of the grid as the name
  // column, alongside header 2 "Name".
  EXPECT_EQ(results->Grid()->model()->headerData(0, Qt::Horizontal).toString(), "Number");
  EXPECT_EQ(results->Grid()->model()->headerData(2, Qt::Horizontal).toString(), "Name");
  for (int r = 1; r <= results->Grid()->RowCount(); ++r)
    EXPECT_TRUE(results->Grid()->Text(r, 3).contains("er", Qt::CaseInsensitive));

  // Opening a result shows that contact.
  results->Grid()->SetCurrentRow(1);
  const QString name = results->Grid()->Text(1, 3);
  Click(results, "detail");
  QWidget* contact = ShownWindow(screen::kContacts);
  ASSERT_TRUE(contact);
  // The contact screen counts as showing the contact if any of its line edits holds the listed
  // name.
  bool shown = false;
  for (QLineEdit* edit : contact->findChildren<QLineEdit*>()) shown = shown || edit->text() == name;
  EXPECT_TRUE(shown) << name.toStdString();
  contact->close();

  // Back on the criteria, the same search goes to a file for the export of file control.
  const QString file = QDir(t_.Folder()).filePath("contacts.csv");
  // Starting a search with an export action and a file reopens the criteria screen in export mode,
  // with its own title. The criteria must be entered again.
  FoundRecords request;
  request.kind = SearchKind::kContacts;
  request.action = FoundAction::kListExport;
  request.filePath = file;
  StartSearch(request);
  search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  EXPECT_EQ(search->windowTitle(), "Select information for export (My contacts)");
  search->ChooseField(0, "Name");
  search->CriteriaRow(0).from->setText("er");
  search->ChooseField(1, "Membership");
  Tick(search->CriteriaRow(1).list, member);
  // The Yes answers the export question. The second text checked below is the notice that follows
  // it.
  dialogs_.AnswerNext(Dialogs::Answer::Yes);
  Click(search, "next");
  EXPECT_EQ(dialogs_.Texts().mid(dialogs_.Texts().size() - 2),
            (QStringList{"Do you want to export the selected information to the export file?",
                         "The export file has been created."}));
  // After a finished export neither the results nor the criteria window stays shown.
  EXPECT_FALSE(ShownWindow(screen::kSearchResults));
  EXPECT_FALSE(ShownWindow(screen::kSearch));
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
  // There must be at least a header line plus one line per contact. Empty lines are dropped by the
  // split.
  EXPECT_GE(lines.size(), expected + 1);  // headers, then a line per contact
  EXPECT_TRUE(lines.join('\n').contains(name));
}

TEST_F(SearchScreens, ABulkDeleteConfirmedRemovesTheFoundRecordsOnly) {
  // Requiring more actions than ranked ones means some must survive, so the test shows the delete
  // touches the found records only.
  const qint64 before = Count("select count(*) from Actions");
  const qint64 ranked = Count("select count(*) from Actions where act_ranking = 1");
  ASSERT_GT(ranked, 0);
  ASSERT_GT(before, ranked);
  FoundRecords request;
  request.kind = SearchKind::kActions;
  request.action = FoundAction::kDelete;
  StartSearch(request);
  QPointer<Search> search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  EXPECT_EQ(search->windowTitle(), "Select information for deletion (My actions)");
  search->ChooseField(0, "Priority");
  // The priority criterion is typed into smallFrom rather than from.
  search->CriteriaRow(0).smallFrom->setText("1");

  // The question comes with the found records in sight and counted. Refused: the list stays
  // and nothing goes.
  int listedDuringQuestion = -1;
  // This runs while the next message box is up. It records how many rows the results window holds
  // at that moment, or -1 if no results window is shown.
  dialogs_.DuringNextBox([&] {
    QPointer<SearchResults> shown = ShownWindow<SearchResults>(screen::kSearchResults);
    listedDuringQuestion = shown ? shown->Grid()->RowCount() : -1;
  });
  dialogs_.AnswerNext(Dialogs::Answer::No);
  Click(search, "next");
  EXPECT_EQ(listedDuringQuestion, ranked);
  // The confirmation defaults to No, so pressing Enter does not delete.
  EXPECT_TRUE(dialogs_.Messages().last().defaultNo);
  EXPECT_TRUE(dialogs_.LastText().startsWith(
      QStringLiteral("The search found %1 records; they are listed in the window behind this message.\r\n\r\n"
                     "Do you want to delete the selected records?")
          .arg(ranked)))
      << dialogs_.LastText().toStdString();
  // After a refusal the results stay shown and the table is unchanged.
  EXPECT_TRUE(ShownWindow(screen::kSearchResults));
  EXPECT_EQ(Count("select count(*) from Actions"), before);

  // The request is started again and the criterion entered afresh for the confirmed run.
  StartSearch(request);
  search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  search->ChooseField(0, "Priority");
  search->CriteriaRow(0).smallFrom->setText("1");
  dialogs_.AnswerNext(Dialogs::Answer::Yes);  // delete
  // The second Yes answers the question about closing the other windows before the delete.
  dialogs_.AnswerNext(Dialogs::Answer::Yes);  // close the other windows
  Click(search, "next");
  EXPECT_EQ(dialogs_.LastText(), "The selected information has been deleted.");
  EXPECT_EQ(Count("select count(*) from Actions"), before - ranked);
  EXPECT_EQ(Count("select count(*) from Actions where act_ranking = 1"), 0);
}

// A mailing asks with its contacts listed and counted as well; No keeps the list and makes
// no letters.
TEST_F(SearchScreens, TheMailingAsksWithTheFoundContactsInSight) {
  FoundRecords request;
  request.kind = SearchKind::kContacts;
  request.action = FoundAction::kMailing;
  request.mailingName = "Parish letter";
  StartSearch(request);
  QPointer<Search> search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  search->ChooseField(0, "Name");
  search->CriteriaRow(0).from->setText("er");
  const qint64 found = Count("select count(*) from Contacts where con_fullname like '%er%'");
  // More than one contact must match, so the count in the question is a real plural list.
  ASSERT_GT(found, 1);
  int listedDuringQuestion = -1;
  dialogs_.DuringNextBox([&] {
    QPointer<SearchResults> shown = ShownWindow<SearchResults>(screen::kSearchResults);
    listedDuringQuestion = shown ? shown->Grid()->RowCount() : -1;
  });
  dialogs_.AnswerNext(Dialogs::Answer::No);
  Click(search, "next");
  EXPECT_EQ(listedDuringQuestion, found);
  EXPECT_EQ(dialogs_.LastText(),
            QStringLiteral("The search found %1 records; they are listed in the window behind this message.\r\n\r\n"
                           "Do you want to generate the mailing for these contacts?")
                .arg(found));
  EXPECT_TRUE(dialogs_.Messages().last().defaultNo);
  EXPECT_TRUE(ShownWindow(screen::kSearchResults));
  // Refusing the question opens no mailing window.
  EXPECT_FALSE(ShownWindow(screen::kMailing));
}

TEST_F(SearchScreens, TheSqlScreenListsWhatOnlyReadsAndRunsCommandsAfterConfirmation) {
  // The opening argument is the statement itself. The screen reformats it with keywords in
  // capitals on their own lines, as the startsWith check shows.
  OpenScreen(screen::kSqlQuery, "select lib_id,lib_title from Library where lib_title like '%a%' order by lib_id");
  QPointer<SqlQuery> sql = ShownWindow<SqlQuery>(screen::kSqlQuery);
  ASSERT_TRUE(sql);
  EXPECT_TRUE(sql->Text()->toPlainText().startsWith("SELECT\nlib_id, lib_title \nFROM\nLibrary"));
  Click(sql, "search");
  QPointer<SearchResults> results = ShownWindow<SearchResults>(screen::kSearchResults);
  ASSERT_TRUE(results);
  const qint64 titles = Count("select count(*) from Library where lib_title like '%a%'");
  EXPECT_EQ(results->Grid()->RowCount(), titles);
  EXPECT_EQ(results->windowTitle(), QStringLiteral("Advanced search (%1)").arg(titles));
  // Free SQL results have no record kind to open, so detail is disabled.
  EXPECT_FALSE(Field<QPushButton>(results, "detail")->isEnabled());
  // Hiding the window lets the check after the refused delete show that no new results window
  // appeared.
  results->hide();

  const qint64 library = Count("select count(*) from Library");
  // A plain delete without the command prefix is refused as erroneous, and no row is removed.
  sql->Text()->setPlainText("delete from Library");
  Click(sql, "search");
  EXPECT_TRUE(dialogs_.LastText().startsWith("This command contains errors and cannot be executed."));
  EXPECT_FALSE(ShownWindow(screen::kSearchResults));
  EXPECT_EQ(Count("select count(*) from Library"), library);

  // With the @CMD prefix the text runs as commands. The semicolon inside the quoted 'a;b' must not
  // split the statement; only the two outer semicolons do.
  sql->Text()->setPlainText("@CMD=update Library set lib_remark = 'a;b' where lib_id = 1;\n"
                            "update Library set lib_remark = 'c' where lib_id = 2;");
  dialogs_.AnswerNext(Dialogs::Answer::Yes);
  Click(sql, "search");
  EXPECT_EQ(dialogs_.LastText(), "The command has been executed.");
  // QueryList joins the values with semicolons, so "a;b;c" is 'a;b' for id 1 followed by 'c' for
  // id 2.
  EXPECT_EQ(t_->QueryList("select lib_remark from Library where lib_id in (1, 2) order by lib_id"), "a;b;c");
  // Exactly one backup file is written before the commands run.
  EXPECT_EQ(QDir(t_.Folder() + "/Backups").entryList(QDir::Files).size(), 1);
}

TEST_F(SearchScreens, ThePresentationIsRememberedPerKindAndTheStatementGoesToTheSqlScreenAsPlainSql) {
  OpenScreen(screen::kSearch, "*notes");
  QPointer<Search> search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  auto* columns = Field<QListWidget>(search, "columns");
  ASSERT_GE(columns->count(), 3);
  // Unticking the Number column is undone at once, since it cannot be left out.
  columns->item(0)->setCheckState(Qt::Unchecked);  // Number cannot be left out
  EXPECT_EQ(columns->item(0)->checkState(), Qt::Checked);
  columns->item(2)->setCheckState(Qt::Unchecked);
  const QString leftOut = columns->item(2)->text();
  search->ChooseField(0, "Subject");
  // An apostrophe and a percent sign in the criterion must reach the query without breaking it. No
  // subject holds this text, so the count is 0.
  search->CriteriaRow(0).from->setText("O'Neil's 10%");
  Click(search, "count");
  EXPECT_EQ(dialogs_.LastText(), "There are 0 records that meet your search criteria.");

  // Another kind has its own; the notes come back as they were left.
  OpenScreen(screen::kSearch, "*actions");
  // Going to actions and back to notes keeps the notes' column choice but clears the criteria.
  OpenScreen(screen::kSearch, "*notes");
  EXPECT_EQ(columns->item(2)->text(), leftOut);
  EXPECT_EQ(columns->item(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(search->CriteriaRow(0).field->currentIndex(), 0);  // the criteria start afresh

  search->ChooseField(0, "Subject");
  search->CriteriaRow(0).from->setText("'");
  // This guarantees at least one subject with an apostrophe. The doubled quote is SQL's escape for
  // it, and char(39) counts the same character without quoting.
  t_->RunSql("update Notes set note_subject = 'It''s done' where note_id = (select min(note_id) from Notes)");
  const qint64 quoted = Count("select count(*) from Notes where instr(note_subject, char(39)) > 0");
  Click(search, "next");
  QPointer<SearchResults> results = ShownWindow<SearchResults>(screen::kSearchResults);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->Grid()->RowCount(), quoted);
  for (int c = 0; c < results->Grid()->model()->columnCount(); ++c)
    EXPECT_NE(results->Grid()->model()->headerData(c, Qt::Horizontal).toString(), leftOut);

  // Queues the text the title button asks for. The window title becomes that text plus the row
  // count.
  dialogs_.InputNext("Notes with an apostrophe");
  Click(results, "title");
  EXPECT_EQ(results->windowTitle(), QStringLiteral("Notes with an apostrophe (%1)").arg(quoted));

  // The statement is handed on with its parameters written inline: no placeholders remain, and the
  // apostrophe appears doubled inside the like pattern with an escape clause.
  Click(results, "advanced");
  QPointer<SqlQuery> sql = ShownWindow<SqlQuery>(screen::kSqlQuery);
  ASSERT_TRUE(sql);
  const QString text = sql->Text()->toPlainText();
  EXPECT_FALSE(text.contains('?')) << text.toStdString();
  EXPECT_TRUE(text.contains("like '%''%' escape")) << text.toStdString();
  // Run from there, it lists the same notes.
  Click(sql, "search");
  EXPECT_EQ(results->Grid()->RowCount(), quoted);
  EXPECT_EQ(results->windowTitle(), QStringLiteral("Advanced search (%1)").arg(quoted));
}

}  // namespace
