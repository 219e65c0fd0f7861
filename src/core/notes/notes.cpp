/*
 * Holds the notepad's rules and queries: the completeness check, detection of the mailing type,
 * deleting a note together with its clipboard notes and pictures, and searching by subject or
 * keywords. MailingFields builds the list of merge fields. MailingFieldPrompt shows it in two
 * numbered pages, and MailingFieldAnswer turns a typed number into a "[field]" placeholder or a
 * switch of page.
 */
#include "core/notes/notes.h"

#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/notes/pictures.h"

namespace vilmara {

QString NoteMissingFields(qint64 typeId, const QString& subject, const QString& plainText) {
  // A type id of 1 or below counts as not chosen, as it does in IsMailingType.
  const bool complete = typeId > 1 && !subject.trimmed().isEmpty() && !plainText.trimmed().isEmpty();
  return complete ? QString() : QStringLiteral("Type, Subject, Text");
}

bool IsMailingType(Database& db, qint64 typeId) {
  if (typeId <= 1) return false;
  const auto value = db.QueryValue(QStringLiteral("select type_val from NoteTypes where type_id = ?"), {typeId});
  // Compared exactly: "mailing" is a type of its own.
  return value && value->toString().compare(QLatin1String("Mailing"), Qt::CaseSensitive) == 0;
}

// The clipboard notes, picture rows and note row go in one transaction. Picture files are removed
// only after the commit, so a failure before it leaves every file in place. The answer is the
// number of picture files listed.
int DeleteNote(Database& db, qint64 noteId, const QString& picturesFolder) {
  if (noteId <= 0) return 0;
  QStringList files;
  {
    Transaction transaction(db);
    DeleteClipboardNotes(db, QStringLiteral("N"), noteId);
    files = DeletePictureRows(db, QStringLiteral("N"), noteId, picturesFolder);
    db.RunSql(QStringLiteral("delete from Notes where note_id = ?"), {noteId});
    transaction.Commit();
  }
  // The rows are gone for good: only now may the files go.
  RemovePictureFiles(files);
  return static_cast<int>(files.size());
}

QList<qint64> NoteIdsMatching(Database& db, const QString& text) {
  const QString wanted = text.trimmed();
  RowSet rows;
  // Empty text lists every note, newest id first.
  if (wanted.isEmpty()) {
    rows = db.OpenRecords(QStringLiteral("select note_id from Notes order by note_id desc"));
  } else {
    // instr over lower() rather than like: a "%" or "_" the user types is a character.
    rows = db.OpenRecords(QStringLiteral("select note_id from Notes where instr(lower(coalesce(note_subject, '')), "
                                         "lower(?1)) > 0 or instr(lower(coalesce(note_keywords, '')), lower(?1)) > 0 "
                                         "order by note_id desc"),
                          {wanted});
  }
  QList<qint64> ids;
  ids.reserve(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, 0).toLongLong();
  return ids;
}

// The fixed list has 40 entries. The three free-field labels follow as 41 to 43 and Keywords as
// 44.
QStringList MailingFields(const QStringList& freeFieldLabels) {
  QStringList fields = QStringLiteral(
                           "Date;Number;Type of contact;Attn of;Name;Initials;First name;Gender;Membership;Date of "
                           "birth;Age;Deceased;Baptised;Confession;Partner name;Partner initials;Partner first "
                           "name;Partner gender;Partner membership;Partner date of birth;Partner age;Partner "
                           "deceased;Partner baptised;Partner confession;Address line 1;Address line 2;Zip "
                           "code;Place;Section;Marital state;Since;Divorced;Children;Tel home;Tel work;Tel "
                           "mobile;Email;Fax;MemberNr;Remarks")
                           .split(QLatin1Char(';'));
  // A missing label becomes an empty entry that keeps its place, so Keywords stays at 44.
  for (int i = 0; i < 3; ++i) fields << freeFieldLabels.value(i).trimmed();
  fields << QStringLiteral("Keywords");
  return fields;
}

namespace {

// The first page shows entries 1 to 20, the second 21 to the end.
int FirstOf(MailingPage page) { return page == MailingPage::First ? 1 : 21; }
int LastOf(MailingPage page, const QStringList& fields) {
  return page == MailingPage::First ? 20 : static_cast<int>(fields.size());
}

}  // namespace

QString MailingFieldPrompt(const QStringList& fields, MailingPage page) {
  QString text = QStringLiteral("Select a field from the below list:\n");
  for (int n = FirstOf(page); n <= LastOf(page, fields); ++n)
    text += QStringLiteral("%1 = %2\n").arg(n).arg(fields.value(n - 1).trimmed());
  text += page == MailingPage::First ? QStringLiteral("\n99 = Next ...") : QStringLiteral("\n99 = Previous ...");
  return text;
}

// On the first page "5" answers "[Name]" and "99" switches to the second page. On the second page
// "20" answers "[Partner date of birth]". Text that is not a number answers nothing.
MailingAnswer MailingFieldAnswer(const QStringList& fields, MailingPage page, const QString& typed) {
  bool isNumber = false;
  const int n = typed.trimmed().toInt(&isNumber);
  if (!isNumber) return {};
  if (n == 99) return {std::nullopt, page == MailingPage::First ? MailingPage::Second : MailingPage::First};
  // The second page also takes 20, the last entry of the first.
  const int first = page == MailingPage::First ? 1 : 20;
  if (n < first || n > LastOf(page, fields)) return {};
  const QString entry = fields.value(n - 1).trimmed();
  // An empty free-field label cannot be chosen.
  if (entry.isEmpty()) return {};
  return {QLatin1Char('[') + entry + QLatin1Char(']'), std::nullopt};
}

}  // namespace vilmara
