/*
 * Fixture for the contact-card tests. SetUp registers the screens, saves the current application
 * paths, points them at the test database's folder, creates the pictures folder and seeds two
 * contact types. TearDown hides and deletes any loaded "contacts" screen before restoring the
 * saved paths. The static helpers find widgets by object name, which is the column name, and read
 * stored values back through plain SQL, so tests can drive the card and check the table.
 */
#pragma once
// The contact card under test: a database with a few list rows, a pinned day, a pictures
// folder of its own, and helpers to reach the card's fields by their column names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "gui/contacts/contacts.h"
#include "gui/framework/date_field.h"
#include "gui/framework/screen_registry.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "snapshot.h"
#include "test_database.h"

namespace vilmara::testing {

class ContactsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllScreens();
    savedPaths = Paths();
    // The paths come from the test database's folder, so any picture files go into this test's own
    // folder.
    SetPaths(ResolvePaths(t.Folder()));
    QDir().mkpath(Paths().picturesFolder);
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1), (3, 'Friend', 2)");
  }
  void TearDown() override {
    if (Screen* s = LoadedScreen("contacts")) {
      s->hide();
      // Deleted before the paths are restored and before the database member is destroyed.
      delete s;  // it holds on to this test's database otherwise
    }
    QApplication::processEvents();
    SetPaths(savedPaths);
  }

  qint64 AddContact(const QString& surname, const QString& first = QString(), int type = 2) {
    // An empty first name is stored as NULL rather than as an empty string.
    RunSql("insert into Contacts (con_type_id, con_fullname, con_firstname) values (?, ?, ?)",
           {type, surname, first.isEmpty() ? QVariant() : QVariant(first)});
    return LastInsertId();
  }

  Contacts* Open(const QString& openingText) {
    auto* screen = qobject_cast<Contacts*>(OpenScreen("contacts", openingText));
    // A non-fatal check, so the caller still gets the null pointer and has to check it itself.
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  static QLineEdit* Line(QWidget* s, const char* name) { return Field<QLineEdit>(s, name); }
  static DateField* Date(QWidget* s, const char* name) { return Field<DateField>(s, name); }
  static QPushButton* Button(QWidget* s, const char* name) { return Field<QPushButton>(s, name); }
  static void Click(QWidget* s, const char* name) {
    // Any kind of button is accepted; a missing one is recorded as a failure without ending the
    // test.
    if (auto* b = s->findChild<QAbstractButton*>(QString::fromLatin1(name)))
      b->click();
    else
      ADD_FAILURE() << "no button " << name;
    // Runs the events queued by the click, such as reloads and deferred closes, before the test
    // looks at the result.
    QApplication::processEvents();
  }
  static void Choose(QWidget* s, const char* name, const QString& text) {
    auto* list = Field<QComboBox>(s, name);
    const int index = list->findText(text);
    // Gives up before setting anything when the text is not in the list; the fatal assert returns
    // only from this helper.
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
  }
  static QString Stored(const QString& column, qint64 id) {
    // The column name is put into the SQL text, while the id is bound as a parameter.
    return QueryValue("select " + column + " from Contacts where con_id = ?", {id})->toString();
  }
  static int Count(const QString& sql, const SqlParams& params = {}) { return QueryValue(sql, params)->toInt(); }

  // Declared first, so the database exists before SetUp resolves paths from its folder.
  TestDatabase t;
  FlowDialogs dialogs;
  // Pins the day to 1 Jun 2025, which the birth-date and age checks rely on.
  PinnedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 0))};
  AppPaths savedPaths;
};

}  // namespace vilmara::testing
