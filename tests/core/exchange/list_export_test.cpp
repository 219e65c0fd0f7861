#include "core/exchange/list_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

#include "fault_injection.h"
#include "test_files.h"

namespace vilmara {
namespace {

using testing::PdfPages;
using testing::ReadFile;

// A list as a grid hands it over: headers, shown widths and the cells' texts.
struct TestList {
  QStringList headers;
  QList<QStringList> rows;
  QList<int> widths;

  ListExportData Data(const QString& caption = QStringLiteral("Actions (3)")) const {
    ListExportData data;
    data.title = ListExportTitle(QStringLiteral("Anna Brück"), caption);
    data.headers = headers;
    data.widthsPx = widths.isEmpty() ? QList<int>(headers.size(), 120) : widths;
    data.rowCount = static_cast<int>(rows.size());
    data.cell = [rows = rows](int row, int column) { return rows[row][column]; };
    return data;
  }
};

// The sample that the read-back scripts check too (tests/scripts/check_*.py): keep them in step.
TestList Sample() {
  return {{"Name", "Notes", "Amount", "Code", "Name"},
          {
              {QStringLiteral("Zoë Ødegård"), "said \"hello\"", "12.50", "007", "x"},
              {"O'Neill, Mary", "two\r\nlines", "-3", "0612 345678", ""},
              {"lone\nLF", "lone\rCR", "1234567890123456", "2026-12-20", "=1+1"},
          },
          {}};
}

TestList Empty() { return {{"Date", "Description"}, {}, {}}; }

TestList Numbered(int rows) {
  TestList list{{"Nr", "Text"}, {}, {60, 300}};
  for (int r = 1; r <= rows; ++r) list.rows << QStringList{QString::number(r), QStringLiteral("row %1").arg(r)};
  return list;
}

// The writers to a file, for the tests that hold for both.
using FileWriter = void (*)(const ListExportData&, const QString&, const ExportProgress&);
const FileWriter kFileWriters[] = {&WriteListCsv, &WriteListXlsx};

TEST(ListExport, TitleNamesUserAndCaption) {
  EXPECT_EQ(ListExportTitle("Anna", "Actions (3)"), "Vilmara report of Anna: Actions (3)");
}

TEST(ListCsv, QuotesEveryFieldDoublesQuotesAndDropsCrLfPairs) {
  QTemporaryDir dir;
  const TestList sample = Sample();
  WriteListCsv(sample.Data(), dir.filePath("list.csv"));
  const QByteArray expected = QStringLiteral(
      "\"Name\",\"Notes\",\"Amount\",\"Code\",\"Name\"\r\n"
      "\"Zoë Ødegård\",\"said \"\"hello\"\"\",\"12.50\",\"007\",\"x\"\r\n"
      "\"O'Neill, Mary\",\"twolines\",\"-3\",\"0612 345678\",\"\"\r\n"
      "\"lone\nLF\",\"lone\rCR\",\"1234567890123456\",\"2026-12-20\",\"=1+1\"\r\n").toUtf8();
  EXPECT_EQ(ReadFile(dir.filePath("list.csv")), expected);

  WriteListCsv(Empty().Data(), dir.filePath("empty.csv"));
  EXPECT_EQ(ReadFile(dir.filePath("empty.csv")), "\"Date\",\"Description\"\r\n");
}

TEST(ListCsv, OverwritesAnOlderFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("list.csv");
  WriteListCsv(Numbered(500).Data(), path);
  WriteListCsv(Empty().Data(), path);
  EXPECT_EQ(ReadFile(path), "\"Date\",\"Description\"\r\n");
}

TEST(ListExport, WriteFailuresThrowWithTheReason) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("no such folder/list");
  const ListExportData data = Numbered(3).Data();
  for (FileWriter write : kFileWriters) {
    try {
      write(data, missing, {});
      ADD_FAILURE() << "no failure reported";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(missing))) << e.what();
    }
  }
  // A device is never replaced by a file.
  if (QFile::exists("/dev/full")) {
    EXPECT_THROW(WriteListCsv(Numbered(5000).Data(), "/dev/full"), std::runtime_error);
    EXPECT_FALSE(QFileInfo("/dev/full").isFile());
  }
}

