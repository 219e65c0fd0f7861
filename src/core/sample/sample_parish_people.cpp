// The households of the sample parish: contacts, family and communication.
#include <algorithm>

#include "core/sample/sample_parish_writer.h"

namespace vilmara::sample {

int Writer::MemberType(bool adult) {
  // A person under 18 is baptised three times in four and otherwise no member. Adults are spread
  // over the five member types.
  if (!adult) return rng_.Chance(75) ? lists_.mbBaptised : lists_.mbNone;
  switch (Weighted(rng_, {45, 28, 10, 5, 12})) {
    case 0:
      return lists_.mbConfessing;
    case 1:
      return lists_.mbBaptised;
    case 2:
      return lists_.mbFriend;
    case 3:
      return lists_.mbGuest;
    default:
      return lists_.mbNone;
  }
}

QString Writer::FirstName(int sex) {
  return rng_.Pick(sex == lists_.female ? sample::FemaleFirstNames() : sample::MaleFirstNames());
}

Person Writer::MakePerson(int sex, const QString& surname, const QDate& bornFrom, const QDate& bornTo) {
  Person p;
  p.sex = sex;
  p.fullname = surname;
  p.firstname = FirstName(sex);
  // The initials come from the first name, plus a second random initial three times in ten, for
  // example "J." or "J.P.".
  p.initials = p.firstname.left(1).toUpper() + QLatin1Char('.');
  if (rng_.Chance(30)) p.initials += FirstName(sex).left(1).toUpper() + QLatin1Char('.');
  // The birth date is capped at base_, so nobody is born after the reference date.
  p.birth = rng_.DateBetween(bornFrom, std::min(bornTo, base_));
  const bool adult = WholeYears(p.birth, base_) >= 18;
  p.member = MemberType(adult);
  if (p.member == lists_.mbConfessing || p.member == lists_.mbBaptised) {
    // Most baptisms fall 14 to 180 days after birth. The rest fall between ages 12 and 40. A date
    // after base_ is cleared, so a young person may have no baptism yet.
    p.bapt = rng_.Chance(85) ? p.birth.addDays(rng_.Between(14, 180))
                             : rng_.DateBetween(p.birth.addYears(12), p.birth.addYears(40));
    if (p.bapt > base_) p.bapt = QDate();
  }
  if (p.member == lists_.mbConfessing) {
    // Profession falls between ages 16 and 28, only for confessing members. A date still in the
    // future is cleared.
    p.prof = rng_.DateBetween(p.birth.addYears(16), p.birth.addYears(28));
    if (p.prof > base_) p.prof = QDate();
  }
  return p;
}

QDate Writer::RandomHeadBirth() {
  // A congregation is older than the town around it.
  switch (Weighted(rng_, {38, 36, 26})) {
    case 0:
      return rng_.DateBetween(base_.addYears(-45), base_.addYears(-22));
    case 1:
      return rng_.DateBetween(base_.addYears(-70), base_.addYears(-46));
    default:
      return rng_.DateBetween(base_.addYears(-95), base_.addYears(-71));
  }
}

void Writer::MakeOrganisation(Household& h, int index) {
  static const char* const kinds[] = {"Food bank", "Care home De Linde", "Funeral directors",  "Primary school The Ark",
                                      "Hospice",   "Organ builders",     "Bookshop De Zaaier", "Scouts group"};
  // The index picks the kind of organisation in turns of eight, and every third index becomes a
  // supplier.
  const QString kind = QString::fromUtf8(kinds[index % 8]);
  const QString town = sample::Towns()[static_cast<size_t>(h.town)].name;
  h.organisation = true;
  h.contactType = index % 3 == 0 ? lists_.ctSupplier : lists_.ctOrganisation;
  h.head.fullname = (kind + QLatin1Char(' ') + town).left(50);
  h.head.sex = 1;
  h.head.member = 1;
  h.marital = 1;
  h.telwork = sample::Towns()[static_cast<size_t>(h.town)].dialCode + QLatin1Char('-') +
              QString::number(rng_.Between(200000, 899999));
  // The mail name keeps only the ASCII letters of the kind, cut to 20 characters.
  h.email = QStringLiteral("info@") + sample::AsciiLetters(kind).left(20) + QStringLiteral(".example.org");
  h.reminder = false;
}

void Writer::PlanHouseholds() {
  const int n = profile_.households;
  households_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Household& h = households_[static_cast<size_t>(i)];
    // The seven weights match the seven entries of Towns() that this index reaches.
    h.town = Weighted(rng_, {30, 18, 16, 10, 10, 8, 8});
    const auto& town = sample::Towns()[static_cast<size_t>(h.town)];
    h.adres1 = rng_.Pick(sample::Streets()) + QLatin1Char(' ') + QString::number(rng_.Between(1, 220));
    if (rng_.Chance(6)) h.adres1 += rng_.Chance(50) ? QStringLiteral("a") : QStringLiteral(" bis");
    if (rng_.Chance(8))
      h.adres2 = rng_.Chance(50) ? QStringLiteral("Flat %1").arg(rng_.Between(1, 40))
                                 : QStringLiteral("c/o care home De Linde");
    h.postcode = town.postcodePrefix + QLatin1Char(' ') + QChar(u'A' + rng_.Below(26)) + QChar(u'A' + rng_.Below(26));
    // Only the first three towns are split into the five city areas. Every other town shares area
    // 5.
    h.area = h.town < 3 ? lists_.areas[static_cast<size_t>(rng_.Below(5))] : lists_.areas[5];

    // The first seven households are the featured ones. They are never organisations, and always
    // members.
    const bool featured = i < 7;
    if (!featured && rng_.Chance(4)) {
      MakeOrganisation(h, i);
      continue;
    }
    h.contactType = featured ? lists_.ctMember
                             : std::vector<int>{lists_.ctMember, lists_.ctGuest,
                                                lists_.ctColleague}[static_cast<size_t>(Weighted(rng_, {88, 8, 4}))];

    // Some heads grew up in an earlier household of the parish: the family links them.
    if (i == 5 || i == 6) {
      h.parent = 0;
    } else if (i >= 12 && rng_.Chance(10)) {
      const int j = rng_.Below(i);
      const Household& p = households_[static_cast<size_t>(j)];
      if (!p.organisation && p.head.birth.addYears(42) <= base_) h.parent = j;
    }

    const Featured* f = featured ? &kFeatured[i] : nullptr;
    int headSex = rng_.Chance(55) ? lists_.male : lists_.female;
    if (f) headSex = f->male ? lists_.male : lists_.female;
    QString surname = rng_.Pick(sample::Surnames());
    QDate bornFrom, bornTo;
    if (h.parent >= 0) {
      const Household& p = households_[static_cast<size_t>(h.parent)];
      if (rng_.Chance(75)) surname = p.head.fullname;
      // A linked head is born 20 to 42 years after the parent's head, and no later than
      // HeadBornTo().
      bornFrom = p.head.birth.addYears(20);
      bornTo = std::min(p.head.birth.addYears(42), HeadBornTo());
    } else {
      bornFrom = bornTo = RandomHeadBirth();
    }
    if (f && f->birth.isValid()) bornFrom = bornTo = f->birth;
    h.head = MakePerson(headSex, surname, bornFrom, bornTo);
    if (f) {
      // The featured names are set after MakePerson, so sex and birth follow the featured entry
      // while member status and church dates stay random.
      h.head.fullname = QString::fromUtf8(f->surname);
      h.head.firstname = QString::fromUtf8(f->first);
      h.head.initials = QString::fromUtf8(f->initials);
    }
    // Birthdays in every month of the year, whatever the seed.
    if (i < 12) h.head.birth = InMonth(h.head.birth, i + 1);

    // Partner and marital state.
    const int age = WholeYears(h.head.birth, base_);
    h.hasPartner = rng_.Chance(age < 28 ? 35 : 64);
    if (h.hasPartner) {
      const int partnerSex = rng_.Chance(96) ? (headSex == lists_.male ? lists_.female : lists_.male) : headSex;
      const QString partnerName = rng_.Chance(50) ? h.head.fullname : rng_.Pick(sample::Surnames());
      const QDate around = h.head.birth.addDays(rng_.Between(-8 * 365, 8 * 365));
      // Both bounds come from the same date, clamped into the head birth window, so the partner is
      // born within about eight years of the head.
      h.partner = MakePerson(partnerSex, partnerName, std::max(around, HeadBornFrom()), std::min(around, HeadBornTo()));
      // std::max takes the later birth date, so the partnership starts when the younger partner is
      // 19 to 45.
      const QDate older = std::max(h.head.birth, h.partner.birth);
      const QDate startFrom = older.addYears(19);
      const QDate startTo = std::min(older.addYears(45), base_);
      switch (Weighted(rng_, {75, 15, 10})) {
        case 0:
          h.marital = lists_.mrMarried;
          break;
        case 1:
          h.marital = lists_.mrTogether;
          break;
        default:
          h.marital = lists_.mrRegistered;
          break;
      }
      // Couples living together get a start date only half the time. Married and registered
      // couples always get one.
      if (h.marital != lists_.mrTogether || rng_.Chance(50)) h.partStart = rng_.DateBetween(startFrom, startTo);
      // A partner over 55 dies in 9% of cases, on or after their 55th birthday, and the head
      // becomes widowed.
      if (WholeYears(h.partner.birth, base_) > 55 && rng_.Chance(9)) {
        h.partner.death = rng_.DateBetween(h.partner.birth.addYears(55), base_);
        h.marital = lists_.mrWidowed;
      }
    } else {
      switch (Weighted(rng_, {50, 25, 25})) {
        case 0:
          h.marital = lists_.mrSingle;
          break;
        case 1:
          h.marital = lists_.mrDivorced;
          h.partStart = rng_.DateBetween(h.head.birth.addYears(20), std::min(h.head.birth.addYears(40), base_));
          h.partEnd = rng_.DateBetween(h.partStart, base_);
          break;
        default:
          // A head without a partner is counted as widowed only when over 50. Younger heads fall
          // back to single.
          h.marital = age > 50 ? lists_.mrWidowed : lists_.mrSingle;
          break;
      }
    }
    // Featured heads never die here, so the featured cards stay alive in every size.
    if (!featured && age > 65 && rng_.Chance(3)) h.head.death = rng_.DateBetween(h.head.birth.addYears(65), base_);

    // Telephone, e-mail and the rest of the card.
    if (rng_.Chance(75)) h.telhome = town.dialCode + QLatin1Char('-') + QString::number(rng_.Between(200000, 899999));
    if (rng_.Chance(20)) h.telwork = QStringLiteral("020-") + QString::number(rng_.Between(1000000, 9999999));
    if (rng_.Chance(age > 80 ? 30 : 75))
      h.telgsm = QStringLiteral("06-") + QString::number(rng_.Between(10000000, 99999999));
    if (rng_.Chance(3)) h.fax = town.dialCode + QLatin1Char('-') + QString::number(rng_.Between(200000, 899999));
    if (rng_.Chance(age > 80 ? 25 : 65)) {
      static const char* const domains[] = {"example.org", "example.net", "example.com"};
      h.email = (sample::AsciiLetters(h.head.firstname) + QLatin1Char('.') + sample::AsciiLetters(h.head.fullname) +
                 QLatin1Char('@') + QLatin1String(domains[rng_.Below(3)]))
                    .left(50);
    }
    if (h.head.member == lists_.mbConfessing || h.head.member == lists_.mbBaptised)
      h.memberRef = QStringLiteral("M%1").arg(10001 + i);
    if (rng_.Chance(5)) h.memberNotes = QStringLiteral("Transferred from ") + rng_.Pick(sample::Towns()).name;
    if (rng_.Chance(12)) h.spec1 = rng_.Pick(sample::SpecialRemarks());
    if (rng_.Chance(30)) h.spec2 = rng_.Pick(sample::Groups());
    if (rng_.Chance(45)) h.spec3 = age >= 67 ? QStringLiteral("Retired") : rng_.Pick(sample::Occupations());
    if (rng_.Chance(15)) h.keywords = rng_.Pick(sample::Groups()).toLower() + QStringLiteral("; volunteer");
    if (rng_.Chance(20)) h.notes = sample::Paragraph({rng_.Below(30), rng_.Below(30)});
    if (rng_.Chance(5))
      h.extNotes = QStringLiteral("Imported from the member administration on ") +
                   DisplayDate(rng_.DateBetween(spanStart_, base_));
    h.reminder = rng_.Chance(85);
    h.remindAll = rng_.Chance(8);
  }
  // This runs after the loop so the fixed partners of households 0, 2 and 4 replace whatever was
  // drawn. It assumes at least five households.
  FeaturePartners();
}

