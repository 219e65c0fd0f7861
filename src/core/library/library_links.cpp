/*
 * Builds the statements and captions for linking library records, and refuses self-links and
 * duplicates before a link is stored. It also edits a field of whole-word keywords. Every keyword
 * match goes through the one regular expression built by WholeKeyword. Removal then runs Tidy on
 * what the cut leaves, and adding removes any earlier occurrence before appending the keyword.
 */
#include "core/library/library_links.h"

#include <QRegularExpression>

namespace vilmara {

QString LibraryLinksSql() {
  // The numbered parameter ?1 appears three times, so one bound id serves all of them. lib_id<>?1
  // keeps only the row for the record at the link's other end.
  return QStringLiteral(
      "select libref_id, libref_lib_id, libref_ref_id, lib_id, type, lib_title, lib_author, lib_source "
      "from view_librefs where (libref_lib_id=?1 or libref_ref_id=?1) and lib_id<>?1 order by type, lib_title, lib_author");
}

QString LibraryLinksColumns() { return QStringLiteral(";;;Number;Type;&Title;&Author(s);Source"); }

QString LibraryLinksCaption(const QString& title, int rows) {
  return QStringLiteral("Linked library records about [%1] (%2)").arg(title).arg(rows);
}

// The type filter goes before the ordering, so with oneType the statement ends "from view_library
// where type=? order by lib_title, lib_author".
QString LinkChoiceSql(bool oneType) {
  return QStringLiteral("select lib_id, type || ': ' || coalesce(lib_title,'') || ' ' || coalesce(lib_author,'') || "
                        "' (Nr.' || lib_id || ')' as lib_name from view_library") +
         (oneType ? QStringLiteral(" where type=?") : QString()) + QStringLiteral(" order by lib_title, lib_author");
}

QString LinkRefusal(Database& db, qint64 libId, qint64 refId, qint64 linkId) {
  // The checks run in order: a missing record, then a self-link, then a duplicate. The first one
  // that applies gives the message.
  if (libId <= 0 || refId <= 0) return QStringLiteral("Please select the library record to be linked to.");
  if (libId == refId) return QStringLiteral("A library record cannot be linked to itself.");
  // ?3 leaves out the link being edited, so saving a link unchanged is not refused as its own
  // duplicate. Both directions count as the same pair.
  const auto there = db.QueryValue(
      QStringLiteral("select count(*) from LibraryRefs where libref_id<>?3 and "
                     "((libref_lib_id=?1 and libref_ref_id=?2) or (libref_lib_id=?2 and libref_ref_id=?1))"),
      {libId, refId, linkId});
  if (there && there->toInt() > 0) return QStringLiteral("These library records are already linked.");
  return {};
}

qint64 AddLibraryLink(Database& db, qint64 libId, qint64 refId) {
  // No linkId is passed, so every existing link between the two records counts.
  if (!LinkRefusal(db, libId, refId).isEmpty()) return 0;
  db.RunSql(QStringLiteral("insert into LibraryRefs (libref_lib_id, libref_ref_id) values (?, ?)"), {libId, refId});
  return db.LastInsertId();
}

namespace {

// The characters that separate keywords; Tidy strips them from both ends of the result.
const QString kSeparators = QStringLiteral(" \t\r\n,;");

// The keyword where it stands as a whole: after the start or a separator, before the end or one.
QRegularExpression WholeKeyword(const QString& keyword) {
  // The lookarounds require that no non-separator character stands just before or after the
  // keyword, which also accepts the field's start and end. escape makes characters such as "+"
  // literal, and simplified collapses the keyword's inner blanks to one space.
  return QRegularExpression(QStringLiteral("(?<![^\\s,;])") + QRegularExpression::escape(keyword.simplified()) +
                                QStringLiteral("(?![^\\s,;])"),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// Separators left over where a keyword was cut out: blanks collapse, a comma or semicolon
// keeps one blank after it, and none stands at either end.
QString Tidy(QString text) {
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  // For example, removing "hope" from "faith, hope; love" leaves "faith, ; love". This pattern
  // takes ", ; " as one run and turns the text into "faith, love".
  static const QRegularExpression marks(QStringLiteral("\\s*([,;])[\\s,;]*"));
  text.replace(blanks, QStringLiteral(" "));
  text.replace(marks, QStringLiteral("\\1 "));
  while (!text.isEmpty() && kSeparators.contains(text.front())) text.remove(0, 1);
  while (!text.isEmpty() && kSeparators.contains(text.back())) text.chop(1);
  return text;
}

}  // namespace

bool HasKeyword(const QString& field, const QString& keyword) {
  // A blank keyword would match everywhere, so it is treated as absent.
  if (keyword.trimmed().isEmpty()) return false;
  return WholeKeyword(keyword).match(field).hasMatch();
}

QString RemoveKeyword(const QString& field, const QString& keyword) {
  // When the keyword is absent, the field comes back as it is, without tidying.
  if (keyword.trimmed().isEmpty() || !HasKeyword(field, keyword)) return field;
  QString text = field;
  text.replace(WholeKeyword(keyword), QString());
  return Tidy(text);
}

KeywordEdit AddKeyword(const QString& field, const QString& keyword, int maxLength) {
  const QString word = keyword.trimmed();
  if (word.isEmpty()) return {field, {}};
  // Removing first moves a keyword that is already there to the end: "faith hope" plus "faith"
  // gives "hope faith".
  const QString rest = RemoveKeyword(field, word).trimmed();
  const QString text = rest.isEmpty() ? word : rest + QLatin1Char(' ') + word;
  // The length checked is that of the whole result, the joining blank included.
  if (text.size() > maxLength)
    return {field, QStringLiteral("\"%1\" cannot be added: the field holds at most %2 characters.").arg(word).arg(maxLength)};
  return {text, {}};
}

KeywordEdit ReplaceKeyword(const QString& field, const QString& keyword, int maxLength) {
  const QString word = keyword.trimmed();
  // A blank keyword passes this check and gives an empty field.
  if (word.size() > maxLength)
    return {field, QStringLiteral("\"%1\" does not fit: the field holds at most %2 characters.").arg(word).arg(maxLength)};
  return {word, {}};
}

}  // namespace vilmara
