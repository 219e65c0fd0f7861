/*
 * Exercises the shared screen framework one function at a time: unknown screens, the progress
 * window, file choice, opening documents, date and time fields, Escape handling, default answers
 * of questions, the value picker, choice lists and the help window. Most tests record message
 * boxes and answer them from a queue through ScriptedDialogs or FlowDialogs. Where real dialogs
 * are used, a zero-delay timer presses keys inside the modal box once its event loop runs, so the
 * blocking call returns. The time checks work on a pair of editable from and until combo boxes.
 */
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/help_window.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/time_fields.h"
#include "gui/framework/widget_dialogs.h"
#include "core/records/error_report.h"
#include "core/records/value_picker.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ShownWindow;
using vilmara::testing::FlowDialogs;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

TEST(Framework, OpenScreenToleratesScreensThatDoNotExistYet) {
  ScriptedDialogs dialogs;
  // OpenScreen returns null for a name with no registered screen and shows a box titled Message
  // instead.
  EXPECT_EQ(OpenScreen("roster_list", "*"), nullptr);
  EXPECT_EQ(dialogs.LastTitle(), "Message");
  EXPECT_EQ(dialogs.LastText(), "This part of Vilmara is not available yet.");
}

TEST(Framework, ProgressWindow) {
  ShowProgress("", 100);  // not shown: nothing happens
  EXPECT_FALSE(ProgressShown());
  // A value of 0 opens the window with the default label. Later calls append " ..." to a given
  // label, an empty label keeps the previous one, and 100 closes the window.
  ShowProgress("Copying", 0);
  EXPECT_TRUE(ProgressShown());
  EXPECT_EQ(ProgressLabel(), "Loading data ...");
  ShowProgress("Copying", 40);
  EXPECT_EQ(ProgressLabel(), "Copying ...");
  ShowProgress("", 60);
  EXPECT_EQ(ProgressLabel(), "Copying ...");
  ShowProgress("", 100);
  EXPECT_FALSE(ProgressShown());
}

TEST(Framework, ChooseFileAsksBeforeOverwriting) {
  QTemporaryDir dir;
  const QString existing = dir.path() + "/list.csv";
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ScriptedDialogs dialogs;
  // ChooseFile(1) picks a file to write: an existing file brings the overwrite question, No asks
  // for another file, and the new name is returned.
  dialogs.FileNext(existing);
  dialogs.AnswerNext(Dialogs::Answer::No);  // not over this one
  dialogs.FileNext(dir.path() + "/new.csv");
  EXPECT_EQ(ChooseFile(1), dir.path() + "/new.csv");
  // Messages()[0] is the first file choice, so [1] is the overwrite question.
  EXPECT_EQ(dialogs.Messages()[1].text, "The file [" + existing + "] already exists.\r\n\r\nDo you want to overwrite ?");

  dialogs.Clear();
  // ChooseFile(0) picks a file to read: a missing file is reported and the choice is asked again,
  // and an existing file is returned.
  dialogs.FileNext(dir.path() + "/missing.csv");
  dialogs.FileNext(existing);
  EXPECT_EQ(ChooseFile(0), existing);
  EXPECT_EQ(dialogs.Messages()[1].text, "The file [" + dir.path() + "/missing.csv] does not exist.");
  // No scripted file is left, so the choice comes back empty and ChooseFile returns an empty
  // string.
  EXPECT_EQ(ChooseFile(0), "");  // the user gave up
}

TEST(Framework, OpenDocumentUsesUrlsAndReportsFailures) {
  ScriptedDialogs dialogs;
  QList<QUrl> opened;
  // The opener is replaced so nothing is launched; it records each URL and reports success.
  SetUrlOpenerForTesting([&](const QUrl& url) {
    opened << url;
    return true;
  });
  OpenDocument(nullptr, "https://example.org/a b");
  OpenDocument(nullptr, "mailto:pastor@example.org");
  OpenDocument(nullptr, "/no/such/file.doc");
  SetUrlOpenerForTesting({});
  // Only the web and mail links reached the opener; the local path names no existing file, so it
  // is reported instead.
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].scheme(), "mailto");
  EXPECT_EQ(dialogs.LastText(), "The link to [/no/such/file.doc] cannot be opened.");
  EXPECT_EQ(DocumentUrl("C:\\Docs\\sermon.doc; rm -rf ~").scheme(), "file");  // a file name stays a file name
}

