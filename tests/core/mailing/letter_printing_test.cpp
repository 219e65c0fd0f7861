#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/mailing/letter_printing.h"
#include "core/mailing/mail_merge.h"

using namespace vilmara;

namespace {

MailingRows People(int count) {
  MailingRows rows;
  rows.headers = {"Name", "Address line 1", "Zip code", "Place", "Attn of"};
  for (int i = 1; i <= count; ++i)
    rows.rows << QStringList{QStringLiteral("Person%1").arg(i), QStringLiteral("Street %1").arg(i), "1234 AB",
                             "Dorp", QStringLiteral("mr Person%1").arg(i)};
  return rows;
}

const QByteArray kLetter = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 [Attn of]\\par [Address line 1]\\par "
                           "[Zip code] [Place]\\par\\par Dear [Name], this is your letter.\\par}";
const QByteArray kLabel = "{\\rtf1\\ansi [Attn of]\\par [Address line 1]\\par [Zip code] [Place]\\par}";

// Prints to a PDF file and answers what the painter's run answered.
int PrintToPdf(const QString& file, const MailingPrint& run, const MailingProgress& progress = {}) {
  QPdfWriter writer(file);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  QPainter painter(&writer);
  const int printed = PrintMailing(painter, writer, run, progress);
  painter.end();
  return printed;
}

QString PdfText(const QString& file, const QStringList& extra = {}) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), QStringList(extra) << QStringLiteral("-layout") << file << QStringLiteral("-"));
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

bool HavePdfTools() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

}  // namespace

// One document for the whole run: a page per letter, each with its own merged name.
TEST(PrintMailing, LettersMakeOnePdfOfOnePagePerLetter) {
  if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
  QTemporaryDir dir;
  const MailingRows rows = People(5);
  const QString file = dir.filePath("letters.pdf");
  EXPECT_EQ(PrintToPdf(file, {&rows, kLetter, QDate(2026, 12, 13), std::nullopt, std::nullopt}), 5);
  const QStringList pages = PdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 5);
  EXPECT_TRUE(pages[0].contains("mr Person1"));
  EXPECT_TRUE(pages[0].contains("Dear Person1, this is your letter."));
  EXPECT_TRUE(pages[4].contains("Street 5"));
  EXPECT_FALSE(pages[4].contains("Person1,"));
}

// Labels: 2 across, 8 down, starting at the fourth; 14 letters fill the first sheet from
// row 2, column 2, and the 14th goes to a new sheet. Each label sits in its quarter of the page.
TEST(PrintMailing, LabelsFillTheSheetFromTheStartLabel) {
  if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
  QTemporaryDir dir;
  const MailingRows rows = People(14);
  const QString file = dir.filePath("labels.pdf");
  EXPECT_EQ(PrintToPdf(file, {&rows, kLabel, QDate(), LabelSheet{2, 8, 4}, std::nullopt}), 14);
  const QStringList pages = PdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("mr Person13"));
  EXPECT_FALSE(pages[0].contains("mr Person14"));
  EXPECT_TRUE(pages[1].contains("mr Person14"));

  // Where the first label landed: the right half of the page, in the second of eight rows.
  // A4 at 72 points per inch is 595 x 842; -bbox gives each word's place.
  const QString boxes = PdfText(file, {"-bbox", "-f", "1", "-l", "1"});
  const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>mr</word>\\s*<word[^>]*>Person1</word>"));
  const QRegularExpressionMatch m = word.match(boxes);
  ASSERT_TRUE(m.hasMatch()) << boxes.left(2000).toStdString();
  const double x = m.captured(1).toDouble();
  const double y = m.captured(2).toDouble();
  const double rowHeight = (842 - 60) / 8.0;
  EXPECT_GT(x, 595 / 2.0 + 10);
  EXPECT_LT(x, 595 / 2.0 + 40);
  EXPECT_GT(y, 20 + rowHeight);
  EXPECT_LT(y, 20 + rowHeight + 30);
}

TEST(PrintMailing, CancelStopsTheRun) {
  QTemporaryDir dir;
  const MailingRows rows = People(20);
  int seen = 0;
  const int printed = PrintToPdf(dir.filePath("c.pdf"), {&rows, kLetter, QDate(), std::nullopt, std::nullopt},
                                 [&seen](int done, int total) {
                                   EXPECT_EQ(total, 20);
                                   seen = done;
                                   return done < 3;
                                 });
  EXPECT_EQ(printed, -1);
  EXPECT_EQ(seen, 3);
}

TEST(LabelLines, PlainTextOfTheLetterLineByLine) {
  EXPECT_EQ(LabelLines("{\\rtf1 a\\par b\\line c\\par\\par}"), QStringList({"a", "b", "c"}));
  EXPECT_EQ(LabelLines("{\\rtf1 a\\par\\par b}"), QStringList({"a", "", "b"}));
}
