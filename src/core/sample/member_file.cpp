/*
 * Builds a made-up member-administration export from one seeded random generator and turns it into
 * CSV bytes in one of three layouts. MakeHouseholds draws every household and person first, all
 * from a single Random seeded by the options, so the same options give the same people.
 * MemberFileText then writes a header and one line per person, quoting every field through Field,
 * and keeps a MemberFileSummary as it goes. The Oyl and Tarsin layouts share one field list, with
 * Oyl adding the note column, while the contacts layout leaves out passive households and deceased
 * members. WriteMemberFile only passes MemberFileText's bytes to a QSaveFile.
 */
#include "core/sample/member_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/sample/sample_random.h"
#include "core/sample/sample_words.h"

namespace vilmara {
namespace {

using sample::Random;

// Head and Single open a household, Single when no partner is made; only a household with a Head
// gets a Partner.
enum class Relation { Head, Single, Partner, Child };

// Dates left default-constructed are invalid and come out as empty fields through DateText;
// nameUse keeps its default unless a female partner takes the head's name.
struct Person {
  Relation relation = Relation::Head;
  bool male = true;
  bool deceased = false;
  QString surname, prefix;  // "Berg", "van der"
  QStringList firstNames;
  QDate birth, baptism, confession, marriage, divorce;
  QString marital, membership, email, mobile;
  QString nameUse = QStringLiteral("eigen naam");
  QString partnerSurname, partnerPrefix;
  QString note;
};

// code is the household number printed on each of its lines; passive households still appear in
// the Oyl and Tarsin layouts, told apart by their status column.
struct Household {
  int code = 0;
  bool passive = false;
  QString street, number, letter, postcode, town, telephone, section;
  std::vector<Person> people;
};

// "van der Berg" -> prefix "van der", surname "Berg"; the member administration keeps them apart.
void SplitSurname(const QString& full, Person* p) {
  // Only leading words from this list count as prefix, and the last word is never taken, so a lone
  // "van" stays the surname, "de Wit" gives prefix "de", and "Berg van" keeps no prefix at all.
  static const QStringList prefixes = {QStringLiteral("van"), QStringLiteral("der"), QStringLiteral("den"),
                                       QStringLiteral("de"), QStringLiteral("ter"), QStringLiteral("te")};
  QStringList words = full.split(QLatin1Char(' '));
  QStringList prefix;
  while (words.size() > 1 && prefixes.contains(words.first())) prefix << words.takeFirst();
  p->prefix = prefix.join(QLatin1Char(' '));
  p->surname = words.join(QLatin1Char(' '));
}

// Redraws on a repeat, so the list never holds the same name twice.
QStringList FirstNames(Random& rnd, bool male) {
  const auto& names = male ? sample::MaleFirstNames() : sample::FemaleFirstNames();
  QStringList out;
  const int count = rnd.Between(1, 3);
  while (out.size() < count) {
    const QString& name = rnd.Pick(names);
    if (!out.contains(name)) out << name;
  }
  return out;
}

// The prefix is glued to the surname with no separator before AsciiLetters, and the domain is one
// of the three listed.
QString Email(Random& rnd, const Person& p) {
  static const QStringList domains = {QStringLiteral("example.org"), QStringLiteral("example.net"),
                                      QStringLiteral("mail.example.com")};
  return sample::AsciiLetters(p.firstNames.first()) + QLatin1Char('.') + sample::AsciiLetters(p.prefix + p.surname) +
         QLatin1Char('@') + domains[rnd.Below(static_cast<int>(domains.size()))];
}

// The range runs from toYears back to fromYears back, older bound first: a day in year Y with 24
// and 88 draws between Y-88 and Y-24.
QDate YearsBefore(Random& rnd, const QDate& day, int fromYears, int toYears) {
  return rnd.DateBetween(day.addYears(-toYears), day.addYears(-fromYears));
}

// Each adult draws an independent surname, so a partner's surname differs from the head's; the
// e-mail is made after the names so it is built from them.
Person Adult(Random& rnd, const QDate& base, bool male, Relation relation) {
  Person p;
  p.relation = relation;
  p.male = male;
  SplitSurname(rnd.Pick(sample::Surnames()), &p);
  p.firstNames = FirstNames(rnd, male);
  p.birth = YearsBefore(rnd, base, 24, 88);
  if (rnd.Chance(85)) p.baptism = p.birth.addDays(rnd.Between(20, 300));
  p.membership = rnd.Chance(75) ? QStringLiteral("Confessing member") : QStringLiteral("Baptised member");
  // Only confessing members get a confession date, 16 to 30 years after birth and clamped so it
  // never lies after base.
  if (p.membership == QStringLiteral("Confessing member"))
    p.confession = std::min(p.birth.addYears(rnd.Between(16, 30)), base);
  if (rnd.Chance(70)) p.email = Email(rnd, p);
  if (rnd.Chance(60)) p.mobile = QStringLiteral("06-%1").arg(rnd.Between(10000000, 99999999));
  return p;
}

const QStringList& Notes() {
  // Some with the separator and a line break, which the file must quote.
  static const QStringList notes = {
      QStringLiteral("Prefers a visit in the afternoon; hard of hearing"),
      QStringLiteral("Moved here in 2019\r\nA daughter lives abroad"),
      QStringLiteral("Sings in the choir"),
      QString::fromUtf8("Volunteer at the \"Open Door\" café"),
      QStringLiteral("Key holder of the church hall"),
  };
  return notes;
}

// Every value comes from rnd in a fixed order, so adding, removing or moving a draw changes every
// later household for the same seed.
std::vector<Household> MakeHouseholds(const MemberFileOptions& o) {
  Random rnd(o.seed);
  const auto& towns = sample::Towns();
  static const QStringList sections = {QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East"),
                                       QStringLiteral("West"), QStringLiteral("Centre")};
  std::vector<Household> households;
  // A negative households count gives an empty vector; max keeps reserve from receiving a negative
  // size.
  households.reserve(static_cast<size_t>(std::max(0, o.households)));
  for (int i = 0; i < o.households; ++i) {
    Household h;
    h.code = o.firstCode + i;
    h.passive = rnd.Chance(8);
    h.street = rnd.Pick(sample::Streets());
    h.number = QString::number(rnd.Between(1, 180));
    // A house letter from a to d.
    if (rnd.Chance(15)) h.letter = QString(QChar(u'a' + rnd.Below(4)));
    const sample::Town& town = towns[static_cast<size_t>(rnd.Below(static_cast<int>(towns.size())))];
    h.town = town.name;
    // The town's postcode prefix, a blank and two capital letters.
    h.postcode = town.postcodePrefix + QLatin1Char(' ') + QChar(u'A' + rnd.Below(26)) + QChar(u'A' + rnd.Below(26));
    h.telephone = town.dialCode + QLatin1Char('-') + QString::number(rnd.Between(200000, 899999));
    h.section = sections[rnd.Below(static_cast<int>(sections.size()))];

    const bool single = rnd.Chance(25);
    // A single gets either sex through Chance(50); a head with a partner is male through
    // Chance(85), and the partner below takes the other sex.
    Person head = Adult(rnd, o.baseDate, single ? rnd.Chance(50) : rnd.Chance(85), single ? Relation::Single : Relation::Head);
    if (rnd.Chance(15)) head.note = Notes()[rnd.Below(static_cast<int>(Notes().size()))];
    // Stays invalid for a single who never married, which gives that household no children.
    QDate childrenFrom;
    if (single) {
      const int kind = rnd.Below(10);
      head.marital = kind < 6 ? QStringLiteral("Single") : kind < 8 ? QStringLiteral("Divorced") : QStringLiteral("Widowed");
      // Divorced and widowed singles get a marriage 21 to 30 years after birth, and that marriage
      // becomes the start of their children's births.
      if (head.marital != QStringLiteral("Single")) {
        head.marriage = head.birth.addYears(rnd.Between(21, 30));
        // A widow's file sometimes carries a divorce date as well, which means nothing.
        if (head.marital == QStringLiteral("Divorced") || rnd.Chance(50))
          head.divorce = rnd.DateBetween(head.marriage.addYears(2), o.baseDate);
        childrenFrom = head.marriage;
      }
      h.people.push_back(head);
    } else {
      Person partner = Adult(rnd, o.baseDate, !head.male, Relation::Partner);
      // Of about the head's age, and baptised and confessing as many days after that birth.
      QDate born = head.birth.addDays(rnd.Between(-2000, 2000));
      // Keeps the partner at least 20 years old at base: a head born 21 years before base and a
      // draw of +2000 days would make the partner about 15, so born moves back to 20 years before
      // base.
      if (born > o.baseDate.addYears(-20)) born = o.baseDate.addYears(-20);
      // Baptism and confession move by the same day count as the birth, keeping the gaps Adult
      // drew; confession is clamped to base again because the shift can push it forward.
      const qint64 shift = partner.birth.daysTo(born);
      partner.birth = born;
      if (partner.baptism.isValid()) partner.baptism = partner.baptism.addDays(shift);
      if (partner.confession.isValid()) partner.confession = std::min(partner.confession.addDays(shift), o.baseDate);
      // 21 to 32 years after the younger partner's birth; a result past base is replaced by a day
      // 30 to 900 days before base, so the marriage stays in the past.
      head.marriage = std::max(head.birth, partner.birth).addYears(rnd.Between(21, 32));
      if (head.marriage > o.baseDate) head.marriage = o.baseDate.addDays(-rnd.Between(30, 900));
      partner.marriage = head.marriage;
      partner.deceased = rnd.Chance(5);
      // A deceased partner makes both records Widowed, otherwise both are Married.
      head.marital = partner.deceased ? QStringLiteral("Widowed") : QStringLiteral("Married");
      partner.marital = head.marital;
      // Only a female partner may use the head's name before her own, copying the head's surname
      // and prefix.
      if (!partner.male && rnd.Chance(35)) {
        partner.nameUse = QStringLiteral("naam partner + eigen naam");
        partner.partnerSurname = head.surname;
        partner.partnerPrefix = head.prefix;
      }
      childrenFrom = head.marriage;
      h.people.push_back(head);
      h.people.push_back(partner);
    }
    // Singles draw their count with a lower upper bound than couples; an invalid childrenFrom
    // gives none.
    const int children = childrenFrom.isValid() ? rnd.Between(0, single ? 2 : 4) : 0;
    for (int c = 0; c < children; ++c) {
      Person child;
      child.relation = Relation::Child;
      child.male = rnd.Chance(50);
      child.surname = head.surname;
      child.prefix = head.prefix;
      child.firstNames = FirstNames(rnd, child.male);
      const QDate born = rnd.DateBetween(childrenFrom.addDays(300), childrenFrom.addYears(16));
      // Births fall from 300 days to 16 years after childrenFrom; a draw past base skips that
      // child, so fewer children than drawn may be written.
      if (born > o.baseDate) continue;
      // Now and then the administration has no birth date for a child.
      if (!rnd.Chance(6)) child.birth = born;
      // Baptism is computed from born even when the birth date was left out, so such a child still
      // has a baptism date.
      child.baptism = born.addDays(rnd.Between(20, 200));
      child.membership = QStringLiteral("Baptised member");
      // Only children born more than 18 years before base can confess, 17 to 22 years after birth;
      // a confession past base is undone together with the membership.
      if (born < o.baseDate.addYears(-18) && rnd.Chance(40)) {
        child.membership = QStringLiteral("Confessing member");
        child.confession = born.addYears(rnd.Between(17, 22));
        if (child.confession > o.baseDate) {
          child.confession = QDate();
          child.membership = QStringLiteral("Baptised member");
        }
      }
      // A deceased child still gets a line in the Oyl and Tarsin layouts but is not counted as
      // living.
      child.deceased = rnd.Chance(1);
      h.people.push_back(child);
    }
    households.push_back(h);
  }
  return households;
}

// An invalid date gives an empty field; compact writes plain yyyyMMdd digits, otherwise
// day-month-year with dashes.
QString DateText(const QDate& d, bool compact) {
  if (!d.isValid()) return {};
  return d.toString(compact ? QStringLiteral("yyyyMMdd") : QStringLiteral("dd-MM-yyyy"));
}

// Quotes only when the text holds the separator, a double quote, CR or LF, doubling each inner
// quote: say "hi" becomes "say ""hi"""; other text, an empty one included, passes unchanged.
QString Field(const QString& text, QChar separator) {
  if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')))
    return text;
  return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The first letter of each name, upper-cased, with a dot: "anna Maria" gives "A.M."; an empty name
// adds a lone dot, and the cut to 10 characters fits five initials whole.
QString Initials(const QStringList& names) {
  QString out;
  for (const QString& n : names) out += n.left(1).toUpper() + QLatin1Char('.');
  return out.left(10);
}

}  // namespace

// summary is filled only after every line is written, and only when it is non-null.
QByteArray MemberFileText(MemberFileLayout layout, const MemberFileOptions& options, MemberFileSummary* summary) {
  const std::vector<Household> households = MakeHouseholds(options);
  const QChar sep = options.separator;
  MemberFileSummary s;
  QString text;
  // An estimate of 900 characters per household, only to avoid repeated growth.
  text.reserve(static_cast<qsizetype>(households.size()) * 900);
  // Every line, the header included, goes through Field and ends in CR LF.
  auto line = [&](const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) quoted << Field(f, sep);
    text += quoted.join(sep) + QStringLiteral("\r\n");
  };