TEST(Framework, DateFieldKeepsTheFocusOnAWrongDate) {
  ScriptedDialogs dialogs;
  DateField field;
  field.show();
  // 31 February does not exist, so the check fails with a message.
  field.Edit()->setText("31-2-2026");
  EXPECT_FALSE(field.Validate());
  EXPECT_EQ(dialogs.LastText(), "You have to enter a valid date, or leave the field empty,");
  // Entries with slashes are read day first, so 5/1 is 5 January, and the field shows it as
  // 05-Jan-2026.
  field.Edit()->setText("5/1/2026");
  EXPECT_TRUE(field.Validate());
  EXPECT_EQ(field.Text(), "05-Jan-2026");
  EXPECT_EQ(field.IsoDate(), "2026-01-05");
  // An empty date is accepted and gives an empty ISO date.
  field.Edit()->setText("");
  EXPECT_TRUE(field.Validate());
  EXPECT_EQ(field.IsoDate(), "");
}

TEST(Framework, TimePairFollowsAndRejects) {
  ScriptedDialogs dialogs;
  QComboBox from, until;
  from.setEditable(true);
  until.setEditable(true);
  // The time list starts at 08:00.
  FillTimeList(&from);
  EXPECT_EQ(from.itemText(0), "08:00");
  from.setEditText("10:00");
  // The third argument names the field just changed; here a from time with an empty until time is
  // copied into it.
  ValidateTimePair(&from, &until, &from);
  EXPECT_EQ(until.currentText(), "10:00");
  until.setEditText("09:00");
  // An until time before the from time is set back to the from time.
  ValidateTimePair(&from, &until, &until);
  EXPECT_EQ(until.currentText(), "10:00");
  from.setEditText("930");
  // 930 cannot be read as a time, so the from field is emptied and a message is shown.
  ValidateTimePair(&from, &until, &from);
  EXPECT_EQ(from.currentText(), "");
  EXPECT_EQ(dialogs.LastText(), "The time you entered is not correct!");
}

TEST(Framework, AWrongTimeIsEmptiedAloneWhileItsMessageTakesTheFocus) {
  ScriptedDialogs dialogs;
  QComboBox from, until;
  from.setEditable(true);
  until.setEditable(true);
  from.setEditText("15:45");
  until.setEditText("17:45");

  // The box takes the focus from the until list, whose own check runs while the box is open.
  from.setEditText("930");
  // The until check runs while the from field's box is open; it must add no second box and leave
  // 17:45 alone.
  dialogs.DuringNextBox([&] { ValidateTimePair(&from, &until, &until); });
  EXPECT_FALSE(ValidateTimePair(&from, &until, &from));
  EXPECT_EQ(from.currentText(), "");
  EXPECT_EQ(until.currentText(), "17:45");
  EXPECT_EQ(dialogs.Texts(), QStringList{"The time you entered is not correct!"});

  // The check before storing: a time that cannot be read refuses and keeps its text, and so
  // does an until time whose from time was emptied.
  struct Case {
    const char* from;
    const char* until;
    bool stored;
    const char* message;
  };
  // Four digits such as 1745 are read as a time, but three digits such as 930 are not. A refused
  // pair shows one message and keeps both texts as typed.
  const Case cases[] = {
      {"9:30", "1745", true, ""},
      {"", "", true, ""},
      {"930", "17:45", false, "The time you entered is not correct!"},
      {"09:30", "25:00", false, "The time you entered is not correct!"},
      {"", "17:45", false, "The times entered are not correct!"},
  };
  // Each case starts with an empty message list, so LastText is empty when the case showed
  // nothing.
  for (const Case& c : cases) {
    dialogs.Clear();
    from.setEditText(c.from);
    until.setEditText(c.until);
    EXPECT_EQ(NormalizeTimePair(&from, &until), c.stored) << c.from << "-" << c.until;
    EXPECT_EQ(dialogs.LastText(), c.message) << c.from << "-" << c.until;
    if (!c.stored) {
      EXPECT_EQ(from.currentText() + "-" + until.currentText(), QString(c.from) + "-" + c.until);
    }
  }
  // The last case left the from field empty.
  EXPECT_EQ(from.currentText(), "");
  from.setEditText("9:30");
  until.setEditText("1745");
  NormalizeTimePair(&from, &until);
  // Normalizing writes back the times as read: 9:30 gains a leading zero, and 1745 gains a colon.
  EXPECT_EQ(from.currentText() + "-" + until.currentText(), "09:30-17:45");
}

namespace {

// A screen that counts its Backs instead of leaving.
class CountingScreen : public Screen {
 public:
  CountingScreen() : Screen("counting", "Introduction") {}
  void Back() override { ++backs; }
  int backs = 0;
};

// Presses Escape as the window system delivers it, shortcuts first: to the open popup, which
// has the keyboard, else to the screen's window and its focused widget.
void PressEscape(QWidget* screen) {
  QWidget* popup = QApplication::activePopupWidget();
  QTest::keyClick(popup ? popup->windowHandle() : screen->windowHandle(), Qt::Key_Escape);
  QApplication::processEvents();
}

}  // namespace

