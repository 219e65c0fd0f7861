/*
 * Tests that the import report turns a reading or an outcome into the text the user sees.
 * ReportReading sorts the errors of an ImportReading into a message kind, a short message, the
 * results text and whether the results screen comes forward. ReportOutcome joins notes and counts,
 * and MarkBetween widens marks into spans. Each test builds its input structs directly and
 * compares whole strings, so any change of wording in the report must be made here as well.
 */
#include "core/exchange/import_report.h"

#include <gtest/gtest.h>

#include "core/base/dialogs.h"

using namespace vilmara;

namespace {

// A reading with errors only and no records or notes, so the report can depend on nothing but the
// error texts.
ImportReading WithErrors(const QStringList& errors) {
  ImportReading reading;
  reading.errors = errors;
  return reading;
}

TEST(ImportReport, EachKindOfProblemHasItsOwnExplanation) {
  // The short message uses \r\n while the results use \n. In every case below, this suffix appears
  // exactly when showResults is true.
  const QString details = "\r\nPlease see the results screen for details";
  struct Case {
    QStringList errors;
    int kind;
    QString message;
    QString results;
    bool toFront;
  };
  // The cases are missing fields, list values Vilmara lacks, a value to correct mixed with a list
  // to amend, and a file that cannot be found at all. Only the last is a kProblem that keeps the
  // results screen back.
  const Case cases[] = {
      {{"Your import file does not contain all required fields.", "These are the missing fields:", "Date", "Notes"},
       kNote,
       "Your import file does not contain all required fields." + details,
       "Your import file does not contain all required fields.\nThese are the missing fields:\nDate\nNotes",
       true},
      {{"Line 3, Parish: \"Atlantis\" is not in the list Parishes.",
        "Line 9, Gender: the list Family relationships has no \"Son\"."},
       kNote,
       "You first need to amend your lists of values before the import can be completed." + details,
       "Your lists of values in Vilmara do not correspond with the information in the import file.\n"
       "The following information is missing:\n"
       "Line 3, Parish: \"Atlantis\" is not in the list Parishes.\n"
       "Line 9, Gender: the list Family relationships has no \"Son\".\n"
       "Please go to My settings -> Lists of values to edit your lists.",
       true},
      // Values to correct and lists to amend: both are explained, the correction first.
      {{"Line 7, Date: \"31-02-2027\" is not a date.", "Card 2, Status: the state 9 is not in the list Action status."},
       kNote,
       "Your import file needs to be corrected before the import can be completed." + details,
       "Some values in your import file cannot be imported as they are.\n"
       "Please correct these values in the file:\n"
       "Line 7, Date: \"31-02-2027\" is not a date.\n\n"
       "Your lists of values in Vilmara do not correspond with the information in the import file.\n"
       "The following information is missing:\n"
       "Card 2, Status: the state 9 is not in the list Action status.\n"
       "Please go to My settings -> Lists of values to edit your lists.",
       true},
      // A file that cannot be read at all says so itself.
      {{"You have to place the file [exchange.sqlite] in your Vilmara folder."},
       kProblem,
       "You have to place the file [exchange.sqlite] in your Vilmara folder.",
       "You have to place the file [exchange.sqlite] in your Vilmara folder.",
       false},
  };
  for (const Case& c : cases) {
    // Names the case by its first error, so a failure shows which row of the table broke.
    SCOPED_TRACE(c.errors.first().toStdString());
    const ReadingReport report = ReportReading(WithErrors(c.errors));
    // Any error at all makes the reading not ok.
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.messageKind, c.kind);
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.results, c.results);
    EXPECT_EQ(report.showResults, c.toFront);
  }

  // One default record and no errors is enough for ok with empty results. A note then adds its own
  // heading to the results without turning ok off.
  ImportReading fine;
  fine.records << ImportRecord{};
  EXPECT_TRUE(ReportReading(fine).ok);
  EXPECT_TRUE(ReportReading(fine).results.isEmpty());
  fine.notes << "Line 4, Subject: cut to 50 characters.";
  EXPECT_EQ(ReportReading(fine).results, "Please note before you import:\nLine 4, Subject: cut to 50 characters.");

  // A file with nothing to import says so, and sends to the notes when they say why.
  ImportReading empty;
  // No records and no errors still fails, as a kNote. The results screen stays back because
  // nothing in it explains why.
  ReadingReport report = ReportReading(empty);
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(std::make_tuple(report.messageKind, report.message, report.showResults),
            std::make_tuple(static_cast<int>(kNote), QString("The file holds nothing to import."), false));
  // Once a note says why, the message gains the details suffix and the results screen comes
  // forward.
  empty.notes << "Card 1 has no name and is skipped.";
  report = ReportReading(empty);
  EXPECT_EQ(std::make_tuple(report.message, report.showResults),
            std::make_tuple(QString("The file holds nothing to import.\r\nPlease see the results screen for details"),
                            true));
  EXPECT_EQ(report.results, "Please note before you import:\nCard 1 has no name and is skipped.");
}

// Notes come first, then a blank line, then the counts. Without notes there is no leading blank
// line.
TEST(ImportReport, TheOutcomeListsNotesBeforeTheCounts) {
  ImportOutcome outcome;
  outcome.counts << "Nr of records in file: 3" << "Nr of records added: 2";
  EXPECT_EQ(ReportOutcome(outcome), "Nr of records in file: 3\nNr of records added: 2");
  outcome.notes << "Cannot import row  4 (person without family)";
  EXPECT_EQ(ReportOutcome(outcome),
            "Cannot import row  4 (person without family)\n\nNr of records in file: 3\nNr of records added: 2");
}

// MarkBetween pairs the marks in order and marks everything from each mark through its partner.
// For example "x.x.x..x" pairs positions 0 with 2 and 4 with 7, giving "xxx.xxxx". Adjacent marks,
// as in "xx....", change nothing.
TEST(ImportReport, AllBetweenMarksTheLinesBetweenPairsOfMarks) {
  struct Case {
    const char* before;
    const char* after;
  };
  // "x" marked, "." not.
  const Case cases[] = {
      {"......", "......"}, {".x..x.", ".xxxx."}, {"x.x.x..x", "xxx.xxxx"}, {"xx....", "xx...."},
      {"x.x..x.x.", "xxx..xxx."}, {"...x..", "...xxx"},  // a mark without a partner marks the rest
  };
  for (const Case& c : cases) {
    QList<bool> marks;
    // Turns the pattern into one bool per character.
    for (const char* p = c.before; *p; ++p) marks << (*p == 'x');
    QString after;
    for (bool m : MarkBetween(marks)) after += m ? 'x' : '.';
    EXPECT_EQ(after, QString::fromLatin1(c.after)) << c.before;
  }
}

}  // namespace
