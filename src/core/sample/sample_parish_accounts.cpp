// The accounts of the sample parish: income and expenses, single and recurring.
#include <algorithm>

#include "core/sample/sample_parish_writer.h"

namespace vilmara::sample {

// Starts from a random date in the span and a place that is a random parish or id 1, then picks
// one of eleven kinds; several cases override date, place or reference.
Writer::Entry Writer::MakeEntry() {
  Entry t;
  t.date = rng_.DateBetween(spanStart_, base_);
  t.place = rng_.Chance(60) ? rng_.Pick(lists_.parishes) : 1;
  std::vector<const ServiceRow*> nearby;
  // The weights add up to 100, so each is a percentage: collections and mileage 22 each, donations
  // 10, postage 8 through default as index 10.
  switch (Weighted(rng_, {22, 10, 4, 4, 22, 8, 9, 6, 4, 3, 8})) {
    case 0: {  // the collection of a service
      const ServiceRow& s = RandomService();
      // The one-letter type says what refId points to: R a service, C a household, L a library
      // row, A an appointment, G a lending, M a letter; without a type AddEntry stores a null
      // refId.
      t.type = QStringLiteral("R");
      t.refId = s.id;
      t.ref = QStringLiteral("Service on %1 (%2)").arg(DisplayDate(s.date), s.subject);
      // Dated on the service itself, replacing the random date.
      t.date = s.date;
      t.klass = lists_.txCollection;
      t.amount = Amount(40, 900);
      t.bank = lists_.bkCash;
      t.desc = QStringLiteral("Collection");
      // s.parish is an index into lists_.parishes; a negative one keeps the place drawn above.
      if (s.parish >= 0) t.place = lists_.parishes[static_cast<size_t>(s.parish)];
      t.qty = rng_.Between(20, 240);  // attendance
      break;
    }
    case 1: {
      t.klass = lists_.txDonation;
      t.amount = Amount(10, 500);
      t.bank = lists_.bkBank;
      t.desc = QStringLiteral("Donation");
      if (rng_.Chance(60)) {
        const Household& h = RandomPerson();
        t.type = QStringLiteral("C");
        t.refId = h.id;
        t.ref = h.head.Name();
        t.desc = QStringLiteral("Donation from ") + h.head.Called();
      }
      t.spec2 = QStringLiteral("Gifts");
      break;
    }
    case 2: {
      const ServiceRow& s = RandomService(true);
      t.type = QStringLiteral("R");
      t.refId = s.id;
      t.ref = QStringLiteral("Service on %1 (%2)").arg(DisplayDate(s.date), s.subject);
      t.date = s.date;
      t.klass = lists_.txFee;
      t.amount = Amount(50, 250);
      t.bank = lists_.bkBank;
      t.desc = s.sermon == lists_.smWedding ? QStringLiteral("Wedding fee") : QStringLiteral("Funeral fee");
      break;
    }
    case 3: {
      const LibraryRow& book = library_[static_cast<size_t>(rng_.Below(static_cast<int>(library_.size())))];
      t.type = QStringLiteral("L");
      t.refId = book.id;
      t.ref = book.title;
      t.klass = lists_.txBookSale;
      t.qty = rng_.Between(1, 3);
      // One drawn price times the quantity: 2 copies at 15 give 30.
      t.amount = t.qty * Amount(5, 40);
      t.bank = lists_.bkCash;
      t.desc = QStringLiteral("Book sale at the fair");
      break;
    }
    case 4: {  // mileage of a visit
      const AgendaRow& a = RandomVisit();
      t.type = QStringLiteral("A");
      t.refId = a.id;
      t.ref = QStringLiteral("Appointment on %1 (%2)").arg(DisplayDate(a.date), a.subject);
      t.date = a.date;
      t.klass = lists_.txTravel;
      t.qty = rng_.Between(3, 60);
      // The quantity is kilometres; negated as an expense, 10 km gives -23000.
      t.amount = -t.qty * lists_.travelRate;
      t.bank = lists_.bkBank;
      t.desc = QStringLiteral("Mileage");
      t.spec2 = QStringLiteral("Pastoral care");
      break;
    }
    case 5: {
      t.klass = lists_.txBooks;
      t.amount = -Amount(10, 90);
      t.bank = rng_.Chance(50) ? lists_.bkCard : lists_.bkBank;
      t.spec1 = rng_.Pick(sample::Vendors());
      // Points at a lost lending only when lost_ has entries, otherwise at a bought library book.
      if (!lost_.empty() && rng_.Chance(10)) {
        const Captioned& lend = rng_.Pick(lost_);
        t.type = QStringLiteral("G");
        t.refId = lend.id;
        t.ref = lend.caption;
        t.desc = QStringLiteral("Replacement of a lost book");
      } else {
        const LibraryRow& book = library_[static_cast<size_t>(rng_.Below(static_cast<int>(library_.size())))];
        t.type = QStringLiteral("L");
        t.refId = book.id;
        t.ref = book.title;
        t.desc = QStringLiteral("Purchase: ") + book.title;
      }
      break;
    }
    case 6:
      t.klass = lists_.txOffice;
      t.amount = -Amount(5, 120);
      t.bank = lists_.bkCash;
      t.desc = QStringLiteral("Paper, ink and envelopes");
      t.spec1 = QStringLiteral("Stationers & Co");
      break;
    case 7: {
      t.klass = lists_.txFlowers;
      t.amount = -Amount(15, 60);
      t.bank = lists_.bkCash;
      const Household& h = RandomPerson();
      t.type = QStringLiteral("C");
      t.refId = h.id;
      t.ref = h.head.Name();
      t.desc = QStringLiteral("Flowers for ") + h.head.Called();
      t.spec1 = QStringLiteral("Florist Rosalie");
      break;
    }
    case 8:
      t.klass = lists_.txTraining;
      t.amount = -Amount(100, 900);
      t.bank = lists_.bkBank;
      t.desc = QStringLiteral("Course: ") + rng_.Pick(sample::Themes());
      t.spec1 = QStringLiteral("Conference centre Emmaus");
      break;
    case 9:
      t.klass = lists_.txGrant;
      t.amount = Amount(500, 5000);
      t.bank = lists_.bkSavings;
      t.desc = QStringLiteral("Grant for the youth work");
      break;
    default: {
      t.klass = lists_.txPostage;
      t.amount = -Amount(1, 8);
      t.bank = lists_.bkCash;
      t.desc = QStringLiteral("Stamps");
      // Without letters the postage stays unreferenced, with an empty type.
      if (!letters_.empty()) {
        const Captioned& letter = rng_.Pick(letters_);
        t.type = QStringLiteral("M");
        t.refId = letter.id;
        t.ref = letter.caption;
        t.desc = QStringLiteral("Postage of a letter");
      }
      break;
    }
  }
  if (rng_.Chance(8)) t.notes = Sentences(1, 1);
  // Cut after every case so the description fits 50 characters and the reference 100.
  t.desc = t.desc.left(50);
  t.ref = t.ref.left(100);
  return t;
}

// Up to 200 random draws look for a service on or before base, only weddings and funerals when
// asked; failing that, the first IsService row whatever its date or kind, then the first row.
// services_ must not be empty.
const ServiceRow& Writer::RandomService(bool weddingOrFuneral) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    const ServiceRow& s = services_[static_cast<size_t>(rng_.Below(static_cast<int>(services_.size())))];
    if (!s.IsService() || s.date > base_) continue;
    if (weddingOrFuneral && s.sermon != lists_.smWedding && s.sermon != lists_.smFuneral) continue;
    return s;
  }
  for (const ServiceRow& s : services_)
    if (s.IsService()) return s;
  return services_.front();
}