TEST(Framework, EscapeIsBackOnlyWhenNoPopupOrEditorTakesIt) {
  CountingScreen screen;
  auto* layout = new QVBoxLayout(&screen);
  auto* list = new QComboBox(&screen);
  list->addItems({"Meeting", "Visit", "Wedding"});
  auto* times = new QComboBox(&screen);
  times->setEditable(true);
  times->addItems({"08:00", "08:30"});
  auto* grid = new QTableWidget(2, 1, &screen);
  grid->setItem(0, 0, new QTableWidgetItem("Member"));
  auto* text = new QLineEdit(&screen);
  for (QWidget* w : std::initializer_list<QWidget*>{list, times, grid, text}) layout->addWidget(w);
  screen.show();
  screen.activateWindow();
  // Focus and key delivery need the window to be active, so the test stops if it never becomes
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

  // For both the plain and the editable box, Escape closes the open popup and must not reach Back.
  for (QComboBox* combo : {list, times}) {
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(QApplication::activePopupWidget()) << combo->isEditable();
    PressEscape(&screen);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(screen.backs, 0) << "editable: " << combo->isEditable();
  }

  // The offscreen platform leaves the closed popup as the active window.
  screen.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  // Opens the cell's editor; Escape must cancel the edit, keep Member, and count no Back.
  grid->editItem(grid->item(0, 0));
  QApplication::processEvents();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));  // the cell's editor
  PressEscape(&screen);
  EXPECT_EQ(screen.backs, 0);
  EXPECT_EQ(grid->item(0, 0)->text(), "Member");

  // With nothing open, Escape is Back, from a field as from a list.
  for (QWidget* w : std::initializer_list<QWidget*>{text, list, grid}) {
    w->setFocus();
    // Comparing with the count before each press checks exactly one Back per press.
    const int before = screen.backs;
    PressEscape(&screen);
    EXPECT_EQ(screen.backs, before + 1) << w->metaObject()->className();
  }
}

TEST(Framework, DestructiveQuestionsDefaultToNo) {
  FlowDialogs dialogs;
  QTemporaryDir dir;
  const QString existing = dir.path() + "/list.csv";
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  // The queued answers keep each call going; the checks are on how each question was shown, not on
  // the answer given.
  dialogs.AnswerNext(Dialogs::Answer::No);
  ConfirmClose("Edit information");
  dialogs.AnswerNext(Dialogs::Answer::No);
  ReportError("X, Subject");
  dialogs.FileNext(existing);
  dialogs.AnswerNext(Dialogs::Answer::Yes);
  ChooseFile(1);
  ShowMessage(kConfirm, "Do you want to make a copy of this appointment?");  // nothing is lost
  // Five entries in order: the close question, the error report, the file choice, the overwrite
  // question and the copy question.
  ASSERT_EQ(dialogs.Messages().size(), 5);
  const auto& shown = dialogs.Messages();
  EXPECT_TRUE(shown[0].defaultNo) << shown[0].text.toStdString();
  EXPECT_TRUE(shown[1].defaultNo) << shown[1].text.toStdString();
  EXPECT_TRUE(shown[3].defaultNo) << shown[3].text.toStdString();  // [2] is the file dialog
  EXPECT_FALSE(shown[4].defaultNo);
  EXPECT_EQ(shown[3].title, "Confirm");

  // The real box: Enter answers No where No is the default, Yes elsewhere.
  for (const auto buttons : {Dialogs::Buttons::YesNoDefaultNo, Dialogs::Buttons::YesNo}) {
    // The timer fires once the modal box's own event loop runs, and Return goes to its default
    // button; without it, Box would not return.
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
    WidgetDialogs real;
    const auto answer = real.Box(Dialogs::Icon::Question, "Confirm", "Do you want to delete this information?", buttons);
    EXPECT_EQ(answer, buttons == Dialogs::Buttons::YesNo ? Dialogs::Answer::Yes : Dialogs::Answer::No);
  }
}

TEST(Framework, EscapeInThePickerAddsNothing) {
  const QStringList values = {"Kerkstraat 1", "Dorpsweg 2"};
  // Runs the real picker; `keys` are typed into its list once it shows.
  auto pick = [&](std::function<void(QWidget*)> keys, QString* chosen) {
    QTimer::singleShot(0, [keys] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      keys(dialog->findChild<QListWidget*>());
      if (dialog->isVisible()) dialog->close();  // never leave a test blocked
    });
    WidgetDialogs real;
    return real.PickValue("Select (2)", "You can choose from below values", values, chosen);
  };
  QString chosen = "unchanged";
  // Escape answers Back and leaves chosen untouched.
  EXPECT_EQ(pick([](QWidget* list) { QTest::keyClick(list, Qt::Key_Escape); }, &chosen), Dialogs::PickAnswer::Back);
  EXPECT_EQ(chosen, "unchanged");
  // With Back, ApplyPickedValue returns the field's own text, so Zwolle stays.
  EXPECT_EQ(ApplyPickedValue("Zwolle", Dialogs::PickAnswer::Back, chosen), "Zwolle");

  EXPECT_EQ(pick(
                [](QWidget* list) {
                  // Down moves to the second of the two values, and Return answers Add with it.
                  QTest::keyClick(list, Qt::Key_Down);
                  QTest::keyClick(list, Qt::Key_Return);
                },
                &chosen),
            Dialogs::PickAnswer::Add);
  EXPECT_EQ(chosen, "Dorpsweg 2");
}

