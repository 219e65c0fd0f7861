/*
 * Drives the library's networked screens (links between library records, uses of records in
 * services, a service's own library, the lending register, the Explorer, the classification picker
 * and the references explorer) through their widgets as a user would, then checks the stored rows
 * and what the screens show. The LibraryNetworkScreens fixture gives each test a fresh
 * TestDatabase with a few type rows and two Library records, a sermon and an article, plus a
 * ScriptedDialogs that answers and records message boxes. Its helpers click named buttons and
 * choose combo entries by stored id, processing events after a click so the screens react before
 * the next check. Windows of the screen names the tests open are deleted in TearDown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <QUrl>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"
#include "gui/framework/date_field.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "gui/library/classification.h"
#include "gui/library/explorer.h"
#include "gui/library/library.h"
#include "gui/library/library_explorer.h"
#include "gui/framework/framework.h"
#include "core/library/library_links.h"
#include "gui/library/lend_edit.h"
#include "gui/library/lend_list.h"
#include "gui/library/library_link_edit.h"
#include "gui/library/library_links.h"
#include "gui/library/library_uses.h"
#include "gui/library/service_library.h"
#include "scripted_dialogs.h"
#include "screen_driving.h"
#include "test_database.h"
#include "../../core/library/thesaurus_file.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Reads one count from the open database; used by the test outside the fixture, where the
// fixture's Count is not in scope.
int CountRows(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

// Each test gets its own database (t) and scripted dialogs; SetUp fills the type tables and two
// Library rows whose ids are kept in sermon and article.
class LibraryNetworkScreens : public ::testing::Test {
 protected:
  // RegisterAllScreens comes first so OpenScreen can find each screen by its name.
  void SetUp() override {
    RegisterAllScreens();
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1), (3, 'Article', 2)");
    RunSql("insert into SermonTypes (type_id, type_val, type_srt) values (2, 'Morning service', 1)");
    RunSql("insert into PlaceTypes (type_id, type_val, type_srt) values (2, 'Zwolle', 1)");
    // The sermon row has library type 2 and sermon type 2; the article has type 3 and no sermon
    // type, which later keeps it out of a service's list while the same-sermon filter is on.
    RunSql("insert into Library (lib_type_id, lib_title, lib_author, lib_sermon_type_id) "
           "values (2, 'Born again', 'J. de Vries', 2)");
    // LastInsertId is read straight after each insert, before another statement can change it.
    sermon = LastInsertId();
    RunSql("insert into Library (lib_type_id, lib_title, lib_author) values (3, 'The new birth', 'O''Brien')");
    article = LastInsertId();
  }
  // Windows of every screen name these tests open are deleted, then the other windows closed, so
  // the next test starts with fresh screens.
  void TearDown() override {
    for (const char* name : {screen::kLibraryLinks, screen::kLibraryUses, screen::kServiceLibrary, screen::kLendList,
                             screen::kExplorer, screen::kLibrary})
      DeleteWindows(name);
    CloseWindowsBut();
  }
  // A failed ASSERT here only returns from this helper and the calling test goes on with the
  // failure recorded. The button must be found and enabled, so a click on a disabled button fails
  // instead of silently doing nothing.
  static void Click(QWidget* s, const char* name) {
    auto* b = s->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
    QApplication::processEvents();
  }
  // Picks the combo entry whose item data equals id, for example a record id, rather than its
  // caption.
  static void ChooseData(QWidget* s, const char* name, qint64 id) {
    auto* list = Field<QComboBox>(s, name);
    ASSERT_NE(list, nullptr);
    const int index = list->findData(id);
    ASSERT_GE(index, 0) << name << " " << id;
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices; the
    // signal is emitted by hand so the screen runs the same code as for a user's pick.
    emit list->activated(index);
  }
  static int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

  TestDatabase t;
  ScriptedDialogs dialogs;
  qint64 sermon = 0;
  qint64 article = 0;
};

TEST_F(LibraryNetworkScreens, LinkTwoRecordsAndSeeTheLinkFromBoth) {
  // The screen text is the record id and its title separated by a semicolon; the title then
  // appears in the window title with the number of links in brackets.
  auto* fromSermon = qobject_cast<LibraryLinkList*>(OpenScreen(screen::kLibraryLinks, QString("%1;Born again").arg(sermon)));
  ASSERT_NE(fromSermon, nullptr);
  EXPECT_EQ(fromSermon->windowTitle(), "Linked library records about [Born again] (0)");
  Click(fromSermon, "insert");
  // QPointer turns null when the edit window is deleted, so EXPECT_FALSE(edit) after Back checks
  // that saving closed and deleted it.
  QPointer<LibraryLinkEdit> edit = ShownWindow<LibraryLinkEdit>(screen::kLibraryLinkEdit);
  ASSERT_TRUE(edit);
  // The record itself is not offered.
  EXPECT_LT(Field<QComboBox>(edit, "libref_ref_id")->findData(sermon), 0);
  ChooseData(edit, "libref_ref_id", article);
  Click(edit, "back");
  EXPECT_FALSE(edit);
  EXPECT_EQ(fromSermon->windowTitle(), "Linked library records about [Born again] (1)");
  // Column 6 of row 1 shows the linked record's title.
  EXPECT_EQ(fromSermon->Grid()->Text(1, 6), "The new birth");

  // From the other record the same link shows the sermon; editing it there turns it round.
  auto* fromArticle = qobject_cast<LibraryLinkList*>(OpenScreen(screen::kLibraryLinks, QString("%1;The new birth").arg(article)));
  ASSERT_NE(fromArticle, nullptr);
  EXPECT_EQ(fromArticle->Grid()->RowCount(), 1);
  // Seen from the article, the link that was stored from the sermon shows the sermon's title.
  EXPECT_EQ(fromArticle->Grid()->Text(1, 6), "Born again");
  Click(fromArticle, "update");
  edit = ShownWindow<LibraryLinkEdit>(screen::kLibraryLinkEdit);
  ASSERT_TRUE(edit);
  EXPECT_EQ(Field<QComboBox>(edit, "libref_ref_id")->currentData().toLongLong(), sermon);
  // Only the sermon has the type Sermon, and the article being edited is never offered, so the
  // filtered list holds one entry.
  Field<QComboBox>(edit, "type_filter")->setCurrentText("Sermon");  // only sermons offered
  EXPECT_EQ(Field<QComboBox>(edit, "libref_ref_id")->count(), 1);
  Click(edit, "back");
  EXPECT_FALSE(edit);
  // After the edit from the article side the single stored row runs from the article to the
  // sermon, and no second row was added.
  EXPECT_EQ(Count("select count(*) from LibraryRefs where libref_lib_id=? and libref_ref_id=?", {article, sermon}), 1);
  EXPECT_EQ(Count("select count(*) from LibraryRefs"), 1);

  // A second link between the two is refused with a note.
  Click(fromArticle, "insert");
  edit = ShownWindow<LibraryLinkEdit>(screen::kLibraryLinkEdit);
  ASSERT_TRUE(edit);
  // Choosing the sermon again from the article would duplicate the link that already exists.
  ChooseData(edit, "libref_ref_id", sermon);
  Click(edit, "back");
  EXPECT_EQ(dialogs.LastText(), "These library records are already linked.");
  // The refused edit stays open, so the test closes it itself and lets the events run.
  EXPECT_TRUE(edit);
  EXPECT_EQ(Count("select count(*) from LibraryRefs"), 1);
  edit->close();
  QApplication::processEvents();

  // A link left without a record is deleted rather than stored empty.
  Click(fromArticle, "update");
  edit = ShownWindow<LibraryLinkEdit>(screen::kLibraryLinkEdit);
  ASSERT_TRUE(edit);
  // Index -1 leaves the combo with no record chosen.
  Field<QComboBox>(edit, "libref_ref_id")->setCurrentIndex(-1);
  Click(edit, "back");
  EXPECT_FALSE(edit);
  EXPECT_EQ(Count("select count(*) from LibraryRefs"), 0);
  EXPECT_EQ(fromArticle->Grid()->RowCount(), 0);
  // Deleting the empty link leaves both library records in place.
  EXPECT_EQ(Count("select count(*) from Library"), 2);
}

TEST_F(LibraryNetworkScreens, UsesFromTheRecordAndFromTheService) {
  // The service has place type 2 and sermon type 2, the same sermon type as the sermon record.
  RunSql("insert into Roster (rost_date, rost_time, rost_place_type_id, rost_sermon_type_id) "
         "values ('2026-12-13', '10:00', 2, 2)");
  const qint64 service = LastInsertId();

  auto* uses = qobject_cast<LibraryUses*>(OpenScreen(screen::kLibraryUses, QString("%1;Born again").arg(sermon)));
  ASSERT_NE(uses, nullptr);
  Click(uses, "insert");
  // The use edit is looked up as a plain QWidget; its fields are reached by name, so no screen
  // class is needed.
  QPointer<QWidget> edit = ShownWindow(screen::kLibraryUseEdit);
  ASSERT_TRUE(edit);
  auto* choice = Field<QComboBox>(edit, "libuse_rost_id");
  // The service is offered as its date, its time and its place name.
  EXPECT_EQ(choice->itemText(0), "13-Dec-2026 10:00 Zwolle");
  ChooseData(edit, "libuse_rost_id", service);
  Click(edit, "back");
  EXPECT_FALSE(edit);
  EXPECT_EQ(uses->windowTitle(), "My services about [Born again] (1)");
  EXPECT_EQ(uses->Grid()->Text(1, 6), "Zwolle");

  // Asked whether to delete the link, the service stays whole and readable above the question.
  uses->Grid()->SetCurrentRow(1);
  Click(uses, "delete");
  edit = ShownWindow(screen::kLibraryUseEdit);
  ASSERT_TRUE(edit);
  choice = Field<QComboBox>(edit, "libuse_rost_id");
  EXPECT_EQ(choice->currentText(), "13-Dec-2026 10:00 Zwolle");
  // Both the combo and its parent must be at least as tall as their minimum size hint, so the
  // service text is not squeezed while the delete question is shown.
  for (QWidget* shown : {static_cast<QWidget*>(choice), choice->parentWidget()})
    EXPECT_GE(shown->height(), shown->minimumSizeHint().height()) << shown->metaObject()->className();
  Click(edit, "cancel");
  EXPECT_FALSE(edit);
  // Cancel leaves the use row stored.
  EXPECT_EQ(Count("select count(*) from LibraryUses"), 1);

  // The service's own library: the sermon above; the article below, linked with one click.
  auto* library = qobject_cast<ServiceLibrary*>(
      OpenScreen(screen::kServiceLibrary, QString("%1;13-Dec-2026 Zwolle;Morning service;").arg(service)));
  ASSERT_NE(library, nullptr);
  // The title is built from the date and place, the sermon type and the empty last part given in
  // the screen text.
  EXPECT_EQ(library->windowTitle(), "My library for 13-Dec-2026 Zwolle (Morning service / )");
  EXPECT_EQ(library->UsedGrid()->RowCount(), 1);
  EXPECT_EQ(library->OtherGrid()->RowCount(), 0);  // the article has another type of service
  // Unticking same_sermon drops the filter on sermon type, so the article appears among the other
  // records.
  Field<QCheckBox>(library, "same_sermon")->setChecked(false);
  ASSERT_EQ(library->OtherGrid()->RowCount(), 1);
  Click(library, "link");
  EXPECT_EQ(dialogs.LastText(), "The link has been made.");
  EXPECT_EQ(library->UsedGrid()->RowCount(), 2);
  EXPECT_EQ(library->OtherGrid()->RowCount(), 0);
  // With no other record left to offer, the link button is disabled.
  EXPECT_FALSE(Field<QPushButton>(library, "link")->isEnabled());
  EXPECT_EQ(Count("select count(*) from LibraryUses where libuse_rost_id=?", {service}), 2);

  // Deleting row 1 of the used grid removes only the link; the Roster and Library rows remain.
  library->UsedGrid()->SetCurrentRow(1);
  Click(library, "delete");
  EXPECT_EQ(dialogs.LastText(), "The link has been deleted.");
  EXPECT_EQ(library->UsedGrid()->RowCount(), 1);
  EXPECT_EQ(Count("select count(*) from Roster"), 1);
  EXPECT_EQ(Count("select count(*) from Library"), 2);

  // A new record for the service is made, linked, and shown on the library screen.
  Settings().SetSlot(1, "Ds. Jansen");
  // The queued Yes answers the question the insert asks before it makes the record.
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  Click(library, "insert");
  auto* record = ShownWindow<Library>(screen::kLibrary);
  ASSERT_NE(record, nullptr);
  // The new record's title is made from the service date, and its author is the value just put in
  // settings slot 1.
  const qint64 made = record->ShownRecordId();
  EXPECT_EQ(QueryValue("select lib_title from Library where lib_id=?", {made})->toString(),
            "Information on service 13-Dec-2026");
  EXPECT_EQ(QueryValue("select lib_author from Library where lib_id=?", {made})->toString(), "Ds. Jansen");
  EXPECT_EQ(Count("select count(*) from LibraryUses where libuse_lib_id=? and libuse_rost_id=?", {made, service}), 1);
  // The library screen is made active and refreshed by hand so its used grid reads the new link.
  QApplication::setActiveWindow(library);
  library->Refresh();
  EXPECT_EQ(library->UsedGrid()->RowCount(), 2);
}

TEST_F(LibraryNetworkScreens, LendAnItemAndReturnIt) {
  RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
  RunSql("insert into Contacts (con_type_id, con_fullname, con_firstname) values (2, 'Bakker', 'Anna')");
  const qint64 anna = LastInsertId();

  // Opened for the sermon, the register lists only that record's lendings and counts them in the
  // window title.
  auto* list = qobject_cast<LendList*>(OpenScreen(screen::kLendList, QString("%1;L;Born again").arg(sermon)));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "My lending register for [Born again] (0)");
  Click(list, "insert");
  QPointer<LendEdit> edit = ShownWindow<LendEdit>(screen::kLendEdit);
  ASSERT_TRUE(edit);
  // Opened for the record: the object is that record, and cannot be changed.
  EXPECT_EQ(Field<QComboBox>(edit, "lend_lib_id")->currentData().toLongLong(), sermon);
  EXPECT_FALSE(Field<QComboBox>(edit, "lend_lib_id")->isEnabled());
  EXPECT_FALSE(Field<QLineEdit>(edit, "lend_lib_desc")->isEnabled());
  Field<DateField>(edit, "lend_date")->SetIsoDate("2026-11-01");
  Field<QLineEdit>(edit, "lend_con_desc")->setText("someone");
  ChooseData(edit, "lend_con_id", anna);  // the contact replaces the typed name
  EXPECT_TRUE(Field<QLineEdit>(edit, "lend_con_desc")->text().isEmpty());
  Field<DateField>(edit, "lend_date_exp")->SetIsoDate("2026-10-01");
  Click(edit, "back");
  // An expected return date before the lending date is refused with a message and the edit stays
  // open; the same day passes.
  EXPECT_EQ(dialogs.LastText(), "The expected return date cannot be before the lending date.");
  ASSERT_TRUE(edit);
  Field<DateField>(edit, "lend_date_exp")->SetIsoDate("2026-11-01");  // the same day is fine
  Click(edit, "back");
  EXPECT_FALSE(edit);
  const RowSet row = OpenRecords("select * from Lending");
  ASSERT_EQ(row.Count(), 1);
  // The stored description joins type, title, author and record number; the contact is stored as
  // surname and first name, and lend_lost starts at 0.
  EXPECT_EQ(row.Value("lend_type").toInt(), 1);
  EXPECT_EQ(row.Value("lend_lib_id").toLongLong(), sermon);
  EXPECT_EQ(row.Value("lend_lib_desc").toString(), QString("Sermon: Born again J. de Vries (Nr.%1)").arg(sermon));
  EXPECT_EQ(row.Value("lend_con_desc").toString(), "Bakker , Anna");
  EXPECT_EQ(row.Value("lend_lost").toInt(), 0);
  EXPECT_EQ(list->windowTitle(), "My lending register for [Born again] (1)");
  EXPECT_TRUE(Field<QPushButton>(list, "goto_detail1")->isEnabled());
  EXPECT_TRUE(Field<QPushButton>(list, "goto_detail2")->isEnabled());

  // Outstanding until it comes back.
  Field<QCheckBox>(list, "outstanding")->setChecked(true);
  EXPECT_EQ(list->Grid()->RowCount(), 1);
  Click(list, "update");
  edit = ShownWindow<LendEdit>(screen::kLendEdit);
  ASSERT_TRUE(edit);
  Field<DateField>(edit, "lend_date_act")->SetIsoDate("2026-11-20");
  Click(edit, "back");
  EXPECT_FALSE(edit);
  EXPECT_EQ(Count("select count(*) from Lending where lend_date_act='2026-11-20'"), 1);
  EXPECT_EQ(list->Grid()->RowCount(), 0);
  Field<QCheckBox>(list, "outstanding")->setChecked(false);
  EXPECT_EQ(list->Grid()->RowCount(), 1);
  // Column 5 shows the lending's kind as text.
  EXPECT_EQ(list->Grid()->Text(1, 5), "Lend out");
}

// Runs outside the fixture: it fills the sample parish from a fixed base date and loads its
// settings.
TEST(ExplorerDemo, OpensOnTheDemoParishAndExpandsALevel) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  RegisterAllScreens();
  SampleOptions demo;
  demo.baseDate = QDate(2026, 1, 1);
  FillSampleParish(t.db(), demo);
  LoadSettings(t.db());
  // The stored list state is deleted first so the list opens with its default state and the state
  // written on Back can be compared exactly.
  UserSetting(UserSettingOp::Delete, "explorer_list.state");
  RunSql("update Library set lib_spec1 = '978-90-5263-111-2'");

  QPointer<Explorer> explorer = qobject_cast<Explorer*>(OpenScreen(screen::kExplorer, ""));
  ASSERT_TRUE(explorer);
  const int records = CountRows("select count(*) from Library");
  ASSERT_GT(records, 0);
  // With no filter set, every Library row is listed and counted in the title.
  EXPECT_EQ(explorer->Grid()->RowCount(), records);
  EXPECT_EQ(explorer->windowTitle(), QString("Select with the Explorer (%1)").arg(records));

  // A type narrows the list at once; clearing brings every record back.
  auto* type = Field<QComboBox>(explorer, "filter1");
  // The type with the fewest records is chosen, so the filtered count differs from the total
  // whenever the sample holds more than one type.
  const QString someType = QueryValue("select type from view_library group by type order by count(*) limit 1")->toString();
  type->setCurrentText(someType);
  EXPECT_EQ(explorer->Grid()->RowCount(),
            CountRows("select count(*) from view_library where type=?", {someType}));
  Field<QPushButton>(explorer, "clear")->click();
  EXPECT_EQ(explorer->Grid()->RowCount(), records);

  // The tree: nothing below a category until it opens.
  explorer->findChild<QTabWidget*>("tabs")->setCurrentIndex(1);
  EXPECT_EQ(explorer->windowTitle(), "Browse with the Explorer");
  QTreeWidgetItem* libraryRoot = explorer->Tree()->topLevelItem(0);
  ASSERT_EQ(libraryRoot->text(0), "Library");
  QTreeWidgetItem* authors = libraryRoot->child(1);
  ASSERT_EQ(authors->text(0), "Author(s)");
  // Children under a category are read only when it expands; the count then equals the distinct
  // non-blank authors.
  EXPECT_EQ(authors->childCount(), 0);
  authors->setExpanded(true);
  const int authorCount = CountRows("select count(distinct lib_author) from Library where trim(lib_author)<>''");
  EXPECT_EQ(authors->childCount(), authorCount);
  QTreeWidgetItem* author = authors->child(0);
  explorer->Tree()->setCurrentItem(author);
  // setCurrentItem does not emit itemClicked, so the click is sent by hand to fill the author's
  // records.
  emit explorer->Tree()->itemClicked(author, 0);
  ASSERT_GT(author->childCount(), 0);
  QTreeWidgetItem* record = author->child(0);
  explorer->Tree()->setCurrentItem(record);
  // Each record node keeps its lib_id under kIdRole; that row's author is checked against the
  // node's parent and the preview text.
  const qint64 id = record->data(0, Explorer::kIdRole).toLongLong();
  EXPECT_EQ(QueryValue("select lib_author from Library where lib_id=?", {id})->toString(), author->text(0));
  EXPECT_TRUE(explorer->PreviewPane()->toPlainText().contains(author->text(0)));
  EXPECT_TRUE(Field<QPushButton>(explorer, "goto_detail")->isEnabled());
  // Every caption's colon stands in one column, "ISBN number" included.
  QPlainTextEdit* pane = explorer->PreviewPane();
  ASSERT_TRUE(pane->toPlainText().contains("ISBN number")) << pane->toPlainText().toStdString();
  // Each block holding a tab, colon and space is measured at the colon itself: the tab is one
  // character, so the colon sits at at + 1. cursorRect gives its pixel x position, and one
  // distinct position means all colons line up.
  QSet<int> colonColumns;
  for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
    const int at = static_cast<int>(block.text().indexOf("\t: "));
    if (at < 0) continue;
    QTextCursor colon(block);
    colon.setPosition(block.position() + at + 1);
    colonColumns << pane->cursorRect(colon).left();
  }
  EXPECT_EQ(colonColumns.size(), 1) << pane->toPlainText().toStdString();

  explorer->Back();
  // Back stores the list state under the key deleted at the start.
  EXPECT_EQ(UserSetting(UserSettingOp::Read, "explorer_list.state"), "1|0|1");
  DeleteWindows(screen::kExplorer);
}

TEST_F(LibraryNetworkScreens, ClassificationWritesPreferredKeywordsAndClasses) {
  // The current paths are kept so they can be put back at the end, since SetPaths changes them for
  // later tests too.
  const AppPaths saved = Paths();
  WriteThesaurusFile(t.Folder() + "/palster.mdb");
  SetPaths(ResolvePaths(t.Folder()));
  ASSERT_FALSE(Paths().classificationPath.isEmpty());
  // Slot 21 holds the captions that label the free fields, which decide where a chosen class is
  // written.
  Settings().SetSlot(21, "Palster code;Series");
  // The sermon's keywords are set so the chosen preferred keyword can be seen appended after them.
  RunSql("update Library set lib_keywords='faith avondmaal-viering' where lib_id=?", {sermon});

  auto* library = qobject_cast<Library*>(OpenScreen(screen::kLibrary, QString("*%1").arg(sermon)));
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(Field<QPushButton>(library, "goto_palster")->isVisibleTo(library));
  Click(library, "goto_palster");
  auto* palster = ShownWindow<Classification>(screen::kClassification);
  ASSERT_NE(palster, nullptr);
  // These counts come from the thesaurus file written above.
  EXPECT_EQ(palster->Classes()->topLevelItemCount(), 2);
  EXPECT_EQ(palster->Keywords()->topLevelItemCount(), 26);

  // A keyword with a preferred one: the preferred one is written, at the end, once.
  QTreeWidgetItem* a = palster->Keywords()->topLevelItem(0);
  palster->Keywords()->setCurrentItem(a);
  ASSERT_EQ(a->childCount(), 2);
  palster->Keywords()->setCurrentItem(a->child(1));
  EXPECT_EQ(palster->Chosen(), "Heilig Avondmaal");
  EXPECT_EQ(Field<QLabel>(palster, "note")->text(), "Neem: Heilig Avondmaal");
  Click(palster, "add");
  // Add appends the preferred keyword after the existing ones, separated by a space, and hides the
  // picker.
  EXPECT_EQ(Field<QLineEdit>(library, "lib_keywords")->text(), "faith avondmaal-viering Heilig Avondmaal");
  EXPECT_FALSE(palster->isVisible());

  // A class goes into the free field labelled for it; the same value under another parent is
  // another class with its own note.
  OpenScreen(screen::kClassification, "");
  // The second top class, its second child and that child's first child are selected in turn; the
  // note shows the last one's text.
  QTreeWidgetItem* kerk = palster->Classes()->topLevelItem(1);
  palster->Classes()->setCurrentItem(kerk);
  QTreeWidgetItem* history = kerk->child(1);
  ASSERT_EQ(history->text(0), "220 Geschiedenis");
  palster->Classes()->setCurrentItem(history);
  palster->Classes()->setCurrentItem(history->child(0));
  EXPECT_EQ(Field<QLabel>(palster, "note")->text(), "Profeten in de kerk\nProfetische bewegingen.");
  // Replace writes the class into lib_spec1 and leaves lib_spec2 empty.
  Click(palster, "replace");
  EXPECT_EQ(Field<QLineEdit>(library, "lib_spec1")->text(), "112 Profeten");
  EXPECT_TRUE(Field<QLineEdit>(library, "lib_spec2")->text().isEmpty());
  DeleteWindows(screen::kClassification);
  // Paths are restored for the tests that follow.
  SetPaths(saved);
}

TEST_F(LibraryNetworkScreens, ReferencesOpenAddressesAndPreviewLinkedRecords) {
  // The notes hold a web address without a scheme, and lib_files holds two names separated by a
  // semicolon.
  RunSql("update Library set lib_notes='Read www.example.org/born, then pray', lib_files='a.doc; b.mp3' where lib_id=?",
         {sermon});
  // The link is stored from the article's side; the sermon's linked-records node must still find
  // it.
  AddLibraryLink(t.db(), article, sermon);
  QList<QUrl> opened;
  // The opener records each address instead of launching a browser, and reports success.
  SetUrlOpenerForTesting([&opened](const QUrl& url) {
    opened << url;
    return true;
  });
  auto* library = qobject_cast<Library*>(OpenScreen(screen::kLibrary, QString("*%1").arg(sermon)));
  ASSERT_NE(library, nullptr);
  Click(library, "goto_explorer");
  auto* refs = ShownWindow<LibraryExplorer>(screen::kLibraryExplorer);
  ASSERT_NE(refs, nullptr);
  QTreeWidget* tree = refs->Tree();
  // Six top nodes: the first holds the web addresses found in the notes, the second the two file
  // names.
  ASSERT_EQ(tree->topLevelItemCount(), 6);
  QTreeWidgetItem* web = tree->topLevelItem(0);
  ASSERT_EQ(web->childCount(), 1);
  // The address from the notes is shown with an http scheme added, and View hands that full
  // address to the opener.
  EXPECT_EQ(web->child(0)->text(0), "http://www.example.org/born");
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
  tree->setCurrentItem(web->child(0));
  Click(refs, "view");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl("http://www.example.org/born"));

  // Linked records are read when their node opens; choosing one previews it.
  QTreeWidgetItem* linked = tree->topLevelItem(4);
  EXPECT_EQ(linked->childCount(), 0);
  tree->setCurrentItem(linked);
  ASSERT_EQ(linked->childCount(), 1);
  tree->setCurrentItem(linked->child(0));
  EXPECT_TRUE(refs->PreviewPane()->toPlainText().contains("The new birth"));
  // The test opener is removed before the captured list it writes to goes out of scope.
  SetUrlOpenerForTesting({});
  DeleteWindows(screen::kLibraryExplorer);
}

}  // namespace
