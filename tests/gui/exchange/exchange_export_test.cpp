/*
 * Tests the library exchange export, which writes the chosen Library records, their Bible
 * references and whether they hold a document into an SQLite exchange file. SetUp registers the
 * export action and inserts one library type and one Bible book. It also inserts three titled
 * records, keeping their ids in `ids`, and gives only the first two references and one RTF
 * document. Found builds the hand-over, and Rows opens the written file read-only and flattens
 * each lib row into one string. The failure test checks that a file which is not an exchange file
 * is reported and left unchanged.
 */
#include "gui/exchange/exchange_export.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/search/found_records.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/progress.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

class ExchangeExportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterExchangeExport();
    RunSql("insert into LibraryTypes (type_id, type_val, type_srt) values (2, 'Sermon', 1)");
    RunSql("insert into BibleTypes (type_id, type_val, type_srt) values (2, 'John', 43)");
    for (const char* title : {"Hope", "Faith", "Love"}) {
      RunSql("insert into Library (lib_type_id, lib_title) values (2, ?)", {title});
      ids << LastInsertId();
    }
    // `?1` is bound once and used in both rows, so both references belong to "Hope".
    RunSql("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref) values "
           "(?1, 2, 3016, 3016, '3:16'), (?1, 2, 1001, 1005, '1:1 - 1:5')",
           {ids[0]});
    RunSql("insert into LibraryDocs (libdoc_lib_id, libdoc_rtext) values (?, '{\\rtf1 Hope in dark days.}')", {ids[0]});
  }
  FoundRecords Found(const QList<qint64>& chosen, const QString& file) {
    FoundRecords found;
    found.kind = SearchKind::kLibrary;
    found.action = FoundAction::kExchangeExport;
    found.ids = chosen;
    found.filePath = file;
    return found;
  }
  // The rows of the exchange file: title, Bible reference and whether the row has the text.
  QStringList Rows(const QString& file) {
    // The file is reopened read-only, so checking it cannot change what the export wrote.
    const auto exchange = Database::Open(file, Database::Mode::ReadOnly);
    const RowSet rows = exchange->OpenRecords(
        "select lib_title || ' ' || coalesce(bible_ref, '-') || ' ' || (libdoc_rtext is not null) from lib "
        "order by rowid");
    QStringList texts;
    for (int r = 0; r < rows.Count(); ++r) texts << rows.At(r, 0).toString();
    return texts;
  }
  TestDatabase t;
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
  QList<qint64> ids;
};

TEST_F(ExchangeExportRun, WritesTheChosenRecordsAndSaysWhatTheFileIsFor) {
  const QString file = dir.filePath("exchange.sqlite");
  ASSERT_TRUE(RunFoundAction(Found({ids[2], ids[0]}, file)));
  // "Love" (ids[2]) comes first as chosen. "Hope" gives one row per reference, and the reference
  // with the lower bible_from comes first even though it was inserted second.
  EXPECT_EQ(Rows(file), (QStringList{"Love - 0", "Hope 1:1 - 1:5 1", "Hope 3:16 1"}));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.LastTitle(), "Message");
  EXPECT_EQ(dialogs.LastText(),
            "The file [exchange.sqlite] has been created.\r\n"
            "You can send it to another Vilmara user, who can import it with \"Library Exchange\".");
  EXPECT_FALSE(ProgressShown());

  // Without chosen rows the search's own statement names the records.
  dialogs.Clear();
  // The same file is reused, and only "Faith" is expected, so the export replaces the file's
  // earlier rows.
  FoundRecords all = Found({}, file);
  all.statement = "select lib_id from search_library where lib_title = ?";
  all.values = {"Faith"};
  ASSERT_TRUE(RunFoundAction(all));
  EXPECT_EQ(Rows(file), QStringList{"Faith - 0"});
}

TEST_F(ExchangeExportRun, AFailureIsShownAsAProblemAndTheFileKept) {
  const QString file = dir.filePath("exchange.sqlite");
  // The file exists but is not a database, so the export must refuse it rather than overwrite it.
  WriteFile(file, "not a database, but someone's notes");
  EXPECT_FALSE(RunFoundAction(Found(ids, file)));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_EQ(dialogs.LastText(),
            "There is a problem with exporting this list. The reason is:\r\n\r\nThe file " +
                QDir::toNativeSeparators(file) + " is not an exchange file; it has been left as it was.");
  EXPECT_EQ(ReadFile(file), "not a database, but someone's notes");
  EXPECT_FALSE(ProgressShown());
}

}  // namespace
