/*
 * Turns the opening texts of the family screens into ids and a mode, decides whether a relation is
 * complete and which contact "Detail" leads to, gives ages, and deletes a relation together with
 * its clipboard notes. Ids that are not whole numbers become 0.
 */
#include "core/contacts/family.h"

#include <QStringList>
#include <cmath>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/notes/clipboard_notes.h"

namespace vilmara {
namespace {

// An id from an opening text; anything that is not a whole number counts as none (0).
qint64 IdPart(const QString& part) {
  bool ok = false;
  const qint64 id = part.trimmed().toLongLong(&ok);
  return ok ? id : 0;
}

}  // namespace

FamilyListOpening ParseFamilyListOpening(const QString& text) {
  const qsizetype split = text.indexOf(QLatin1Char(';'));
  FamilyListOpening opening;
  // For example, "12;Smith; J" gives contact 12 and name "Smith; J". A text without ';' is read
  // whole as the id and leaves the name empty.
  opening.contactId = IdPart(split < 0 ? text : text.left(split));
  // The name is the rest, so that a ';' in it does not cut it short.
  if (split >= 0) opening.name = text.mid(split + 1);
  return opening;
}

FamilyEditOpening ParseFamilyEditOpening(const QString& text) {
  // The added ";;" makes at least three parts: "n;12" becomes "n;12;;", which gives mode 'N',
  // contact 12 and relation 0.
  const QStringList parts = (text + QStringLiteral(";;")).split(QLatin1Char(';'));
  FamilyEditOpening opening;
  const QString mode = parts.value(0).trimmed().toUpper();
  // A blank mode keeps the default 'U'. Only the first letter counts, upper-cased.
  if (!mode.isEmpty()) opening.mode = mode.at(0);
  opening.contactId = IdPart(parts.value(1));
  opening.relationId = IdPart(parts.value(2));
  return opening;
}

QString FamilyMissingFields(qint64 familyTypeId, const QString& surname, qint64 relatedContactId) {
  // Type ids 0 and 1 both count as no relationship chosen.
  const bool hasType = familyTypeId > 1;
  const bool hasPerson = !surname.trimmed().isEmpty() || relatedContactId > 0;
  return hasType && hasPerson ? QString() : QStringLiteral("Relationship, Name");
}

qint64 FamilyDetailTarget(qint64 ownerId, qint64 relatedContactId, bool linked, qint64 shownContactId) {
  if (linked && relatedContactId > 0 && shownContactId == ownerId) return relatedContactId;
  return ownerId;
}

int AgeInYears(const QDate& birth, const QDate& today) {
  return WholeYearsBetween(birth, today);
}

QString AgeTooltip(const QDate& birth, const QDate& today) {
  if (!birth.isValid() || !today.isValid()) return QString();
  return QStringLiteral("Age: %1 year").arg(AgeInYears(birth, today));
}

void DeleteFamilyRelation(Database& db, qint64 relationId) {
  // An id of 0 or less does nothing and opens no transaction.
  if (relationId <= 0) return;
  Transaction transaction(db);
  db.RunSql(QStringLiteral("delete from Family where fam_id = ?"), {relationId});
  DeleteClipboardNotes(db, QStringLiteral("F"), relationId);
  // Commit comes only after both deletes. If either throws, the Transaction's destructor rolls
  // back to the savepoint.
  transaction.Commit();
}

}  // namespace vilmara
