/*
 * Tests printing of screens and rich text, with every print going to a PDF file in a temporary
 * folder so that the result can be counted in pages. Before each test the fixture sets the shared
 * current printer choice so that output goes to out.pdf in that folder. ScriptedDialogs supplies
 * the answer the print dialog would get: without a scripted ExportChoice::Print() the print
 * returns false and writes nothing. Tests change fields of CurrentPrinterChoice() between prints,
 * and Pdf() reads the file name back from it, so the file checked is the one last set.
 */
#include "gui/exchange/printing.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "core/exchange/printer_choice.h"
#include "fault_injection.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace vilmara;
using vilmara::testing::PdfPages;
using vilmara::testing::ReadFile;
using vilmara::testing::ScriptedDialogs;

namespace {

class Printing : public ::testing::Test {
 protected:
  // Runs before each test, so a path or orientation changed by one test never carries into the
  // next; dir already exists here because members are constructed before SetUp runs.
  void SetUp() override { CurrentPrinterChoice() = PrinterChoice{true, {}, dir.filePath("out.pdf"), false}; }
  QString Pdf() const { return CurrentPrinterChoice().pdfFile; }

  // Queues the answers for the dialogs that the print functions open and records their titles and
  // texts for LastTitle, LastText and Messages.
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(Printing, ChosenPrinterFollowsTheDialog) {
  CurrentPrinterChoice().landscape = true;
  // MakeChosenPrinter builds the printer from the current choice, so the landscape flag has to be
  // set before this call to show up in the page layout.
  std::unique_ptr<ChosenPrinter> printer = MakeChosenPrinter();
  EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer->PdfFile(), Pdf());
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(Printing, ScreenPrintsOnOnePage) {
  QLabel screen(QString(2000, QLatin1Char('x')));  // wider than any page: scaled down
  screen.resize(2400, 300);
  EXPECT_FALSE(PrintScreen(&screen));  // the dialog went back: nothing printed
  EXPECT_FALSE(QFile::exists(Pdf()));
  EXPECT_EQ(dialogs.LastText(), "prt");

  // A scripted answer covers only the next dialog, so every print that should go through queues
  // its own.
  dialogs.ExportNext(ExportChoice::Print());
  EXPECT_TRUE(PrintScreen(&screen));
  // Although the label is 2400 pixels wide, it comes out on one page because it is scaled down
  // rather than split.
  EXPECT_EQ(PdfPages(Pdf()), 1);
}

TEST_F(Printing, RichTextPrintsTheSelectionOrAll) {
  QTextEdit field;
  // 200 paragraphs make the whole document run past one page, which the check below relies on.
  for (int i = 1; i <= 200; ++i) field.append(QStringLiteral("Paragraph %1 of the sermon.").arg(i));

  dialogs.ExportNext(ExportChoice::Print());
  EXPECT_TRUE(PrintRichText(&field));
  const int all = PdfPages(Pdf());
  EXPECT_GT(all, 1);

  QTextCursor cursor(field.document());
  // Moves down three lines with the anchor kept, so only the first few paragraphs are selected;
  // printing them must give one page where the whole gave more.
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3);
  field.setTextCursor(cursor);
  // A new file name makes the page count below read the selection's PDF rather than the earlier,
  // longer one.
  CurrentPrinterChoice().pdfFile = dir.filePath("selection.pdf");
  dialogs.ExportNext(ExportChoice::Print());
  EXPECT_TRUE(PrintRichText(&field));
  EXPECT_EQ(PdfPages(Pdf()), 1);
  EXPECT_TRUE(dialogs.Messages().size() == 2) << dialogs.LastText().toStdString();  // the two dialogs only
}

TEST_F(Printing, AFileThatCannotBeWrittenIsReported) {
  // That folder does not exist inside the temporary directory, so opening the file fails for both
  // kinds of print.
  CurrentPrinterChoice().pdfFile = dir.filePath("no such folder/out.pdf");
  QTextEdit field(QStringLiteral("Text"));
  QLabel screen(QStringLiteral("Screen"));
  // The same unwritable file is tried with both kinds of print, and each must report a problem
  // that names the file.
  for (bool richText : {true, false}) {
    dialogs.ExportNext(ExportChoice::Print());
    EXPECT_FALSE(richText ? PrintRichText(&field) : PrintScreen(&screen));
    EXPECT_EQ(dialogs.LastTitle(), "Problem");
    EXPECT_TRUE(dialogs.LastText().contains(Pdf())) << dialogs.LastText().toStdString();
  }
}

// A disk that fills up while a PDF is written: the print says so, and the PDF printed
// earlier under that name is still there, whole, with no half file beside it.
TEST_F(Printing, AFullDiskLeavesTheEarlierPdfAsItWas) {
  QTextEdit field;
  // Twice the paragraphs of the earlier test, so that the rich-text PDF is large enough to outgrow
  // the limited room below.
  for (int i = 1; i <= 400; ++i) field.append(QStringLiteral("Paragraph %1 of the sermon.").arg(i));
  QLabel screen(QStringLiteral("Screen"));
  screen.resize(600, 400);
  dialogs.ExportNext(ExportChoice::Print());
  // This good one-page PDF under the same name is the earlier file that every failed print below
  // must leave byte for byte as it was.
  ASSERT_TRUE(PrintScreen(&screen));
  const QByteArray earlier = ReadFile(Pdf());
  ASSERT_EQ(PdfPages(Pdf()), 1);
  for (bool richText : {true, false}) {
    // With no room the first write fails; with 2000 bytes part of the file can be written before
    // the disk is full, which checks that a half-written file neither replaces the old one nor
    // stays beside it.
    for (const qint64 room : {qint64(0), qint64(2000)}) {
      dialogs.ExportNext(ExportChoice::Print());
      bool printed = true;
      {
        // The write limit holds only while disk is in scope; the inner block ends it before the
        // checks read the files back.
        vilmara::testing::FullDisk disk(room);
        printed = richText ? PrintRichText(&field) : PrintScreen(&screen);
      }
      EXPECT_FALSE(printed) << room;
      EXPECT_EQ(dialogs.LastTitle(), "Problem");
      EXPECT_TRUE(dialogs.LastText().contains(Pdf())) << dialogs.LastText().toStdString();
      EXPECT_EQ(ReadFile(Pdf()), earlier) << room;
      // Only out.pdf may remain in the folder, so no temporary or partial file is left behind by
      // the failed print.
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"}) << room;
    }
  }
}

}  // namespace
