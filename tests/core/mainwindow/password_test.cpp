#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "cli/tool_password.h"
#include "core/mainwindow/password.h"
#include "test_database.h"

using namespace vilmara;
using vilmara::testing::TestDatabase;

namespace {

class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override { UseQuickPasswordHashForTesting(true); }
  void TearDown() override { UseQuickPasswordHashForTesting(false); }

  QString StoredSlot() { return t->QueryValue("select type_val from Settings where type_id=25")->toString(); }

  TestDatabase t;
};

}  // namespace

TEST_F(PasswordTest, SetThenCheckedWithAnyMixOfCapitals) {
  SettingsArray settings;
  SetPassword(t.db(), settings, "  Kerk Pad ");
  const QString stored = StoredSlot();
  EXPECT_EQ(stored, settings.Slot(25));
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_TRUE(PasswordIsSet(stored));
  // The slot never holds the text, in any letter case. (Only the whole text is looked for: a
  // short word such as "pad" turns up in a random salt now and then.)
  EXPECT_FALSE(stored.contains("kerk pad", Qt::CaseInsensitive));
  EXPECT_FALSE(stored.contains("kerkpad", Qt::CaseInsensitive));
  // Salted: the same password twice gives two different slots.
  EXPECT_NE(StoredPassword("Kerk Pad"), StoredPassword("Kerk Pad"));

  for (const char* typed : {"kerk pad", "KERK PAD", "Kerk pad", " kErK pAd  "})
    EXPECT_TRUE(CheckPassword(t.db(), settings, typed)) << typed;
  for (const char* typed : {"kerkpad", "kerk pa", "kerk pad!", "", "pwhash1:"})
    EXPECT_FALSE(CheckPassword(t.db(), settings, typed)) << typed;
  EXPECT_EQ(StoredSlot(), stored);  // checking writes nothing
}

TEST_F(PasswordTest, AnEmptyPasswordSwitchesTheCheckOff) {
  SettingsArray settings;
  SetPassword(t.db(), settings, "secret");
  SetPassword(t.db(), settings, "   ");
  EXPECT_EQ(StoredSlot(), "");
  EXPECT_FALSE(PasswordIsSet(settings.Slot(25)));
  EXPECT_TRUE(CheckPassword(t.db(), settings, "anything"));
}

TEST_F(PasswordTest, ALegacyPlainSlotIsAcceptedOnceAndRewrittenAsAHash) {
  t->RunSql("insert into Settings (type_id, type_val) values (25, 'secret')");
  SettingsArray settings;
  LoadSettings(t.db(), settings);
  EXPECT_FALSE(CheckPassword(t.db(), settings, "secrets"));
  EXPECT_EQ(StoredSlot(), "secret");  // a wrong entry changes nothing

  EXPECT_TRUE(CheckPassword(t.db(), settings, "SECRET"));
  const QString stored = StoredSlot();
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_FALSE(stored.contains("secret"));
  // From now on only the hash answers.
  SettingsArray fresh;
  LoadSettings(t.db(), fresh);
  EXPECT_TRUE(CheckPassword(t.db(), fresh, "Secret"));
  EXPECT_FALSE(CheckPassword(t.db(), fresh, stored));
}

// The field of earlier versions cut a password to its first ten characters before it was
// hashed. Such a slot answers to the whole password, on the screen and on the command line,
// and the screen's check then stores the hash of the whole.
TEST_F(PasswordTest, ASlotStoredFromTheFirstTenCharactersStillAnswers) {
  const QString phrase = "Amazing Grace, how sweet";
  const QString cutHash = QStringLiteral("pwhash1:") + StoredPassword(phrase.left(10)).mid(8);
  for (const QString& slot : {cutHash, NormalisedPassword(phrase.left(10))}) {
    SCOPED_TRACE(slot.toStdString());
    t->RunSql("delete from Settings where type_id = 25");
    t->RunSql("insert into Settings (type_id, type_val) values (25, ?)", {slot});
    SettingsArray settings;
    LoadSettings(t.db(), settings);
    EXPECT_TRUE(PasswordMatches(slot, phrase));
    EXPECT_TRUE(PasswordMatches(slot, phrase.left(10)));
    EXPECT_FALSE(PasswordMatches(slot, phrase.left(9)));

    EXPECT_TRUE(CheckPassword(t.db(), settings, phrase));
    SettingsArray fresh;
    LoadSettings(t.db(), fresh);
    EXPECT_TRUE(PasswordMatches(fresh.Slot(25), phrase));
    EXPECT_FALSE(PasswordMatches(fresh.Slot(25), phrase.left(10)));
    EXPECT_FALSE(PasswordMatches(fresh.Slot(25), "Amazing Grace, how sour"));
  }
}