  if (layout == MemberFileLayout::ContactsCsv) {
    line(QStringLiteral("FamCode;RelationCode;Gender;Name;Initials;First name;Address1;Address2;ZipCode;Place;TelNr1;"
                        "TelNr2;TelNr3;FaxNr;Email;BirthDate;MaritalState;MaritalDate;BaptDate;ConfDate;Membership;"
                        "Section;Remarks;Field1;Field2;Field3;Keywords;Notes;Children")
             .split(QLatin1Char(';')));
  } else if (layout == MemberFileLayout::Oyl) {
    line(QStringLiteral("Status;PEnummer;RelatieCode;Geslacht;RoepNaam;AchterNaam;Voorvoegsels;VoorNamen;"
                        "HuisAdresStraatnaam;HuisAdresHuisNummer;HuisAdresHuisLetter;HuisAdresPostcode;"
                        "HuisAdresWoonplaats;TelefoonNummer;TelefoonNummerMobiel;Email;GeboorteDatum;HuwelijksDatum;"
                        "HuwOntbindingDatum;DoopDatum;BelijdenisDatum;BurgerlijkeStaat;KerkelijkeStaat;Wijk;"
                        "KerklidNummer;NaamGebruik;AchterNaamPartner;VoorvoegselsPartner;PersoonsNotitie")
             .split(QLatin1Char(';')));
  } else {
    // The older layout as that version wrote it, with its decorated names.
    line(QStringLiteral("Recordkode;PeKode;RelatieKode;Geslacht;Roepnaam;L_Leden.AchterNaam;VoorvoegselNaam;"
                        "VoorNamen;Adres;HuisNr;HuisLetter;PostKode;Woonplaats;TelNr1;TelNr2;Email;GebDatum;HuwDatum;"
                        "OntHuwDatum;DoopDatum;BelDatum;BurgStaat;KerkStaat;Wijk.Wijknaam;KerklidNr;NaamGebruik;"
                        "NaamPartner;VoorvoegselPartner")
             .split(QLatin1Char(';')));
  }

