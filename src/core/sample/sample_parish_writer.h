#pragma once
// The writer of the sample parish: the plan of the households and the rows of every table,
// shared by the files that write its parts. Private to the sample generator.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/planning/church_year.h"
#include "core/sample/sample_parish.h"
#include "core/sample/sample_random.h"
#include "core/sample/sample_words.h"

namespace vilmara::sample {

// How much of everything a size holds.
struct Profile {
  int households;
  int familyRows;
  int communications;
  int appointments;
  int yearsBack;    // the agenda, services and accounts reach this far into the past
  int monthsAhead;  // and this far into the future
  int actions;
  int services;
  int library;
  int bibleRefs;
  int texts;
  int libraryLinks;
  int libraryUses;
  int lendings;
  int transactions;
  int notes;
  int clipNotes;
  int pictures;
};

inline Profile ProfileFor(SampleSize size) {
  if (size == SampleSize::Large)
    return {5000, 12000, 15000, 60000, 19, 12, 1200, 3000, 10000, 25000, 5000, 3000, 3000, 800, 60000, 2000, 2000, 300};
  return {150, 360, 450, 1500, 2, 6, 40, 160, 300, 750, 150, 80, 120, 30, 1200, 60, 60, 24};
}

constexpr int kUnitDay = 0;
constexpr int kUnitWeek = 1;
constexpr int kUnitMonth = 2;
constexpr int kUnitYear = 3;

// The date `n` steps of a repeat unit after `date`, as the series of the agenda and the
// accounts count them: months and years end on the last day of a shorter month.
inline QDate AddUnits(const QDate& date, int unit, int n) {
  switch (unit) {
    case kUnitDay:
      return date.addDays(n);
    case kUnitWeek:
      return date.addDays(7LL * n);
    case kUnitMonth:
      return AddMonthsClamped(date, n);
    default:
      return AddMonthsClamped(date, 12 * n);
  }
}

inline QString RepeatHeadMarker(int unit, const QDate& last) {
  return QStringLiteral("R") + QString::number(unit) + DisplayDate(last);
}

inline QVariant Text(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
inline QVariant Day(const QDate& date) { return date.isValid() ? QVariant(IsoDate(date)) : QVariant(); }
inline QVariant Bit(bool on) { return on ? -1 : 0; }

inline QString ClockText(int minutes) {
  minutes = ((minutes % 1440) + 1440) % 1440;
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

inline int WholeYears(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return 0;
  int years = to.year() - from.year();
  if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day())) --years;
  return years;
}

inline QDate InMonth(const QDate& date, int month) {
  const QDate first(date.year(), month, 1);
  return QDate(date.year(), month, std::min(date.day(), first.daysInMonth()));
}

inline QString VerseText(int code) {
  const int chapter = code / 1000;
  const int verse = code % 1000;
  return verse == 0 || verse == 999 ? QString::number(chapter) : QStringLiteral("%1:%2").arg(chapter).arg(verse);
}

// Index into `weights`, chosen with those relative weights.
inline int Weighted(Random& rng, std::initializer_list<int> weights) {
  int total = 0;
  for (int w : weights) total += w;
  int pick = rng.Below(total);
  int index = 0;
  for (int w : weights) {
    if (pick < w) return index;
    pick -= w;
    ++index;
  }
  return index - 1;
}

// A table written row by row through one prepared statement.
class Rows {
 public:
  Rows(Database& db, const char* table, std::initializer_list<const char*> columns)
      : db_(db), stmt_(db, Sql(table, columns)) {}
  qint64 Add(const SqlParams& values) {
    stmt_.Run(values);
    return db_.LastInsertId();
  }

