/*
 * Tests the "on the road" workbook export: path completion by OnTheRoadPath, the four choices kept
 * as text such as "1|1|1|1", and the workbook written by WriteOnTheRoadWorkbook. The main test
 * builds the sample parish at a pinned date, writes a JSON file holding each sheet's name,
 * headers, row count, date columns and first row, and has a Python script using openpyxl compare
 * that with the workbook; without such an interpreter the test is skipped. The last test checks
 * that only the chosen sheets are written and that choosing none throws without creating a file.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/filecontrol/on_the_road.h"
#include "core/sample/sample_parish.h"
#include "test_database.h"
#include "test_paths.h"

using namespace vilmara;
using vilmara::testing::PinnedClock;

namespace {

// The interpreter that has openpyxl: the system's own first.
QString PythonWithOpenpyxl() {
  // The interpreter in /usr/bin is tried before the one on PATH; an empty result means that one
  // was not found.
  for (const QString& python : {QStandardPaths::findExecutable("python3", {"/usr/bin"}),
                                QStandardPaths::findExecutable("python3")}) {
    if (python.isEmpty()) continue;
    QProcess probe;
    probe.start(python, {"-c", "import openpyxl"});
    // Waits up to 60 seconds; a non-zero exit means openpyxl cannot be imported by that
    // interpreter.
    if (probe.waitForFinished(60000) && probe.exitCode() == 0) return python;
  }
  return {};
}

}  // namespace

TEST(OnTheRoad, FileNamesGetTheWorkbookExtensionAndTheDocumentsFolder) {
  const QString docs = "/home/anna/Documents";
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {
      {"Vilmara.xls", "/home/anna/Documents/Vilmara.xlsx"},
      {"Vilmara.XLS", "/home/anna/Documents/Vilmara.xlsx"},
      {"Vilmara", "/home/anna/Documents/Vilmara.xlsx"},
      {"phone/Vilmara.xlsx", "/home/anna/Documents/phone/Vilmara.xlsx"},
      {"/media/phone/week 51.XLSX", "/media/phone/week 51.XLSX"},
      {"/media/phone/my.list", "/media/phone/my.list.xlsx"},
      {"  ", ""},
  };
  // A ".xls" ending of any case becomes ".xlsx", a missing or other extension gets ".xlsx"
  // appended, relative names go under the documents folder, absolute paths are kept, and blank
  // input gives an empty path.
  for (const Case& c : cases) EXPECT_EQ(OnTheRoadPath(c.typed, docs), c.path) << c.typed;
}

TEST(OnTheRoad, TheStateKeepsTheFourChoices) {
  // An empty state turns all four choices on.
  EXPECT_EQ(OnTheRoadState(ParseOnTheRoadState("")), "1|1|1|1");
  EXPECT_EQ(OnTheRoadState(ParseOnTheRoadState("1|0|0|1")), "1|0|0|1");
  // With only three fields given, the missing fourth (actions) stays on.
  const OnTheRoadChoices c = ParseOnTheRoadState("0|1|0");
  EXPECT_FALSE(c.contacts);
  EXPECT_TRUE(c.agenda);
  EXPECT_FALSE(c.days);
  EXPECT_TRUE(c.actions);
  EXPECT_FALSE(ParseOnTheRoadState("0|0|0|0").Any());
}

TEST(OnTheRoad, TheWorkbookReadsBackInAnotherReader) {
  const QString python = PythonWithOpenpyxl();
  if (python.isEmpty()) GTEST_SKIP() << "no python3 with openpyxl";
  QTemporaryDir dir;
  const QDate today(2026, 12, 13);
  // Pins the clock to 09:00 on the sample's base date, so the export's "today" matches the date
  // used for the expected counts.
  PinnedClock clock(QDateTime(today, QTime(9, 0)));
  SampleOptions options;
  options.baseDate = today;
  CreateSampleDatabase(dir.filePath("vilmara.dat"), options);
  auto db = Database::Open(dir.filePath("vilmara.dat"));
  // The settings ask for another window of special days; the workbook takes a month.
  db->RunSql("delete from SpecialDays");

  const QString path = dir.filePath("out/Vilmara.xlsx");
  QStringList steps;
  WriteOnTheRoadWorkbook(*db, OnTheRoadChoices{}, path, [&steps](const QString& step, int) { steps << step; });
  // One step name per sheet in export order, then "Save", then an empty step at the end.
  EXPECT_EQ(steps, (QStringList{"Actions", "Days", "Agenda", "Contacts", "Save", ""}));
  // Only the workbook remains in the folder, with no hidden or temporary file beside it.
  EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"Vilmara.xlsx"});

  const int days = db->QueryValue("select count(*) from view_specialdays_list")->toInt();
  EXPECT_GT(days, 0);
  // No special day in the view lies more than 31 days after today.
  EXPECT_EQ(db->QueryValue("select count(*) from view_specialdays_list where con_now>?", {IsoDate(today.addDays(31))})
                ->toInt(),
            0);

  // The first data row as the sheet should show it: kept columns only, dates as ISO text.
  auto firstRow = [&db, &today](const OnTheRoadSheet& sheet) {
    QJsonArray row;
    // Queries with a "?" get today's ISO date as their one parameter.
    const RowSet rows = db->OpenRecords(sheet.sql + " limit 1", sheet.sql.contains('?') ? SqlParams{IsoDate(today)} : SqlParams{});
    for (int c = 0; c < sheet.headers.size(); ++c) {
      // An empty header marks a column the sheet does not show, so it is left out of the expected
      // row.
      if (sheet.headers[c].isEmpty()) continue;
      QString v = rows.Count() ? rows.ValueAt(0, c).toString() : QString();
      // A header starting with '$' marks a date column; its value is turned into ISO text through
      // ParseDate.
      if (sheet.headers[c].startsWith('$') && !v.isEmpty()) v = IsoDate(ParseDate(v));
      // "\r\n" is replaced first, so a Windows line break becomes one ", " rather than two.
      v.replace("\r\n", ", ").replace('\n', ", ");
      row << v;
    }
    return row;
  };
  const QList<OnTheRoadSheet> sheets = OnTheRoadSheets(OnTheRoadChoices{});
  // `dates` holds indexes into `headers`; for Actions, 2 and 3 are "Starts on" and "Ready".
  struct Expected {
    const char* name;
    QStringList headers;
    QString count;
    QList<int> dates;
  } expected[] = {
      {"Actions", {"Status", "Actions", "Starts on", "Ready"},
       "select count(*) from Actions where act_status_id<5 and (act_start is null or date(act_start)<=?)", {2, 3}},
      {"Days",
       {"Type of day", "Date now", "Date then", "Name", "Type of contact", "Address", "Place", "Section", "Tel home",
        "Tel work", "Tel mobile", "Fax", "Email"},
       "select count(*) from view_specialdays_list",
       {1, 2}},
      {"Agenda", {"Date", "Day", "From", "Until", "Type", "Contact", "Subject", "Location"},
       "select (select count(*) from Agenda where date(ag_date)>=?1)+(select count(*) from Roster where date(rost_date)>=?1)",
       {0}},
      {"Contacts",
       {"Name", "Partner", "Address", "Place", "Section", "Tel home", "Tel work", "Tel mobile", "Fax", "Email", "Type"},
       "select count(*) from Contacts",
       {}},
  };
  QJsonArray json;
  for (int s = 0; s < 4; ++s) {
    const Expected& e = expected[s];
    ASSERT_EQ(sheets[s].name, e.name);
    QJsonObject sheet;
    sheet["name"] = e.name;
    sheet["headers"] = QJsonArray::fromStringList(e.headers);
    sheet["rows"] = db->QueryValue(e.count, e.count.contains('?') ? SqlParams{IsoDate(today)} : SqlParams{})->toInt();
    QJsonArray dates;
    for (int d : e.dates) dates << d;
    sheet["dates"] = dates;
    sheet["first"] = firstRow(sheets[s]);
    json << sheet;
  }
  QFile expectedFile(dir.filePath("expected.json"));
  ASSERT_TRUE(expectedFile.open(QIODevice::WriteOnly));
  expectedFile.write(QJsonDocument(json).toJson());
  expectedFile.close();

  QProcess check;
  // The script receives the workbook and the expected JSON; it gets up to 120 seconds, and its
  // error output is shown when it fails.
  check.start(python, {test::FixturesDir() + "/../scripts/check_on_the_road.py", path, expectedFile.fileName()});
  ASSERT_TRUE(check.waitForFinished(120000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

TEST(OnTheRoad, OnlyTheChosenSheetsAreWritten) {
  QTemporaryDir dir;
  vilmara::testing::TestDatabase t;
  OnTheRoadChoices only;
  // Leaves only contacts chosen.
  only.agenda = only.days = only.actions = false;
  const QString path = dir.filePath("c.xlsx");
  WriteOnTheRoadWorkbook(t.db(), only, path);
  ASSERT_EQ(OnTheRoadSheets(only).size(), 1);
  EXPECT_EQ(OnTheRoadSheets(only).first().name, "Contacts");
  EXPECT_TRUE(QFile::exists(path));
  // With every choice off the write throws, and the later check confirms no file was created.
  EXPECT_THROW(WriteOnTheRoadWorkbook(t.db(), ParseOnTheRoadState("0|0|0|0"), dir.filePath("none.xlsx")),
               std::runtime_error);
  EXPECT_FALSE(QFile::exists(dir.filePath("none.xlsx")));
}
