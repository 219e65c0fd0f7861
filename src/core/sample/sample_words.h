#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The words the sample parish is made of: names, places, subjects and sentences. Plain lists,
// so that the generator reads as the story of a parish rather than as a heap of literals.
namespace vilmara::sample {

struct BibleBook {
  const char* name;
  int chapters;
};

// The 66 books in canonical order, with their number of chapters.
const std::vector<BibleBook>& BibleBooks();

const std::vector<QString>& Surnames();  // includes O'Neill, Bäcker, van der Berg
const std::vector<QString>& MaleFirstNames();
const std::vector<QString>& FemaleFirstNames();
const std::vector<QString>& Streets();
struct Town {
  QString name;
  QString postcodePrefix;  // four digits; the sample adds two letters
  QString dialCode;        // the area code of home numbers
};
const std::vector<Town>& Towns();
const std::vector<QString>& Occupations();
const std::vector<QString>& Groups();
const std::vector<QString>& SpecialRemarks();
const std::vector<QString>& Authors();
const std::vector<QString>& Publishers();
const std::vector<QString>& Journals();
const std::vector<QString>& Themes();            // "grace", "the lost sheep", ...
const std::vector<QString>& SermonTitleForms();  // "%1" stands for a theme
const std::vector<QString>& BookTitleForms();
const std::vector<QString>& Sentences();  // for notes, sermons and texts
const std::vector<QString>& ActionNotes();
const std::vector<QString>& MeetingSubjects();
enum class VisitKind { Home, Birthday, Hospital, Pastoral, Funeral, Wedding };
// The subjects that go with a kind of visit.
const std::vector<QString>& VisitSubjects(VisitKind kind);
const std::vector<QString>& CommActions();
const std::vector<QString>& Vendors();

// A paragraph of `count` sentences drawn from Sentences() by the given indexes.
QString Paragraph(const std::vector<int>& sentenceIndexes);

// A small hand-written RTF document: a bold title and paragraphs, text escaped for RTF
// (backslash and braces escaped, every non-ASCII character as \uN).
QString SimpleRtf(const QString& title, const QStringList& paragraphs);

// The name in plain ASCII letters for e-mail addresses: "Bäcker" -> "backer", "O'Neill" -> "oneill".
QString AsciiLetters(const QString& text);

}  // namespace vilmara::sample
