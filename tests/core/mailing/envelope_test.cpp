/*
 * Checks the mailing helpers that turn one contact into envelope text and links. ComposeAddress
 * builds a name line, salutation and address block in five styles; EmailEntries and PhoneEntries
 * split stored contact fields; MailtoUrl and TelUrl accept or refuse a single address or number;
 * SlotOfLetter and LabelRectTwips place letters on label sheets. Each test builds its own input,
 * mostly from the DeVries household, and compares it with literal expected values, so the tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "core/mailing/address_styles.h"
#include "core/mailing/contact_links.h"
#include "core/mailing/label_layout.h"

using namespace vilmara;

namespace {

// The stored surname keeps its prefix after a comma ("Vries, de") and is shown as "de Vries". The
// spaces around the initials and the first address line are there to show they are trimmed.
AddressContact DeVries() {
  AddressContact c;
  c.fullname = "Vries, de";
  c.initials = "J. ";
  c.firstname = "John";
  c.gender = "Male";
  c.partFullname = "Jansen";
  c.partInitials = " A.";
  c.partFirstname = "Mary";
  c.partGender = "Female";
  c.adres1 = " Kerkstraat 1 ";
  c.adres2 = "";
  c.postcode = "1234 AB";
  c.city = "Dorp";
  return c;
}

}  // namespace

// The five styles for a household with a partner of another surname, for one without a
// partner, and for a head without initials or gender.
TEST(ComposeAddress, FiveStyles) {
  // All four partner fields are cleared, so the "both" styles have only the head to name.
  AddressContact alone = DeVries();
  alone.partFullname.clear();
  alone.partInitials.clear();
  alone.partFirstname.clear();
  alone.partGender.clear();
  // Only surname, second address line and place are set, so there is no title, no initials and no
  // first name to show.
  AddressContact bare;
  bare.fullname = "Smit";
  bare.adres2 = "Postbus 3";
  bare.city = "Stad";
  // "F" and "v" are both read as female, giving "Mrs." and "mrs." in the expected lines.
  AddressContact women = DeVries();
  women.gender = "F";
  women.partGender = "v";
  // An empty partner gender drops the partner's title but keeps the initials and surname.
  AddressContact unknownPartner = DeVries();
  unknownPartner.partGender = "";

  struct Case {
    const char* what;
    AddressContact contact;
    AddressStyle style;
    QString nameLine;
    QString salutation;
  };
  // With nothing before the surname, the name line keeps its leading space (" Smit"), and a
  // personal salutation without a first name ends as "Dear ".
  const Case cases[] = {
      {"formal head", DeVries(), AddressStyle::kFormalHead, "Mr. J. de Vries", "Dear Mr. de Vries"},
      {"formal both", DeVries(), AddressStyle::kFormalBoth, "Mr. J. de Vries and mrs. A. Jansen",
       "Dear Mr. de Vries and mrs. Jansen"},
      {"personal head", DeVries(), AddressStyle::kPersonalHead, "John de Vries", "Dear John"},
      {"personal both", DeVries(), AddressStyle::kPersonalBoth, "John de Vries and Mary Jansen", "Dear John and Mary"},
      {"family", DeVries(), AddressStyle::kFamily, "Family de Vries", "Dear family de Vries"},
      {"formal both, no partner", alone, AddressStyle::kFormalBoth, "Mr. J. de Vries", "Dear Mr. de Vries"},
      {"personal both, no partner", alone, AddressStyle::kPersonalBoth, "John de Vries", "Dear John"},
      {"female head and partner", women, AddressStyle::kFormalBoth, "Mrs. J. de Vries and mrs. A. Jansen",
       "Dear Mrs. de Vries and mrs. Jansen"},
      {"partner of no gender", unknownPartner, AddressStyle::kFormalBoth, "Mr. J. de Vries and A. Jansen",
       "Dear Mr. de Vries and Jansen"},
      {"no initials, no gender", bare, AddressStyle::kFormalHead, " Smit", "Dear Smit"},
      {"no first name", bare, AddressStyle::kPersonalHead, " Smit", "Dear "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ComposedAddress a = ComposeAddress(c.contact, c.style);
    EXPECT_EQ(a.nameLine, c.nameLine);
    EXPECT_EQ(a.salutation, c.salutation);
  }

  // Address lines: blank lines left out, zip code and place trimmed as a whole.
  EXPECT_EQ(ComposeAddress(DeVries(), AddressStyle::kFamily).Text(),
            "Family de Vries\nKerkstraat 1\n1234 AB Dorp\n\nDear family de Vries");
  // The empty first address line and the empty zip code leave neither a blank line nor a leading
  // space before "Stad".
  EXPECT_EQ(ComposeAddress(bare, AddressStyle::kFamily).Text(), "Family Smit\nPostbus 3\nStad\n\nDear family Smit");
  // Without "Attention of" the salutation goes.
  EXPECT_EQ(ComposeAddress(DeVries(), AddressStyle::kFormalHead, false).Text(),
            "Mr. J. de Vries\nKerkstraat 1\n1234 AB Dorp\n\n");
  EXPECT_EQ(AddressStyleNames().size(), 5);
  EXPECT_EQ(AddressStyleNames().value(1), "Formal (both partners)");
}

// When entries are found, the stored form is rewritten joined by ";" with blanks dropped. When
// there are none, as for "   ", stored gets the input unchanged.
TEST(EmailEntries, SplitAtSemicolonsAndSpaces) {
  QString stored;
  EXPECT_EQ(EmailEntries("a@x.nl b@y.nl", &stored), QStringList({"a@x.nl", "b@y.nl"}));
  EXPECT_EQ(stored, "a@x.nl;b@y.nl");
  EXPECT_EQ(EmailEntries(" a@x.nl ;; b@y.nl;", &stored), QStringList({"a@x.nl", "b@y.nl"}));
  EXPECT_EQ(EmailEntries("   ", &stored), QStringList());
  EXPECT_EQ(stored, "   ");
  // Each phone field is trimmed, and an empty field adds no entry.
  EXPECT_EQ(PhoneEntries(" 010-1234567 ", "", "06 12345678"), QStringList({"010-1234567", "06 12345678"}));
}

// What reaches the desktop is one encoded address or number, never a second recipient, a
// header, an attachment or another scheme.
TEST(ContactLinks, MailtoAndTelRefuseHostileInput) {
  // Surrounding spaces are trimmed, "+" in the local part is kept, and letters beyond ASCII are
  // sent as percent-encoded UTF-8.
  const std::pair<QString, QString> mail[] = {
      {"jan@example.org", "mailto:jan@example.org"},
      {"  jan.de.vries+kerk@example.org ", "mailto:jan.de.vries+kerk@example.org"},
      {"zoë@bäcker.de", "mailto:zo%C3%AB@b%C3%A4cker.de"},
  };
  for (const auto& [address, url] : mail) {
    const auto made = MailtoUrl(address);
    ASSERT_TRUE(made.has_value()) << address.toStdString();
    EXPECT_EQ(made->toString(QUrl::FullyEncoded), url);
  }
  // Each of these is refused outright rather than cleaned: query or fragment characters, a second
  // recipient after "," or "&", line breaks (also percent-encoded ones), a doubled or missing "@",
  // a quoted local part, a host without a dot, and an invisible direction-changing character.
  for (const QString& hostile :
       {QString("jan@example.org?attach=/etc/passwd"), QString("jan@example.org&cc=boss@example.org"),
        QString("jan@example.org,other@example.org"), QString("jan@example.org\r\nBcc: x@y.z"),
        QString("jan@example.org#x"), QString("jan@@example.org"), QString("example.org"), QString(""),
        QString("jan@example.org%0ABcc:x@y.z"), QString("\"a b\"@example.org"), QString("jan@localhost"),
        QString("jan@exa\u202Eple.org")})
    EXPECT_FALSE(MailtoUrl(hostile).has_value()) << hostile.toStdString();

  // Spaces, dashes, slashes, dots and brackets are dropped but the digits inside them are kept. So
  // "+31 (0)10 123 45 67" keeps the 0 from "(0)" and becomes "+310101234567".
  const std::pair<QString, QString> tel[] = {
      {"010-1234567", "tel:0101234567"},
      {"+31 (0)10 123 45 67", "tel:+310101234567"},
      {" 06/12.34.56.78 ", "tel:0612345678"},
  };
  for (const auto& [number, url] : tel) {
    const auto made = TelUrl(number);
    ASSERT_TRUE(made.has_value()) << number.toStdString();
    EXPECT_EQ(made->toString(QUrl::FullyEncoded), url);
  }
  // Refused: extension parameters, "#", letters, a doubled "+" or one not at the start, a
  // one-digit number, an empty string, an embedded line break and digits outside ASCII.
  for (const QString& hostile :
       {QString("0101234567;ext=1"), QString("010 123#4"), QString("call 0101234567"), QString("++31101234567"),
        QString("010+1234"), QString("1"), QString(""), QString("0101234567\nfile:///etc/passwd"),
        QString("\u0661\u0662\u0663\u0664")})
    EXPECT_FALSE(TelUrl(hostile).has_value()) << hostile.toStdString();
}

// Labels are counted across and then down from 1. With 2 across and a start of 4, letter 0 takes
// label 4 (row 2, column 2) and letter 1 takes label 5 (row 3, column 1). Letter 12 takes label
// 16, the last on a 2 x 8 sheet, so letter 13 starts sheet 1 at row 1, column 1.
TEST(LabelLayout, SlotsRunAcrossThenDownAndOntoNewSheets) {
  const LabelSheet sheet{2, 8, 4};
  EXPECT_EQ(SlotOfLetter(sheet, 0), (LabelSlot{0, 2, 2}));
  EXPECT_EQ(SlotOfLetter(sheet, 1), (LabelSlot{0, 3, 1}));
  EXPECT_EQ(SlotOfLetter(sheet, 12), (LabelSlot{0, 8, 2}));
  EXPECT_EQ(SlotOfLetter(sheet, 13), (LabelSlot{1, 1, 1}));  // the 14th letter
  // Counts of 0 count as 1; a start of 0 or beyond the sheet starts at the first label.
  EXPECT_EQ(SlotOfLetter({0, 0, 0}, 2), (LabelSlot{2, 1, 1}));
  EXPECT_EQ(SlotOfLetter({2, 8, 17}, 0), (LabelSlot{0, 1, 1}));
  // A start of 21 is the last label of a 3 x 7 sheet: letter 0 fills it, and letter 1 begins the
  // next sheet.
  EXPECT_EQ(SlotOfLetter({3, 7, 21}, 1), (LabelSlot{1, 1, 1}));
}

TEST(LabelLayout, RectanglesOnThePage) {
  // A4 in twips: 11906 x 16838.
  const QSizeF a4(11906, 16838);
  // Without a preset, labels start 200 twips from the left and 400 from the top. Columns split the
  // full width, and rows split the height less 1200 twips, for example (16838 - 1200) / 8 per row.
  const LabelSheet sheet{2, 8, 1};
  const QRectF first = LabelRectTwips(a4, sheet, {0, 1, 1});
  EXPECT_DOUBLE_EQ(first.left(), 200);
  EXPECT_DOUBLE_EQ(first.top(), 400);
  const QRectF last = LabelRectTwips(a4, sheet, {0, 8, 2});
  EXPECT_DOUBLE_EQ(last.left(), 200 + 11906 / 2.0);
  EXPECT_DOUBLE_EQ(last.top(), 400 + 7 * (16838 - 1200) / 8.0);
  EXPECT_LE(last.right(), a4.width());
  EXPECT_LE(last.bottom(), a4.height());

  // The presets put their labels where the sheets have them, all on the paper.
  for (const LabelPreset& p : LabelPresets()) {
    SCOPED_TRACE(p.name.toStdString());
    const LabelSheet s{p.across, p.down, 1};
    const QRectF topLeft = LabelRectTwips(a4, s, {0, 1, 1}, &p);
    const QRectF bottomRight = LabelRectTwips(a4, s, {0, p.down, p.across}, &p);
    EXPECT_NEAR(topLeft.left(), p.left * 1440 / 25.4, 0.01);
    EXPECT_NEAR(topLeft.top(), p.top * 1440 / 25.4, 0.01);
    EXPECT_NEAR(topLeft.width(), p.width * 1440 / 25.4, 0.01);
    EXPECT_GE(topLeft.left(), 0);
    EXPECT_LE(bottomRight.right(), a4.width() + 1);
    EXPECT_LE(bottomRight.bottom(), a4.height() + 1);
    // Symmetric on the sheet, as the makers cut them.
    EXPECT_NEAR(a4.width() - bottomRight.right(), topLeft.left(), 30);
    EXPECT_NEAR(a4.height() - bottomRight.bottom(), topLeft.top(), 30);
  }
  const auto l7163 = LabelPresetNamed("A4, 2 x 7 labels of 99.1 x 38.1 mm");
  ASSERT_TRUE(l7163.has_value());
  // Row 2, column 2 lies one column pitch right of the left margin (4.65 + 101.6 mm) and one label
  // height below the top margin (15.15 + 38.1 mm).
  const QRectF second = LabelRectTwips(a4, {2, 7, 1}, {0, 2, 2}, &*l7163);
  EXPECT_NEAR(second.left(), (4.65 + 101.6) * 1440 / 25.4, 0.01);
  EXPECT_NEAR(second.top(), (15.15 + 38.1) * 1440 / 25.4, 0.01);
}
