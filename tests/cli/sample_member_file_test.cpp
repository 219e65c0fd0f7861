/*
 * Tests the --sample-member-file tool. It writes a CSV of 12 households, which ReadImportFile
 * reads without errors as a ContactsOyl import into a demo sample database, since the list values
 * match that parish. Writing over an existing file gives status 1 and leaves the file unchanged.
 * An unknown layout, zero households or a missing file name gives status 2.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/exchange/import_files.h"
#include "core/sample/sample_parish.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

TEST(SampleMemberFile, WritesAFileTheHouseholdImportReadsAndRefusesWhatItCannotDo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("members.csv");
  const ToolRun run = RunTool({"--sample-member-file", path, "--households", "12"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("12 households")) << run.out.toStdString();

  // Its list values are those of the demo parish.
  SampleOptions demo;
  demo.size = SampleSize::Demo;
  demo.baseDate = QDate(2025, 6, 1);
  // A fixed base date keeps the demo parish the same on every run.
  CreateSampleDatabase(dir.filePath("demo.dat"), demo);
  auto db = Database::Open(dir.filePath("demo.dat"));
  ImportJob job;
  job.kind = ImportKind::ContactsOyl;
  job.path = path;
  const ImportReading reading = ReadImportFile(*db, job);
  EXPECT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
  EXPECT_GT(reading.records.size(), 12);

  // The file's bytes before the second run. They are left empty if the file cannot be opened, and
  // the comparison below would then show that.
  const QByteArray before = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  EXPECT_EQ(RunTool({"--sample-member-file", path}).status, 1);  // an existing file is left alone
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);

  // Refused arguments give status 2 before anything is written, so b.csv never appears.
  EXPECT_EQ(RunTool({"--sample-member-file", dir.filePath("b.csv"), "--layout", "mail"}).status, 2);
  EXPECT_EQ(RunTool({"--sample-member-file", dir.filePath("c.csv"), "--households", "0"}).status, 2);
  EXPECT_EQ(RunTool({"--sample-member-file"}).status, 2);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.csv")));
}
