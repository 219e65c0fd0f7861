/*
 * Fills a database with a made-up parish: list values, households with their family,
 * communication, an agenda with repeating series, tasks, a service roster, a library with Bible
 * references, texts, links and uses, a lending register, accounts, notes, clip notes, pictures,
 * the coming birthdays and the settings. Writer holds one random generator seeded from the
 * options, a base date that serves as the sample's today, and a window reaching back and ahead of
 * it. Run calls the planning and writing steps in a fixed order, because later steps read row ids
 * and captions that earlier steps gather in Writer's member vectors. How many rows each step
 * writes comes from a Profile chosen by SampleSize. FillSampleParish wraps one run in a
 * transaction; CreateSampleDatabase also creates the schema and deletes the new files when
 * anything throws.
 */
#include "core/foundation/sample_parish.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/foundation/database.h"
#include "core/foundation/dates.h"
#include "core/foundation/sample_random.h"
#include "core/foundation/sample_words.h"
#include "core/foundation/schema.h"
#include "core/foundation/settings.h"
#include "core/foundation/version.h"

namespace vilmara {
namespace {

using sample::Random;

// How much of everything a size holds.
struct Profile {
  // Contacts rows, organisations included: PlanHouseholds sizes the household vector to this.
  int households;
  // Target for all Family rows; PlanFamilies subtracts the rows that link a child's own household,
  // so the total matches exactly.
  int familyRows;
  // Communication rows, one per loop pass of WriteCommunication.
  int communications;
  // Agenda rows in all, where a series head and each of its repetitions count as one row each.
  int appointments;
  int yearsBack;    // the agenda, services and accounts reach this far into the past
  int monthsAhead;  // and this far into the future
  int actions;
  // Roster rows: PlanServices removes fixed services or adds extra ones until it has exactly this
  // many.
  int services;
  // Library records, each of a weighted kind.
  int library;
  // Exact number of BibleRefs rows; WriteBibleRefs raises or lowers its per-record counts until
  // the sum fits.
  int bibleRefs;
  // Upper bound on LibraryDocs rows; sermons get their texts first.
  int texts;
  // Distinct unordered record pairs, cut down to n(n-1)/2 when the library is too small to hold
  // that many.
  int libraryLinks;
  // Upper bound on LibraryUses rows; the random phase may stop earlier when it runs out of
  // attempts.
  int libraryUses;
  int lendings;
  // Tax rows in all, counting each recurring head and each of its repetitions.
  int transactions;
  // Notes rows; the first four are mailing templates.
  int notes;
  // Upper bound on Postit rows, at most one per record.
  int clipNotes;
  // Pics rows asked for; a slot meant for a note is skipped when there are no notes.
  int pictures;
};

// Large gets its own numbers; every other size gets the demo numbers. The braced values follow the
// field order of Profile, so adding or moving a field shifts every value after it.
Profile ProfileFor(SampleSize size) {
  if (size == SampleSize::Large)
    return {5000, 12000, 15000, 60000, 19, 12, 1200, 3000, 10000, 25000, 5000, 3000, 3000, 800, 60000, 2000, 2000, 300};
  return {150, 360, 450, 1500, 2, 6, 40, 160, 300, 750, 150, 80, 120, 30, 1200, 60, 60, 24};
}

// Repeat units: their number goes into the repeat marker of a series head, and AddUnits treats any
// value other than day, week or month as years.
constexpr int kUnitDay = 0;
constexpr int kUnitWeek = 1;
constexpr int kUnitMonth = 2;
constexpr int kUnitYear = 3;

// The date `n` steps of a repeat unit after `date`, as the series of the agenda and the
// accounts count them: months and years end on the last day of a shorter month.
QDate AddUnits(const QDate& date, int unit, int n) {
  // Week steps are multiplied in 64 bits before addDays; e.g. unit week with n = 3 adds 21 days,
  // and unit year with n = 2 moves 24 clamped months.
  switch (unit) {
    case kUnitDay: return date.addDays(n);
    case kUnitWeek: return date.addDays(7LL * n);
    case kUnitMonth: return AddMonthsClamped(date, n);
    default: return AddMonthsClamped(date, 12 * n);
  }
}

// Marks the head of a series: "R", the unit digit, then the display date of the last repetition;
// e.g. a monthly series gives "R2" followed by that date. Repetitions carry "A" and the head's id
// instead.
QString RepeatHeadMarker(int unit, const QDate& last) {
  return QStringLiteral("R") + QString::number(unit) + DisplayDate(last);
}

// An empty string becomes a null QVariant, so optional text columns get NULL rather than an empty
// text.
QVariant Text(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
// Invalid dates become NULL; valid ones are stored as ISO text.
QVariant Day(const QDate& date) { return date.isValid() ? QVariant(IsoDate(date)) : QVariant(); }
// Flags are written as -1 for on and 0 for off.
QVariant Bit(bool on) { return on ? -1 : 0; }

QString ClockText(int minutes) {
  // Folds any minute count into 0..1439, negative or past midnight: 1470 becomes 30 and prints
  // "00:30", -30 becomes 1410 and prints "23:30".
  minutes = ((minutes % 1440) + 1440) % 1440;
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Completed years from one date to the other; 0 when either date is invalid.
int WholeYears(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return 0;
  int years = to.year() - from.year();
  // One year less while the anniversary has not yet come in the year of `to`: born on day 12 of
  // month 6, and `to` is day 11 of month 6 ten years on, gives 9.
  if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day())) --years;
  return years;
}

// Same year and day in another month, with the day clamped to that month's length: day 31 moved
// into month 4 becomes 30.
QDate InMonth(const QDate& date, int month) {
  const QDate first(date.year(), month, 1);
  return QDate(date.year(), month, std::min(date.day(), first.daysInMonth()));
}

QDate EasterSunday(int year) {
  // The Gregorian computus.
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  // All divisions here are integer divisions; the result comes out in month 3 or 4.
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // The month and the day come from one quotient and one remainder of the same sum by 31.
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = ((h + l - 7 * m + 114) % 31) + 1;
  return QDate(year, month, day);
}

// A verse code is chapter times 1000 plus verse; verse 0 and verse 999 stand for the start and the
// end of a whole chapter, so only the chapter is printed: 3016 gives "3:16", 5999 gives "5".
QString VerseText(int code) {
  const int chapter = code / 1000;
  const int verse = code % 1000;
  return verse == 0 || verse == 999 ? QString::number(chapter) : QStringLiteral("%1:%2").arg(chapter).arg(verse);
}

// Index into `weights`, chosen with those relative weights.
int Weighted(Random& rng, std::initializer_list<int> weights) {
  // Draws once below the sum of the weights and walks the list until the pick falls inside a
  // weight: weights {3, 57, 40} with pick 60 pass 3, leaving 57, pass 57, leaving 0, and return
  // index 2.
  int total = 0;
  for (int w : weights) total += w;
  int pick = rng.Below(total);
  int index = 0;
  for (int w : weights) {
    if (pick < w) return index;
    pick -= w;
    ++index;
  }
  // Fallback return of the last index when the walk ends without a match.
  return index - 1;
}

// A table written row by row through one prepared statement.
class Rows {
 public:
  // Builds the insert statement once from the table and the column names; every Add must pass its
  // values in that same column order.
  Rows(Database& db, const char* table, std::initializer_list<const char*> columns) : db_(db), stmt_(db, Sql(table, columns)) {}
  // Runs the prepared insert and returns the database's last insert id, which the callers keep as
  // keys for the rows of later tables.
  qint64 Add(const SqlParams& values) {
    stmt_.Run(values);
    return db_.LastInsertId();
  }

 private:
  // E.g. table X with columns a and b gives "insert into X (a,b) values (?,?)".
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

// A person as the sample plans it before writing; sex and member hold list row ids, and 1 is the
// default id used where nothing is chosen.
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
  // Formal name as surname, initials, comma, first name: fullname "Surname", initials "A.B." and
  // first name "First" give "Surname A.B., First".
  QString Name() const { return fullname + QLatin1Char(' ') + initials + QStringLiteral(", ") + firstname; }
  // First name, then surname, as the captions and descriptions use it.
  QString Called() const { return firstname + QLatin1Char(' ') + fullname; }
};

// An unlinked family member: the row holds the person's own data.
struct Member {
  Person person;
  // Id of a FamilyTypes row.
  int familyType = 1;
  QString notes;
};

// A contact as planned in memory; PlanHouseholds and PlanFamilies fill it, and WriteContacts
// writes it and sets its id.
struct Household {
  // Contacts row id, 0 until WriteContacts has run.
  qint64 id = 0;
  int contactType = 1;
  bool organisation = false;
  Person head;
  bool hasPartner = false;
  Person partner;
  int marital = 1;
  QDate partStart;
  QDate partEnd;
  // Index into sample::Towns(), not a row id; ParishOf and the address fields read it.
  int town = 0;
  QString adres1, adres2, postcode;
  // AreaTypes row id.
  int area = 1;
  QString telhome, telwork, telgsm, fax, email;
  QString memberRef, memberNotes, spec1, spec2, spec3, keywords, notes, extNotes;
  bool reminder = true;
  bool remindAll = false;
  int parent = -1;  // the household this head grew up in, linked as its son or daughter
  std::vector<Member> members;
  // Family row ids of this contact, its own members and the rows that link its children's
  // households.
  std::vector<qint64> familyIds;
  // Sons and daughters among its members plus households linked to it as their parent, counted at
  // the end of PlanFamilies.
  int children = 0;
};

// One written agenda row, head or repetition, kept for mileage entries and clip notes.
struct AgendaRow {
  qint64 id;
  QDate date;
  QString subject;
  // Index into the household vector, not a contact id.
  int household;  // -1 without contact
};

// One planned roster row; start and end are minutes since midnight, and end may pass 1440, as for
// a service from 23:30 to 24:30.
struct ServiceRow {
  // Roster row id, set by WriteRoster.
  qint64 id = 0;
  QDate date;
  int start = 0;  // minutes
  int end = 0;
  // SermonTypes row id.
  int sermon = 1;
  int parish = -1;  // index into the parishes; -1 for a planned day without a service
  bool free = false;
  QString subject;
  // Planned guest-preacher days (parish -1) and the free summer Sundays do not count as services.
  bool IsService() const { return parish >= 0 && !free; }
};

// A written library record, kept for texts, links, uses, lending, accounts, clip notes and
// pictures.
struct LibraryRow {
  qint64 id = 0;
  int type = 1;
  QString title;
  // Book and verses of the record's first Bible reference, filled by WriteBibleRefs and read by
  // WriteLibraryTexts.
  QString firstRef;
};

// A row id with readable text, used for clip notes and for account references.
struct Captioned {
  qint64 id;
  QString caption;
};

// The ids of the list rows the sample uses, by meaning.
struct Lists {
  int ctMember, ctGuest, ctColleague, ctOrganisation, ctSupplier;
  std::vector<int> areas;  // the sections of the town; the last one is the outlying villages
  // Position i holds the BibleTypes id of sample::BibleBooks()[i], so MakeReference can index both
  // with one number.
  std::vector<int> books;  // by canonical order
  std::vector<int> parishes;
  // Church ids grouped by parish index, in the order of parishes.
  std::vector<std::vector<int>> churches;  // per parish
  int cmHome, cmPhone, cmLetter, cmEmail, cmHospital, cmMeeting, cmPastoral, cmBirthday, cmFuneral, cmWedding;
  int fmSon, fmDaughter, fmFather, fmMother, fmGrandson, fmGranddaughter, fmFoster, fmSonInLaw, fmDaughterInLaw;
  int lbSermon, lbBook, lbArticle, lbMeditation, lbStudy, lbPrayer, lbDocument;
  int mrMarried, mrSingle, mrWidowed, mrDivorced, mrTogether, mrRegistered;
  int mbConfessing, mbBaptised, mbFriend, mbGuest, mbNone;
  int ntMemo, ntMinutes, ntIdea, ntOutline, ntLetter, ntMailing;
  int smMorning, smEvening, smCommunion, smBaptism, smWedding, smFuneral, smChristmas, smEaster, smYouth,
      smGoodFriday, smAscension, smPentecost;
  // YearTypes ids for years A, B and C; LiturgicalYear indexes them 0 to 2.
  std::vector<int> years;  // A, B, C
  int male, female;
  int acPending, acWaiting, acPostponed, acFinished, acCancelled;
  int bkCash, bkBank, bkCard, bkSavings;
  int txCollection, txDonation, txFee, txBookSale, txGrant;
  int txTravel, txBooks, txOffice, txPhone, txFlowers, txTraining, txPostage;
  // Amounts in the accounts are also in ten-thousandths: Cents multiplies by 100 twice.
  qint64 travelRate;  // ten-thousandths per kilometre
};

// Plans and writes the whole sample; one instance serves one run, and its member vectors carry ids
// and captions from step to step.
class Writer {
 public:
  // The window runs from yearsBack years before the base date to monthsAhead months after it; with
  // the demo profile that is two years back and six months ahead.
  Writer(Database& db, const SampleOptions& options)
      : db_(db),
        options_(options),
        profile_(ProfileFor(options.size)),
        rng_(options.seed),
        base_(options.baseDate),
        spanStart_(options.baseDate.addYears(-ProfileFor(options.size).yearsBack)),
        spanEnd_(AddMonthsClamped(options.baseDate, ProfileFor(options.size).monthsAhead)) {}

