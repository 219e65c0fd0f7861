/*
 * Tests that the mail-client export action turns a search's found records into a vCard file for
 * contacts and an iCalendar file for agenda items and actions. Each test builds a hand-over with
 * Found and runs it through RunFoundAction. It then reads the written file back with Written,
 * parses it, and compares the result with rows queried from the sample parish database. The
 * scripted dialogs collect every message and answer every question. SetUp fills the sample data
 * and points the application paths at the test folder; TearDown closes the search windows and
 * resets the paths so no state reaches the next test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/exchange/icalendar.h"
#include "core/exchange/vcard.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"
#include "core/search/found_records.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/screen_registry.h"
#include "gui/search/search.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class CardExportAction : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    FillSampleParish(t.db(), {SampleSize::Demo, QDate(2026, 12, 12), 20240229, QString()});
    LoadSettings(t.db());
    // The trailing slash makes the resolved paths lie inside the test database's folder.
    SetPaths(ResolvePaths(t.Folder() + QLatin1Char('/')));
  }
  void TearDown() override {
    // Only FromTheSearchToTheFile opens these screens; deleting them keeps a later test from
    // finding a stale window.
    for (const char* name : {screen::kSearch, screen::kSearchResults}) DeleteWindows(QLatin1String(name));
    SetPaths(AppPaths{});
  }
  // A search's hand-over: the found rows of `statement`, of which the user chose `ids` (none:
  // every row).
  FoundRecords Found(SearchKind kind, const QString& statement, const QString& file, QList<qint64> ids = {}) const {
    FoundRecords f;
    f.kind = kind;
    f.statement = statement;
    // The single value is bound to the statement's one `?`, so `id >= 1` keeps every row unless
    // `ids` narrows them.
    f.values = {1};
    f.columns = {"id"};
    f.ids = std::move(ids);
    f.action = FoundAction::kMailClientExport;
    // The name is joined onto the temporary folder, so a name with a missing subfolder gives a
    // path that cannot be written.
    f.filePath = dir.filePath(file);
    return f;
  }
  QByteArray Written(const QString& file) const {
    QFile f(dir.filePath(file));
    // A file that cannot be opened reads as empty, so the parse below yields nothing and the size
    // checks fail instead of this helper.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  TestDatabase t;
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(CardExportAction, FoundContactsGoToAVCardFile) {
  const QString statement =
      "select con_id, con_fullname from search_contacts where con_city = (select con_city from Contacts where "
      "con_city <> '' order by con_id limit 1) and con_id >= ? order by con_fullname, con_id";
  // Running the same statement directly, with `?` written as 1, gives the expected rows in the
  // statement's own order: by full name, then by id.
  const RowSet found = OpenRecords(QString(statement).replace("?", "1"));
  // More than two rows are needed so that the two chosen rows below differ from the full export.
  ASSERT_GT(found.Count(), 2);

  // Every found row when the user chose none.
  ASSERT_TRUE(RunFoundAction(Found(SearchKind::kContacts, statement, "town.vcf")));
  EXPECT_EQ(dialogs.Texts(), QStringList{"The information has been exported to the vCard file."});
  EXPECT_EQ(dialogs.LastTitle(), "Message");
  QList<VCardPerson> people = ParseVCards(QString::fromUtf8(Written("town.vcf")));
  ASSERT_EQ(people.size(), found.Count());
  // Column 1 is con_fullname, and it is compared with each card's family name row by row, so the
  // cards must keep the statement's order.
  for (int r = 0; r < found.Count(); ++r) EXPECT_EQ(people[r].familyName, found.At(r, 1).toString()) << r;

  // Only the rows the user chose.
  dialogs.Clear();
  const qint64 last = found.At(found.Count() - 1, 0).toLongLong();
  // The ids are given last row first, and the cards below follow that chosen order rather than the
  // statement's order.
  ASSERT_TRUE(RunFoundAction(Found(SearchKind::kContacts, statement, "two.vcf", {last, found.At(0, 0).toLongLong()})));
  people = ParseVCards(QString::fromUtf8(Written("two.vcf")));
  ASSERT_EQ(people.size(), 2);
  EXPECT_EQ(people[0].familyName, found.At(found.Count() - 1, 1).toString());
  EXPECT_EQ(people[1].familyName, found.At(0, 1).toString());
}

TEST_F(CardExportAction, AppointmentsAndActionsGoToICalendarFiles) {
  ASSERT_TRUE(RunFoundAction(Found(SearchKind::kAgenda,
                                   "select ag_id, ag_subject from search_agenda where ag_date between '2026-12-01' "
                                   "and '2026-12-31' and ag_id >= ? order by ag_date, ag_start",
                                   "december.ics")));
  const CalendarFile december = ParseICalendar(Written("december.ics"));
  EXPECT_EQ(
      december.events.size(),
      QueryValue("select count(*) from search_agenda where ag_date between '2026-12-01' and '2026-12-31'")->toInt());
  // The count check alone would pass on an empty month; this confirms the sample holds real
  // December items.
  EXPECT_GT(december.events.size(), 5);
  // Agenda items become events only, never tasks.
  EXPECT_TRUE(december.tasks.isEmpty());

  ASSERT_TRUE(RunFoundAction(Found(SearchKind::kActions,
                                   "select act_id, act_notes from search_actions where act_status_id in (3, 4, 5) "
                                   "and act_id >= ? order by act_id",
                                   "actions.ics")));
  const CalendarFile actions = ParseICalendar(Written("actions.ics"));
  ASSERT_EQ(actions.tasks.size(), QueryValue("select count(*) from Actions where act_status_id in (3, 4, 5)")->toInt());
  // All three chosen status ids map onto only these two exported status values.
  for (const CalendarTask& task : actions.tasks) EXPECT_TRUE(task.status == 1 || task.status == 5) << task.status;
  // Both messages are listed because the dialogs are not cleared between the two exports.
  EXPECT_EQ(dialogs.Texts(), QStringList({"The information has been exported to the iCalendar file.",
                                          "The information has been exported to the iCalendar file."}));
}

TEST_F(CardExportAction, AFailureIsSaidAndNoFileIsLeft) {
  // The subfolder does not exist, so writing fails and the action reports false.
  EXPECT_FALSE(RunFoundAction(Found(SearchKind::kContacts, "select con_id from search_contacts where con_id >= ?",
                                    "no such folder/contacts.vcf")));
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_TRUE(dialogs.LastText().startsWith(
      "There is a problem with exporting this list. The reason is:\r\n\r\nThe file " + dir.filePath("no such folder")))
      << dialogs.LastText().toStdString();
  // No folder and no partial file are left in the temporary folder after the failure.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// As file control starts it: the search for the actions to export, the question, the file.
TEST_F(CardExportAction, FromTheSearchToTheFile) {
  const RowSet ranked = OpenRecords("select act_notes from Actions where act_ranking = 1 order by act_id");
  ASSERT_GT(ranked.Count(), 0);
  // Some actions must have another ranking, or the search's filter would not be tested.
  ASSERT_GT(QueryValue("select count(*) from Actions")->toInt(), ranked.Count());
  // The request has no statement or ids; the Search screen opened by StartSearch supplies them
  // from its criteria.
  FoundRecords request;
  request.kind = SearchKind::kActions;
  request.action = FoundAction::kMailClientExport;
  request.filePath = dir.filePath("first.ics");
  StartSearch(request);
  QPointer<Search> search = ShownWindow<Search>(screen::kSearch);
  ASSERT_TRUE(search);
  // The expected set above assumes this Priority criterion selects the same actions as act_ranking
  // = 1.
  search->ChooseField(0, "Priority");
  search->CriteriaRow(0).smallFrom->setText("1");
  // The answer is queued before the click, because the confirmation question is asked while the
  // click is being handled.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  QTest::mouseClick(Field<QPushButton>(search, "next"), Qt::LeftButton);
  EXPECT_EQ(dialogs.Texts(), QStringList({"Do you want to export the selected information to an iCalendar file?",
                                          "The information has been exported to the iCalendar file."}));
  const CalendarFile file = ParseICalendar(Written("first.ics"));
  QStringList written;
  for (const CalendarTask& task : file.tasks) written << task.description;
  written.sort();
  QStringList expected;
  // Both lists are sorted because the tasks' order is not checked, and the notes are trimmed to
  // match the descriptions as exported.
  for (int r = 0; r < ranked.Count(); ++r) expected << ranked.At(r, 0).toString().trimmed();
  expected.sort();
  EXPECT_EQ(written, expected);
}

}  // namespace
