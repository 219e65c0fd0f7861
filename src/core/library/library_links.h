#pragma once
#include <QString>
#include <QStringList>

#include "core/db/database.h"

// Links between library records. A link is stored once, from the record it was made on, and is
// shown and kept from both of its records.
namespace vilmara {

// The links of a record, one row per link with the columns of the record at its other end:
// libref_id, libref_lib_id, libref_ref_id, lib_id, type, lib_title, lib_author, lib_source.
// Bind the record's id as the one parameter.
QString LibraryLinksSql();
QString LibraryLinksColumns();  // ";;;Number;Type;&Title;&Author(s);Source"
// "Linked library records about [title] (3)".
QString LibraryLinksCaption(const QString& title, int rows);

// The records to choose from when linking: lib_id and "Type: title author (Nr.12)", by title
// and author; with a type, only records of that type (its text is the one parameter).
QString LinkChoiceSql(bool oneType);

// Why a link from `libId` to `refId` cannot be stored, or "": a record is not linked to itself,
// and two records are linked once, whichever way the link points. `linkId` is the link being
// edited (0 for a new one), which does not count as the link already there.
QString LinkRefusal(Database& db, qint64 libId, qint64 refId, qint64 linkId = 0);
// Stores a new link; answers its id, or 0 when LinkRefusal refuses it.
qint64 AddLibraryLink(Database& db, qint64 libId, qint64 refId);

// Whole-word keywords in a field of keywords separated by blanks (or the commas and semicolons
// users type). Matching ignores case; "hope" is not found in "hopeful".
bool HasKeyword(const QString& field, const QString& keyword);
// The field without any occurrence of the keyword; other keywords stay as they are.
QString RemoveKeyword(const QString& field, const QString& keyword);
// "&Add": the field without the keyword, then a blank and the keyword at the end (a keyword that
// is there already moves to the end). "&Replace": the keyword alone. The refusal says why the
// result would not fit in `maxLength` characters; the text is then the field unchanged.
struct KeywordEdit {
  QString text;
  QString refusal;
};
KeywordEdit AddKeyword(const QString& field, const QString& keyword, int maxLength);
KeywordEdit ReplaceKeyword(const QString& field, const QString& keyword, int maxLength);

}  // namespace vilmara
