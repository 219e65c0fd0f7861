/*
 * Builds the envelope block and salutation for a household in one of five styles, and splits a
 * contact's e-mail and telephone fields into single entries. ComposeAddress puts surnames into
 * display form through SurnameDisplayForm and picks titles from the gender texts. It then tidies
 * the doubled spaces that empty parts leave behind.
 */
#include "core/mailing/address_styles.h"

#include "core/mailing/mail_merge.h"

namespace vilmara {
namespace {

enum class Gender { kMale, kFemale, kUnknown };

// Only the first letter of the trimmed text counts, upper-cased. "Male" and "m" are male;
// "Female", "F" and "V" are female; anything else, blank included, is unknown.
Gender GenderOf(const QString& text) {
  const QString letter = text.trimmed().left(1).toUpper();
  if (letter == QLatin1String("M")) return Gender::kMale;
  if (letter == QLatin1String("V") || letter == QLatin1String("F")) return Gender::kFemale;
  return Gender::kUnknown;
}

QString CollapseSpaces(QString text) {
  while (text.contains(QLatin1String("  "))) text.replace(QLatin1String("  "), QLatin1String(" "));
  return text;
}

}  // namespace

QStringList AddressStyleNames() {
  return {QStringLiteral("Formal (head of family)"), QStringLiteral("Formal (both partners)"),
          QStringLiteral("Personal (head of family)"), QStringLiteral("Personal (both partners)"),
          QStringLiteral("Entire family")};
}

QString ComposedAddress::Text() const {
  return nameLine + QLatin1Char('\n') + addressLines + QStringLiteral("\n\n") + salutation;
}

ComposedAddress ComposeAddress(const AddressContact& c, AddressStyle style, bool attentionOf) {
  const QString head = SurnameDisplayForm(c.fullname);
  const QString partner = SurnameDisplayForm(c.partFullname);
  // A partner counts only when the display form of the partner's name is not blank. Without one,
  // the "both" styles give the head alone.
  const bool hasPartner = !partner.trimmed().isEmpty();
  ComposedAddress a;
  switch (style) {
    case AddressStyle::kFormalHead:
    case AddressStyle::kFormalBoth: {
      const Gender g = GenderOf(c.gender);
      const QString title = g == Gender::kMale ? QStringLiteral("Mr. ") : g == Gender::kFemale ? QStringLiteral("Mrs. ") : QString();
      const QString word = g == Gender::kMale     ? QStringLiteral("Dear Mr. ")
                           : g == Gender::kFemale ? QStringLiteral("Dear Mrs. ")
                                                  : QStringLiteral("Dear ");
      // With blank initials this leaves "Mr.  de Vries", which CollapseSpaces below reduces to a
      // single space.
      a.nameLine = title + c.initials.trimmed() + QLatin1Char(' ') + head;
      a.salutation = word + head;
      // Example: head "Vries, de", "J.", "M" with partner "Jansen", "A.", "V" gives "Mr. J. de
      // Vries and mrs. A. Jansen" and "Dear Mr. de Vries and mrs. Jansen".
      if (style == AddressStyle::kFormalBoth && hasPartner) {
        const Gender pg = GenderOf(c.partGender);
        const QString joiner = pg == Gender::kMale     ? QStringLiteral(" and mr. ")
                               : pg == Gender::kFemale ? QStringLiteral(" and mrs. ")
                                                       : QStringLiteral(" and ");
        a.nameLine += joiner + c.partInitials.trimmed() + QLatin1Char(' ') + partner;
        a.salutation += joiner + partner;
      }
      break;
    }
    case AddressStyle::kPersonalHead:
    case AddressStyle::kPersonalBoth:
      a.nameLine = c.firstname.trimmed() + QLatin1Char(' ') + head;
      a.salutation = QStringLiteral("Dear ") + c.firstname.trimmed();
      if (style == AddressStyle::kPersonalBoth && hasPartner) {
        a.nameLine += QStringLiteral(" and ") + c.partFirstname.trimmed() + QLatin1Char(' ') + partner;
        a.salutation += QStringLiteral(" and ") + c.partFirstname.trimmed();
      }
      break;
    case AddressStyle::kFamily:
      a.nameLine = QStringLiteral("Family ") + head;
      a.salutation = QStringLiteral("Dear family ") + head;
      break;
  }
  a.nameLine = CollapseSpaces(a.nameLine);
  // Without attentionOf the salutation is emptied, whatever the style built.
  a.salutation = attentionOf ? CollapseSpaces(a.salutation) : QString();
  // Each street line is trimmed and skipped when blank. The last line is postcode and city, and it
  // is empty when both are blank.
  for (const QString& line : {c.adres1.trimmed(), c.adres2.trimmed()})
    if (!line.isEmpty()) a.addressLines += line + QLatin1Char('\n');
  a.addressLines += (c.postcode + QLatin1Char(' ') + c.city).trimmed();
  return a;
}

QStringList EmailEntries(const QString& field, QString* normalised) {
  QString text = field;
  if (!text.trimmed().isEmpty()) text.replace(QLatin1Char(' '), QLatin1Char(';'));
  if (normalised) *normalised = text;
  QStringList entries;
  for (const QString& part : text.split(QLatin1Char(';'))) {
    const QString entry = part.trimmed();
    if (!entry.isEmpty()) entries << entry;
  }
  return entries;
}

QStringList PhoneEntries(const QString& home, const QString& work, const QString& mobile) {
  QStringList entries;
  for (const QString& number : {home, work, mobile})
    if (!number.trimmed().isEmpty()) entries << number.trimmed();
  return entries;
}

}  // namespace vilmara
