#pragma once
#include <QString>
#include <QStringList>

namespace vilmara {

// What the envelope needs of a household, as the contact card shows it. Genders are the texts
// of the gender list ("Male", "Female", "M", "V", ...).
struct AddressContact {
  QString fullname;
  QString initials;
  QString firstname;
  QString gender;
  QString partFullname;
  QString partInitials;
  QString partFirstname;
  QString partGender;
  QString adres1;
  QString adres2;
  QString postcode;
  QString city;
};

enum class AddressStyle {
  kFormalHead = 0,
  kFormalBoth = 1,
  kPersonalHead = 2,
  kPersonalBoth = 3,
  kFamily = 4,
};

// "Formal (head of family)", "Formal (both partners)", "Personal (head of family)",
// "Personal (both partners)", "Entire family", in the order of AddressStyle.
QStringList AddressStyleNames();

struct ComposedAddress {
  QString nameLine;
  QString salutation;  // empty without "Attention of"
  QString addressLines;
  // The name line, the address lines, an empty line and the salutation, lines ended by "\n".
  QString Text() const;
};

// The address block in a style: "Mr. J. de Vries and mrs. A. Jansen", the street lines, zip
// code and place, and "Dear Mr. de Vries and mrs. Jansen".
ComposedAddress ComposeAddress(const AddressContact& contact, AddressStyle style, bool attentionOf = true);

// The e-mail addresses in a contact's e-mail field, which may hold several separated by ";"
// or spaces; `normalised` receives the field with every space turned into ";" (what is stored
// back), unchanged when the field is blank.
QStringList EmailEntries(const QString& field, QString* normalised = nullptr);

// The telephone numbers to offer: home, work and mobile, each when not blank, trimmed.
QStringList PhoneEntries(const QString& home, const QString& work, const QString& mobile);

}  // namespace vilmara