void Writer::FeaturePartners() {
  Household& oneill = households_[0];
  oneill.hasPartner = true;
  oneill.partner.fullname = QStringLiteral("O'Neill");
  oneill.partner.firstname = QString::fromUtf8("Siobhán");
  oneill.partner.initials = QStringLiteral("S.");
  oneill.partner.sex = lists_.female;
  oneill.partner.birth = QDate(1950, 6, 3);
  oneill.partner.death = QDate();
  oneill.marital = lists_.mrMarried;
  oneill.partStart = QDate(1972, 9, 9);
  oneill.partEnd = QDate();

  Household& berg = households_[2];
  berg.hasPartner = true;
  berg.partner.fullname = QStringLiteral("van der Berg-Jansen");
  berg.partner.firstname = QStringLiteral("Elisabeth");
  berg.partner.initials = QStringLiteral("E.");
  berg.partner.sex = lists_.female;
  berg.partner.birth = QDate(1943, 11, 30);
  // The earlier of the two dates keeps the death at least 14 months before base_ for any reference
  // date.
  berg.partner.death = std::min(base_.addMonths(-14), QDate(2023, 1, 12));
  berg.marital = lists_.mrWidowed;
  berg.partStart = QDate(1966, 5, 20);
  berg.partEnd = QDate();

  households_[4].hasPartner = false;
  households_[4].partner = Person();
  households_[4].marital = lists_.mrSingle;
  households_[4].partStart = households_[4].partEnd = QDate();
}

