#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "core/base/dates.h"  // WholeYearsBetween, the ages of the tooltips

namespace vilmara {

class Database;

// The household card: what the contact screen computes without a window.

// "My contacts: New entry" for a contact without id, else "My contacts: " first name, a
// space and the surname.
QString ContactCaption(qint64 id, const QString& firstName, const QString& surname);

// The required fields that are blank, joined with ";": "Type" (no list row above 1),
// "Family name", both, or "".
QString ContactMissingFields(qint64 typeId, const QString& surname);

// The tooltip of a birthday field: "Age: N year" at today, or "Deceased on: N year" (the age
// at death) when the death day is a date; "" without a valid birthday.
QString BirthdayTooltip(const QDate& birthday, const QDate& deathday, const QDate& today);

// The tooltip of the partnership start: "" without a valid start or when either person has a
// death day; "Divorced after: N year" with an end date, else "Since: N year" up to today.
QString PartnershipTooltip(const QDate& start, const QDate& end, const QDate& headDeath, const QDate& partnerDeath,
                           const QDate& today);

// Which of the four link buttons are underlined: the contact has family rows (on either side
// of the relation), communication, appointments or lending rows.
struct ContactLinks {
  bool family = false;
  bool communication = false;
  bool agenda = false;
  bool lending = false;
  bool operator==(const ContactLinks&) const = default;
};
ContactLinks ReadContactLinks(Database& db, qint64 id);

// The rest of an address whose first line another contact already has.
struct AddressRest {
  QString line2;
  QString postcode;
  QString city;
};
// The second line, postcode and city of the first contact (lowest id) whose first address line
// is exactly `line1`; nullopt when none has it. Nulls come back as "".
std::optional<AddressRest> CompleteAddress(Database& db, const QString& line1);

// The opening texts of the screens the contact card opens for contact `id`.
QString ContactLinkText(qint64 id, const QString& firstName, const QString& surname);     // 123;Anna Visser
QString ContactLendingText(qint64 id, const QString& firstName, const QString& surname);  // 123;C;Anna Visser

// The search text of the postcode button after leaving an address line: city, ", ", the
// line (the blank parts left out).
QString PostcodeSearchText(const QString& city, const QString& line);
// The map search for that text; the text goes in as one percent-encoded query value.
QUrl PostcodeSearchUrl(const QString& text);

// Deleting a contact. One transaction: its clipboard notes and picture rows, its family rows
// on both sides of the relation and its communication rows, the clipboard notes of those
// family and communication rows, and the contact itself. It is refused, with nothing changed,
// while appointments, lending rows or transactions name the contact, or transactions name one
// of its communication rows: these would otherwise lose their contact silently.
struct ContactDeleteResult {
  bool deleted = false;
  QString refusal;           // why it was refused, for the report; "" when deleted
  QStringList pictureFiles;  // to remove once the deletion is committed
};

// The rows only, inside the caller's transaction when there is one; the picture files are left
// for the caller to remove after its commit. Throws DbError when the database refuses.
ContactDeleteResult DeleteContactRows(Database& db, qint64 id, const QString& picturesFolder);

// The whole deletion for a caller without a transaction of its own: the rows in one
// transaction, then, once committed, the picture files.
ContactDeleteResult DeleteContact(Database& db, qint64 id, const QString& picturesFolder);

// Why the contact may not be deleted now, or "".
QString ContactDeleteRefusal(Database& db, qint64 id);

// A date of birth after today is a typing error, not a person of a negative age: the text the
// screen says, or "" when the date is fine (or empty).
QString FutureBirthRefusal(const QDate& birth, const QDate& today);

}  // namespace vilmara