// A disk that fills up during an export: the export says so, and the file exported earlier
// under that name is still there, every byte of it, with no half file beside it.
TEST(ListExport, AFullDiskLeavesTheEarlierFileAsItWas) {
  QTemporaryDir dir;
  const ListExportData big = Numbered(20000).Data();
  for (FileWriter write : kFileWriters) {
    const QString path = dir.filePath("list");
    write(Numbered(20).Data(), path, {});
    const QByteArray earlier = ReadFile(path);
    ASSERT_FALSE(earlier.isEmpty());
    // Full at once, and after the first blocks.
    for (const qint64 room : {qint64(0), qint64(4096)}) {
      bool refused = false;
      {
        testing::FullDisk disk(room);
        try {
          write(big, path, {});
        } catch (const std::runtime_error& e) {
          refused = true;
          EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(path))) << e.what();
        }
      }
      EXPECT_TRUE(refused) << "reported as written with room for " << room << " bytes";
      EXPECT_EQ(ReadFile(path), earlier) << room;
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list"}) << room;
    }
    // With room again the export replaces the file, keeping its mode.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    write(big, path, {});
    EXPECT_NE(ReadFile(path), earlier);
    const QFile::Permissions mode = QFile::permissions(path);
    EXPECT_TRUE(mode.testFlag(QFile::ReadGroup));
    EXPECT_FALSE(mode.testFlag(QFile::ReadOther));
    QFile::remove(path);
  }
}

// An export through a link writes the file the link names, and the link stays a link.
TEST(ListExport, ALinkKeepsPointingAtTheNewFile) {
  QTemporaryDir dir;
  const QString real = dir.filePath("real.csv");
  const QString link = dir.filePath("link.csv");
  WriteListCsv(Numbered(2).Data(), real);
  ASSERT_TRUE(QFile::link(real, link));
  WriteListCsv(Empty().Data(), link);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadFile(real), "\"Date\",\"Description\"\r\n");
}

TEST(ListCsv, ADeviceThatFillsUpIsAFailureNotAnExport) {
  const ListExportData data = Numbered(5000).Data();
  testing::FailingDevice roomy(std::numeric_limits<qint64>::max());
  WriteListCsv(data, roomy);
  const QByteArray whole = roomy.Written();
  ASSERT_GT(whole.size(), 1 << 16);  // more than one chunk of writing

  // Full at once, within the first chunk, after exactly one chunk, one byte short.
  for (const qint64 room : {qint64(0), qint64(10), qint64(1 << 16), whole.size() - 1}) {
    testing::FailingDevice device(room);
    try {
      WriteListCsv(data, device);
      ADD_FAILURE() << "reported as written with room for " << room << " bytes";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "The list could not be written: No space left on device");
    }
    EXPECT_EQ(device.Written(), whole.left(room)) << room;
  }
  // Room for every byte: all of it, and nothing refused.
  testing::FailingDevice exact(whole.size());
  EXPECT_NO_THROW(WriteListCsv(data, exact));
  EXPECT_EQ(exact.Written(), whole);
  EXPECT_EQ(exact.Refusals(), 0);
}

TEST(ListExport, ProgressRunsFromFiveToNinetyFiveWithoutClosingTheWindow) {
  QTemporaryDir dir;
  const ListExportData data = Numbered(2000).Data();
  for (FileWriter write : kFileWriters) {
    QList<QPair<QString, int>> reports;
    write(data, dir.filePath("progress"), [&](const QString& text, int percent) { reports << qMakePair(text, percent); });
    ASSERT_GE(reports.size(), 3);
    EXPECT_EQ(reports.first(), qMakePair(QStringLiteral("Export of list"), 5));
    EXPECT_EQ(reports.last(), qMakePair(QStringLiteral("Exit"), 95));
    EXPECT_LT(reports.size(), 110);  // not one per row
    int last = 0;
    for (const auto& [text, percent] : reports) {
      EXPECT_GE(percent, last) << text.toStdString();
      EXPECT_LT(percent, 100);  // 100 would close the progress window under the writer
      last = percent;
    }
    EXPECT_TRUE(reports[1].first.startsWith("Working on row ")) << reports[1].first.toStdString();
  }
}

TEST(ListXlsx, WritesAWorkbook) {
  QTemporaryDir dir;
  const QString path = dir.filePath("list.xlsx");
  WriteListXlsx(Sample().Data(), path);
  EXPECT_TRUE(ReadFile(path).startsWith("PK"));  // a zip container, read back by check_xlsx.py

  // A cell longer than a worksheet cell can hold is cut, not a failed export.
  TestList huge{{"Text"}, {{QString(40000, QLatin1Char('a'))}}, {}};
  EXPECT_NO_THROW(WriteListXlsx(huge.Data(), path));
}

