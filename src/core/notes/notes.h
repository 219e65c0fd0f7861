#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vilmara {

class Database;

// The notepad's rows: working texts in the table Notes, with a type, a subject, a date,
// keywords and the text itself as RTF.

// The names of the fields a note still lacks, "Type, Subject, Text" when any of the three is
// blank (a text of spaces and empty lines is blank), "" when it is complete.
QString NoteMissingFields(qint64 typeId, const QString& subject, const QString& plainText);

// True when the note type is the one of the mailing templates ("Mailing", compared exactly).
bool IsMailingType(Database& db, qint64 typeId);

// Deletes a note together with its clipboard notes and its pictures, in one transaction; the
// picture files go only after the commit. Answers how many pictures went.
int DeleteNote(Database& db, qint64 noteId, const QString& picturesFolder);

// The ids of the notes whose subject or keywords hold `text` (without regard to case),
// newest first; every note when the text is blank.
QList<qint64> NoteIdsMatching(Database& db, const QString& text);

// The merge fields a mailing template can hold: the 40 fixed ones, the free-field labels 4, 5
// and 6 of the contacts, and "Keywords" (44 in all). Labels are trimmed.
QStringList MailingFields(const QStringList& freeFieldLabels);

// The field picker works in two pages: entries 1 to 20, and 21 to 44.
enum class MailingPage { First, Second };

// The text of one page of the picker: "n = entry" per line, an empty line, and
// "99 = Next ..." (first page) or "99 = Previous ..." (second page).
QString MailingFieldPrompt(const QStringList& fields, MailingPage page);

// What a typed answer on a page means: the entry to insert (in brackets), another page, or
// nothing at all.
struct MailingAnswer {
  std::optional<QString> insert;        // "[Name]"
  std::optional<MailingPage> turnTo;    // 99: the other page
};
MailingAnswer MailingFieldAnswer(const QStringList& fields, MailingPage page, const QString& typed);

}  // namespace vilmara
