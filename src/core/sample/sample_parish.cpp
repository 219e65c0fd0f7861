/*
 * Fills a database with the sample parish through sample::Writer, whose Run calls one step per
 * part of the data in a fixed order. WriteLists comes first and stores in lists_ the ids of the
 * list rows it inserts or looks up, which later steps such as the accounts refer to.
 * PlanHouseholds and PlanFamilies run before the steps that write contacts, family and the rest.
 * The free functions check the options, run the writer inside one transaction and, for a new file,
 * hand that fill to CreateNewDatabase.
 */
#include "core/sample/sample_parish.h"

#include <QFile>
#include <stdexcept>

#include "core/db/database.h"
#include "core/sample/sample_parish_writer.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/base/version.h"

namespace vilmara {
namespace sample {

// Later steps read what earlier ones collected, households_ in WriteSpecialDays for one, and the
// draws from rng_ happen in this sequence, so moving a step changes every later row for the same
// seed.
void Writer::Run() {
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

// The table name is spliced into the SQL text, so it must be one of the program's list tables with
// type_val and type_srt columns; the value and sort are bound. Returns the new row's id.
int Writer::AddListRow(const char* table, const QString& value, int sort) {
  db_.RunSql(QStringLiteral("insert into %1 (type_val, type_srt) values (?, ?)").arg(QLatin1String(table)),
             {value, sort});
  return static_cast<int>(db_.LastInsertId());
}

// Sort numbers run from 0 in the order given and the ids return in that order, which the
// index-based assignments in WriteLists rely on.
std::vector<int> Writer::AddListRows(const char* table, std::initializer_list<const char*> values) {
  std::vector<int> ids;
  int sort = 0;
  for (const char* v : values) ids.push_back(AddListRow(table, QString::fromUtf8(v), sort++));
  return ids;
}

// Reads a row the table already holds instead of inserting one; a value not found gives 0 rather
// than an error.
int Writer::Existing(const char* table, const char* value) {
  return db_
      .QueryValue(QStringLiteral("select type_id from %1 where type_val = ?").arg(QLatin1String(table)),
                  {QString::fromUtf8(value)})
      .value_or(0)
      .toInt();
}

// Returns the new TaxTypes row's id; rate is stored as given, in the same units as the amounts.
int Writer::AddTaxClass(const char* value, int sort, int group, int taxed, qint64 rate) {
  db_.RunSql(QStringLiteral("insert into TaxTypes (type_val, type_srt, type_group, type_tax, type_rate) "
                            "values (?, ?, ?, ?, ?)"),
             {QString::fromUtf8(value), sort, group, taxed, rate});
  return static_cast<int>(db_.LastInsertId());
}

void Writer::WriteLists() {
  Lists& l = lists_;
  auto ct = AddListRows("ContactTypes", {"Member household", "Guest", "Colleague", "Organisation", "Supplier"});
  l.ctMember = ct[0], l.ctGuest = ct[1], l.ctColleague = ct[2], l.ctOrganisation = ct[3], l.ctSupplier = ct[4];
  l.areas = AddListRows("AreaTypes", {"North", "South", "East", "West", "Centre", "Outlying villages"});
  for (size_t i = 0; i < sample::BibleBooks().size(); ++i)
    l.books.push_back(
        AddListRow("BibleTypes", QString::fromUtf8(sample::BibleBooks()[i].name), static_cast<int>(i) + 1));
  l.parishes = AddListRows("PlaceTypes", {"St. Mary's, Northbrook", "Emmaus Parish", "Grace Church Kingsbridge",
                                          "Saint-Étienne", "Hope Chapel Großmoor"});
  auto ch = AddListRows("ChurchTypes", {"Old Church", "New Church", "Chapel of Ease", "Emmaus Church",
                                        "Église Saint-Étienne", "Hope Chapel", "Hospital chapel"});
  // The seven churches are grouped by position into five lists, as many as the parishes above.
  l.churches = {{ch[0], ch[1]}, {ch[3]}, {ch[2], ch[6]}, {ch[4]}, {ch[5]}};
  auto cm = AddListRows("CommTypes", {"Home visit", "Telephone call", "Letter", "E-mail", "Hospital visit", "Meeting",
                                      "Pastoral talk", "Birthday visit", "Funeral", "Wedding"});
  l.cmHome = cm[0], l.cmPhone = cm[1], l.cmLetter = cm[2], l.cmEmail = cm[3], l.cmHospital = cm[4];
  l.cmMeeting = cm[5], l.cmPastoral = cm[6], l.cmBirthday = cm[7], l.cmFuneral = cm[8], l.cmWedding = cm[9];
  auto fm = AddListRows("FamilyTypes", {"Son", "Daughter", "Father", "Mother", "Grandson", "Granddaughter",
                                        "Foster child", "Son-in-law", "Daughter-in-law"});
  l.fmSon = fm[0], l.fmDaughter = fm[1], l.fmFather = fm[2], l.fmMother = fm[3], l.fmGrandson = fm[4];
  l.fmGranddaughter = fm[5], l.fmFoster = fm[6], l.fmSonInLaw = fm[7], l.fmDaughterInLaw = fm[8];
  auto lb =
      AddListRows("LibraryTypes", {"Sermon", "Book", "Article", "Meditation", "Bible study", "Prayer", "Document"});
  l.lbSermon = lb[0], l.lbBook = lb[1], l.lbArticle = lb[2], l.lbMeditation = lb[3], l.lbStudy = lb[4];
  l.lbPrayer = lb[5], l.lbDocument = lb[6];
  auto mr = AddListRows("MaritalTypes",
                        {"Married", "Single", "Widowed", "Divorced", "Living together", "Registered partnership"});
  l.mrMarried = mr[0], l.mrSingle = mr[1], l.mrWidowed = mr[2], l.mrDivorced = mr[3], l.mrTogether = mr[4];
  l.mrRegistered = mr[5];
  auto mb = AddListRows("MemberTypes",
                        {"Confessing member", "Baptised member", "Friend of the parish", "Guest", "Not a member"});
  l.mbConfessing = mb[0], l.mbBaptised = mb[1], l.mbFriend = mb[2], l.mbGuest = mb[3], l.mbNone = mb[4];
  auto nt = AddListRows("NoteTypes", {"Memo", "Minutes", "Idea", "Sermon outline", "Letter", "Mailing"});
  l.ntMemo = nt[0], l.ntMinutes = nt[1], l.ntIdea = nt[2], l.ntOutline = nt[3], l.ntLetter = nt[4], l.ntMailing = nt[5];
  auto sm = AddListRows("SermonTypes",
                        {"Morning service", "Evening service", "Holy Communion", "Baptism", "Wedding", "Funeral",
                         "Christmas", "Easter", "Youth service", "Good Friday", "Ascension Day", "Pentecost"});
  l.smMorning = sm[0], l.smEvening = sm[1], l.smCommunion = sm[2], l.smBaptism = sm[3], l.smWedding = sm[4];
  l.smFuneral = sm[5], l.smChristmas = sm[6], l.smEaster = sm[7], l.smYouth = sm[8], l.smGoodFriday = sm[9];
  l.smAscension = sm[10], l.smPentecost = sm[11];
  l.years = AddListRows("YearTypes", {"Year A", "Year B", "Year C"});

  // These SexTypes, ActionTypes and BankTypes values are looked up, not inserted, so the database
  // must already hold them; a missing one leaves id 0.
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
  // Savings is the one bank type this step inserts, with sort 1.
  l.bkSavings = AddListRow("BankTypes", QStringLiteral("Savings account"), 1);

  // With 0.23 stored as 2300, amounts are in ten-thousandths: a 10 km trip in MakeEntry gives -10
  // * 2300 = -23000.
  l.travelRate = 2300;  // 0.23 a kilometre
  // Income classes take group 0 and sorts 2 to 6, expenses group 1 and sorts 11 to 17; MakeEntry
  // gives group 0 classes positive amounts and group 1 classes negative ones.
  l.txCollection = AddTaxClass("Collections", 2, 0, 100, 0);
  l.txDonation = AddTaxClass("Donations", 3, 0, 0, 0);
  l.txFee = AddTaxClass("Fees for weddings and funerals", 4, 0, 100, 0);
  l.txBookSale = AddTaxClass("Book sales", 5, 0, 100, 0);
  l.txGrant = AddTaxClass("Diocesan grant", 6, 0, 50, 0);
  l.txTravel = AddTaxClass("Travel (per km)", 11, 1, 100, l.travelRate);
  l.txBooks = AddTaxClass("Books and journals", 12, 1, 100, 0);
  l.txOffice = AddTaxClass("Office supplies", 13, 1, 100, 0);
  l.txPhone = AddTaxClass("Telephone", 14, 1, 50, 0);
  l.txFlowers = AddTaxClass("Flowers and gifts", 15, 1, 0, 0);
  l.txTraining = AddTaxClass("Training", 16, 1, 100, 0);
  l.txPostage = AddTaxClass("Postage", 17, 1, 100, 0);
}

// The letter from CycleYear is taken as an offset from 'A' into years, so 'B' picks the Year B
// row.
int Writer::LiturgicalYear(const QDate& date) const {
  return lists_.years[static_cast<size_t>(CycleYear(date).unicode() - 'A')];
}

void Writer::WriteSpecialDays() {
  Rows days(db_, "SpecialDays", {"type_id", "con_id", "con_now", "con_date", "con_name"});
  const QDate until = base_.addDays(kReminderDays);
  auto add = [&](const Household& h, const Person& p) {
    // Skips households without reminders and persons with no birth date or with a death date.
    if (!h.reminder || !p.birth.isValid() || p.death.isValid()) return;
    QDate now = DateSerial(base_.year(), p.birth.month(), p.birth.day());
    // The next birthday on or after base: this year's, or next year's once this year's has passed.
    if (now < base_) now = DateSerial(base_.year() + 1, p.birth.month(), p.birth.day());
    if (now > until) return;
    // kReminderAge is tested at base, not at the coming birthday; remindAll lets younger members
    // through.
    if (WholeYears(p.birth, base_) < kReminderAge && !h.remindAll) return;
    // Type 2 rows: household id, the coming birthday, the birth date and the name cut to 100
    // characters.
    days.Add({2, h.id, Day(now), Day(p.birth), p.Name().left(100)});
  };
  for (const Household& h : households_) {
    // Organisations get no birthday rows at all.
    if (h.organisation) continue;
    add(h, h.head);
    if (h.hasPartner) add(h, h.partner);
    for (const Member& m : h.members) add(h, m.person);
  }
  db_.RunSql(QStringLiteral("insert into SpecialDays (type_id) values (99)"));
}

void Writer::WriteSettings() {
  SettingsArray settings;
  settings.SetSlot(1, UserName());
  settings.SetSlot(2, QStringLiteral("Vicarage Road 1\n7411 AB Northbrook"));
  // Slots 3 and 6 take kReminderAge and kReminderDays, the same constants WriteSpecialDays filters
  // with, so the stored settings match the rows written.
  settings.SetSlot(3, QString::number(kReminderAge));
  settings.SetSlot(4, QStringLiteral("2"));
  settings.SetSlot(5, QStringLiteral("12.5, 25, 40, 50, 60"));
  settings.SetSlot(6, QString::number(kReminderDays));
  settings.SetSlot(7, QStringLiteral("8"));
  settings.SetSlot(8, QStringLiteral("22"));
  settings.SetSlot(9, QStringLiteral("15"));
  settings.SetSlot(10, QStringLiteral("6"));
  settings.SetSlot(14, VersionCaption());
  // The base date in ISO form.
  settings.SetSlot(20, IsoDate(base_));
  settings.SetSlot(21, DefaultFreeFieldLabels());
  // Only slots 1 to 10, 14 and 20 to 21 are saved; the rest are never set here.
  SaveSettings(db_, 1, 10, settings);
  SaveSettings(db_, 14, 14, settings);
  SaveSettings(db_, 20, 21, settings);
}

}  // namespace sample

std::optional<SampleSize> ParseSampleSize(const QString& text) {
  // Trimmed and lower-cased first, so " Large " parses; any other text, empty included, gives no
  // value.
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("demo")) return SampleSize::Demo;
  if (t == QLatin1String("large")) return SampleSize::Large;
  return std::nullopt;
}

void FillSampleParish(Database& db, const SampleOptions& options) {
  // Checked before the transaction opens, so nothing is written for an invalid base date.
  if (!options.baseDate.isValid()) throw std::invalid_argument("The sample parish needs a base date.");
  Transaction transaction(db);
  sample::Writer(db, options).Run();
  // Reached only when Run returns, so an exception from any step leaves the transaction
  // uncommitted.
  transaction.Commit();
}

void CreateSampleDatabase(const QString& path, const SampleOptions& options) {
  // CreateNewDatabase receives the fill as a callback and runs it on the new database.
  CreateNewDatabase(path, [&options](Database& db) { FillSampleParish(db, options); });
}

}  // namespace vilmara
