#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vilmara {

// A person as an address book file (vCard 3.0 or 4.0) holds them, in the fields this program
// keeps of a contact.
struct VCardPerson {
  QString familyName;
  QString givenName;
  QString additionalNames;  // initials or middle names
  QString prefix;           // "van", "de": kept with the family name by most address books
  QString formattedName;
  QString street;
  QString extendedAddress;  // a second address line
  QString locality;
  QString postalCode;
  QString country;
  QString telHome;
  QString telWork;
  QString telCell;
  QString fax;
  QString email;
  QDate birthday;
  QString note;
};

// The cards of an address book file. A card without a name is skipped and said in
// `problems`, with the line on which it starts.
QList<VCardPerson> ParseVCards(const QString& text, QStringList* problems = nullptr);
// The same from the file's bytes, which are unfolded before they are decoded (UTF-8, else the
// Windows code page). A last card without its end goes to `errors` when it is given.
QList<VCardPerson> ParseVCards(const QByteArray& bytes, QStringList* problems, QStringList* errors = nullptr);

// One card in vCard 3.0, lines ended by CR LF and folded at 75 octets.
QString WriteVCard(const VCardPerson& person);

}  // namespace vilmara