void Writer::PlanFamilies() {
  int linked = 0;
  for (const Household& h : households_)
    if (h.parent >= 0) ++linked;
  // Each linked household adds one family row in WriteFamily, so those rows are taken off the
  // size's target first.
  const int target = std::max(0, profile_.familyRows - linked);

  std::vector<FamilyPlan> plans(households_.size());
  std::vector<int> people;  // households that are persons, not organisations
  int total = 0;
  for (size_t i = 0; i < households_.size(); ++i) {
    const Household& h = households_[i];
    if (h.organisation) continue;
    people.push_back(static_cast<int>(i));
    const int age = WholeYears(h.head.birth, base_);
    FamilyPlan& plan = plans[i];
    if (h.hasPartner || h.marital == lists_.mrWidowed || h.marital == lists_.mrDivorced)
      plan.kids = age >= 27 ? Weighted(rng_, {18, 20, 34, 17, 11}) : Weighted(rng_, {60, 30, 10});
    else
      plan.kids = Weighted(rng_, {85, 15});
    // A head linked to the household they grew up in has their parents there already.
    if (age < 65 && h.parent < 0 && rng_.Chance(35)) plan.parents = rng_.Between(1, 2);
    if (age >= 65 && rng_.Chance(35)) plan.grandchildren = rng_.Between(1, 3);
    if (rng_.Chance(4)) plan.others = 1;
    total += plan.Total();
  }
  if (people.empty()) return;
  // Household 2 is given at least one member, so the grandfather below has a row to replace.
  if (plans.size() > 2 && plans[2].Total() == 0) {
    plans[2].parents = 1;
    ++total;
  }
  // Exactly the number of rows the size asks for: add or take children until it fits.
  while (total < target) {
    ++plans[static_cast<size_t>(rng_.Pick(people))].kids;
    ++total;
  }
  while (total > target) {
    FamilyPlan& plan = plans[static_cast<size_t>(rng_.Pick(people))];
    // Removal tries children first, then others, grandchildren and parents.
    int* parts[] = {&plan.kids, &plan.others, &plan.grandchildren, &plan.parents};
    for (int* part : parts) {
      if (*part > 0) {
        --*part;
        --total;
        break;
      }
    }
  }

  for (size_t i = 0; i < households_.size(); ++i) {
    Household& h = households_[i];
    const FamilyPlan& plan = plans[i];
    QDate kidsFrom = h.head.birth.addYears(20);
    const QDate kidsTo = std::min(h.head.birth.addYears(45), base_);
    // When the partnership starts inside the child window, children begin one year before it. For
    // a head born 1960 with a start in 1988, that is 1987 instead of 1980.
    if (h.partStart.isValid() && h.partStart.addYears(-1) > kidsFrom && h.partStart.addYears(-1) < kidsTo)
      kidsFrom = h.partStart.addYears(-1);
    for (int k = 0; k < plan.kids; ++k) {
      const int sex = rng_.Chance(50) ? lists_.male : lists_.female;
      Member m;
      m.person = MakePerson(sex, h.head.fullname, kidsFrom, kidsTo);
      if (rng_.Chance(1)) m.person.death = rng_.DateBetween(m.person.birth, base_);
      m.familyType = sex == lists_.male ? lists_.fmSon : lists_.fmDaughter;
      h.members.push_back(m);
    }
    for (int k = 0; k < plan.parents; ++k) {
      // Parents are pushed after the children, so for the second parent back() is the first
      // parent. The two always end up as one father and one mother.
      const bool father =
          k == 0 ? rng_.Chance(50) : h.members.empty() || h.members.back().familyType != lists_.fmFather;
      const int sex = father ? lists_.male : lists_.female;
      const QString surname = father || rng_.Chance(40) ? h.head.fullname : rng_.Pick(sample::Surnames());
      Member m;
      // Parents are born 22 to 40 years before the head.
      m.person = MakePerson(sex, surname, h.head.birth.addYears(-40), h.head.birth.addYears(-22));
      const int age = WholeYears(m.person.birth, base_);
      if (rng_.Chance(age > 85 ? 90 : 20)) {
        // A parent dies no earlier than their own 45th birthday or the head's fifth, whichever is
        // later. The death is skipped when that date is still after base_.
        const QDate from = std::max(m.person.birth.addYears(45), h.head.birth.addYears(5));
        if (from <= base_) m.person.death = rng_.DateBetween(from, base_);
      }
      m.familyType = father ? lists_.fmFather : lists_.fmMother;
      h.members.push_back(m);
    }
    for (int k = 0; k < plan.grandchildren; ++k) {
      const int sex = rng_.Chance(50) ? lists_.male : lists_.female;
      Member m;
      m.person = MakePerson(sex, rng_.Chance(50) ? h.head.fullname : rng_.Pick(sample::Surnames()),
                            h.head.birth.addYears(45), std::min(h.head.birth.addYears(75), base_));
      m.familyType = sex == lists_.male ? lists_.fmGrandson : lists_.fmGranddaughter;
      h.members.push_back(m);
    }
    for (int k = 0; k < plan.others; ++k) {
      const int kind = rng_.Below(3);
      // Kind 1 is always male and kind 2 always female. A foster child of kind 0 may be either.
      const int sex = kind == 1   ? lists_.male
                      : kind == 2 ? lists_.female
                                  : (rng_.Chance(50) ? lists_.male : lists_.female);
      Member m;
      m.person = MakePerson(sex, rng_.Pick(sample::Surnames()), kidsFrom, kidsTo);
      m.familyType = kind == 0 ? lists_.fmFoster : kind == 1 ? lists_.fmSonInLaw : lists_.fmDaughterInLaw;
      h.members.push_back(m);
    }
    for (Member& m : h.members) {
      if (rng_.Chance(10)) {
        static const char* const notes[] = {"Lives in Canada", "Studies in Utrecht",     "Godchild",
                                            "Stepchild",       "Lives in the care home", "Works abroad"};
        m.notes = QString::fromUtf8(notes[rng_.Below(6)]);
      }
    }
  }
  // Johannes van der Berg's late father, always there: a deceased family member in every size.
  Household& berg = households_[2];
  Member grandfather;
  grandfather.person.fullname = QStringLiteral("van der Berg");
  grandfather.person.firstname = QStringLiteral("Hendrik");
  grandfather.person.initials = QStringLiteral("H.");
  grandfather.person.sex = lists_.male;
  grandfather.person.member = lists_.mbConfessing;
  grandfather.person.birth = QDate(1912, 4, 2);
  grandfather.person.death = QDate(1990, 10, 14);
  grandfather.familyType = lists_.fmFather;
  // The fixed grandfather overwrites whichever member was pushed last in household 2. The count of
  // children below is taken only after this swap.
  if (!berg.members.empty()) berg.members.back() = grandfather;

  for (Household& h : households_)
    for (const Member& m : h.members)
      if (m.familyType == lists_.fmSon || m.familyType == lists_.fmDaughter) ++h.children;
  // A household linked as a child adds one to its parent household's count of children.
  for (const Household& h : households_)
    if (h.parent >= 0) ++households_[static_cast<size_t>(h.parent)].children;
}