 private:
  static QString Sql(const char* table, std::initializer_list<const char*> columns) {
    QStringList names;
    QStringList marks;
    for (const char* c : columns) {
      names << QLatin1String(c);
      marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(QLatin1String(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  }
  Database& db_;
  PreparedStatement stmt_;
};

struct Person {
  QString fullname;
  QString initials;
  QString firstname;
  int sex = 1;
  int member = 1;
  QDate birth;
  QDate death;
  QDate bapt;
  QDate prof;
  QString Name() const { return fullname + QLatin1Char(' ') + initials + QStringLiteral(", ") + firstname; }
  QString Called() const { return firstname + QLatin1Char(' ') + fullname; }
};

// An unlinked family member: the row holds the person's own data.
struct Member {
  Person person;
  int familyType = 1;
  QString notes;
};

struct Household {
  qint64 id = 0;
  int contactType = 1;
  bool organisation = false;
  Person head;
  bool hasPartner = false;
  Person partner;
  int marital = 1;
  QDate partStart;
  QDate partEnd;
  int town = 0;
  QString adres1, adres2, postcode;
  int area = 1;
  QString telhome, telwork, telgsm, fax, email;
  QString memberRef, memberNotes, spec1, spec2, spec3, keywords, notes, extNotes;
  bool reminder = true;
  bool remindAll = false;
  int parent = -1;  // the household this head grew up in, linked as its son or daughter
  std::vector<Member> members;
  std::vector<qint64> familyIds;
  int children = 0;
};

struct AgendaRow {
  qint64 id;
  QDate date;
  QString subject;
  int household;  // -1 without contact
};

struct ServiceRow {
  qint64 id = 0;
  QDate date;
  int start = 0;  // minutes
  int end = 0;
  int sermon = 1;
  int parish = -1;  // index into the parishes; -1 for a planned day without a service
  bool free = false;
  QString subject;
  bool IsService() const { return parish >= 0 && !free; }
};

struct LibraryRow {
  qint64 id = 0;
  int type = 1;
  QString title;
  QString firstRef;
};

struct Captioned {
  qint64 id;
  QString caption;
};

// The ids of the list rows the sample uses, by meaning.
struct Lists {
  int ctMember, ctGuest, ctColleague, ctOrganisation, ctSupplier;
  std::vector<int> areas;  // the sections of the town; the last one is the outlying villages
  std::vector<int> books;  // by canonical order
  std::vector<int> parishes;
  std::vector<std::vector<int>> churches;  // per parish
  int cmHome, cmPhone, cmLetter, cmEmail, cmHospital, cmMeeting, cmPastoral, cmBirthday, cmFuneral, cmWedding;
  int fmSon, fmDaughter, fmFather, fmMother, fmGrandson, fmGranddaughter, fmFoster, fmSonInLaw, fmDaughterInLaw;
  int lbSermon, lbBook, lbArticle, lbMeditation, lbStudy, lbPrayer, lbDocument;
  int mrMarried, mrSingle, mrWidowed, mrDivorced, mrTogether, mrRegistered;
  int mbConfessing, mbBaptised, mbFriend, mbGuest, mbNone;
  int ntMemo, ntMinutes, ntIdea, ntOutline, ntLetter, ntMailing;
  int smMorning, smEvening, smCommunion, smBaptism, smWedding, smFuneral, smChristmas, smEaster, smYouth, smGoodFriday,
      smAscension, smPentecost;
  std::vector<int> years;  // A, B, C
  int male, female;
  int acPending, acWaiting, acPostponed, acFinished, acCancelled;
  int bkCash, bkBank, bkCard, bkSavings;
  int txCollection, txDonation, txFee, txBookSale, txGrant;
  int txTravel, txBooks, txOffice, txPhone, txFlowers, txTraining, txPostage;
  qint64 travelRate;  // ten-thousandths per kilometre
};

class Writer {
 public:
  Writer(Database& db, const SampleOptions& options)
      : db_(db),
        options_(options),
        profile_(ProfileFor(options.size)),
        rng_(options.seed),
        base_(options.baseDate),
        spanStart_(options.baseDate.addYears(-ProfileFor(options.size).yearsBack)),
        spanEnd_(AddMonthsClamped(options.baseDate, ProfileFor(options.size).monthsAhead)) {}
  void Run();

 private:
  // ---- lists of values -------------------------------------------------------------------

  int AddListRow(const char* table, const QString& value, int sort);
  std::vector<int> AddListRows(const char* table, std::initializer_list<const char*> values);
  int Existing(const char* table, const char* value);
  int AddTaxClass(const char* value, int sort, int group, int taxed, qint64 rate);
  void WriteLists();
  int LiturgicalYear(const QDate& date) const;

  // ---- households ------------------------------------------------------------------------

  int MemberType(bool adult);
  QString FirstName(int sex);
  Person MakePerson(int sex, const QString& surname, const QDate& bornFrom, const QDate& bornTo);
  QDate HeadBornFrom() const { return base_.addYears(-95); }
  QDate HeadBornTo() const { return base_.addYears(-22); }
  QDate RandomHeadBirth();
  void MakeOrganisation(Household& h, int index);
  void PlanHouseholds();

  // The households the tests and a first look rely on: names with apostrophes and accents,
  // a birthday on 29 February, a widower, and a family whose children have households of their
  // own (5 and 6 are the O'Neill children).
  struct Featured {
    const char* surname;
    bool male;
    const char* first;
    const char* initials;
    QDate birth;  // invalid: any
  };
  static constexpr int kFeaturedCount = 7;
  inline static const Featured kFeatured[kFeaturedCount] = {
      {"O'Neill", true, "Seán", "S.P.", QDate(1948, 1, 17)},
      {"Bäcker", false, "Renée", "R.", QDate(1988, 2, 29)},
      {"van der Berg", true, "Johannes", "J.W.", QDate(1941, 3, 8)},
      {"D'Angelo", true, "Marco", "M.", QDate()},
      {"Núñez", false, "Lucía", "L.", QDate()},
      {"O'Neill", true, "Patrick", "P.", QDate(1974, 6, 12)},
      {"O'Neill", false, "Aoife", "A.M.", QDate(1977, 7, 12)},
  };

  void FeaturePartners();

  // ---- family ----------------------------------------------------------------------------

  struct FamilyPlan {
    int kids = 0;
    int parents = 0;
    int grandchildren = 0;
    int others = 0;
    int Total() const { return kids + parents + grandchildren + others; }
  };

  void PlanFamilies();
  void WriteContacts();
  void WriteFamily();
  const Household& RandomPerson() { return households_[static_cast<size_t>(rng_.Pick(people_))]; }

  // A family member of the household by first name, for the "family member concerned" fields.
  QString SomeoneOf(const Household& h);
  QString RandomName();
  QString Sentences(int from, int to);
  void WriteCommunication();

  // ---- agenda ----------------------------------------------------------------------------

  struct Appointment {
    int kind = 1;
    QDate date;
    QString start, end;
    int household = -1;
    QString fam, persons;
    int place = 1;
    QString location, subject, spec1, spec2, notes;
    bool free = false;
  };

  int ParishOf(const Household& h) const;
  QDate WorkingDay(const QDate& from, const QDate& to);
  void SetTimes(Appointment& a, int earliest, int latest);
  Appointment MakeVisit(const QDate& date);
  sample::VisitKind VisitKindOf(int kind) const;
  Appointment MakeMeeting(const QDate& date);
  Appointment MakeDayOff(const QDate& date);
  qint64 AddAppointment(Rows& agenda, const Appointment& a, const QString& repeat);

  // A series: its head with the repeat marker, then every repetition marked with the head's id.
  // A repetition copies kind, times, contact, subject, location and notes only.
  int AddSeries(Rows& agenda, Rows& repetitions, int budget);
  void WriteAgenda();
  void WriteActions();

  // ---- services ----------------------------------------------------------------------------

  QString ServiceSubject(int sermon);
  void PlanServices();
  void WriteRoster();

  // ---- library ----------------------------------------------------------------------------

  struct Reference {
    int book;
    int from;
    int to;
    QString text;
  };

  Reference MakeReference();
  static QString Isbn13(Random& rng);
  void WriteLibrary();
  void WriteBibleRefs();
  void WriteLibraryTexts();
  void WriteLibraryLinks();
  void WriteLibraryUses(const std::vector<const ServiceRow*>& services, const std::vector<size_t>& preached);
  void WriteLending();

  // ---- accounts ---------------------------------------------------------------------------

  struct Entry {
    QString type;  // record type letter, or empty
    qint64 refId = 0;
    int klass = 1;
    QDate date;
    int qty = 0;
    qint64 amount = 0;
    int bank = 1;
    QString desc, ref;
    int place = 1;
    QString spec1, spec2, notes;
  };

  static qint64 Cents(int euros, int cents) { return (static_cast<qint64>(euros) * 100 + cents) * 100; }
  qint64 Amount(int fromEuros, int toEuros) { return Cents(rng_.Between(fromEuros, toEuros - 1), rng_.Below(100)); }
  Entry MakeEntry();
  const ServiceRow& RandomService(bool weddingOrFuneral = false);
  const AgendaRow& RandomVisit();
  qint64 AddEntry(Rows& tax, const Entry& t, const QDate& date, const QString& repeat);
  void WriteTax();

  // ---- notes, clipboard, pictures -------------------------------------------------------------

  void WriteNotes();
  void WriteClipNotes();
  void WritePictures();

  // Small abstract images, so that the picture screens have something to show. Drawn from a
  // generator of their own: the rows are the same whether the files are written or not.
  void WritePictureFiles();

  // What the start-up rebuild makes of the coming two weeks, so that the table is not empty
  // before the first start: birthdays of the living, then the end marker.
  void WriteSpecialDays();
  QString UserName() const { return QStringLiteral("Maria de Vries"); }
  void WriteSettings();

  static constexpr int kReminderAge = 70;
  static constexpr int kReminderDays = 14;

  Database& db_;
  SampleOptions options_;
  Profile profile_;
  Random rng_;
  QDate base_;
  QDate spanStart_;
  QDate spanEnd_;
  Lists lists_{};
  std::vector<Household> households_;
  std::vector<int> people_;
  std::vector<Captioned> familyCaptions_, commCaptions_, letters_, lendingCaptions_, lost_, taxCaptions_, noteCaptions_;
  std::vector<AgendaRow> appointments_;
  std::vector<ServiceRow> services_;
  std::vector<LibraryRow> library_;
  std::vector<qint64> pictureIds_;
};

}  // namespace vilmara::sample