  // Counts every person across all households and is incremented before the contacts layout skips
  // anyone, so a person gets the same number in every layout.
  int memberNr = 1;
  for (const Household& h : households) {
    const QString code = QString::number(h.code);
    int children = 0;
    // Living children only; the count is written on the head's line in the contacts layout.
    for (const Person& p : h.people) children += p.relation == Relation::Child && !p.deceased ? 1 : 0;
    for (const Person& p : h.people) {
      // Tested before the increment: persons 3, 13, 23 and so on write their birth date, and in
      // the other layouts also their confession date, as yyyyMMdd.
      const bool compact = (memberNr % 10) == 3;  // a few dates as yyyymmdd
      ++memberNr;
      if (layout == MemberFileLayout::ContactsCsv) {
        // The program's own file knows only the living members of active households.
        if (h.passive || p.deceased) continue;
        // Head and Single are the heads here: only they carry marital state, marriage date,
        // section and the children count.
        const bool head = p.relation == Relation::Head || p.relation == Relation::Single;
        const char* relation = p.relation == Relation::Head      ? "Head of family"
                               : p.relation == Relation::Single  ? "Single"
                               : p.relation == Relation::Partner ? "Spouse"
                                                                 : "Child";
        QString name = p.surname;
        // Written as surname, comma, prefix: "Berg, van der".
        if (!p.prefix.isEmpty()) name += QStringLiteral(", ") + p.prefix;
        QString street = h.street + QLatin1Char(' ') + h.number + h.letter;
        line({code, QLatin1String(relation), p.male ? QStringLiteral("Male") : QStringLiteral("Female"), name,
              Initials(p.firstNames), p.firstNames.first(), street, QString(), h.postcode, h.town, h.telephone,
              p.mobile, QString(), QString(), p.email, DateText(p.birth, compact),
              head ? p.marital : QString(), head ? DateText(p.marriage, false) : QString(),
              DateText(p.baptism, false), DateText(p.confession, false), p.membership, head ? h.section : QString(),
              QString(), QString(), QString(), QString(), QString(), p.note,
              head ? QString::number(children) : QString()});
        ++s.lines;
        continue;
      }
      QString status;
      // Deceased is tested before passive, so a deceased member of a passive household reads as
      // deceased; by the parity of the incremented memberNr, odd writes the word and even its
      // numeric code, so an import meets both forms.
      if (p.deceased) status = (memberNr % 2) ? QStringLiteral("overleden") : QStringLiteral("3");
      else if (h.passive) status = (memberNr % 2) ? QStringLiteral("passief") : QStringLiteral("8");
      else status = (memberNr % 2) ? QStringLiteral("actief") : QStringLiteral("1");
      QString relation;
      switch (p.relation) {
        case Relation::Head: relation = (memberNr % 2) ? QStringLiteral("gezinshoofd") : QStringLiteral("1"); break;
        case Relation::Single: relation = (memberNr % 2) ? QStringLiteral("alleenstaand") : QStringLiteral("2"); break;
        case Relation::Partner:
          relation = (memberNr % 2) ? (p.male ? QStringLiteral("echtgenoot") : QStringLiteral("echtgenote"))
                                    : QStringLiteral("3");
          break;
        case Relation::Child: relation = (memberNr % 2) ? QStringLiteral("kind") : QStringLiteral("4"); break;
      }
      // Children get an empty marital state; KerklidNummer is the incremented memberNr, unique
      // within the file.
      QStringList fields = {status, code, relation, p.male ? QStringLiteral("M") : QStringLiteral("V"),
                            p.firstNames.first(), p.surname, p.prefix, p.firstNames.join(QLatin1Char(' ')), h.street,
                            h.number, h.letter, h.postcode, h.town, h.telephone, p.mobile, p.email,
                            DateText(p.birth, compact), DateText(p.marriage, false), DateText(p.divorce, false),
                            DateText(p.baptism, false), DateText(p.confession, compact),
                            p.relation == Relation::Child ? QString() : p.marital, p.membership, h.section,
                            QString::number(memberNr), p.nameUse, p.partnerSurname, p.partnerPrefix};
      // Only Oyl has the note column, matching its header; Tarsin lines end with the partner
      // prefix.
      if (layout == MemberFileLayout::Oyl) fields << p.note;
      line(fields);
      ++s.lines;
      // passive and deceased are counted only here, never for the contacts layout, which skips
      // those lines; a deceased member of a passive household counts as deceased only.
      if (p.deceased) ++s.deceased;
      else if (h.passive) ++s.passive;
    }
    // Households, living partners and living children are tallied from the people list for every
    // layout, leaving passive households out, which matches what the contacts file holds.
    if (!h.passive) {
      ++s.households;
      for (const Person& p : h.people) {
        if (p.deceased) continue;
        if (p.relation == Relation::Partner) ++s.partners;
        if (p.relation == Relation::Child) ++s.children;
      }
    }
  }
  if (summary) *summary = s;
  return text.toUtf8();
}

bool WriteMemberFile(const QString& path, MemberFileLayout layout, const MemberFileOptions& options, QString* error,
                     MemberFileSummary* summary) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves an
  // existing file untouched; errorString reports whichever of open, write or commit failed.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(MemberFileText(layout, options, summary)) < 0 || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace vilmara