TEST(Framework, ChoicesNotesAndPicker) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  QComboBox list;
  // The - entry becomes a separator row of 20 copies of one dash character, and 2 selects the
  // third entry, Churches.
  FillChoices(&list, "Sections;-;Churches", 2);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.itemText(1), QString(20, QChar(0x2014)));
  EXPECT_EQ(list.currentText(), "Churches");

  // Entries come from the ActionTypes table, each with its id as item data; item 1 is Pending with
  // id 2.
  FillListChoice(&list, "ActionTypes");
  EXPECT_EQ(list.itemText(1), "Pending");
  EXPECT_EQ(list.itemData(1).toInt(), 2);

  QPlainTextEdit notes;
  notes.setPlainText("short");
  dialogs.NotesNext("a much longer text");
  // A longer text returned from the viewer replaces the field's text.
  ViewNotes(&notes);
  EXPECT_EQ(notes.toPlainText(), "a much longer text");
  dialogs.NotesNext("");
  ViewNotes(&notes);
  EXPECT_EQ(notes.toPlainText(), "a much longer text");  // an emptied viewer does not empty the field

  RunSql("insert into Contacts (con_city) values ('Amsterdam')");
  QLineEdit city;
  city.setText("Zwolle ");
  dialogs.PickNext(Dialogs::PickAnswer::Add, "Amsterdam");
  // Add appends the picked value to the text already in the field. The picker's title counts the
  // one city stored.
  PickValue(&city, "contacts", "con_city");
  EXPECT_EQ(city.text(), "Zwolle Amsterdam");
  EXPECT_EQ(dialogs.LastTitle(), "Select (1)");
}

TEST(Framework, HelpOpensAtTheSubject) {
  // Subjects map to pages in the help resources; an unknown subject falls back to the
  // introduction.
  EXPECT_EQ(HelpPage("Actions"), ":/help/actions.html");
  EXPECT_EQ(HelpPage("No such subject"), ":/help/introduction.html");
  ShowHelp("Actions");
  EXPECT_EQ(ShownHelpPage(), ":/help/actions.html");
  EXPECT_TRUE(QFile(":/help/introduction.html").exists());
  // Closes the help window so the next test starts without one.
  if (QWidget* help = ShownWindow("help")) help->close();
}

TEST(Framework, HelpWindowGoesBackForwardHomeAndClosesOnEscape) {
  ShowHelp("Actions");
  QWidget* help = ShownWindow("help");
  ASSERT_NE(help, nullptr);
  auto* browser = help->findChild<QTextBrowser*>();
  auto action = [help](const char* name) {
    auto* a = help->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  };
  // Back starts disabled because no page has been left yet.
  EXPECT_FALSE(action("help_back")->isEnabled());
  browser->setSource(QUrl("qrc:/help/agenda.html"));  // a link followed
  EXPECT_EQ(ShownHelpPage(), ":/help/agenda.html");
  ASSERT_TRUE(action("help_back")->isEnabled());
  action("help_back")->trigger();
  EXPECT_EQ(ShownHelpPage(), ":/help/actions.html");
  action("help_forward")->trigger();
  EXPECT_EQ(ShownHelpPage(), ":/help/agenda.html");
  action("help_home")->trigger();
  EXPECT_EQ(ShownHelpPage(), ":/help/introduction.html");

  // Escape in the browser closes the help window, after which no page is reported as shown.
  QTest::keyClick(browser, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(ShownHelpPage(), "");
}

TEST(Framework, HelpPagesShowCaptionsWithoutTheirAccelerators) {
  HelpPage("Introduction");  // loads the pages
  const QDir pages(":/help");
  ASSERT_FALSE(pages.entryList({"*.html"}).isEmpty());
  for (const QString& name : pages.entryList({"*.html"})) {
    QFile page(pages.filePath(name));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // &amp; followed by a letter would show a caption's accelerator mark, such as &Name, in the
    // page text.
    EXPECT_FALSE(text.contains(QRegularExpression("&amp;[A-Za-z]"))) << name.toStdString();
  }
}