// A password of exactly ten characters set now is that password alone, not the first ten
// characters of every longer text.
TEST_F(PasswordTest, ATenCharacterPasswordRefusesLongerTextsThatBeginWithIt) {
  SettingsArray settings;
  LoadSettings(t.db(), settings);
  SetPassword(t.db(), settings, "Psalm23:1!");
  SettingsArray fresh;
  LoadSettings(t.db(), fresh);
  EXPECT_TRUE(CheckPassword(t.db(), fresh, "psalm23:1!"));
  for (const char* longer : {"Psalm23:1!x", "Psalm23:1! and more"}) {
    EXPECT_FALSE(PasswordMatches(fresh.Slot(25), longer)) << longer;
    EXPECT_FALSE(CheckPassword(t.db(), fresh, longer)) << longer;
  }
}

TEST_F(PasswordTest, ADamagedHashNeverLetsAnyoneIn) {
  for (const QString& stored : {QStringLiteral("pwhash1:"), QStringLiteral("pwhash2:"),
                                QStringLiteral("pwhash1:$argon2id$v=19$m=8,t=1,p=1$x$y"),
                                QStringLiteral("pwhash1:") + QString(300, 'a')}) {
    EXPECT_TRUE(PasswordIsSet(stored));
    EXPECT_FALSE(PasswordMatches(stored, "")) << stored.toStdString();
    EXPECT_FALSE(PasswordMatches(stored, stored)) << stored.toStdString();
  }
}

// The command-line tools on a protected database.
class ToolPasswordTest : public PasswordTest {
 protected:
  void SetUp() override {
    PasswordTest::SetUp();
    SettingsArray settings;
    SetPassword(t.db(), settings, "Secret");
  }
  void TearDown() override {
    SetPasswordSourceForTesting({});
    PasswordTest::TearDown();
  }

  // Runs a tool; `typed` is what the terminal or standard input gives (nullopt: nothing there).
  int Run(QStringList args, std::optional<QString> typed, QString* out, QString* err, bool* askedStdin = nullptr) {
    SetPasswordSourceForTesting([typed, askedStdin](bool fromStdin) {
      if (askedStdin) *askedStdin = fromStdin;
      return typed;
    });
    QTextStream o(out), e(err);
    const int status = RunCommandLineTool(QStringList{"vilmara"} + args + QStringList{"--database", t.Path()}, o, e);
    o.flush();
    e.flush();
    return status;
  }
};

TEST_F(ToolPasswordTest, QueryAndCheckAskForThePassword) {
  for (const QStringList& tool : {QStringList{"--query", "select type_id from Settings where type_id=14"},
                                  QStringList{"--check"}}) {
    QString out, err;
    bool fromStdin = true;
    EXPECT_EQ(Run(tool, std::nullopt, &out, &err, &fromStdin), 1);
    EXPECT_FALSE(fromStdin);  // without --password-stdin the terminal is asked
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.contains("protected with a password")) << err.toStdString();

    out.clear();
    err.clear();
    EXPECT_EQ(Run(tool + QStringList{"--password-stdin"}, QString("secret!"), &out, &err, &fromStdin), 1);
    EXPECT_TRUE(fromStdin);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, "vilmara: the password is not correct.\n");
    EXPECT_FALSE(err.contains("secret!"));

    out.clear();
    err.clear();
    EXPECT_EQ(Run(tool + QStringList{"--password-stdin"}, QString(" SECRET"), &out, &err), 0) << err.toStdString();
    EXPECT_FALSE(out.isEmpty());
  }
}

TEST_F(ToolPasswordTest, AnUnprotectedDatabaseAsksNothing) {
  SettingsArray settings;
  SetPassword(t.db(), settings, "");
  QString out, err;
  bool asked = false;
  SetPasswordSourceForTesting([&asked](bool) {
    asked = true;
    return std::optional<QString>();
  });
  QTextStream o(&out), e(&err);
  EXPECT_EQ(RunCommandLineTool({"vilmara", "--check", "--database", t.Path()}, o, e), 0);
  EXPECT_FALSE(asked);
}