// Same scheme: an appointment with a household and not after base, otherwise the first appointment
// as it is.
const AgendaRow& Writer::RandomVisit() {
  for (int attempt = 0; attempt < 200; ++attempt) {
    const AgendaRow& a = appointments_[static_cast<size_t>(rng_.Below(static_cast<int>(appointments_.size())))];
    if (a.household >= 0 && a.date <= base_) return a;
  }
  return appointments_.front();
}

// date can differ from t.date, as recurring copies pass their own; only the first 20000 rows get a
// caption. Returns the row id that recurring copies point at.
qint64 Writer::AddEntry(Rows& tax, const Entry& t, const QDate& date, const QString& repeat) {
  const qint64 id =
      tax.Add({Text(t.type), t.type.isEmpty() ? QVariant() : QVariant(t.refId), t.klass, Day(date), t.qty, t.amount,
               t.bank, t.desc, Text(t.ref), t.place, Text(t.spec1), Text(t.spec2), Text(t.notes), Text(repeat)});
  if (taxCaptions_.size() < 20000)
    taxCaptions_.push_back({id, QStringLiteral("Transaction on %1 (%2)").arg(DisplayDate(date), t.desc)});
  return id;
}

void Writer::WriteTax() {
  Rows tax(db_, "Tax",
           {"tax_type", "tax_ref_id", "tax_type_id", "tax_date", "tax_qty", "tax_amount", "tax_bank_type_id",
            "tax_desc", "tax_ref", "tax_place_type_id", "tax_spec1", "tax_spec2", "tax_notes", "tax_repeat"});
  // made counts rows, so a recurring series uses up its head and every copy.
  int made = 0;
  while (made < profile_.transactions) {
    const int budget = profile_.transactions - made;
    // A series starts on the first pass whenever more than three rows remain, and afterwards on
    // about 4 draws in 1000.
    if (budget > 3 && (made == 0 || rng_.Below(1000) < 4)) {
      // Subscriptions and grants come as recurring transactions: every column copied but the date.
      Entry t;
      int unit = kUnitMonth;
      int count = rng_.Between(6, 24);
      if (rng_.Chance(70)) {
        t.klass = lists_.txPhone;
        t.amount = -Cents(rng_.Between(19, 45), 95);
        t.bank = lists_.bkBank;
        t.desc = QStringLiteral("Telephone subscription");
        t.spec1 = QStringLiteral("Northbrook Telecom");
      } else {
        unit = kUnitYear;
        count = rng_.Between(2, 6);
        t.klass = lists_.txGrant;
        t.amount = Cents(rng_.Between(8, 30) * 100, 0);
        t.bank = lists_.bkSavings;
        t.desc = QStringLiteral("Annual diocesan grant");
      }
      // Capped at budget - 1 so the head plus copies never pass profile_.transactions: with 5 rows
      // left, at most 4 copies.
      count = std::min(count, budget - 1);
      while (count > 1 && AddUnits(spanStart_, unit, count) > spanEnd_) --count;
      const QDate start = rng_.DateBetween(spanStart_, AddUnits(spanEnd_, unit, -count));
      // The head row carries RepeatHeadMarker with the unit and the series end; each copy carries
      // "A" and the head's id and is dated i units after start.
      const qint64 headId = AddEntry(tax, t, start, RepeatHeadMarker(unit, AddUnits(start, unit, count)));
      const QString marker = QStringLiteral("A") + QString::number(headId);
      for (int i = 1; i <= count; ++i) AddEntry(tax, t, AddUnits(start, unit, i), marker);
      made += count + 1;
      continue;
    }
    const Entry t = MakeEntry();
    AddEntry(tax, t, t.date, {});
    ++made;
  }
}

}  // namespace vilmara::sample