  // The order is required: lists before any row that uses their ids; households and families
  // planned before contacts; contacts before anything that picks a person; communication before
  // accounts (letters); agenda and roster before library and accounts; lending before accounts
  // (lost items); accounts and notes before clip notes and pictures.
  void Run() {
    WriteLists();
    PlanHouseholds();
    PlanFamilies();
    WriteContacts();
    WriteFamily();
    WriteCommunication();
    WriteAgenda();
    WriteActions();
    WriteRoster();
    WriteLibrary();
    WriteLending();
    WriteTax();
    WriteNotes();
    WriteClipNotes();
    WritePictures();
    WriteSpecialDays();
    WriteSettings();
  }

 private:
  // ---- lists of values -------------------------------------------------------------------

  int AddListRow(const char* table, const QString& value, int sort) {
    // Adds one value to a list table with its sort position and returns the new row id.
    db_.RunSql(QStringLiteral("insert into %1 (type_val, type_srt) values (?, ?)").arg(QLatin1String(table)),
               {value, sort});
    return static_cast<int>(db_.LastInsertId());
  }
  // Sort positions run 0, 1, 2 in the given order, and the returned ids are in that order too;
  // WriteLists relies on the positions.
  std::vector<int> AddListRows(const char* table, std::initializer_list<const char*> values) {
    std::vector<int> ids;
    int sort = 0;
    for (const char* v : values) ids.push_back(AddListRow(table, QString::fromUtf8(v), sort++));
    return ids;
  }
  // Reads the id of a row the schema already holds, matched by its value.
  int Existing(const char* table, const char* value) {
    return db_.QueryValue(QStringLiteral("select type_id from %1 where type_val = ?").arg(QLatin1String(table)),
                          {QString::fromUtf8(value)})
        .toInt();
  }
  // Group 0 holds the income classes and group 1 the expense classes as WriteLists uses them; rate
  // is an amount per unit in ten-thousandths, used only by the travel class here.
  int AddTaxClass(const char* value, int sort, int group, int taxed, qint64 rate) {
    db_.RunSql(QStringLiteral("insert into TaxTypes (type_val, type_srt, type_group, type_tax, type_rate) "
                              "values (?, ?, ?, ?, ?)"),
               {QString::fromUtf8(value), sort, group, taxed, rate});
    return static_cast<int>(db_.LastInsertId());
  }

  // Each AddListRows result is read by position, so adding or reordering a value in a call shifts
  // which field gets which id.
  void WriteLists() {
    Lists& l = lists_;
    auto ct = AddListRows("ContactTypes", {"Member household", "Guest", "Colleague", "Organisation", "Supplier"});
    l.ctMember = ct[0], l.ctGuest = ct[1], l.ctColleague = ct[2], l.ctOrganisation = ct[3], l.ctSupplier = ct[4];
    l.areas = AddListRows("AreaTypes", {"North", "South", "East", "West", "Centre", "Outlying villages"});
    // BibleTypes sort positions start at 1 and follow the order of sample::BibleBooks().
    for (size_t i = 0; i < sample::BibleBooks().size(); ++i)
      l.books.push_back(AddListRow("BibleTypes", QString::fromUtf8(sample::BibleBooks()[i].name), static_cast<int>(i) + 1));
    l.parishes = AddListRows("PlaceTypes", {"St. Mary's, Northbrook", "Emmaus Parish", "Grace Church Kingsbridge",
                                            "Saint-Étienne", "Hope Chapel Großmoor"});
    auto ch = AddListRows("ChurchTypes", {"Old Church", "New Church", "Chapel of Ease", "Emmaus Church",
                                          "Église Saint-Étienne", "Hope Chapel", "Hospital chapel"});
    // Parish 0 has two churches, parish 2 two (the third and the hospital chapel), parishes 1, 3
    // and 4 one each; the inner vectors must stay in parish order.
    l.churches = {{ch[0], ch[1]}, {ch[3]}, {ch[2], ch[6]}, {ch[4]}, {ch[5]}};
    auto cm = AddListRows("CommTypes", {"Home visit", "Telephone call", "Letter", "E-mail", "Hospital visit", "Meeting",
                                        "Pastoral talk", "Birthday visit", "Funeral", "Wedding"});
    l.cmHome = cm[0], l.cmPhone = cm[1], l.cmLetter = cm[2], l.cmEmail = cm[3], l.cmHospital = cm[4];
    l.cmMeeting = cm[5], l.cmPastoral = cm[6], l.cmBirthday = cm[7], l.cmFuneral = cm[8], l.cmWedding = cm[9];
    auto fm = AddListRows("FamilyTypes", {"Son", "Daughter", "Father", "Mother", "Grandson", "Granddaughter",
                                          "Foster child", "Son-in-law", "Daughter-in-law"});
    l.fmSon = fm[0], l.fmDaughter = fm[1], l.fmFather = fm[2], l.fmMother = fm[3], l.fmGrandson = fm[4];
    l.fmGranddaughter = fm[5], l.fmFoster = fm[6], l.fmSonInLaw = fm[7], l.fmDaughterInLaw = fm[8];
    auto lb = AddListRows("LibraryTypes", {"Sermon", "Book", "Article", "Meditation", "Bible study", "Prayer", "Document"});
    l.lbSermon = lb[0], l.lbBook = lb[1], l.lbArticle = lb[2], l.lbMeditation = lb[3], l.lbStudy = lb[4];
    l.lbPrayer = lb[5], l.lbDocument = lb[6];
    auto mr = AddListRows("MaritalTypes", {"Married", "Single", "Widowed", "Divorced", "Living together",
                                           "Registered partnership"});
    l.mrMarried = mr[0], l.mrSingle = mr[1], l.mrWidowed = mr[2], l.mrDivorced = mr[3], l.mrTogether = mr[4];
    l.mrRegistered = mr[5];
    auto mb = AddListRows("MemberTypes", {"Confessing member", "Baptised member", "Friend of the parish", "Guest",
                                          "Not a member"});
    l.mbConfessing = mb[0], l.mbBaptised = mb[1], l.mbFriend = mb[2], l.mbGuest = mb[3], l.mbNone = mb[4];
    auto nt = AddListRows("NoteTypes", {"Memo", "Minutes", "Idea", "Sermon outline", "Letter", "Mailing"});
    l.ntMemo = nt[0], l.ntMinutes = nt[1], l.ntIdea = nt[2], l.ntOutline = nt[3], l.ntLetter = nt[4], l.ntMailing = nt[5];
    auto sm = AddListRows("SermonTypes", {"Morning service", "Evening service", "Holy Communion", "Baptism", "Wedding",
                                          "Funeral", "Christmas", "Easter", "Youth service", "Good Friday",
                                          "Ascension Day", "Pentecost"});
    l.smMorning = sm[0], l.smEvening = sm[1], l.smCommunion = sm[2], l.smBaptism = sm[3], l.smWedding = sm[4];
    l.smFuneral = sm[5], l.smChristmas = sm[6], l.smEaster = sm[7], l.smYouth = sm[8], l.smGoodFriday = sm[9];
    l.smAscension = sm[10], l.smPentecost = sm[11];
    l.years = AddListRows("YearTypes", {"Year A", "Year B", "Year C"});

    // Sex, action and most bank types come from the schema, not from this step, so CreateSchema
    // must have run before.
    l.male = Existing("SexTypes", "Male");
    l.female = Existing("SexTypes", "Female");
    l.acPending = Existing("ActionTypes", "Pending");
    l.acWaiting = Existing("ActionTypes", "Waiting");
    l.acPostponed = Existing("ActionTypes", "Postponed");
    l.acFinished = Existing("ActionTypes", "Finished");
    l.acCancelled = Existing("ActionTypes", "Cancelled");
    l.bkCash = Existing("BankTypes", "Petty cash");
    l.bkBank = Existing("BankTypes", "Bank");
    l.bkCard = Existing("BankTypes", "Credit card");
    // The savings account is the only bank type this step adds; it gets sort position 1.
    l.bkSavings = AddListRow("BankTypes", QStringLiteral("Savings account"), 1);

    l.travelRate = 2300;  // 0.23 a kilometre
    l.txCollection = AddTaxClass("Collections", 2, 0, 100, 0);
    l.txDonation = AddTaxClass("Donations", 3, 0, 0, 0);
    l.txFee = AddTaxClass("Fees for weddings and funerals", 4, 0, 100, 0);
    l.txBookSale = AddTaxClass("Book sales", 5, 0, 100, 0);
    l.txGrant = AddTaxClass("Diocesan grant", 6, 0, 50, 0);
    // Mileage entries multiply their kilometres by the same travelRate given to this class.
    l.txTravel = AddTaxClass("Travel (per km)", 11, 1, 100, l.travelRate);
    l.txBooks = AddTaxClass("Books and journals", 12, 1, 100, 0);
    l.txOffice = AddTaxClass("Office supplies", 13, 1, 100, 0);
    l.txPhone = AddTaxClass("Telephone", 14, 1, 50, 0);
    l.txFlowers = AddTaxClass("Flowers and gifts", 15, 1, 0, 0);
    l.txTraining = AddTaxClass("Training", 16, 1, 100, 0);
    l.txPostage = AddTaxClass("Postage", 17, 1, 100, 0);
  }

  // Maps a date to the id of year A, B or C of the church year it falls in.
  int LiturgicalYear(const QDate& date) const {
    // The church year begins on the first Sunday of Advent, the Sunday from 27 November to 3 December;
    // the year that begins in Advent 2022 is year A.
    QDate advent(date.year(), 11, 27);
    while (advent.dayOfWeek() != Qt::Sunday) advent = advent.addDays(1);
    // A date on or after this year's Advent Sunday counts in the next year's number.
    const int year = date >= advent ? date.year() + 1 : date.year();
    // (year + 2) % 3 gives 0, 1 or 2 for A, B and C: counts 1, 2 and 3 give A, B and C in turn.
    return lists_.years[static_cast<size_t>((year + 2) % 3)];
  }

  // ---- households ------------------------------------------------------------------------

  int MemberType(bool adult) {
    // Children are baptised members three times out of four and non-members otherwise.
    if (!adult) return rng_.Chance(75) ? lists_.mbBaptised : lists_.mbNone;
    // Weights sum to 100, so they read as percentages of adults.
    switch (Weighted(rng_, {45, 28, 10, 5, 12})) {
      case 0: return lists_.mbConfessing;
      case 1: return lists_.mbBaptised;
      case 2: return lists_.mbFriend;
      case 3: return lists_.mbGuest;
      default: return lists_.mbNone;
    }
  }

  QString FirstName(int sex) {
    // The female id picks from the female names; every other sex id picks from the male names.
    return rng_.Pick(sex == lists_.female ? sample::FemaleFirstNames() : sample::MaleFirstNames());
  }

  // The birth date is drawn between bornFrom and the earlier of bornTo and the base date, so
  // nobody is born after the sample's today.
  Person MakePerson(int sex, const QString& surname, const QDate& bornFrom, const QDate& bornTo) {
    Person p;
    p.sex = sex;
    p.fullname = surname;
    p.firstname = FirstName(sex);
    p.initials = p.firstname.left(1).toUpper() + QLatin1Char('.');
    // Three people in ten get a second initial from a second drawn first name, e.g. "A.B.".
    if (rng_.Chance(30)) p.initials += FirstName(sex).left(1).toUpper() + QLatin1Char('.');
    p.birth = rng_.DateBetween(bornFrom, std::min(bornTo, base_));
    // Adult means at least 18 completed years at the base date.
    const bool adult = WholeYears(p.birth, base_) >= 18;
    p.member = MemberType(adult);
    if (p.member == lists_.mbConfessing || p.member == lists_.mbBaptised) {
      // Most baptisms fall 14 to 180 days after birth; the rest between the ages of 12 and 40.
      p.bapt = rng_.Chance(85) ? p.birth.addDays(rng_.Between(14, 180))
                               : rng_.DateBetween(p.birth.addYears(12), p.birth.addYears(40));
      // A baptism that would lie after the base date is cleared, and the same goes for profession
      // below.
      if (p.bapt > base_) p.bapt = QDate();
    }
    if (p.member == lists_.mbConfessing) {
      // Only confessing members get a profession date, between the ages of 16 and 28.
      p.prof = rng_.DateBetween(p.birth.addYears(16), p.birth.addYears(28));
      if (p.prof > base_) p.prof = QDate();
    }
    return p;
  }

  // Heads are born between 95 and 22 years before the base date.
  QDate HeadBornFrom() const { return base_.addYears(-95); }
  QDate HeadBornTo() const { return base_.addYears(-22); }

  QDate RandomHeadBirth() {
    // A congregation is older than the town around it.
    switch (Weighted(rng_, {38, 36, 26})) {
      // Weights 38, 36 and 26 give ages 22 to 45, 46 to 70 and 71 to 95.
      case 0: return rng_.DateBetween(base_.addYears(-45), base_.addYears(-22));
      case 1: return rng_.DateBetween(base_.addYears(-70), base_.addYears(-46));
      default: return rng_.DateBetween(base_.addYears(-95), base_.addYears(-71));
    }
  }

  // Turns a planned household into an organisation: no person data, no partner, a work number and
  // an info address.
  void MakeOrganisation(Household& h, int index) {
    static const char* const kinds[] = {"Food bank", "Care home De Linde", "Funeral directors", "Primary school The Ark",
                                        "Hospice", "Organ builders", "Bookshop De Zaaier", "Scouts group"};
    // The kind cycles by household index through the eight names; one index in three becomes a
    // supplier.
    const QString kind = QString::fromUtf8(kinds[index % 8]);
    const QString town = sample::Towns()[static_cast<size_t>(h.town)].name;
    h.organisation = true;
    h.contactType = index % 3 == 0 ? lists_.ctSupplier : lists_.ctOrganisation;
    // The name is the kind and the town, cut to 50 characters.
    h.head.fullname = (kind + QLatin1Char(' ') + town).left(50);
    h.head.sex = 1;
    h.head.member = 1;
    h.marital = 1;
    h.telwork = sample::Towns()[static_cast<size_t>(h.town)].dialCode + QLatin1Char('-') +
                QString::number(rng_.Between(200000, 899999));
    // The address is made from the ASCII letters of the kind, at most 20 of them.
    h.email = QStringLiteral("info@") + sample::AsciiLetters(kind).left(20) + QStringLiteral(".example.org");
    h.reminder = false;
  }

