/*
 * Holds the contact card's logic without a window: captions, tooltips, the check for required
 * fields, link texts and map search URLs, plus the database reads that underline link buttons or
 * complete an address. Deleting a contact runs in two stages. DeleteContactRows asks
 * ContactDeleteRefusal and removes the rows inside a Transaction, handing back the names of the
 * picture files. DeleteContact removes those files only after the rows were deleted and committed,
 * so a refused or failed deletion never loses a file.
 */
#include "core/contacts/contact_record.h"

#include "core/base/dates.h"

#include <QUrlQuery>
#include <cmath>

#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"
#include "core/notes/pictures.h"

namespace vilmara {

QString ContactCaption(qint64 id, const QString& firstName, const QString& surname) {
  if (id <= 0) return QStringLiteral("My contacts: New entry");
  return QStringLiteral("My contacts: ") + firstName + QLatin1Char(' ') + surname;
}

QString ContactMissingFields(qint64 typeId, const QString& surname) {
  QStringList missing;
  // A type id of 1 or less counts as no type chosen; with a blank surname as well, the result is
  // "Type;Family name".
  if (typeId <= 1) missing << QStringLiteral("Type");
  if (surname.trimmed().isEmpty()) missing << QStringLiteral("Family name");
  return missing.join(QLatin1Char(';'));
}

QString BirthdayTooltip(const QDate& birthday, const QDate& deathday, const QDate& today) {
  if (!birthday.isValid()) return {};
  if (deathday.isValid()) return QStringLiteral("Deceased on: %1 year").arg(WholeYearsBetween(birthday, deathday));
  return QStringLiteral("Age: %1 year").arg(WholeYearsBetween(birthday, today));
}

QString PartnershipTooltip(const QDate& start, const QDate& end, const QDate& headDeath, const QDate& partnerDeath,
                           const QDate& today) {
  // A death day on either side hides the tooltip, even when there is an end date.
  if (!start.isValid() || headDeath.isValid() || partnerDeath.isValid()) return {};
  if (end.isValid()) return QStringLiteral("Divorced after: %1 year").arg(WholeYearsBetween(start, end));
  return QStringLiteral("Since: %1 year").arg(WholeYearsBetween(start, today));
}

ContactLinks ReadContactLinks(Database& db, qint64 id) {
  ContactLinks links;
  if (id <= 0) return links;
  // One statement, each part answered from an index.
  const RowSet row = db.OpenRecords(QStringLiteral("select exists(select 1 from Family where fam_con_id = ?1)"
                                                   " or exists(select 1 from Family where fam_rel_con_id = ?1),"
                                                   " exists(select 1 from Communication where comm_con_id = ?1),"
                                                   " exists(select 1 from Agenda where ag_con_id = ?1),"
                                                   " exists(select 1 from Lending where lend_con_id = ?1)"),
                                    {id});
  // An empty result leaves all four flags false, as for an unsaved contact (id 0 or less).
  if (row.Count() == 0) return links;
  links.family = row.At(0, 0).toLongLong() != 0;
  links.communication = row.At(0, 1).toLongLong() != 0;
  links.agenda = row.At(0, 2).toLongLong() != 0;
  links.lending = row.At(0, 3).toLongLong() != 0;
  return links;
}

std::optional<AddressRest> CompleteAddress(Database& db, const QString& line1) {
  // An empty first line never matches, so a blank address is not filled in from another contact.
  if (line1.isEmpty()) return std::nullopt;
  const RowSet row = db.OpenRecords(
      QStringLiteral(
          "select con_adres2, con_postcode, con_city from Contacts where con_adres1 = ? order by con_id limit 1"),
      {line1});
  if (row.Count() == 0) return std::nullopt;
  return AddressRest{row.At(0, 0).toString(), row.At(0, 1).toString(), row.At(0, 2).toString()};
}

QString ContactLinkText(qint64 id, const QString& firstName, const QString& surname) {
  return QString::number(id) + QLatin1Char(';') + firstName + QLatin1Char(' ') + surname;
}

QString ContactLendingText(qint64 id, const QString& firstName, const QString& surname) {
  return QString::number(id) + QStringLiteral(";C;") + firstName + QLatin1Char(' ') + surname;
}

QString PostcodeSearchText(const QString& city, const QString& line) {
  QStringList parts;
  // Blank parts are dropped so that no stray comma appears: ("Utrecht", "") gives "Utrecht", and
  // with both given it is "Utrecht, Main Street 1".
  for (const QString& part : {city.trimmed(), line.trimmed()})
    if (!part.isEmpty()) parts << part;
  return parts.join(QStringLiteral(", "));
}

QUrl PostcodeSearchUrl(const QString& text) {
  QUrl url(QStringLiteral("https://www.openstreetmap.org/search"));
  QUrlQuery query;
  // Fully encoded: "&", "#", "+" and "=" in an address stay part of the text.
  query.addQueryItem(QStringLiteral("query"), QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed())));
  url.setQuery(query);
  return url;
}

