#pragma once
#include <QChar>
#include <QDate>
#include <QString>

namespace vilmara {

class Database;

// Family relations: rows of Family owned by one contact. A linked relation names another
// contact (fam_rel_con_id > 0) and is listed for both; an unlinked member (fam_rel_con_id 0)
// carries its own data.

// The surname a linked relation carries; its person data come from the related contact.
inline constexpr char kLinkedSurname[] = "(contact)";

// The family list's opening text: "<contact id>;<display name>".
struct FamilyListOpening {
  qint64 contactId = 0;  // 0 when the text names no contact
  QString name;
};
FamilyListOpening ParseFamilyListOpening(const QString& text);

// The relation screen's opening text: "<mode>;<contact id>;<relation id>".
struct FamilyEditOpening {
  QChar mode = QLatin1Char('U');
  qint64 contactId = 0;
  qint64 relationId = 0;
};
FamilyEditOpening ParseFamilyEditOpening(const QString& text);

// The names of what a relation still lacks, for the error report: "Relationship, Name" when
// no relationship is chosen (the list's empty row 1 counts as none), or when there is neither
// a surname nor a related contact; "" when the relation is complete.
QString FamilyMissingFields(qint64 familyTypeId, const QString& surname, qint64 relatedContactId);

// Whom "Detail" shows: the owner; but when the relation is linked and the contact screen is
// showing the owner, the related contact, so that from either side it leads to the other.
qint64 FamilyDetailTarget(qint64 ownerId, qint64 relatedContactId, bool linked, qint64 shownContactId);

// Whole years from `birth` to `today`, as the lists count ages: one more on each birthday, and
// a birthday on 29 February counts from 1 March in other years.
int AgeInYears(const QDate& birth, const QDate& today);

// "Age: 42 year" for a date of birth; "" when there is no valid date.
QString AgeTooltip(const QDate& birth, const QDate& today);

// Deletes a relation with the clipboard notes pinned to it, in one transaction (a savepoint
// inside the caller's): when the database refuses the row, the notes stay too. Throws DbError.
void DeleteFamilyRelation(Database& db, qint64 relationId);

}  // namespace vilmara