  // Plans every household in index order; links to a parent only ever point to a lower index,
  // whose head is already complete.
  void PlanHouseholds() {
    const int n = profile_.households;
    households_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      Household& h = households_[static_cast<size_t>(i)];
      // Seven weights, so town indexes stay below 7, the size of the town table in ParishOf.
      h.town = Weighted(rng_, {30, 18, 16, 10, 10, 8, 8});
      const auto& town = sample::Towns()[static_cast<size_t>(h.town)];
      h.adres1 = rng_.Pick(sample::Streets()) + QLatin1Char(' ') + QString::number(rng_.Between(1, 220));
      // Six in a hundred house numbers get a suffix.
      if (rng_.Chance(6)) h.adres1 += rng_.Chance(50) ? QStringLiteral("a") : QStringLiteral(" bis");
      if (rng_.Chance(8))
        h.adres2 = rng_.Chance(50) ? QStringLiteral("Flat %1").arg(rng_.Between(1, 40)) : QStringLiteral("c/o care home De Linde");
      // Postcode is the town prefix, a space and two capital letters.
      h.postcode = town.postcodePrefix + QLatin1Char(' ') + QChar(u'A' + rng_.Below(26)) + QChar(u'A' + rng_.Below(26));
      // The first three towns get one of the five town sections; all others get the last area, the
      // outlying villages.
      h.area = h.town < 3 ? lists_.areas[static_cast<size_t>(rng_.Below(5))] : lists_.areas[5];

      // The first seven households are featured: never organisations, always member households,
      // with the fixed data of kFeatured.
      const bool featured = i < 7;
      // Four in a hundred other households become organisations, and continue skips everything
      // below for them.
      if (!featured && rng_.Chance(4)) {
        MakeOrganisation(h, i);
        continue;
      }
      h.contactType = featured ? lists_.ctMember
                               : std::vector<int>{lists_.ctMember, lists_.ctGuest, lists_.ctColleague}[static_cast<size_t>(
                                     Weighted(rng_, {88, 8, 4}))];

      // Some heads grew up in an earlier household of the parish: the family links them.
      if (i == 5 || i == 6) {
        // Households 5 and 6 both grow up in household 0.
        h.parent = 0;
      } else if (i >= 12 && rng_.Chance(10)) {
        // From index 12 on, one in ten picks an earlier household as its parent, kept only if that
        // head is no organisation and is at least 42 at the base date.
        const int j = rng_.Below(i);
        const Household& p = households_[static_cast<size_t>(j)];
        if (!p.organisation && p.head.birth.addYears(42) <= base_) h.parent = j;
      }

      const Featured* f = featured ? &kFeatured[i] : nullptr;
      int headSex = rng_.Chance(55) ? lists_.male : lists_.female;
      if (f) headSex = f->male ? lists_.male : lists_.female;
      QString surname = rng_.Pick(sample::Surnames());
      QDate bornFrom, bornTo;
      // A linked head is born 20 to 42 years after the parent's head, but no later than the
      // youngest head age allows; three in four share the parent's surname.
      if (h.parent >= 0) {
        const Household& p = households_[static_cast<size_t>(h.parent)];
        if (rng_.Chance(75)) surname = p.head.fullname;
        bornFrom = p.head.birth.addYears(20);
        bornTo = std::min(p.head.birth.addYears(42), HeadBornTo());
      } else {
        // Equal bounds fix the birth date drawn by RandomHeadBirth.
        bornFrom = bornTo = RandomHeadBirth();
      }
      // A featured fixed birth date overrides either case; an invalid one leaves the drawn range.
      if (f && f->birth.isValid()) bornFrom = bornTo = f->birth;
      h.head = MakePerson(headSex, surname, bornFrom, bornTo);
      // MakePerson still runs for featured heads, so their member type and baptism are drawn; only
      // the names are then replaced.
      if (f) {
        h.head.fullname = QString::fromUtf8(f->surname);
        h.head.firstname = QString::fromUtf8(f->first);
        h.head.initials = QString::fromUtf8(f->initials);
      }
      // Birthdays in every month of the year, whatever the seed.
      if (i < 12) h.head.birth = InMonth(h.head.birth, i + 1);

      // Partner and marital state.
      const int age = WholeYears(h.head.birth, base_);
      // Heads under 28 have a partner 35 times in 100, older heads 64 times.
      h.hasPartner = rng_.Chance(age < 28 ? 35 : 64);
      if (h.hasPartner) {
        // 96 partners in 100 are of the other sex.
        const int partnerSex = rng_.Chance(96) ? (headSex == lists_.male ? lists_.female : lists_.male) : headSex;
        const QString partnerName = rng_.Chance(50) ? h.head.fullname : rng_.Pick(sample::Surnames());
        // The partner is born within eight years either side of the head, clamped into the head
        // age range.
        const QDate around = h.head.birth.addDays(rng_.Between(-8 * 365, 8 * 365));
        h.partner = MakePerson(partnerSex, partnerName, std::max(around, HeadBornFrom()), std::min(around, HeadBornTo()));
        // The later of the two birth dates, i.e. the younger one; the partnership starts 19 to 45
        // years after it and not after the base date.
        const QDate older = std::max(h.head.birth, h.partner.birth);
        const QDate startFrom = older.addYears(19);
        const QDate startTo = std::min(older.addYears(45), base_);
        switch (Weighted(rng_, {75, 15, 10})) {
          case 0: h.marital = lists_.mrMarried; break;
          case 1: h.marital = lists_.mrTogether; break;
          default: h.marital = lists_.mrRegistered; break;
        }
        // Married and registered couples always get a start date; couples living together half the
        // time.
        if (h.marital != lists_.mrTogether || rng_.Chance(50)) h.partStart = rng_.DateBetween(startFrom, startTo);
        // A partner over 55 has died in 9 cases of 100, which makes the head widowed.
        if (WholeYears(h.partner.birth, base_) > 55 && rng_.Chance(9)) {
          h.partner.death = rng_.DateBetween(h.partner.birth.addYears(55), base_);
          h.marital = lists_.mrWidowed;
        }
      } else {
        // Without a partner: half single, a quarter divorced with both dates, a quarter widowed
        // when over 50 and single otherwise.
        switch (Weighted(rng_, {50, 25, 25})) {
          case 0: h.marital = lists_.mrSingle; break;
          case 1:
            h.marital = lists_.mrDivorced;
            h.partStart = rng_.DateBetween(h.head.birth.addYears(20), std::min(h.head.birth.addYears(40), base_));
            h.partEnd = rng_.DateBetween(h.partStart, base_);
            break;
          default: h.marital = age > 50 ? lists_.mrWidowed : lists_.mrSingle; break;
        }
      }
      // Three in a hundred non-featured heads over 65 have died; featured heads never.
      if (!featured && age > 65 && rng_.Chance(3)) h.head.death = rng_.DateBetween(h.head.birth.addYears(65), base_);

      // Telephone, e-mail and the rest of the card.
      if (rng_.Chance(75)) h.telhome = town.dialCode + QLatin1Char('-') + QString::number(rng_.Between(200000, 899999));
      if (rng_.Chance(20)) h.telwork = QStringLiteral("020-") + QString::number(rng_.Between(1000000, 9999999));
      // Over 80, a mobile number comes 30 times in 100 instead of 75.
      if (rng_.Chance(age > 80 ? 30 : 75)) h.telgsm = QStringLiteral("06-") + QString::number(rng_.Between(10000000, 99999999));
      if (rng_.Chance(3)) h.fax = town.dialCode + QLatin1Char('-') + QString::number(rng_.Between(200000, 899999));
      if (rng_.Chance(age > 80 ? 25 : 65)) {
        static const char* const domains[] = {"example.org", "example.net", "example.com"};
        // Made from the ASCII letters of first name and surname, cut to 50 characters.
        h.email = (sample::AsciiLetters(h.head.firstname) + QLatin1Char('.') + sample::AsciiLetters(h.head.fullname) +
                   QLatin1Char('@') + QLatin1String(domains[rng_.Below(3)]))
                      .left(50);
      }
      // Only confessing and baptised heads get a member reference, unique by index: household 0
      // gets M10001.
      if (h.head.member == lists_.mbConfessing || h.head.member == lists_.mbBaptised)
        h.memberRef = QStringLiteral("M%1").arg(10001 + i);
      if (rng_.Chance(5)) h.memberNotes = QStringLiteral("Transferred from ") + rng_.Pick(sample::Towns()).name;
      if (rng_.Chance(12)) h.spec1 = rng_.Pick(sample::SpecialRemarks());
      if (rng_.Chance(30)) h.spec2 = rng_.Pick(sample::Groups());
      if (rng_.Chance(45)) h.spec3 = age >= 67 ? QStringLiteral("Retired") : rng_.Pick(sample::Occupations());
      if (rng_.Chance(15)) h.keywords = rng_.Pick(sample::Groups()).toLower() + QStringLiteral("; volunteer");
      if (rng_.Chance(20))
        h.notes = sample::Paragraph({rng_.Below(30), rng_.Below(30)});
      if (rng_.Chance(5))
        h.extNotes = QStringLiteral("Imported from the member administration on ") +
                     DisplayDate(rng_.DateBetween(spanStart_, base_));
      h.reminder = rng_.Chance(85);
      h.remindAll = rng_.Chance(8);
    }
    // Runs after the loop and overwrites the partner data drawn for three featured households.
    FeaturePartners();
  }

  // The households the tests and a first look rely on: names with apostrophes and accents,
  // a birthday on 29 February, a widower, and a family whose children have households of their
  // own (5 and 6 are the O'Neill children).
  struct Featured {
    const char* surname;
    bool male;
    const char* first;
    const char* initials;
    // Fixed birth date of the head.
    QDate birth;  // invalid: any
  };
  static constexpr int kFeaturedCount = 7;
  // Entry i is household i; entries 5 and 6 are the children PlanHouseholds links to household 0.
  inline static const Featured kFeatured[kFeaturedCount] = {
      {"O'Neill", true, "Seán", "S.P.", QDate(1948, 1, 17)},
      {"Bäcker", false, "Renée", "R.", QDate(1988, 2, 29)},
      {"van der Berg", true, "Johannes", "J.W.", QDate(1941, 3, 8)},
      {"D'Angelo", true, "Marco", "M.", QDate()},
      {"Núñez", false, "Lucía", "L.", QDate()},
      {"O'Neill", true, "Patrick", "P.", QDate(1974, 6, 12)},
      {"O'Neill", false, "Aoife", "A.M.", QDate(1977, 7, 12)},
  };

  // Gives households 0, 2 and 4 fixed partner states whatever the seed: a married couple, a
  // widower and a single head.
  void FeaturePartners() {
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
    // The partner's death lies at least 14 months before the base date, so it is never after it.
    berg.partner.death = std::min(base_.addMonths(-14), QDate(2023, 1, 12));
    berg.marital = lists_.mrWidowed;
    berg.partStart = QDate(1966, 5, 20);
    berg.partEnd = QDate();

    // Household 4 loses any drawn partner and partnership dates.
    households_[4].hasPartner = false;
    households_[4].partner = Person();
    households_[4].marital = lists_.mrSingle;
    households_[4].partStart = households_[4].partEnd = QDate();
  }

  // ---- family ----------------------------------------------------------------------------

  struct FamilyPlan {
    int kids = 0;
    int parents = 0;
    int grandchildren = 0;
    int others = 0;
    int Total() const { return kids + parents + grandchildren + others; }
  };