// Writes the sample and an empty list as CSV and .xlsx for the read-back scripts, into the
// folder that VILMARA_EXPORT_SAMPLES names (a temporary one otherwise).
TEST(ListExportSamples, Write) {
  QTemporaryDir temporary;
  QString folder = qEnvironmentVariable("VILMARA_EXPORT_SAMPLES");
  if (folder.isEmpty()) folder = temporary.path();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QDir dir(folder);
  const TestList sample = Sample();
  const TestList empty = Empty();
  WriteListCsv(sample.Data(), dir.filePath("sample.csv"));
  WriteListXlsx(sample.Data(), dir.filePath("sample.xlsx"));
  WriteListCsv(empty.Data(), dir.filePath("empty.csv"));
  WriteListXlsx(empty.Data(), dir.filePath("empty.xlsx"));
  // A date column: the cells that show a date are dates in the sheet, a typed text stays text.
  const TestList dated{{"Date", "Subject"}, {{"20-Dec-2026", "Visit"}, {"someday", "Typed"}}, {}};
  ListExportData datedData = dated.Data();
  datedData.date = [](int row, int column) { return row == 0 && column == 0 ? QDate(2026, 12, 20) : QDate(); };
  WriteListXlsx(datedData, dir.filePath("dates.xlsx"));
  for (const char* name : {"sample.csv", "sample.xlsx", "empty.csv", "empty.xlsx", "dates.xlsx"})
    EXPECT_TRUE(dir.exists(name)) << name;
}

TEST(ListPrint, PagesFollowTheRows) {
  QTemporaryDir dir;
  auto print = [&](const TestList& list, const QString& name, QPageLayout::Orientation orientation) {
    const QString path = dir.filePath(name);
    {
      QPdfWriter pdf(path);
      pdf.setResolution(300);
      pdf.setPageSize(QPageSize(QPageSize::A4));
      pdf.setPageOrientation(orientation);
      PrintList(list.Data(), &pdf);
    }
    return PdfPages(path);
  };
  // An empty list prints nothing: no page is started without a row.
  EXPECT_EQ(print(Empty(), "empty.pdf", QPageLayout::Portrait), 0);
  EXPECT_EQ(print(Numbered(1), "one.pdf", QPageLayout::Portrait), 1);
  const int portrait = print(Numbered(300), "portrait.pdf", QPageLayout::Portrait);
  const int landscape = print(Numbered(300), "landscape.pdf", QPageLayout::Landscape);
  EXPECT_GT(portrait, 1);
  EXPECT_GT(landscape, portrait);  // fewer rows fit on a landscape page
  EXPECT_GE(print(Numbered(600), "double.pdf", QPageLayout::Portrait), 2 * portrait - 1);

  // Long texts and more columns than the page is wide still print.
  TestList wide{{"A", "B", "C", "D", "E", "F", "G", "H"}, {}, {}};
  for (int r = 0; r < 5; ++r) wide.rows << QStringList(8, QString(300, QLatin1Char('w')));
  EXPECT_EQ(print(wide, "wide.pdf", QPageLayout::Portrait), 1);
}

TEST(ListPrint, WideListsShrinkThenTurnThenNameWhatWasLeftOut) {
  QTemporaryDir dir;
  // Columns of 120 screen pixels: how many fit depends on the font, the page and its turn.
  const struct {
    int columns;
    QPageLayout::Orientation orientation;
    int leftOut;  // -1: some, whichever did not fit
  } cases[] = {
      {3, QPageLayout::Portrait, 0},   // fits as it is
      {6, QPageLayout::Portrait, 0},   // fits with a smaller font
      {9, QPageLayout::Landscape, 0},  // fits on a landscape page
      {40, QPageLayout::Landscape, -1},
  };
  for (const auto& c : cases) {
    TestList list;
    for (int i = 1; i <= c.columns; ++i) list.headers << QStringLiteral("Column %1").arg(i);
    list.rows << QStringList(c.columns, QStringLiteral("text"));
    const QString path = dir.filePath(QStringLiteral("wide%1.pdf").arg(c.columns));
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    const QStringList leftOut = PrintList(list.Data(), &pdf);
    EXPECT_EQ(pdf.pageLayout().orientation(), c.orientation) << c.columns;
    if (c.leftOut >= 0) {
      EXPECT_EQ(leftOut.size(), c.leftOut) << c.columns;
    } else {
      ASSERT_FALSE(leftOut.isEmpty());
      EXPECT_EQ(leftOut.last(), QStringLiteral("Column %1").arg(c.columns));  // the ones at the right
      EXPECT_LT(leftOut.size(), c.columns - 1);
    }
  }
}

TEST(ListPrint, RefusesWithoutAPrinter) {
  EXPECT_THROW(PrintList(Numbered(2).Data(), nullptr), std::runtime_error);
}

}  // namespace
}  // namespace vilmara
