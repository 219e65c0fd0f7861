#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/help_window.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/time_fields.h"
#include "scripted_dialogs.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::ScriptedDialogs;
using vilmara::testing::TestDatabase;

TEST(Framework, OpenScreenToleratesScreensThatDoNotExistYet) {
  ScriptedDialogs dialogs;
  EXPECT_EQ(OpenScreen("roster_list", "*"), nullptr);
  EXPECT_EQ(dialogs.LastTitle(), "Message");
  EXPECT_EQ(dialogs.LastText(), "This part of Vilmara is not available yet.");
}

TEST(Framework, ProgressWindow) {
  ShowProgress("", 100);  // not shown: nothing happens
  EXPECT_FALSE(ProgressShown());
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
  dialogs.FileNext(existing);
  dialogs.AnswerNext(Dialogs::Answer::No);  // not over this one
  dialogs.FileNext(dir.path() + "/new.csv");
  EXPECT_EQ(ChooseFile(1), dir.path() + "/new.csv");
  EXPECT_EQ(dialogs.Messages()[1].text, "The file [" + existing + "] already exists.\r\n\r\nDo you want to overwrite ?");

  dialogs.Clear();
  dialogs.FileNext(dir.path() + "/missing.csv");
  dialogs.FileNext(existing);
  EXPECT_EQ(ChooseFile(0), existing);
  EXPECT_EQ(dialogs.Messages()[1].text, "The file [" + dir.path() + "/missing.csv] does not exist.");
  EXPECT_EQ(ChooseFile(0), "");  // the user gave up
}

TEST(Framework, OpenDocumentUsesUrlsAndReportsFailures) {
  ScriptedDialogs dialogs;
  QList<QUrl> opened;
  SetUrlOpenerForTesting([&](const QUrl& url) {
    opened << url;
    return true;
  });
  OpenDocument(nullptr, "https://example.org/a b");
  OpenDocument(nullptr, "mailto:pastor@example.org");
  OpenDocument(nullptr, "/no/such/file.doc");
  SetUrlOpenerForTesting({});
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].scheme(), "mailto");
  EXPECT_EQ(dialogs.LastText(), "The link to [/no/such/file.doc] cannot be opened.");
  EXPECT_EQ(DocumentUrl("C:\\Docs\\sermon.doc; rm -rf ~").scheme(), "file");  // a file name stays a file name
}

TEST(Framework, DateFieldKeepsTheFocusOnAWrongDate) {
  ScriptedDialogs dialogs;
  DateField field;
  field.show();
  field.Edit()->setText("31-2-2026");
  EXPECT_FALSE(field.Validate());
  EXPECT_EQ(dialogs.LastText(), "You have to enter a valid date, or leave the field empty,");
  field.Edit()->setText("5/1/2026");
  EXPECT_TRUE(field.Validate());
  EXPECT_EQ(field.Text(), "05-Jan-2026");
  EXPECT_EQ(field.IsoDate(), "2026-01-05");
  field.Edit()->setText("");
  EXPECT_TRUE(field.Validate());
  EXPECT_EQ(field.IsoDate(), "");
}

TEST(Framework, TimePairFollowsAndRejects) {
  ScriptedDialogs dialogs;
  QComboBox from, until;
  from.setEditable(true);
  until.setEditable(true);
  FillTimeList(&from);
  EXPECT_EQ(from.itemText(0), "08:00");
  from.setEditText("10:00");
  ValidateTimePair(&from, &until, &from);
  EXPECT_EQ(until.currentText(), "10:00");
  until.setEditText("09:00");
  ValidateTimePair(&from, &until, &until);
  EXPECT_EQ(until.currentText(), "10:00");
  from.setEditText("930");
  ValidateTimePair(&from, &until, &from);
  EXPECT_EQ(from.currentText(), "");
  EXPECT_EQ(dialogs.LastText(), "The time you entered is not correct!");
}

TEST(Framework, ChoicesNotesAndPicker) {
  TestDatabase t;
  ScriptedDialogs dialogs;
  QComboBox list;
  FillChoices(&list, "Sections;-;Churches", 2);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.itemText(1), QString(20, QChar(0x2014)));
  EXPECT_EQ(list.currentText(), "Churches");

  FillListChoice(&list, "ActionTypes");
  EXPECT_EQ(list.itemText(1), "Pending");
  EXPECT_EQ(list.itemData(1).toInt(), 2);

  QPlainTextEdit notes;
  notes.setPlainText("short");
  dialogs.NotesNext("a much longer text");
  ViewNotes(&notes);
  EXPECT_EQ(notes.toPlainText(), "a much longer text");
  dialogs.NotesNext("");
  ViewNotes(&notes);
  EXPECT_EQ(notes.toPlainText(), "a much longer text");  // an emptied viewer does not empty the field

  RunSql("insert into Contacts (con_city) values ('Amsterdam')");
  QLineEdit city;
  city.setText("Zwolle ");
  dialogs.PickNext(Dialogs::PickAnswer::Add, "Amsterdam");
  PickValue(&city, "contacts", "con_city");
  EXPECT_EQ(city.text(), "Zwolle Amsterdam");
  EXPECT_EQ(dialogs.LastTitle(), "Select (1)");
}

TEST(Framework, HelpOpensAtTheSubject) {
  EXPECT_EQ(HelpPage("Actions"), ":/help/actions.html");
  EXPECT_EQ(HelpPage("No such subject"), ":/help/introduction.html");
  ShowHelp("Actions");
  EXPECT_EQ(ShownHelpPage(), ":/help/actions.html");
  EXPECT_TRUE(QFile(":/help/introduction.html").exists());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "help") w->close();
}