QString ContactDeleteRefusal(Database& db, qint64 id) {
  if (id <= 0) return {};
  // There is no empty-row check here, unlike ReadContactLinks: a select of expressions with no
  // from clause returns exactly one row.
  const RowSet row = db.OpenRecords(
      QStringLiteral("select exists(select 1 from Agenda where ag_con_id = ?1),"
                     " exists(select 1 from Lending where lend_con_id = ?1),"
                     " exists(select 1 from Tax where tax_type = 'C' and tax_ref_id = ?1)"
                     " or exists(select 1 from Tax join Communication on Communication.comm_id = Tax.tax_ref_id"
                     " where Tax.tax_type = 'M' and Communication.comm_con_id = ?1)"),
      {id});
  QStringList uses;
  if (row.At(0, 0).toLongLong() != 0) uses << QStringLiteral("appointments");
  if (row.At(0, 1).toLongLong() != 0) uses << QStringLiteral("lending records");
  if (row.At(0, 2).toLongLong() != 0) uses << QStringLiteral("financial transactions");
  if (uses.isEmpty()) return {};
  // Builds an English list: one item stands alone, two give "a and b", and three give "a, b and
  // c".
  QString list = uses.takeLast();
  if (!uses.isEmpty()) list = uses.join(QStringLiteral(", ")) + QStringLiteral(" and ") + list;
  return QStringLiteral("This contact still has %1.").arg(list);
}

ContactDeleteResult DeleteContactRows(Database& db, qint64 id, const QString& picturesFolder) {
  ContactDeleteResult result;
  if (id <= 0) return result;
  Transaction transaction(db);
  result.refusal = ContactDeleteRefusal(db, id);
  if (!result.refusal.isEmpty()) return result;  // nothing written yet

  // The notes of family and communication rows go before those rows, because these subqueries find
  // the notes' owners through the very Family and Communication rows that the later statements
  // delete.
  const QString notesOfFamily = QStringLiteral(
      "delete from Postit where post_type = 'F' and post_ref_id in"
      " (select fam_id from Family where fam_con_id = ?1 or fam_rel_con_id = ?1)");
  const QString notesOfCommunication = QStringLiteral(
      "delete from Postit where post_type = 'M' and post_ref_id in"
      " (select comm_id from Communication where comm_con_id = ?1)");
  // The contact's own notes and picture rows come first; the picture files stay on disk, and their
  // names come back in pictureFiles.
  DeleteClipboardNotes(db, QStringLiteral("C"), id);
  result.pictureFiles = DeletePictureRows(db, QStringLiteral("C"), id, picturesFolder);
  db.RunSql(notesOfFamily, {id});
  db.RunSql(notesOfCommunication, {id});
  db.RunSql(QStringLiteral("delete from Family where fam_con_id = ?1 or fam_rel_con_id = ?1"), {id});
  db.RunSql(QStringLiteral("delete from Communication where comm_con_id = ?"), {id});
  // The contact row goes last, after every row that refers to it.
  db.RunSql(QStringLiteral("delete from Contacts where con_id = ?"), {id});
  transaction.Commit();
  result.deleted = true;
  return result;
}

ContactDeleteResult DeleteContact(Database& db, qint64 id, const QString& picturesFolder) {
  ContactDeleteResult result = DeleteContactRows(db, id, picturesFolder);
  // Files are removed only after a completed deletion; a refusal, or a DbError thrown by a
  // statement, leaves them untouched.
  if (result.deleted) RemovePictureFiles(result.pictureFiles);
  return result;
}

QString FutureBirthRefusal(const QDate& birth, const QDate& today) {
  // Today itself and invalid dates pass; only a date strictly after today is refused.
  if (!birth.isValid() || birth <= today) return QString();
  return QStringLiteral("The date of birth %1 lies in the future. Please check your entry.")
      .arg(birth.toString(QStringLiteral("dd-MMM-yyyy")));
}

}  // namespace vilmara