  // Decides each household's members, trims or pads the plans to the profile's row count, makes
  // the members and counts children.
  void PlanFamilies() {
    int linked = 0;
    for (const Household& h : households_)
      if (h.parent >= 0) ++linked;
    // Each household linked to its parent also writes a Family row, so those are taken off the
    // target first.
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
      // Heads of 65 and over get one to three grandchildren 35 times in 100.
      if (age >= 65 && rng_.Chance(35)) plan.grandchildren = rng_.Between(1, 3);
      if (rng_.Chance(4)) plan.others = 1;
      total += plan.Total();
    }
    // With only organisations there are no plans to adjust or members to make.
    if (people.empty()) return;
    // Household 2 gets at least one parent row, so the fixed grandfather at the end usually has a
    // row to replace.
    if (plans.size() > 2 && plans[2].Total() == 0) {
      plans[2].parents = 1;
      ++total;
    }
    // Exactly the number of rows the size asks for: add or take children until it fits.
    while (total < target) {
      ++plans[static_cast<size_t>(rng_.Pick(people))].kids;
      ++total;
    }
    // Takes one row from a random plan, children first, then others, grandchildren, parents; a
    // plan with nothing left makes the loop draw again.
    while (total > target) {
      FamilyPlan& plan = plans[static_cast<size_t>(rng_.Pick(people))];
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
      // Children are born 20 to 45 years after the head and not after the base date.
      QDate kidsFrom = h.head.birth.addYears(20);
      const QDate kidsTo = std::min(h.head.birth.addYears(45), base_);
      // When the partnership started, the window opens one year before it, if that lies inside the
      // window: start at 30 gives children from 29.
      if (h.partStart.isValid() && h.partStart.addYears(-1) > kidsFrom && h.partStart.addYears(-1) < kidsTo)
        kidsFrom = h.partStart.addYears(-1);
      for (int k = 0; k < plan.kids; ++k) {
        const int sex = rng_.Chance(50) ? lists_.male : lists_.female;
        Member m;
        m.person = MakePerson(sex, h.head.fullname, kidsFrom, kidsTo);
        // One child in a hundred has died.
        if (rng_.Chance(1)) m.person.death = rng_.DateBetween(m.person.birth, base_);
        m.familyType = sex == lists_.male ? lists_.fmSon : lists_.fmDaughter;
        h.members.push_back(m);
      }
      for (int k = 0; k < plan.parents; ++k) {
        // The first parent is father or mother at random; the second is a father only when the
        // first was not, so a household gets one of each.
        const bool father = k == 0 ? rng_.Chance(50) : h.members.empty() || h.members.back().familyType != lists_.fmFather;
        const int sex = father ? lists_.male : lists_.female;
        // A father, and a mother 40 times in 100, shares the head's surname.
        const QString surname = father || rng_.Chance(40) ? h.head.fullname : rng_.Pick(sample::Surnames());
        Member m;
        m.person = MakePerson(sex, surname, h.head.birth.addYears(-40), h.head.birth.addYears(-22));
        const int age = WholeYears(m.person.birth, base_);
        // Parents over 85 have died 90 times in 100, others 20 times; death comes after their 45th
        // and the head's 5th birthday, and is skipped when that is after the base date.
        if (rng_.Chance(age > 85 ? 90 : 20)) {
          const QDate from = std::max(m.person.birth.addYears(45), h.head.birth.addYears(5));
          if (from <= base_) m.person.death = rng_.DateBetween(from, base_);
        }
        m.familyType = father ? lists_.fmFather : lists_.fmMother;
        h.members.push_back(m);
      }
      for (int k = 0; k < plan.grandchildren; ++k) {
        const int sex = rng_.Chance(50) ? lists_.male : lists_.female;
        Member m;
        // Grandchildren are born 45 to 75 years after the head.
        m.person = MakePerson(sex, rng_.Chance(50) ? h.head.fullname : rng_.Pick(sample::Surnames()),
                              h.head.birth.addYears(45), std::min(h.head.birth.addYears(75), base_));
        m.familyType = sex == lists_.male ? lists_.fmGrandson : lists_.fmGranddaughter;
        h.members.push_back(m);
      }
      for (int k = 0; k < plan.others; ++k) {
        // Kind 0 is a foster child of either sex, 1 a son-in-law, 2 a daughter-in-law, all born in
        // the children's window.
        const int kind = rng_.Below(3);
        const int sex = kind == 1 ? lists_.male : kind == 2 ? lists_.female : (rng_.Chance(50) ? lists_.male : lists_.female);
        Member m;
        m.person = MakePerson(sex, rng_.Pick(sample::Surnames()), kidsFrom, kidsTo);
        m.familyType = kind == 0 ? lists_.fmFoster : kind == 1 ? lists_.fmSonInLaw : lists_.fmDaughterInLaw;
        h.members.push_back(m);
      }
      for (Member& m : h.members) {
        if (rng_.Chance(10)) {
          static const char* const notes[] = {"Lives in Canada", "Studies in Utrecht", "Godchild", "Stepchild",
                                              "Lives in the care home", "Works abroad"};
          m.notes = QString::fromUtf8(notes[rng_.Below(6)]);
        }
      }
    }
    // Johannes van der Berg's late father, always there: a deceased family member in every size.
    Household& berg = households_[2];
    // Replaces the last member of household 2, whatever kind it is; the trimming above can leave
    // that household with none, hence the check.
    Member grandfather;
    grandfather.person.fullname = QStringLiteral("van der Berg");
    grandfather.person.firstname = QStringLiteral("Hendrik");
    grandfather.person.initials = QStringLiteral("H.");
    grandfather.person.sex = lists_.male;
    grandfather.person.member = lists_.mbConfessing;
    grandfather.person.birth = QDate(1912, 4, 2);
    grandfather.person.death = QDate(1990, 10, 14);
    grandfather.familyType = lists_.fmFather;
    if (!berg.members.empty()) berg.members.back() = grandfather;

    // E.g. a household with two son rows and two households linked to it as parent counts four
    // children.
    for (Household& h : households_)
      for (const Member& m : h.members)
        if (m.familyType == lists_.fmSon || m.familyType == lists_.fmDaughter) ++h.children;
    for (const Household& h : households_)
      if (h.parent >= 0) ++households_[static_cast<size_t>(h.parent)].children;
  }

  // The value list must match the 43 columns one for one and in order.
  void WriteContacts() {
    Rows contacts(db_, "Contacts",
                  {"con_type_id", "con_fullname", "con_initials", "con_firstname", "con_sex_type_id",
                   "con_member_type_id", "con_birthday", "con_deathday", "con_baptday", "con_profday",
                   "con_part_fullname", "con_part_initials", "con_part_firstname", "con_part_sex_type_id",
                   "con_part_member_type_id", "con_part_birthday", "con_part_deathday", "con_part_baptday",
                   "con_part_profday", "con_marital_type_id", "con_part_start", "con_part_end", "con_children",
                   "con_adres1", "con_adres2", "con_postcode", "con_city", "con_area_type_id", "con_telhome",
                   "con_telwork", "con_telgsm", "con_fax", "con_email", "con_member_ref", "con_member_notes",
                   "con_reminder", "con_remind_all", "con_spec1", "con_spec2", "con_spec3", "con_keywords",
                   "con_notes", "con_ext_notes"});
    for (Household& h : households_) {
      const Person& a = h.head;
      const Person& b = h.partner;
      const bool p = h.hasPartner;
      // Without a partner the name fields get empty strings passed straight, not through Text, so
      // they are not turned into NULL; sex and member type get 1 and the dates NULL.
      h.id = contacts.Add({h.contactType, a.fullname, a.initials, a.firstname, a.sex, a.member, Day(a.birth),
                           Day(a.death), Day(a.bapt), Day(a.prof), p ? b.fullname : QString(QLatin1String("")),
                           p ? b.initials : QString(QLatin1String("")), p ? b.firstname : QString(QLatin1String("")),
                           p ? b.sex : 1, p ? b.member : 1, Day(p ? b.birth : QDate()), Day(p ? b.death : QDate()),
                           Day(p ? b.bapt : QDate()), Day(p ? b.prof : QDate()), h.marital, Day(h.partStart),
                           Day(h.partEnd), h.children, h.adres1, Text(h.adres2), h.postcode,
                           sample::Towns()[static_cast<size_t>(h.town)].name, h.area, Text(h.telhome), Text(h.telwork),
                           Text(h.telgsm), Text(h.fax), Text(h.email), Text(h.memberRef), Text(h.memberNotes),
                           Bit(h.reminder), Bit(h.remindAll), Text(h.spec1), Text(h.spec2), Text(h.spec3),
                           Text(h.keywords), Text(h.notes), Text(h.extNotes)});
      // People_ keeps the vector indexes of non-organisations in order; the pointer difference
      // gives the index.
      if (!h.organisation) people_.push_back(static_cast<int>(&h - households_.data()));
    }
  }

