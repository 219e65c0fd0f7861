// The card opened from a list walks that list's rows.
#include "contacts_fixture.h"
#include "gui/framework/grid_list.h"

using namespace vilmara;
using vilmara::testing::ContactsFixture;

namespace {

class ContactsFromList : public ContactsFixture {
 protected:
  void SetUp() override {
    ContactsFixture::SetUp();
    // The list shows the contacts by name; the card follows the list's order, not its own.
    c = AddContact("Claassen", "Cor");
    a = AddContact("Aalders", "Anna");
    b = AddContact("Bakker", "Bram");
    host.setObjectName("contacts_list");
    grid = new GridList(&host);
    host.show();
    grid->FillList("select con_fullname, con_id from Contacts order by con_fullname", "Name;");
  }
  qint64 Shown(Contacts* s) { return s->property("shownContactId").toLongLong(); }

  QWidget host;
  GridList* grid = nullptr;
  qint64 a = 0, b = 0, c = 0;
};

TEST_F(ContactsFromList, StepsThroughTheCallingGridAndStopsAtItsEnds) {
  ASSERT_TRUE(grid->OpenFromList("V2", "contacts"));
  auto* s = qobject_cast<Contacts*>(LoadedScreen("contacts"));
  ASSERT_TRUE(s);
  EXPECT_EQ(grid->CurrentRow(), 1);
  EXPECT_EQ(Shown(s), a);
  EXPECT_EQ(s->PositionText(), "1 from 3");
  EXPECT_FALSE(Button(s, "insert")->isEnabled());

  // Previous on the first row: no move, no reload, nothing stored.
  Line(s, "con_city")->setText("Kampen");
  Click(s, "conn_previous");
  EXPECT_EQ(grid->CurrentRow(), 1);
  EXPECT_EQ(Line(s, "con_city")->text(), "Kampen");
  EXPECT_EQ(Stored("con_city", a), "");

  Click(s, "conn_next");
  EXPECT_EQ(Stored("con_city", a), "Kampen");
  EXPECT_EQ(grid->CurrentRow(), 2);
  EXPECT_EQ(Shown(s), b);
  EXPECT_EQ(s->windowTitle(), "My contacts: Bram Bakker");
  Click(s, "conn_last");
  EXPECT_EQ(Shown(s), c);
  EXPECT_EQ(s->PositionText(), "3 from 3");
  Click(s, "conn_next");
  EXPECT_EQ(grid->CurrentRow(), 3);
  EXPECT_EQ(Shown(s), c);
  Click(s, "conn_first");
  EXPECT_EQ(Shown(s), a);

  // Opened again from another row of the list: that row's contact.
  grid->SetCurrentRow(2);
  grid->OpenFromList("V2", "contacts");
  EXPECT_EQ(Shown(s), b);
  EXPECT_EQ(s->PositionText(), "2 from 3");
}

TEST_F(ContactsFromList, ViewWithAStarShowsOneContactAndOtherScreensGetTheId) {
  grid->SetCurrentRow(3);
  grid->OpenFromList("V2*", "contacts");
  auto* s = qobject_cast<Contacts*>(LoadedScreen("contacts"));
  ASSERT_TRUE(s);
  EXPECT_EQ(Shown(s), c);
  EXPECT_EQ(s->PositionText(), "1 from 1");
  Click(s, "conn_previous");
  EXPECT_EQ(Shown(s), c);
  EXPECT_EQ(grid->CurrentRow(), 3);

  // A screen that does not walk lists is opened with "*" and the id, as before.
  QString openedWith;
  class Recorder : public Screen {
   public:
    explicit Recorder(QString* into) : Screen("family_edit", "Contacts"), into_(into) {}
    bool Open() override {
    *into_ = OpeningText();
    return true;
  }
    QString* into_;
  };
  RegisterScreen("family_edit", [&openedWith] { return new Recorder(&openedWith); });
  grid->OpenFromList("V2", "family_edit");
  EXPECT_EQ(openedWith, "*" + QString::number(c));
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "family_edit") w->close();
  RegisterScreen("family_edit", {});
  RegisterAllScreens();
}

TEST_F(ContactsFromList, AListThatWentAwayLeavesAnEmptyCard) {
  grid->OpenFromList("V2", "contacts");
  auto* s = qobject_cast<Contacts*>(LoadedScreen("contacts"));
  ASSERT_TRUE(s);
  delete grid;
  grid = nullptr;
  Click(s, "conn_next");  // the list is gone: nothing to walk, nothing breaks
  EXPECT_EQ(Shown(s), a);
  Open("*&");
  EXPECT_EQ(Shown(s), 0);
  EXPECT_EQ(s->windowTitle(), "My contacts");
  EXPECT_FALSE(Line(s, "con_fullname")->isEnabled());
}

}  // namespace
