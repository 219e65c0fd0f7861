#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vilmara {

class Database;
struct FoundRecords;

// The rows a mailing merges: one per contact, one text per column, each column under the header
// its merge field is named by ("Name", "Place", "Attn of"). A snapshot: taken once when the run
// starts, so a contact changed or deleted while the letters print does not shift them.
struct MailingRows {
  QStringList headers;
  QList<QStringList> rows;

  int Count() const { return static_cast<int>(rows.size()); }
  // The value under the header in row `row` (0-based); "" when there is no such column.
  QString Value(int row, const QString& header) const;
};

// The merge field of a column of the contact search views ("con_fullname" -> "Name",
// "con_member_ref" -> "Member Nr"); the free fields con_spec1 to con_spec3 take the free-field
// labels 4 to 6 (`contactFreeFieldLabels`, three entries). A column the merge does not name
// keeps its own name.
QString MergeFieldOfColumn(const QString& column, const QStringList& contactFreeFieldLabels);

// "Vries, de" -> "de Vries", "Berg van den" -> "van den Berg": the part after the first comma
// (or else the first space) before the rest. Double names ("Jansen-de Vries"), single words and
// names typed with the prefix in front ("de Boer") stay as they are.
QString SurnameDisplayForm(const QString& surname);

// The salutation column: "Attn of" added as the last column when there are columns "Name" and
// "Gender" (the last of each, without regard to case) and the last column is not already
// "Attn of": "mr de Vries" for a man, "mrs ..." for everyone else.
void AddAttentionColumn(MailingRows& rows);

// Reads the found contacts as they are now: every column of the search view the statement
// reads from (its select list replaced by "*"), with its values bound, restricted to the chosen
// ids when there are any. Dates are shown as "dd-mmm-yyyy"; the salutation column is added.
MailingRows TakeMailingSnapshot(Database& db, const FoundRecords& found, const QStringList& contactFreeFieldLabels);

// The rich text of a template ("Mailing" note) by its name; empty when there is none.
QByteArray MailingTemplate(Database& db, const QString& name);
// The id of the note type "Mailing", made when it is missing.
qint64 MailingTypeId(Database& db);
// The names of the templates, sorted, without blanks and repeats.
QStringList MailingTemplateNames(Database& db);

// One letter: every "[field]" of the template's RTF source that names a header (exactly, case
// included) becomes that column's value of the row, written as RTF text; "[Date]" becomes
// `today` as "dd-mmm-yyyy". "MemberNr" and "Member Nr" both name the member number. A field
// that names nothing stays as typed. The template is read once, left to right: a value that
// itself holds "[Name]" stays that text.
QByteArray MergeLetter(const QByteArray& templateRtf, const QStringList& headers, const QStringList& values,
                       const QDate& today);

}  // namespace vilmara