  // Writes own-data member rows first, then one link row per household that has a parent; contact
  // ids must already be set.
  void WriteFamily() {
    Rows family(db_, "Family",
                {"fam_con_id", "fam_rel_con_id", "fam_family_type_id", "fam_fullname", "fam_initials", "fam_firstname",
                 "fam_sex_type_id", "fam_member_type_id", "fam_birthday", "fam_deathday", "fam_baptday",
                 "fam_profday", "fam_notes"});
    for (Household& h : households_) {
      for (const Member& m : h.members) {
        const Person& p = m.person;
        // The related contact is 0 for these rows: the row itself holds the person.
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
      // The link row points fam_rel_con_id at the child's contact and leaves its person fields
      // NULL, with 1 for sex and member type.
      const qint64 id = family.Add({parent.id, h.id, h.head.sex == lists_.male ? lists_.fmSon : lists_.fmDaughter,
                                   QVariant(), QVariant(), QVariant(), 1, 1, QVariant(), QVariant(), QVariant(),
                                   QVariant(), QVariant()});
      parent.familyIds.push_back(id);
      familyCaptions_.push_back({id, QStringLiteral("Family member: ") + h.head.Called()});
    }
  }

  // A random non-organisation household.
  const Household& RandomPerson() { return households_[static_cast<size_t>(rng_.Pick(people_))]; }

  // A family member of the household by first name, for the "family member concerned" fields.
  QString SomeoneOf(const Household& h) {
    std::vector<QString> names;
    if (h.hasPartner) names.push_back(h.partner.firstname);
    for (const Member& m : h.members)
      if (!m.person.death.isValid()) names.push_back(m.person.firstname);
    return names.empty() ? QString() : rng_.Pick(names);
  }

  QString RandomName() {
    const int sex = rng_.Chance(50) ? lists_.male : lists_.female;
    return FirstName(sex) + QLatin1Char(' ') + rng_.Pick(sample::Surnames());
  }

  // Between from and to sentences, each a random index into sample::Sentences(), joined by
  // sample::Paragraph.
  QString Sentences(int from, int to) {
    std::vector<int> picks;
    const int count = rng_.Between(from, to);
    for (int i = 0; i < count; ++i) picks.push_back(rng_.Below(static_cast<int>(sample::Sentences().size())));
    return sample::Paragraph(picks);
  }

  void WriteCommunication() {
    Rows comm(db_, "Communication", {"comm_con_id", "comm_date", "comm_type_id", "comm_fam", "comm_text", "comm_action"});
    // Telephone appears twice in eight, so calls come twice as often as each other kind.
    const std::vector<int> kinds = {lists_.cmPhone, lists_.cmPhone, lists_.cmLetter, lists_.cmEmail,
                                    lists_.cmHome,  lists_.cmPastoral, lists_.cmHospital, lists_.cmBirthday};
    for (int i = 0; i < profile_.communications; ++i) {
      const int index = rng_.Pick(people_);
      const Household& h = households_[static_cast<size_t>(index)];
      // Dates lie from the window start up to the base date, never in the future.
      const QDate date = rng_.DateBetween(spanStart_, base_);
      const int kind = rng_.Pick(kinds);
      const QString fam = rng_.Chance(30) ? SomeoneOf(h) : QString();
      const qint64 id = comm.Add({h.id, Day(date), kind, Text(fam), Text(rng_.Chance(85) ? Sentences(1, 3) : QString()),
                                  Text(rng_.Chance(40) ? rng_.Pick(sample::CommActions()) : QString())});
      commCaptions_.push_back({id, QStringLiteral("Communication with %1 on %2").arg(h.head.Called(), DisplayDate(date))});
      // Letters are also kept apart for the postage entries of the accounts.
      if (kind == lists_.cmLetter) letters_.push_back(commCaptions_.back());
    }
  }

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

  // Byte table maps town index to parish index; towns 0 and 2 share parish 0, towns 4 and 5 parish
  // 2.
  int ParishOf(const Household& h) const {
    static const int byTown[] = {0, 1, 0, 3, 2, 2, 4};
    return lists_.parishes[static_cast<size_t>(byTown[h.town])];
  }

  // A drawn Sunday is drawn again 80 times in 100; the second draw may be a Sunday too.
  QDate WorkingDay(const QDate& from, const QDate& to) {
    QDate date = rng_.DateBetween(from, to);
    if (date.dayOfWeek() == Qt::Sunday && rng_.Chance(80)) date = rng_.DateBetween(from, to);
    return date;
  }

  // Start is on the quarter-hour grid from earliest to latest: 540 to 1200 gives 45 steps up to
  // 20:00; end is 30 to 120 minutes later, capped at 23:45.
  void SetTimes(Appointment& a, int earliest, int latest) {
    const int start = earliest + 15 * rng_.Between(0, (latest - earliest) / 15);
    const int end = std::min(start + 15 * rng_.Between(2, 8), 23 * 60 + 45);
    a.start = ClockText(start);
    a.end = ClockText(end);
  }

  Appointment MakeVisit(const QDate& date) {
    Appointment a;
    a.date = date;
    a.household = rng_.Pick(people_);
    const Household& h = households_[static_cast<size_t>(a.household)];
    // Home visit appears twice among the seven kinds.
    a.kind = std::vector<int>{lists_.cmHome,     lists_.cmHome,    lists_.cmBirthday, lists_.cmHospital,
                              lists_.cmPastoral, lists_.cmFuneral, lists_.cmWedding}[static_cast<size_t>(rng_.Below(7))];
    SetTimes(a, 9 * 60, 20 * 60);
    if (rng_.Chance(30)) a.fam = SomeoneOf(h);
    a.place = ParishOf(h);
    // Hospital visits get a room; other visits the address lines and town, trimmed where the
    // second line is empty and cut to 50 characters.
    a.location = a.kind == lists_.cmHospital
                     ? QStringLiteral("St. Luke's Hospital, room %1").arg(rng_.Between(101, 460))
                     : (QStringList{h.adres1, h.adres2}.join(QLatin1Char(' ')).trimmed() + QStringLiteral(", ") +
                        sample::Towns()[static_cast<size_t>(h.town)].name)
                           .left(50);
    a.subject = rng_.Pick(sample::VisitSubjects());
    if (rng_.Chance(40)) {
      static const char* const travel[] = {"Car", "Bicycle", "On foot", "Bus"};
      a.spec1 = QString::fromUtf8(travel[rng_.Below(4)]);
      // Only travel by car gets a distance of 2 to 45 km.
      if (a.spec1 == QLatin1String("Car")) a.spec1 += QStringLiteral(", %1 km").arg(rng_.Between(2, 45));
    }
    if (rng_.Chance(20)) a.notes = Sentences(1, 2);
    return a;
  }

  Appointment MakeMeeting(const QDate& date) {
    Appointment a;
    a.date = date;
    a.kind = lists_.cmMeeting;
    SetTimes(a, 8 * 60, 20 * 60 + 30);
    if (rng_.Chance(10)) a.household = rng_.Pick(people_);
    if (rng_.Chance(50)) a.persons = RandomName() + QStringLiteral(", ") + RandomName();
    // One meeting in five gets place 1, the default, instead of a parish.
    a.place = rng_.Chance(80) ? rng_.Pick(lists_.parishes) : 1;
    static const char* const places[] = {"Parish hall", "Church office", "Vicarage", "Online", "Café De Zaaier",
                                         "Diocesan office"};
    a.location = QString::fromUtf8(places[rng_.Below(6)]);
    a.subject = rng_.Pick(sample::MeetingSubjects());
    if (rng_.Chance(25)) a.spec2 = QStringLiteral("Chair");
    if (rng_.Chance(25)) a.notes = Sentences(1, 3);
    // Emptied times become NULL through Text.
    if (rng_.Chance(3)) a.start = a.end = QString();  // all day, no times
    return a;
  }

  // A free day: no contact, no times, place 1.
  Appointment MakeDayOff(const QDate& date) {
    Appointment a;
    a.date = date;
    a.free = true;
    static const char* const subjects[] = {"Day off", "Holiday", "Study leave", "Retreat"};
    a.subject = QString::fromUtf8(subjects[rng_.Below(4)]);
    return a;
  }

  qint64 AddAppointment(Rows& agenda, const Appointment& a, const QString& repeat) {
    // Without a household the contact id is 0, not NULL.
    const qint64 contact = a.household >= 0 ? households_[static_cast<size_t>(a.household)].id : 0;
    const qint64 id = agenda.Add({a.kind, Day(a.date), Text(a.start), Text(a.end), contact, Text(a.fam), Text(a.persons),
                                  a.place, Text(a.location), Text(a.subject), Text(a.spec1), Text(a.spec2), Text(a.notes),
                                  Text(repeat), Bit(a.free)});
    // Every written row is recorded for mileage entries and clip notes.
    appointments_.push_back({id, a.date, a.subject, a.household});
    return id;
  }

  // A series: its head with the repeat marker, then every repetition marked with the head's id.
  // A repetition copies kind, times, contact, subject, location and notes only.
  int AddSeries(Rows& agenda, Rows& repetitions, int budget) {
    // Units weighted day 10, week 50, month 30, year 10.
    const int unit = Weighted(rng_, {10, 50, 30, 10});
    int count = unit == kUnitDay ? rng_.Between(2, 5) : unit == kUnitWeek ? rng_.Between(4, 40)
                : unit == kUnitMonth ? rng_.Between(3, 24) : rng_.Between(2, 8);
    // At most budget - 1 repetitions, so the head and its repetitions fit the rows left.
    count = std::min(count, budget - 1);
    while (count > 1 && AddUnits(spanStart_, unit, count) > spanEnd_) --count;
    // The start is drawn so the last repetition still falls on or before the window end: 24
    // monthly repetitions start no later than 24 months before it.
    const QDate start = rng_.DateBetween(spanStart_, AddUnits(spanEnd_, unit, -count));
    // Daily and weekly series are meetings; monthly and yearly ones are visits with a fixed kind
    // and subject.
    Appointment head = unit == kUnitWeek || unit == kUnitDay ? MakeMeeting(start) : MakeVisit(start);
    if (unit == kUnitDay) head.subject = QStringLiteral("Retreat week");
    if (unit == kUnitMonth) {
      head.kind = lists_.cmPastoral;
      head.subject = rng_.Chance(50) ? QStringLiteral("Communion at home") : QStringLiteral("Monthly pastoral visit");
    }
    if (unit == kUnitYear) {
      head.kind = lists_.cmHome;
      head.subject = QStringLiteral("Memorial visit");
    }
    const QDate last = AddUnits(start, unit, count);
    // The head's marker names the date of its last repetition.
    const qint64 headId = AddAppointment(agenda, head, RepeatHeadMarker(unit, last));
    const qint64 contact = head.household >= 0 ? households_[static_cast<size_t>(head.household)].id : 0;
    // E.g. head id 57 gives the marker "A57" on every repetition.
    const QString marker = QStringLiteral("A") + QString::number(headId);
    for (int i = 1; i <= count; ++i) {
      const QDate date = AddUnits(start, unit, i);
      // Repetitions go through their own statement with fewer columns, so family member, persons,
      // place type, extra fields and the free flag get the table's defaults.
      const qint64 id = repetitions.Add({head.kind, Day(date), Text(head.start), Text(head.end), contact,
                                         Text(head.subject), Text(head.location), Text(head.notes), marker});
      appointments_.push_back({id, date, head.subject, head.household});
    }
    // Rows written: the head and its repetitions.
    return count + 1;
  }

  void WriteAgenda() {
    // Two statements on the same table: full rows for single entries and heads, reduced rows for
    // repetitions.
    Rows agenda(db_, "Agenda",
                {"ag_type_id", "ag_date", "ag_start", "ag_end", "ag_con_id", "ag_fam", "ag_persons",
                 "ag_place_type_id", "ag_place", "ag_subject", "ag_spec1", "ag_spec2", "ag_notes", "ag_repeat",
                 "ag_free"});
    Rows repetitions(db_, "Agenda",
                     {"ag_type_id", "ag_date", "ag_start", "ag_end", "ag_con_id", "ag_subject", "ag_place", "ag_notes",
                      "ag_repeat"});
    appointments_.reserve(static_cast<size_t>(profile_.appointments));
    int made = 0;
    while (made < profile_.appointments) {
      const int budget = profile_.appointments - made;
      // The first pass always makes a series while more than three rows are left; after that 12
      // passes in 1000 do.
      if (budget > 3 && (made == 0 || rng_.Below(1000) < 12)) {
        made += AddSeries(agenda, repetitions, budget);
        continue;
      }
      const QDate date = WorkingDay(spanStart_, spanEnd_);
      // Single entries: 3 in 100 a day off, 57 a visit, 40 a meeting.
      switch (Weighted(rng_, {3, 57, 40})) {
        case 0: AddAppointment(agenda, MakeDayOff(date), {}); break;
        case 1: AddAppointment(agenda, MakeVisit(date), {}); break;
        default: AddAppointment(agenda, MakeMeeting(date), {}); break;
      }
      // Made counts rows, and AddSeries never exceeds the budget, so the loop ends on exactly the
      // profile's number.
      ++made;
    }
  }

  void WriteActions() {
    Rows actions(db_, "Actions", {"act_ranking", "act_notes", "act_text", "act_status_id", "act_start", "act_date"});
    for (int i = 0; i < profile_.actions; ++i) {
      // Due dates span the whole window, future included.
      const QDate due = rng_.DateBetween(spanStart_, spanEnd_);
      int status;
      // Tasks due more than two months before the base date are finished 85 times in 100 and
      // cancelled otherwise; later ones are drawn from five statuses where pending counts twice.
      if (due < base_.addMonths(-2))
        status = rng_.Chance(85) ? lists_.acFinished : lists_.acCancelled;
      else
        status = std::vector<int>{lists_.acPending, lists_.acPending, lists_.acWaiting, lists_.acPostponed,
                                  lists_.acFinished}[static_cast<size_t>(rng_.Below(5))];
      // Four in ten tasks start 3 to 30 days before their due date.
      const QDate start = rng_.Chance(40) ? due.addDays(-rng_.Between(3, 30)) : QDate();
      actions.Add({rng_.Between(1, 5), rng_.Pick(sample::ActionNotes()),
                   Text(rng_.Chance(50) ? Sentences(1, 2) : QString()), status, Day(start), Day(due)});
    }
  }

  // ---- services ----------------------------------------------------------------------------

  QString ServiceSubject(int sermon) {
    // Feast kinds get fixed titles, weddings and funerals drawn names, and all other kinds a theme
    // with its first letter raised, cut to 50 characters.
    if (sermon == lists_.smWedding) {
      return QStringLiteral("Wedding of %1 and %2").arg(FirstName(lists_.female), FirstName(lists_.male));
    }
    if (sermon == lists_.smFuneral) return QStringLiteral("Funeral of ") + RandomName();
    if (sermon == lists_.smChristmas) return QStringLiteral("The Word became flesh");
    if (sermon == lists_.smEaster) return QStringLiteral("The empty tomb");
    if (sermon == lists_.smGoodFriday) return QStringLiteral("It is finished");
    if (sermon == lists_.smAscension) return QStringLiteral("Seated at the right hand");
    if (sermon == lists_.smPentecost) return QStringLiteral("The Spirit poured out");
    QString theme = rng_.Pick(sample::Themes());
    theme[0] = theme[0].toUpper();
    return theme.left(50);
  }

  // Builds the fixed services (every Sunday morning, summer Sundays off, Christmas, Good Friday,
  // Ascension) and the optional extras (evening and early Sunday services), fits them to the
  // profile's count, sorts them and gives them subjects.
  void PlanServices() {
    std::vector<ServiceRow> fixed;
    std::vector<ServiceRow> extras;
    // Parish here is an index 0 to 4 into the parishes, not a row id.
    auto service = [&](const QDate& date, int start, int minutes, int sermon, int parish) {
      ServiceRow s;
      s.date = date;
      s.start = start;
      s.end = start + minutes;
      s.sermon = sermon;
      s.parish = parish;
      return s;
    };
    // The first Sunday on or after the window start.
    QDate sunday = spanStart_;
    while (sunday.dayOfWeek() != Qt::Sunday) sunday = sunday.addDays(1);
    for (; sunday <= spanEnd_; sunday = sunday.addDays(7)) {
      const QDate easter = EasterSunday(sunday.year());
      // Three Sundays off every summer: planned, but no duty.
      if (sunday.month() == 7 && sunday.day() <= 21) {
        ServiceRow off;
        off.date = sunday;
        off.start = 10 * 60;
        off.end = 11 * 60;
        off.free = true;
        off.subject = QStringLiteral("Holiday");
        fixed.push_back(off);
        continue;
      }
      int sermon = lists_.smMorning;
      // Easter and Pentecost, 49 days later, go before the first-Sunday communion; other Sundays
      // are a baptism 8 times in 100.
      if (sunday == easter) sermon = lists_.smEaster;
      else if (sunday == easter.addDays(49)) sermon = lists_.smPentecost;
      else if (sunday.day() <= 7) sermon = lists_.smCommunion;
      else if (rng_.Chance(8)) sermon = lists_.smBaptism;
      // Morning services are held in parish 0 six times in ten, otherwise in any of the five.
      fixed.push_back(service(sunday, 10 * 60, 75, sermon, rng_.Chance(60) ? 0 : rng_.Below(5)));
      extras.push_back(service(sunday, 18 * 60 + 30, 60, rng_.Chance(20) ? lists_.smYouth : lists_.smEvening,
                               rng_.Below(5)));
      // Early services go to parishes 1 to 4, never 0.
      extras.push_back(service(sunday, 8 * 60 + 45, 60, lists_.smMorning, 1 + rng_.Below(4)));
    }
    // Every calendar year the window touches; the dates outside the window are removed just below.
    for (int year = spanStart_.year(); year <= spanEnd_.year(); ++year) {
      const QDate easter = EasterSunday(year);
      // Christmas night runs past midnight: from 23:30 to 00:30.
      fixed.push_back(service(QDate(year, 12, 24), 23 * 60 + 30, 60, lists_.smChristmas, 0));
      fixed.push_back(service(QDate(year, 12, 25), 10 * 60, 90, lists_.smChristmas, rng_.Below(5)));
      // Good Friday is two days before Easter, Ascension 39 days after it.
      fixed.push_back(service(easter.addDays(-2), 19 * 60 + 30, 75, lists_.smGoodFriday, 0));
      fixed.push_back(service(easter.addDays(39), 10 * 60, 60, lists_.smAscension, rng_.Below(5)));
    }
    std::erase_if(fixed, [&](const ServiceRow& s) { return s.date < spanStart_ || s.date > spanEnd_; });

    const int target = profile_.services;
    std::vector<ServiceRow> chosen;
    // Too many fixed rows: random ones are removed until the count fits.
    if (static_cast<int>(fixed.size()) > target) {
      while (static_cast<int>(fixed.size()) > target) fixed.erase(fixed.begin() + rng_.Below(static_cast<int>(fixed.size())));
      chosen = fixed;
    } else {
      chosen = fixed;
      while (static_cast<int>(chosen.size()) < target) {
        // Filling: kinds 0 and 1 (60 in 100) take a random extra Sunday service while any are
        // left; 2 adds a wedding, 3 a funeral, 4 a guest preacher day.
        const int kind = Weighted(rng_, {45, 15, 20, 15, 5});
        if (kind <= 1 && !extras.empty()) {
          const auto at = extras.begin() + rng_.Below(static_cast<int>(extras.size()));
          chosen.push_back(*at);
          extras.erase(at);
          continue;
        }
        const QDate day = rng_.DateBetween(spanStart_, spanEnd_);
        if (kind == 2) {
          QDate saturday = day;
          while (saturday.dayOfWeek() != Qt::Saturday) saturday = saturday.addDays(1);
          if (saturday > spanEnd_) saturday = saturday.addDays(-7);
          chosen.push_back(service(saturday, 14 * 60, 60, lists_.smWedding, rng_.Below(5)));
        } else if (kind == 3 || extras.empty()) {
          // A Sunday moves to Monday; past the window end it steps back two days to the Saturday.
          QDate weekday = day.dayOfWeek() == Qt::Sunday ? day.addDays(1) : day;
          if (weekday > spanEnd_) weekday = weekday.addDays(-2);
          chosen.push_back(service(weekday, 11 * 60, 60, lists_.smFuneral, rng_.Below(5)));
        } else {
          // A planned day without a service of one's own: a guest preacher takes it.
          ServiceRow planned;
          planned.date = day;
          planned.start = 10 * 60;
          planned.end = 11 * 60;
          planned.subject = QStringLiteral("Guest preacher: Rev. ") + rng_.Pick(sample::Surnames());
          chosen.push_back(planned);
        }
      }
    }
    // By date, then start minute; equal keys keep their insertion order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const ServiceRow& a, const ServiceRow& b) {
      return a.date != b.date ? a.date < b.date : a.start < b.start;
    });
    for (ServiceRow& s : chosen) {
      // Subjects are drawn after sorting, so in date order; free and planned rows already carry
      // theirs.
      if (s.parish >= 0 && s.subject.isEmpty()) s.subject = ServiceSubject(s.sermon);
    }
    services_ = std::move(chosen);
  }

  // Plans the services, then writes them and stores each roster id back into the plan, where
  // library and accounts read it.
  void WriteRoster() {
    PlanServices();
    Rows roster(db_, "Roster",
                {"rost_date", "rost_time", "rost_end", "rost_sermon_type_id", "rost_year_type_id",
                 "rost_place_type_id", "rost_church_type_id", "rost_subject", "rost_spec1", "rost_spec2",
                 "rost_notes", "rost_free"});
    static const char* const specifics[] = {"Choir sings", "Baptism of two children", "Guest organist",
                                            "Broadcast online", "Children's corner", "Coffee afterwards"};
    for (ServiceRow& s : services_) {
      // Rows that are no service keep 1 for parish, church, year and sermon type and get no
      // contact, extras or notes.
      int parish = 1, church = 1, year = 1, sermon = 1;
      QString contact, specific, notes;
      if (s.parish >= 0) {
        parish = lists_.parishes[static_cast<size_t>(s.parish)];
        church = rng_.Pick(lists_.churches[static_cast<size_t>(s.parish)]);
        year = LiturgicalYear(s.date);
        sermon = s.sermon;
        if (rng_.Chance(50)) contact = RandomName();
        if (rng_.Chance(30)) specific = QString::fromUtf8(specifics[rng_.Below(6)]);
        if (rng_.Chance(60))
          notes = QStringLiteral("Hymns: %1, %2, %3").arg(rng_.Between(1, 250)).arg(rng_.Between(251, 500)).arg(rng_.Between(501, 700));
      }
      // End minutes past midnight print as the next day's time.
      s.id = roster.Add({Day(s.date), ClockText(s.start), ClockText(s.end), sermon, year, parish, church, Text(s.subject),
                         Text(contact), Text(specific), Text(notes), Bit(s.free)});
    }
  }

  // ---- library ----------------------------------------------------------------------------

  struct Reference {
    int book;
    int from;
    int to;
    QString text;
  };

  // Picks a book, a chapter within its count, and one of four shapes: a whole chapter, a run of up
  // to 15 verses, a single verse, or a run into the next chapter.
  Reference MakeReference() {
    const auto& books = sample::BibleBooks();
    int book;
    switch (Weighted(rng_, {25, 12, 63})) {
      // Indexes 39 to 42 and 18 rely on BibleBooks() keeping its canonical order.
      case 0: book = 39 + rng_.Below(4); break;  // the gospels
      case 1: book = 18; break;                  // the psalms
      default: book = rng_.Below(static_cast<int>(books.size())); break;
    }
    const int chapters = books[static_cast<size_t>(book)].chapters;
    const int chapter = rng_.Between(1, chapters);
    int from = 0, to = 0;
    switch (Weighted(rng_, {15, 55, 12, 18})) {
      case 0:  // a whole chapter
        // Chapter 5 gives codes 5000 and 5999, which both print as "5".
        from = chapter * 1000;
        to = chapter * 1000 + 999;
        break;
      case 1: {
        const int verse = rng_.Between(1, 30);
        from = chapter * 1000 + verse;
        to = chapter * 1000 + verse + rng_.Between(1, 15);
        break;
      }
      case 2:
        from = to = chapter * 1000 + rng_.Between(1, 40);
        break;
      default: {
        const int next = std::min(chapter + 1, chapters);
        from = chapter * 1000 + rng_.Between(1, 30);
        // When the chapter is the last, next equals chapter and the run ends at that chapter's
        // end.
        to = next * 1000 + (next == chapter ? 999 : rng_.Between(1, 20));
        break;
      }
    }
    const QString a = VerseText(from);
    const QString b = VerseText(to);
    // Equal texts print once, e.g. "3:16" or "5"; otherwise both with a dash: codes 3016 and 4005
    // give "3:16 - 4:5".
    return {book, from, to, a.compare(b, Qt::CaseInsensitive) == 0 ? a : a + QStringLiteral(" - ") + b};
  }

  // Twelve digits, the fixed prefix and seven random ones, then a check digit weighting them 1, 3,
  // 1, 3 in turn.
  static QString Isbn13(Random& rng) {
    QString digits = QStringLiteral("97890");
    for (int i = 0; i < 7; ++i) digits += QChar(u'0' + rng.Below(10));
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (digits[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    // The check digit completes the sum to a multiple of ten: a sum of 87 gives 3, a sum of 90
    // gives 0.
    digits += QChar(u'0' + (10 - sum % 10) % 10);
    // Grouped 3-2-4-3-1, e.g. "978-90-1234-567-3".
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 2) + QLatin1Char('-') + digits.mid(5, 4) +
           QLatin1Char('-') + digits.mid(9, 3) + QLatin1Char('-') + digits.mid(12);
  }

  // Writes the records, then their Bible references, texts, links and uses, in that order.
  void WriteLibrary() {
    Rows library(db_, "Library",
                 {"lib_type_id", "lib_author", "lib_title", "lib_subtitle", "lib_source", "lib_publisher", "lib_edition",
                  "lib_page", "lib_remark", "lib_subject", "lib_sermon_type_id", "lib_year_type_id", "lib_spec1",
                  "lib_spec2", "lib_spec3", "lib_spec4", "lib_keywords", "lib_notes", "lib_files"});
    const QString me = UserName();
    // Per record, the index into `services` of the service it was written for, or SIZE_MAX for
    // none.
    std::vector<size_t> preached;  // the services a sermon record was made from, by record
    // Pointers into services_, which is not resized after PlanServices, so they stay valid; only
    // real services, in date order.
    std::vector<const ServiceRow*> services;
    for (const ServiceRow& s : services_)
      if (s.IsService()) services.push_back(&s);
    size_t nextService = 0;

    for (int i = 0; i < profile_.library; ++i) {
      // Weights 40, 25, 15, 8, 6, 3, 3 follow the order of the type vector below.
      const int kind = Weighted(rng_, {40, 25, 15, 8, 6, 3, 3});
      const int type = std::vector<int>{lists_.lbSermon, lists_.lbBook, lists_.lbArticle, lists_.lbMeditation,
                                        lists_.lbStudy, lists_.lbPrayer, lists_.lbDocument}[static_cast<size_t>(kind)];
      QString theme = rng_.Pick(sample::Themes());
      QString author, title, subtitle, source, publisher, edition, page, remark, isbn, shelf, keywords, notes, files;
      int sermon = 1, year = 1;
      QString subject = (theme.left(1).toUpper() + theme.mid(1)).left(50);
      size_t fromService = SIZE_MAX;
      if (type == lists_.lbSermon) {
        author = me;
        // Sermons take the schedule's services in date order while any are left, 85 in 100 of
        // them.
        if (nextService < services.size() && rng_.Chance(85)) {
          // Most sermons were written for a service of the schedule and carry its data.
          fromService = nextService;
          // Steps one or two services ahead, so some services get no sermon record.
          nextService += 1 + static_cast<size_t>(rng_.Below(2));
          const ServiceRow& s = *services[fromService];
          title = s.subject;
          subject = s.subject.left(50);
          source = QStringLiteral("Service of ") + DisplayDate(s.date);
          sermon = s.sermon;
          year = LiturgicalYear(s.date);
        } else {
          title = rng_.Pick(sample::SermonTitleForms()).arg(theme);
          sermon = rng_.Pick(std::vector<int>{lists_.smMorning, lists_.smEvening, lists_.smCommunion});
          year = rng_.Pick(lists_.years);
        }
        // Four in ten sermons name a file, numbered by record position starting at 1.
        if (rng_.Chance(40)) files = QStringLiteral("sermons/%1.docx").arg(i + 1);
      } else if (type == lists_.lbBook) {
        author = rng_.Pick(sample::Authors());
        if (rng_.Chance(20)) author += QStringLiteral(", ") + rng_.Pick(sample::Authors());
        title = rng_.Pick(sample::BookTitleForms()).arg(theme);
        if (rng_.Chance(40)) subtitle = QStringLiteral("Essays for the church year");
        publisher = rng_.Pick(sample::Publishers());
        // Edition year from 1965 up to the base year.
        edition = QStringLiteral("%1 edition, %2").arg(rng_.Chance(70) ? QStringLiteral("1st") : QStringLiteral("2nd"))
                      .arg(rng_.Between(1965, base_.year()));
        isbn = Isbn13(rng_);
        shelf = QStringLiteral("Study, shelf %1").arg(rng_.Between(1, 12));
      } else if (type == lists_.lbArticle) {
        author = rng_.Pick(sample::Authors());
        title = rng_.Pick(sample::BookTitleForms()).arg(theme);
        source = rng_.Pick(sample::Journals());
        page = QStringLiteral("p. %1-%2").arg(rng_.Between(3, 40)).arg(rng_.Between(41, 80));
        if (rng_.Chance(30)) files = QStringLiteral("https://journals.example.org/articles/%1").arg(1000 + i);
      } else {
        // Meditations, studies, prayers and documents are the user's own 70 times in 100.
        author = rng_.Chance(70) ? me : rng_.Pick(sample::Authors());
        title = rng_.Pick(sample::SermonTitleForms()).arg(theme);
        if (type == lists_.lbDocument) title = QStringLiteral("Parish paper: ") + theme;
      }
      title = title.left(1).toUpper() + title.mid(1);
      if (rng_.Chance(10)) remark = QStringLiteral("Lent to the reading group once");
      if (rng_.Chance(35)) keywords = theme + QStringLiteral("; ") + rng_.Pick(sample::Themes());
      if (rng_.Chance(25)) notes = Sentences(1, 2);
      // Author, title and keywords are cut to 100 characters, source to 50.
      const qint64 id = library.Add({type, Text(author.left(100)), title.left(100), Text(subtitle), Text(source.left(50)),
                                     Text(publisher), Text(edition), Text(page), Text(remark), subject, sermon, year,
                                     Text(isbn), Text(shelf), QVariant(), QVariant(), Text(keywords.left(100)),
                                     Text(notes), Text(files)});
      library_.push_back({id, type, title.left(100), QString()});
      preached.push_back(fromService);
    }

    // References must come before texts, which read firstRef; uses need the roster ids.
    WriteBibleRefs();
    WriteLibraryTexts();
    WriteLibraryLinks();
    WriteLibraryUses(services, preached);
  }

  // Draws a count per record by type, then raises or lowers random records' counts until the sum
  // equals the profile's number.
  void WriteBibleRefs() {
    std::vector<int> counts(library_.size());
    int total = 0;
    for (size_t i = 0; i < library_.size(); ++i) {
      const int type = library_[i].type;
      int n;
      if (type == lists_.lbSermon) n = rng_.Between(1, 4);
      else if (type == lists_.lbStudy) n = rng_.Between(1, 5);
      else if (type == lists_.lbMeditation) n = rng_.Between(1, 2);
      else if (type == lists_.lbDocument) n = 0;
      else n = rng_.Below(3);
      counts[i] = n;
      total += n;
    }
    // With no records there is nothing to adjust.
    if (library_.empty()) return;
    while (total < profile_.bibleRefs) {
      ++counts[static_cast<size_t>(rng_.Below(static_cast<int>(counts.size())))];
      ++total;
    }
    // Only a record with a count above 0 is lowered; otherwise the loop draws again.
    while (total > profile_.bibleRefs) {
      int& n = counts[static_cast<size_t>(rng_.Below(static_cast<int>(counts.size())))];
      if (n > 0) {
        --n;
        --total;
      }
    }
    Rows refs(db_, "BibleRefs", {"bible_lib_id", "bible_type_id", "bible_from", "bible_to", "bible_ref", "bible_notes"});
    static const char* const notes[] = {"Reading", "Key text", "Psalm of the day", "Compare the Greek"};
    for (size_t i = 0; i < library_.size(); ++i) {
      for (int k = 0; k < counts[i]; ++k) {
        const Reference r = MakeReference();
        QString note;
        // A sermon's first reference is its sermon text; other references get a random note one
        // time in four.
        if (k == 0 && library_[i].type == lists_.lbSermon) note = QStringLiteral("Sermon text");
        else if (rng_.Chance(25)) note = QString::fromUtf8(notes[rng_.Below(4)]);
        refs.Add({library_[i].id, lists_.books[static_cast<size_t>(r.book)], r.from, r.to, r.text, Text(note)});
        // Stored as book name and verse text, e.g. a book name followed by "3:16".
        if (k == 0)
          library_[i].firstRef = QString::fromUtf8(sample::BibleBooks()[static_cast<size_t>(r.book)].name) +
                                 QLatin1Char(' ') + r.text;
      }
    }
  }

  // Collects record indexes type by type, keeps the first profile-many, then sorts them back into
  // record order for writing.
  void WriteLibraryTexts() {
    // Sermons first, then what else a minister writes down in full.
    std::vector<size_t> order;
    for (int type : {lists_.lbSermon, lists_.lbMeditation, lists_.lbStudy, lists_.lbPrayer, lists_.lbDocument,
                     lists_.lbArticle, lists_.lbBook})
      for (size_t i = 0; i < library_.size(); ++i)
        if (library_[i].type == type) order.push_back(i);
    order.resize(std::min(order.size(), static_cast<size_t>(profile_.texts)));
    std::sort(order.begin(), order.end());
    Rows docs(db_, "LibraryDocs", {"libdoc_lib_id", "libdoc_rtext"});
    for (size_t i : order) {
      const LibraryRow& row = library_[i];
      QStringList paragraphs;
      if (!row.firstRef.isEmpty()) paragraphs << QStringLiteral("Reading: ") + row.firstRef;
      const int count = rng_.Between(3, 6);
      for (int p = 0; p < count; ++p) paragraphs << Sentences(3, 5);
      if (row.type == lists_.lbSermon) paragraphs << QStringLiteral("Amen.");
      // The title and paragraphs become a simple RTF document.
      docs.Add({row.id, sample::SimpleRtf(row.title, paragraphs)});
    }
  }

  void WriteLibraryLinks() {
    const int n = static_cast<int>(library_.size());
    // A single record has no pair to link.
    if (n < 2) return;
    Rows links(db_, "LibraryRefs", {"libref_lib_id", "libref_ref_id"});
    std::set<std::pair<int, int>> made;
    // Capped at the number of distinct pairs, n(n-1)/2, e.g. 6 for 4 records, so the loop can
    // finish.
    const int target = std::min(profile_.libraryLinks, n * (n - 1) / 2);
    while (static_cast<int>(made.size()) < target) {
      const int a = rng_.Below(n);
      const int b = rng_.Below(n);
      // Pairs are stored in sorted order to reject both directions and self-links; the row keeps
      // the drawn order.
      if (a == b || !made.insert({std::min(a, b), std::max(a, b)}).second) continue;
      links.Add({library_[static_cast<size_t>(a)].id, library_[static_cast<size_t>(b)].id});
    }
  }

  // First links every sermon to the service it was written for, then adds random sermon-service
  // pairs.
  void WriteLibraryUses(const std::vector<const ServiceRow*>& services, const std::vector<size_t>& preached) {
    Rows uses(db_, "LibraryUses", {"libuse_lib_id", "libuse_rost_id"});
    std::set<std::pair<qint64, qint64>> made;
    std::vector<size_t> sermons;
    for (size_t i = 0; i < library_.size(); ++i) {
      // Stops as soon as the profile's number of uses is reached.
      if (made.size() >= static_cast<size_t>(profile_.libraryUses)) break;
      if (preached[i] == SIZE_MAX) continue;
      sermons.push_back(i);
      // Preached holds indexes into the filtered service list, whose rows carry the roster ids.
      made.insert({library_[i].id, services[preached[i]]->id});
      uses.Add({library_[i].id, services[preached[i]]->id});
    }
    // A good sermon is preached again, later and elsewhere.
    int attempts = 0;
    while (!sermons.empty() && !services.empty() && made.size() < static_cast<size_t>(profile_.libraryUses) &&
           attempts++ < profile_.libraryUses * 20) {
      const size_t record = rng_.Pick(sermons);
      const ServiceRow* service = services[static_cast<size_t>(rng_.Below(static_cast<int>(services.size())))];
      if (!made.insert({library_[record].id, service->id}).second) continue;
      uses.Add({library_[record].id, service->id});
    }
  }

  void WriteLending() {
    Rows lending(db_, "Lending",
                 {"lend_type", "lend_lib_id", "lend_con_id", "lend_date", "lend_lib_desc", "lend_con_desc", "lend_desc",
                  "lend_notes", "lend_date_exp", "lend_date_act", "lend_lost"});
    std::vector<size_t> books;
    for (size_t i = 0; i < library_.size(); ++i)
      if (library_[i].type == lists_.lbBook) books.push_back(i);
    static const char* const objects[] = {"Projector", "Folding chairs (20)", "Communion set", "Banner for the fair",
                                          "Sound system", "Christmas crib"};
    static const char* const reasons[] = {"Reading group", "Sermon preparation", "Study", "Confirmation class",
                                          "Funeral", "Parish fair"};
    for (int i = 0; i < profile_.lendings; ++i) {
      // Lend type 1 seven times in ten, 0 otherwise.
      const bool lentOut = rng_.Chance(70);
      QVariant libId, conId;
      QString object, person;
      // Eight in ten lendings are books from the library when there are any; the rest are parish
      // objects.
      if (!books.empty() && rng_.Chance(80)) {
        const LibraryRow& book = library_[rng_.Pick(books)];
        libId = book.id;
        object = book.title.left(50);
      } else {
        object = QString::fromUtf8(objects[rng_.Below(6)]);
      }
      // Seven in ten go to a contact by formal name; the rest to the public library or a
      // colleague.
      if (rng_.Chance(70)) {
        const Household& h = RandomPerson();
        conId = h.id;
        person = h.head.Name().left(50);
      } else {
        person = rng_.Chance(50) ? QStringLiteral("Public library Northbrook") : QStringLiteral("Rev. ") + RandomName();
      }
      // A quarter of the register is recent, so that some items are still out.
      const QDate date = rng_.Chance(25) ? rng_.DateBetween(base_.addDays(-60), base_) : rng_.DateBetween(spanStart_, base_);
      // Due back two to six weeks later.
      const QDate expected = date.addDays(7 * rng_.Between(2, 6));
      const bool lost = rng_.Chance(3);
      QDate back;
      // Lost items never come back; others come back when due more than 60 days before the base
      // date, or four times in ten, on a date up to 30 days after due and not after the base date.
      if (!lost && (expected < base_.addDays(-60) || rng_.Chance(40))) back = rng_.DateBetween(date, std::min(expected.addDays(30), base_));
      const qint64 id = lending.Add({lentOut ? 1 : 0, libId, conId, Day(date), object, person,
                                     Text(rng_.Chance(60) ? QString::fromUtf8(reasons[rng_.Below(6)]) : QString()),
                                     Text(rng_.Chance(15) ? QStringLiteral("Handle with care") : QString()), Day(expected),
                                     Day(back), Bit(lost)});
      lendingCaptions_.push_back({id, QStringLiteral("Lending: ") + object});
      // Lost lendings feed the replacement purchases of the accounts.
      if (lost) lost_.push_back(lendingCaptions_.back());
    }
  }

  // ---- accounts ---------------------------------------------------------------------------

  struct Entry {
    // As MakeEntry uses it: R roster, C contact, L library, A agenda, G lending, M communication.
    QString type;  // record type letter, or empty
    // Written as NULL when type is empty.
    qint64 refId = 0;
    // TaxTypes row id.
    int klass = 1;
    QDate date;
    int qty = 0;
    // Ten-thousandths of a currency unit; negative for expenses.
    qint64 amount = 0;
    int bank = 1;
    QString desc, ref;
    int place = 1;
    QString spec1, spec2, notes;
  };

  // Whole and cent parts in ten-thousandths: Cents(12, 34) is (1200 + 34) × 100 = 123400.
  static qint64 Cents(int euros, int cents) { return (static_cast<qint64>(euros) * 100 + cents) * 100; }
  // Amount(40, 900) ranges from 40.00 to 899.99.
  qint64 Amount(int fromEuros, int toEuros) { return Cents(rng_.Between(fromEuros, toEuros - 1), rng_.Below(100)); }

  // Draws one account line of eleven kinds, weights summing to 100, each with its own class, bank,
  // amount range and optional reference.
  Entry MakeEntry() {
    Entry t;
    // Default date for kinds that set none of their own: window start up to the base date.
    t.date = rng_.DateBetween(spanStart_, base_);
    t.place = rng_.Chance(60) ? rng_.Pick(lists_.parishes) : 1;
    std::vector<const ServiceRow*> nearby;
    switch (Weighted(rng_, {22, 10, 4, 4, 22, 8, 9, 6, 4, 3, 8})) {
      case 0: {  // the collection of a service
        const ServiceRow& s = RandomService();
        t.type = QStringLiteral("R");
        t.refId = s.id;
        t.ref = QStringLiteral("Service on %1 (%2)").arg(DisplayDate(s.date), s.subject);
        // Takes the service's date, not the drawn one.
        t.date = s.date;
        t.klass = lists_.txCollection;
        t.amount = Amount(40, 900);
        t.bank = lists_.bkCash;
        t.desc = QStringLiteral("Collection");
        if (s.parish >= 0) t.place = lists_.parishes[static_cast<size_t>(s.parish)];
        // Quantity holds the attendance.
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
        // Quantity times a unit price of 5 to 40.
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
        // Kilometres times the rate: 10 km gives -23000, i.e. -2.30.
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
        // One purchase in ten replaces a lost lending, when there is any.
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
        // Postage refers to a letter from the communication when any was written.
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
    // Description cut to 50 characters, reference to 100.
    t.desc = t.desc.left(50);
    t.ref = t.ref.left(100);
    return t;
  }

  // Up to 200 random draws for a real service on or before the base date, and of the asked kind;
  // then the first real service of the schedule whatever its date or kind; then the first row.
  const ServiceRow& RandomService(bool weddingOrFuneral = false) {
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

  // Up to 200 draws for an appointment with a contact on or before the base date; otherwise the
  // first appointment.
  const AgendaRow& RandomVisit() {
    for (int attempt = 0; attempt < 200; ++attempt) {
      const AgendaRow& a = appointments_[static_cast<size_t>(rng_.Below(static_cast<int>(appointments_.size())))];
      if (a.household >= 0 && a.date <= base_) return a;
    }
    return appointments_.front();
  }

  qint64 AddEntry(Rows& tax, const Entry& t, const QDate& date, const QString& repeat) {
    // The date is a separate argument so a recurring entry can be written again with other dates.
    const qint64 id = tax.Add({Text(t.type), t.type.isEmpty() ? QVariant() : QVariant(t.refId), t.klass, Day(date), t.qty,
                               t.amount, t.bank, t.desc, Text(t.ref), t.place, Text(t.spec1), Text(t.spec2),
                               Text(t.notes), Text(repeat)});
    // Captions stop at 20000, which bounds the pool of the clip notes.
    if (taxCaptions_.size() < 20000)
      taxCaptions_.push_back({id, QStringLiteral("Transaction on %1 (%2)").arg(DisplayDate(date), t.desc)});
    return id;
  }

  void WriteTax() {
    Rows tax(db_, "Tax",
             {"tax_type", "tax_ref_id", "tax_type_id", "tax_date", "tax_qty", "tax_amount", "tax_bank_type_id",
              "tax_desc", "tax_ref", "tax_place_type_id", "tax_spec1", "tax_spec2", "tax_notes", "tax_repeat"});
    int made = 0;
    while (made < profile_.transactions) {
      const int budget = profile_.transactions - made;
      // As in the agenda: the first pass is always a series while more than three rows are left,
      // later passes 4 in 1000.
      if (budget > 3 && (made == 0 || rng_.Below(1000) < 4)) {
        // Subscriptions and grants come as recurring transactions: every column copied but the date.
        Entry t;
        int unit = kUnitMonth;
        int count = rng_.Between(6, 24);
        if (rng_.Chance(70)) {
          t.klass = lists_.txPhone;
          // Monthly phone lines cost a whole amount plus 95 cents: 29 gives -Cents(29, 95) =
          // -299500.
          t.amount = -Cents(rng_.Between(19, 45), 95);
          t.bank = lists_.bkBank;
          t.desc = QStringLiteral("Telephone subscription");
          t.spec1 = QStringLiteral("Northbrook Telecom");
        } else {
          unit = kUnitYear;
          count = rng_.Between(2, 6);
          t.klass = lists_.txGrant;
          // Yearly grants are whole hundreds from 800 to 3000.
          t.amount = Cents(rng_.Between(8, 30) * 100, 0);
          t.bank = lists_.bkSavings;
          t.desc = QStringLiteral("Annual diocesan grant");
        }
        // Cut to the rows left and to what fits the window, as AddSeries does.
        count = std::min(count, budget - 1);
        while (count > 1 && AddUnits(spanStart_, unit, count) > spanEnd_) --count;
        const QDate start = rng_.DateBetween(spanStart_, AddUnits(spanEnd_, unit, -count));
        // The head carries "R", the unit and the last date; every repetition carries "A" and the
        // head id, with all other columns copied.
        const qint64 headId = AddEntry(tax, t, start, RepeatHeadMarker(unit, AddUnits(start, unit, count)));
        const QString marker = QStringLiteral("A") + QString::number(headId);
        for (int i = 1; i <= count; ++i) AddEntry(tax, t, AddUnits(start, unit, i), marker);
        // Counts the head and its repetitions.
        made += count + 1;
        continue;
      }
      const Entry t = MakeEntry();
      AddEntry(tax, t, t.date, {});
      ++made;
    }
  }

  // ---- notes, clipboard, pictures -------------------------------------------------------------

  void WriteNotes() {
    Rows notes(db_, "Notes", {"note_type_id", "note_date", "note_subject", "note_keywords", "note_rtext"});
    for (int i = 0; i < profile_.notes; ++i) {
      int type;
      QString subject;
      QStringList paragraphs;
      if (i < 4) {
        // Letter templates for the mailing.
        type = lists_.ntMailing;
        static const char* const subjects[] = {"Invitation to the parish fair", "Christmas letter",
                                               "Welcome to new members", "Visiting team rota"};
        subject = QString::fromUtf8(subjects[i]);
        // The template ends with a closing line, a line break and the user's name.
        paragraphs << QStringLiteral("Dear friends,") << Sentences(2, 4) << Sentences(2, 3)
                   << QStringLiteral("With warm regards,\n") + UserName();
      } else {
        type = std::vector<int>{lists_.ntMemo, lists_.ntMinutes, lists_.ntIdea, lists_.ntOutline,
                                lists_.ntLetter}[static_cast<size_t>(Weighted(rng_, {35, 20, 15, 20, 10}))];
        const QString theme = rng_.Pick(sample::Themes());
        if (type == lists_.ntMinutes) subject = QStringLiteral("Minutes: ") + rng_.Pick(sample::MeetingSubjects());
        else if (type == lists_.ntOutline) subject = QStringLiteral("Outline: ") + theme;
        else if (type == lists_.ntLetter) subject = QStringLiteral("Letter to ") + RandomName();
        else subject = theme.left(1).toUpper() + theme.mid(1);
        const int count = rng_.Between(1, 4);
        for (int p = 0; p < count; ++p) paragraphs << Sentences(2, 4);
      }
      subject = subject.left(50);
      // Note dates lie from the window start up to the base date.
      const QDate date = rng_.DateBetween(spanStart_, base_);
      const qint64 id = notes.Add({type, Day(date), subject,
                                   Text(rng_.Chance(40) ? rng_.Pick(sample::Themes()) : QString()),
                                   sample::SimpleRtf(subject, paragraphs)});
      // Captions feed clip notes and pictures.
      noteCaptions_.push_back({id, QStringLiteral("Note: ") + subject});
    }
  }

  void WriteClipNotes() {
    Rows postit(db_, "Postit", {"post_type", "post_ref_id", "post_ref", "post_note", "post_clip"});
    static const char* const texts[] = {"Call before visiting.", "Remember the birthday card.",
                                        "Bring the communion set.", "Check the spelling of the name.",
                                        "Ask about the new grandchild.", "Follow up after Easter.",
                                        "Waiting for the invoice.", "Lent to the choir, ask back."};
    // The pool position is the number add and the weights below use, so the order C, F, M, A, N,
    // L, R, G, T must stay.
    std::vector<std::pair<QString, std::vector<Captioned>>> pools;
    std::vector<Captioned> contacts, appointments, services, library;
    for (const Household& h : households_) contacts.push_back({h.id, h.head.Name()});
    // Every third appointment, at most 20000.
    for (size_t i = 0; i < appointments_.size() && appointments.size() < 20000; i += 3)
      appointments.push_back({appointments_[i].id, QStringLiteral("Appointment on %1 (%2)")
                                                       .arg(DisplayDate(appointments_[i].date), appointments_[i].subject)});
    for (const ServiceRow& s : services_)
      services.push_back({s.id, QStringLiteral("Service on %1 (%2)").arg(DisplayDate(s.date), s.subject)});
    for (const LibraryRow& l : library_) library.push_back({l.id, l.title});
    pools.emplace_back(QStringLiteral("C"), std::move(contacts));
    pools.emplace_back(QStringLiteral("F"), familyCaptions_);
    pools.emplace_back(QStringLiteral("M"), commCaptions_);
    pools.emplace_back(QStringLiteral("A"), std::move(appointments));
    pools.emplace_back(QStringLiteral("N"), noteCaptions_);
    pools.emplace_back(QStringLiteral("L"), std::move(library));
    pools.emplace_back(QStringLiteral("R"), std::move(services));
    pools.emplace_back(QStringLiteral("G"), lendingCaptions_);
    pools.emplace_back(QStringLiteral("T"), taxCaptions_);
    // Keyed on pool position and row id, so equal ids from different tables do not clash.
    std::set<std::pair<int, qint64>> made;  // one note per record, as the note window keeps it
    auto add = [&](int pool) {
      const auto& [letter, records] = pools[static_cast<size_t>(pool)];
      if (records.empty()) return;
      const Captioned& record = rng_.Pick(records);
      // A record already noted is skipped without a row.
      if (!made.insert({pool, record.id}).second) return;
      postit.Add({letter, record.id, record.caption.left(100), QString::fromUtf8(texts[rng_.Below(8)]),
                  Bit(rng_.Chance(80))});
    };
    // Every kind of record once, then mostly contacts and appointments.
    for (int pool = 0; pool < static_cast<int>(pools.size()) && static_cast<int>(made.size()) < profile_.clipNotes; ++pool)
      add(pool);
    int attempts = 0;
    // At most 20 draws per wanted note, so the loop ends when the pools run out of new records.
    while (static_cast<int>(made.size()) < profile_.clipNotes && attempts++ < profile_.clipNotes * 20)
      add(Weighted(rng_, {30, 8, 8, 20, 6, 12, 8, 3, 5}));
  }

  void WritePictures() {
    Rows pics(db_, "Pics", {"pic_type", "pic_ref_id", "pic_desc", "pic_file"});
    for (int i = 0; i < profile_.pictures; ++i) {
      QString type, desc;
      qint64 ref = 0;
      // Rows cycle contact, library, note by position.
      switch (i % 3) {
        case 0: {
          const Household& h = RandomPerson();
          type = QStringLiteral("C");
          ref = h.id;
          desc = (rng_.Chance(50) ? QStringLiteral("Family photo ") : QStringLiteral("Portrait of ")) + h.head.Called();
          break;
        }
        case 1: {
          const LibraryRow& l = library_[static_cast<size_t>(rng_.Below(static_cast<int>(library_.size())))];
          type = QStringLiteral("L");
          ref = l.id;
          desc = QStringLiteral("Cover: ") + l.title;
          break;
        }
        default: {
          // With no notes the third slot writes nothing, so there are fewer rows than the profile
          // asks.
          if (noteCaptions_.empty()) continue;
          const Captioned& n = rng_.Pick(noteCaptions_);
          type = QStringLiteral("N");
          ref = n.id;
          desc = QStringLiteral("Sketch for ") + n.caption;
          break;
        }
      }
      // File names are numbered by slot, zero-padded to four digits: slot 0 gives
      // "photo_0001.png".
      const qint64 id = pics.Add({type, ref, desc.left(50), QStringLiteral("photo_%1.png").arg(i + 1, 4, 10, QLatin1Char('0'))});
      pictureIds_.push_back(id);
    }
    // Image files are written only when a folder is given.
    if (!options_.picturesFolder.isEmpty()) WritePictureFiles();
  }

  // Small abstract images, so that the picture screens have something to show. Drawn from a
  // generator of their own: the rows are the same whether the files are written or not.
  void WritePictureFiles() {
    const QString folder = options_.picturesFolder;
    // A folder that cannot be made stops the run with an exception.
    if (!QDir().mkpath(folder))
      throw std::runtime_error(QStringLiteral("The folder %1 cannot be made.").arg(folder).toStdString());
    // Seeded from the sample seed XOR a constant, so this stream is separate from rng_.
    Random colours(options_.seed ^ 0x9e3779b97f4a7c15ULL);
    for (const qint64 id : pictureIds_) {
      QImage image(240, 180, QImage::Format_RGB32);
      QPainter painter(&image);
      QLinearGradient sky(0, 0, 0, 180);
      sky.setColorAt(0, QColor::fromHsv(colours.Below(360), 90, 240));
      sky.setColorAt(1, QColor::fromHsv(colours.Below(360), 140, 160));
      painter.fillRect(image.rect(), sky);
      painter.setPen(Qt::NoPen);
      for (int k = 0; k < 5; ++k) {
        // Five ellipses with alpha 200 on a vertical gradient of two random hues.
        painter.setBrush(QColor::fromHsv(colours.Below(360), 120 + colours.Below(100), 120 + colours.Below(120), 200));
        painter.drawEllipse(QPoint(colours.Below(240), colours.Below(180)), 10 + colours.Below(50), 10 + colours.Below(50));
      }
      painter.end();
      // Each file is named by the Pics row id, without extension; the format is given to save
      // explicitly.
      const QString path = QDir(folder).filePath(QString::number(id));
      // A failed write also throws, which in CreateSampleDatabase deletes the new database.
      if (!image.save(path, "PNG"))
        throw std::runtime_error(QStringLiteral("The picture %1 cannot be written.").arg(path).toStdString());
    }
  }

  // What the start-up rebuild makes of the coming two weeks, so that the table is not empty
  // before the first start: birthdays of the living, then the end marker.
  void WriteSpecialDays() {
    Rows days(db_, "SpecialDays", {"type_id", "con_id", "con_now", "con_date", "con_name"});
    // Reminders reach 14 days past the base date.
    const QDate until = base_.addDays(kReminderDays);
    auto add = [&](const Household& h, const Person& p) {
      // Only living people with a birth date in households with reminders on.
      if (!h.reminder || !p.birth.isValid() || p.death.isValid()) return;
      QDate now = DateSerial(base_.year(), p.birth.month(), p.birth.day());
      // A birthday already past this year moves to next year.
      if (now < base_) now = DateSerial(base_.year() + 1, p.birth.month(), p.birth.day());
      if (now > until) return;
      // Age is taken at the base date, so someone turning 70 within the window still counts as 69;
      // remindAll lets younger people through.
      if (WholeYears(p.birth, base_) < kReminderAge && !h.remindAll) return;
      // Type 2 marks a birthday row.
      days.Add({2, h.id, Day(now), Day(p.birth), p.Name().left(100)});
    };
    for (const Household& h : households_) {
      if (h.organisation) continue;
      add(h, h.head);
      if (h.hasPartner) add(h, h.partner);
      for (const Member& m : h.members) add(h, m.person);
    }
    // Row type 99 ends the table.
    db_.RunSql(QStringLiteral("insert into SpecialDays (type_id) values (99)"));
  }

  // Used as author of own records, as signature of the templates and as settings slot 1.
  QString UserName() const { return QStringLiteral("Maria de Vries"); }

  // Sets the slots and saves them in three ranges, 1 to 10, 14, and 20 to 21; slots 3 and 6 take
  // the same constants that WriteSpecialDays used.
  void WriteSettings() {
    SettingsArray settings;
    settings.SetSlot(1, UserName());
    settings.SetSlot(2, QStringLiteral("Vicarage Road 1\n7411 AB Northbrook"));
    settings.SetSlot(3, QString::number(kReminderAge));
    settings.SetSlot(4, QStringLiteral("2"));
    settings.SetSlot(5, QStringLiteral("12.5, 25, 40, 50, 60"));
    settings.SetSlot(6, QString::number(kReminderDays));
    settings.SetSlot(7, QStringLiteral("8"));
    settings.SetSlot(8, QStringLiteral("22"));
    settings.SetSlot(9, QStringLiteral("15"));
    settings.SetSlot(10, QStringLiteral("6"));
    settings.SetSlot(14, VersionCaption());
    // The base date is stored as ISO text.
    settings.SetSlot(20, IsoDate(base_));
    settings.SetSlot(21, DefaultFreeFieldLabels());
    SaveSettings(db_, 1, 10, settings);
    SaveSettings(db_, 14, 14, settings);
    SaveSettings(db_, 20, 21, settings);
  }

  static constexpr int kReminderAge = 70;
  static constexpr int kReminderDays = 14;

  // Must outlive the Writer.
  Database& db_;
  SampleOptions options_;
  Profile profile_;
  // One stream for all steps: any added or removed draw changes every value drawn after it.
  Random rng_;
  QDate base_;
  QDate spanStart_;
  QDate spanEnd_;
  Lists lists_{};
  std::vector<Household> households_;
  // Household indexes of non-organisations, filled by WriteContacts.
  std::vector<int> people_;
  std::vector<Captioned> familyCaptions_, commCaptions_, letters_, lendingCaptions_, lost_, taxCaptions_, noteCaptions_;
  std::vector<AgendaRow> appointments_;
  std::vector<ServiceRow> services_;
  std::vector<LibraryRow> library_;
  std::vector<qint64> pictureIds_;
};

}  // namespace

std::optional<SampleSize> ParseSampleSize(const QString& text) {
  // Trimmed and lower-cased, so " Large " is Large; any other text gives no value.
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("demo")) return SampleSize::Demo;
  if (t == QLatin1String("large")) return SampleSize::Large;
  return std::nullopt;
}

void FillSampleParish(Database& db, const SampleOptions& options) {
  // An invalid base date throws before anything is written.
  if (!options.baseDate.isValid()) throw std::invalid_argument("The sample parish needs a base date.");
  Transaction transaction(db);
  // Commit is reached only when Run returns without throwing.
  Writer(db, options).Run();
  transaction.Commit();
}

void CreateSampleDatabase(const QString& path, const SampleOptions& options) {
  // Opening stays outside the try, so a failed open deletes nothing.
  auto db = Database::Open(path, Database::Mode::Create);
  try {
    Transaction transaction(*db);
    // Schema and data are written inside one outer transaction.
    CreateSchema(*db);
    FillSampleParish(*db, options);
    transaction.Commit();
    db->Close();
  } catch (...) {
    // On any exception the database is closed and its file deleted with the -wal and -shm
    // companions, then the exception goes on.
    db->Close();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    throw;
  }
}

}  // namespace vilmara