void Writer::WriteContacts() {
  Rows contacts(db_, "Contacts",
                {"con_type_id",
                 "con_fullname",
                 "con_initials",
                 "con_firstname",
                 "con_sex_type_id",
                 "con_member_type_id",
                 "con_birthday",
                 "con_deathday",
                 "con_baptday",
                 "con_profday",
                 "con_part_fullname",
                 "con_part_initials",
                 "con_part_firstname",
                 "con_part_sex_type_id",
                 "con_part_member_type_id",
                 "con_part_birthday",
                 "con_part_deathday",
                 "con_part_baptday",
                 "con_part_profday",
                 "con_marital_type_id",
                 "con_part_start",
                 "con_part_end",
                 "con_children",
                 "con_adres1",
                 "con_adres2",
                 "con_postcode",
                 "con_city",
                 "con_area_type_id",
                 "con_telhome",
                 "con_telwork",
                 "con_telgsm",
                 "con_fax",
                 "con_email",
                 "con_member_ref",
                 "con_member_notes",
                 "con_reminder",
                 "con_remind_all",
                 "con_spec1",
                 "con_spec2",
                 "con_spec3",
                 "con_keywords",
                 "con_notes",
                 "con_ext_notes"});
  for (Household& h : households_) {
    const Person& a = h.head;
    const Person& b = h.partner;
    const bool p = h.hasPartner;
    // Add returns the new contact id, which WriteFamily, WriteCommunication and the other writers
    // link to. This must therefore run before them.
    h.id = contacts.Add({h.contactType,
                         a.fullname,
                         a.initials,
                         a.firstname,
                         a.sex,
                         a.member,
                         Day(a.birth),
                         Day(a.death),
                         Day(a.bapt),
                         Day(a.prof),
                         p ? b.fullname : QString(QLatin1String("")),
                         p ? b.initials : QString(QLatin1String("")),
                         p ? b.firstname : QString(QLatin1String("")),
                         p ? b.sex : 1,
                         p ? b.member : 1,
                         Day(p ? b.birth : QDate()),
                         Day(p ? b.death : QDate()),
                         Day(p ? b.bapt : QDate()),
                         Day(p ? b.prof : QDate()),
                         h.marital,
                         Day(h.partStart),
                         Day(h.partEnd),
                         h.children,
                         h.adres1,
                         Text(h.adres2),
                         h.postcode,
                         sample::Towns()[static_cast<size_t>(h.town)].name,
                         h.area,
                         Text(h.telhome),
                         Text(h.telwork),
                         Text(h.telgsm),
                         Text(h.fax),
                         Text(h.email),
                         Text(h.memberRef),
                         Text(h.memberNotes),
                         Bit(h.reminder),
                         Bit(h.remindAll),
                         Text(h.spec1),
                         Text(h.spec2),
                         Text(h.spec3),
                         Text(h.keywords),
                         Text(h.notes),
                         Text(h.extNotes)});
    // people_ stores the household's index, from its position in the vector, so later picks skip
    // organisations.
    if (!h.organisation) people_.push_back(static_cast<int>(&h - households_.data()));
  }
}

