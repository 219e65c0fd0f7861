#include "core/exchange/vcard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vilmara;

namespace {

// The fields both sides hold, side by side, for comparing.
QStringList Fields(const VCardPerson& p) {
  return {p.familyName, p.givenName,  p.additionalNames, p.prefix,  p.street,
          p.extendedAddress, p.locality, p.postalCode, p.country, p.telHome,
          p.telWork,    p.telCell,    p.fax,             p.email,   p.birthday.toString(Qt::ISODate),
          p.note};
}

VCardPerson Sample() {
  VCardPerson p;
  p.familyName = QStringLiteral("Ødegård");
  p.prefix = QStringLiteral("van der");
  p.givenName = QStringLiteral("Zoë");
  p.additionalNames = QStringLiteral("Z.M.");
  p.street = QStringLiteral("Rue de l'Église 12; Bus 3, achter");
  p.extendedAddress = QStringLiteral("c/o Smit");
  p.locality = QStringLiteral("Sainte-Hélène");
  p.postalCode = QStringLiteral("7431 RR");
  p.country = QStringLiteral("Nederland");
  p.telHome = QStringLiteral("0570-123456");
  p.telWork = QStringLiteral("+31 570 654321");
  p.telCell = QStringLiteral("06-12345678");
  p.fax = QStringLiteral("0570-999999");
  p.email = QStringLiteral("zoe@example.net");
  p.birthday = QDate(1970, 2, 28);
  p.note = QStringLiteral("Two lines:\nasks for a visit before Easter; prefers mornings, not Mondays. ") +
           QString(40, QChar(0x00E9));  // a long line of two-octet characters, folded
  return p;
}

TEST(VCard, ReadsCardsOfBothVersions) {
  const QString text = QStringLiteral(
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "N:Bakker;Anna;A.J.;;\r\n"
      "FN:Anna Bakker\r\n"
      "item1.ADR;TYPE=WORK:;;Kantoorweg 1;Zwolle;;8000 AA;\r\n"
      "ADR;TYPE=HOME,PREF:;;Kerkstraat 12\\, achter;Kings\r\n"
      " bridge;;7431 RR;Nederland\r\n"
      "TEL;TYPE=HOME,VOICE:0570-123456\r\n"
      "TEL;TYPE=CELL:06-12345678\r\n"
      "EMAIL;TYPE=INTERNET:anna@example.net\r\n"
      "BDAY:1961-05-01\r\n"
      "NOTE:First line\\nsecond\\; third\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "N:de Boer;Kees;;;\r\n"
      "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+31-570-654321\r\n"
      "TEL;TYPE=fax:0570-999999\r\n"
      "BDAY:19800229\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "N:;;;;\r\n"
      "BDAY:--0501\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "N:Open;Card\r\n");
  QStringList problems;
  const QList<VCardPerson> people = ParseVCards(text, &problems);
  ASSERT_EQ(people.size(), 2);
  const VCardPerson& anna = people[0];
  EXPECT_EQ(anna.familyName, "Bakker");
  EXPECT_EQ(anna.givenName, "Anna");
  EXPECT_EQ(anna.additionalNames, "A.J.");
  EXPECT_EQ(anna.street, "Kerkstraat 12, achter");
  EXPECT_EQ(anna.locality, "Kingsbridge");
  EXPECT_EQ(anna.postalCode, "7431 RR");
  EXPECT_EQ(anna.telHome, "0570-123456");
  EXPECT_EQ(anna.telCell, "06-12345678");
  EXPECT_EQ(anna.email, "anna@example.net");
  EXPECT_EQ(anna.birthday, QDate(1961, 5, 1));
  EXPECT_EQ(anna.note, "First line\nsecond; third");
  const VCardPerson& kees = people[1];
  EXPECT_EQ(kees.telWork, "+31-570-654321");
  EXPECT_EQ(kees.fax, "0570-999999");
  EXPECT_EQ(kees.birthday, QDate(1980, 2, 29));
  EXPECT_EQ(problems, (QStringList{"Line 21: a card without a name is skipped.",
                                   "Line 26: the last card has no end and is skipped."}));
}

// Phones export their address books as vCard 2.1, with every value that is not plain ASCII
// quoted-printable, and long ones broken with a soft line break.
TEST(VCard, ReadsQuotedPrintableValues) {
  const QString text = QStringLiteral(
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=98deg=C3=A5rd;Zo=C3=AB;;;\r\n"
      "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Rue de l'=C3=89glise 12;Sainte-H=C3=A9l=C3=A8ne;;7431 RR;\r\n"
      "TEL;CELL:06-12345678\r\n"
      "NOTE;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Visit before Easter=0D=0Ain the mornings, which=\r\n"
      " suit her best =3D caf=E9 time\r\n"
      "EMAIL;INTERNET:zoe=example@example.net\r\n"
      "END:VCARD\r\n");
  const QList<VCardPerson> people = ParseVCards(text);
  ASSERT_EQ(people.size(), 1);
  const VCardPerson& zoe = people[0];
  EXPECT_EQ(zoe.familyName, QString::fromUtf8("Ødegård"));
  EXPECT_EQ(zoe.givenName, QString::fromUtf8("Zoë"));
  EXPECT_EQ(zoe.street, QString::fromUtf8("Rue de l'Église 12"));
  EXPECT_EQ(zoe.locality, QString::fromUtf8("Sainte-Hélène"));
  EXPECT_EQ(zoe.postalCode, "7431 RR");
  EXPECT_EQ(zoe.telCell, "06-12345678");
  EXPECT_EQ(zoe.note, QString::fromUtf8("Visit before Easter\r\nin the mornings, which suit her best = café time"));
  // A value that is not quoted-printable keeps its "=".
  EXPECT_EQ(zoe.email, "zoe=example@example.net");
}

// A writer that folds at 75 octets may cut a character of two bytes in half. The folds are
// joined before the file is decoded, so that card and every other keep their letters; a file
// in the Windows code page is still read as one, and a file cut short inside its last card is
// refused with the card's line rather than read without it.
TEST(VCard, FoldsAreJoinedBeforeTheTextIsDecoded) {
  QStringList problems, errors;
  QList<VCardPerson> people = ParseVCards(QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xC3\r\n \x98"
                                                     "deg\xC3\xA5rd;Zo\xC3\xAB;;;\r\nNOTE:caf\xC3\r\n\t\xA9\r\n"
                                                     "END:VCARD\r\nBEGIN:VCARD\r\nN:Smit;Jos\xC3\xA9;;;\r\nEND:VCARD\r\n"),
                                          &problems, &errors);
  ASSERT_EQ(people.size(), 2);
  EXPECT_EQ(QStringList({people[0].familyName, people[0].givenName, people[0].note, people[1].givenName}),
            QStringList({"Ødegård", "Zoë", "café", "José"}));
  EXPECT_TRUE(problems.isEmpty() && errors.isEmpty());

  people = ParseVCards(QByteArray("BEGIN:VCARD\r\nN:M\xFCller;J\xF6\r\n rg;;;\r\nEND:VCARD\r\n"), &problems, &errors);
  ASSERT_EQ(people.size(), 1);
  EXPECT_EQ(people[0].familyName + " " + people[0].givenName, "Müller Jörg");

  people = ParseVCards(QByteArray("BEGIN:VCARD\r\nN:Smit;;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Bakker;Anna;;;\r\n"),
                       &problems, &errors);
  EXPECT_EQ(errors, QStringList{"Line 4: the last card has no end (END:VCARD); the file may have been cut short."});
}

TEST(VCard, WrittenCardsReadBackEqual) {
  const VCardPerson sample = Sample();
  const QString card = WriteVCard(sample);
  for (const QString& line : card.split(QStringLiteral("\r\n"))) EXPECT_LE(line.toUtf8().size(), 75) << line.toStdString();
  const QList<VCardPerson> back = ParseVCards(card);
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(Fields(back[0]), Fields(sample));
  EXPECT_EQ(back[0].formattedName, "Zoë van der Ødegård");
}

// Writes sample.vcf into the folder that VILMARA_EXPORT_SAMPLES names (a temporary one
// otherwise), for a reader of another make to check.
TEST(VCardSamples, Write) {
  QTemporaryDir temporary;
  QString folder = qEnvironmentVariable("VILMARA_EXPORT_SAMPLES");
  if (folder.isEmpty()) folder = temporary.path();
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile file(QDir(folder).filePath("sample.vcf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  VCardPerson plain;
  plain.familyName = QStringLiteral("O'Neill");
  plain.givenName = QStringLiteral("Mary");
  file.write((WriteVCard(Sample()) + WriteVCard(plain)).toUtf8());
}

}  // namespace