void Writer::WriteFamily() {
  Rows family(db_, "Family",
              {"fam_con_id", "fam_rel_con_id", "fam_family_type_id", "fam_fullname", "fam_initials", "fam_firstname",
               "fam_sex_type_id", "fam_member_type_id", "fam_birthday", "fam_deathday", "fam_baptday", "fam_profday",
               "fam_notes"});
  for (Household& h : households_) {
    for (const Member& m : h.members) {
      const Person& p = m.person;
      // Each member row is attached to its household with a related contact of 0.
      const qint64 id = family.Add({h.id, 0, m.familyType, p.fullname, p.initials, p.firstname, p.sex, p.member,
                                    Day(p.birth), Day(p.death), Day(p.bapt), Day(p.prof), Text(m.notes)});
      h.familyIds.push_back(id);
      familyCaptions_.push_back({id, QStringLiteral("Family member: ") + p.Called()});
    }
  }
  // Children with households of their own: the row names the child's contact, whose own data count.
  for (const Household& h : households_) {
    if (h.parent < 0) continue;
    Household& parent = households_[static_cast<size_t>(h.parent)];
    // The row sits under the parent's contact and points to the child's own contact. Its person
    // fields stay null, so the child's contact data count.
    const qint64 id =
        family.Add({parent.id, h.id, h.head.sex == lists_.male ? lists_.fmSon : lists_.fmDaughter, QVariant(),
                    QVariant(), QVariant(), 1, 1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    parent.familyIds.push_back(id);
    familyCaptions_.push_back({id, QStringLiteral("Family member: ") + h.head.Called()});
  }
}

QString Writer::SomeoneOf(const Household& h) {
  std::vector<QString> names;
  // The partner is offered even when deceased. Only family members with a death date are left out.
  if (h.hasPartner) names.push_back(h.partner.firstname);
  for (const Member& m : h.members)
    if (!m.person.death.isValid()) names.push_back(m.person.firstname);
  // A household with no partner and no living members gives an empty name.
  return names.empty() ? QString() : rng_.Pick(names);
}

QString Writer::RandomName() {
  const int sex = rng_.Chance(50) ? lists_.male : lists_.female;
  return FirstName(sex) + QLatin1Char(' ') + rng_.Pick(sample::Surnames());
}

// Draws between from and to sentence indices, duplicates allowed, and joins them into one
// paragraph.
QString Writer::Sentences(int from, int to) {
  std::vector<int> picks;
  const int count = rng_.Between(from, to);
  for (int i = 0; i < count; ++i) picks.push_back(rng_.Below(static_cast<int>(sample::Sentences().size())));
  return sample::Paragraph(picks);
}

void Writer::WriteCommunication() {
  Rows comm(db_, "Communication", {"comm_con_id", "comm_date", "comm_type_id", "comm_fam", "comm_text", "comm_action"});
  // The phone appears twice, so it is drawn 2 times in 8. Each other kind is drawn 1 time in 8.
  const std::vector<int> kinds = {lists_.cmPhone, lists_.cmPhone,    lists_.cmLetter,   lists_.cmEmail,
                                  lists_.cmHome,  lists_.cmPastoral, lists_.cmHospital, lists_.cmBirthday};
  for (int i = 0; i < profile_.communications; ++i) {
    // people_ must already be filled by WriteContacts, and every communication goes to a person,
    // never an organisation.
    const int index = rng_.Pick(people_);
    const Household& h = households_[static_cast<size_t>(index)];
    const QDate date = rng_.DateBetween(spanStart_, base_);
    const int kind = rng_.Pick(kinds);
    const QString fam = rng_.Chance(30) ? SomeoneOf(h) : QString();
    const qint64 id = comm.Add({h.id, Day(date), kind, Text(fam), Text(rng_.Chance(85) ? Sentences(1, 3) : QString()),
                                Text(rng_.Chance(40) ? rng_.Pick(sample::CommActions()) : QString())});
    commCaptions_.push_back(
        {id, QStringLiteral("Communication with %1 on %2").arg(h.head.Called(), DisplayDate(date))});
    // Letters are also kept apart by their caption, so later code can refer to them.
    if (kind == lists_.cmLetter) letters_.push_back(commCaptions_.back());
  }
}

}  // namespace vilmara::sample
