// Households from a delimited file: the contacts file (one line per person) and the two
// export layouts of the member administration. The lines of one household share its code:
// the head's line becomes or updates the contact whose con_member_ref is that code, the
// partner's line fills the partner's columns of that contact, and every other line becomes or
// updates a Family row of the household. Importing the same file again updates what the first
// import added and adds nothing.
#include "core/exchange/import_kinds.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <initializer_list>
#include <map>

#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/exchange/delimited_file.h"
#include "core/records/data_events.h"

namespace vilmara {
namespace {

enum class Role { Head, Partner, Member };

// What a record carries from the reading to the import: ImportRecord.values at these places.
// Texts are cut to their columns, empty texts and missing dates are null, list values are ids.
enum Slot : int {
  kRole,
  kCode,
  kSex,
  kFullname,
  kInitials,
  kFirstname,
  kAdres1,
  kAdres2,
  kPostcode,
  kCity,
  kTelhome,
  kTelgsm,
  kTelwork,
  kFax,
  kEmail,
  kBirthday,
  kPartStart,
  kPartEnd,
  kBaptday,
  kProfday,
  kChildren,
  kMarital,
  kMember,
  kArea,
  kMemberNotes,
  kSpec1,
  kSpec2,
  kSpec3,
  kKeywords,
  kNotes,       // the contact's notes (the contacts file)
  kExtNotes,    // the personal note (the member administration)
  kFamilyType,  // son or daughter, for a line that becomes a Family row
  kFamNotes,
  kFirstNames,  // all first names, which the partner adds to the member notes
  kSlotCount
};

struct Written {
  const char* column;
  Slot slot;
};

// The columns of the head's contact, besides con_type_id and con_member_ref.
const std::vector<Written> kCsvHead = {
    {"con_sex_type_id", kSex},       {"con_fullname", kFullname},        {"con_initials", kInitials},
    {"con_firstname", kFirstname},   {"con_adres1", kAdres1},            {"con_adres2", kAdres2},
    {"con_postcode", kPostcode},     {"con_city", kCity},                {"con_telhome", kTelhome},
    {"con_telgsm", kTelgsm},         {"con_telwork", kTelwork},          {"con_fax", kFax},
    {"con_email", kEmail},           {"con_birthday", kBirthday},        {"con_part_start", kPartStart},
    {"con_baptday", kBaptday},       {"con_profday", kProfday},          {"con_children", kChildren},
    {"con_marital_type_id", kMarital}, {"con_member_type_id", kMember},  {"con_area_type_id", kArea},
    {"con_member_notes", kMemberNotes}, {"con_spec1", kSpec1},           {"con_spec2", kSpec2},
    {"con_spec3", kSpec3},           {"con_keywords", kKeywords},        {"con_notes", kNotes}};

const std::vector<Written> kMemberHead = {
    {"con_fullname", kFullname},       {"con_initials", kInitials},       {"con_firstname", kFirstname},
    {"con_adres1", kAdres1},           {"con_postcode", kPostcode},       {"con_city", kCity},
    {"con_telhome", kTelhome},         {"con_telgsm", kTelgsm},           {"con_email", kEmail},
    {"con_member_notes", kMemberNotes}, {"con_birthday", kBirthday},      {"con_part_start", kPartStart},
    {"con_part_end", kPartEnd},        {"con_baptday", kBaptday},         {"con_profday", kProfday},
    {"con_sex_type_id", kSex},         {"con_marital_type_id", kMarital}, {"con_member_type_id", kMember},
    {"con_area_type_id", kArea},       {"con_ext_notes", kExtNotes}};

// A member of the household, besides fam_con_id and fam_rel_con_id.
const std::vector<Written> kFamily = {
    {"fam_family_type_id", kFamilyType}, {"fam_sex_type_id", kSex},   {"fam_fullname", kFullname},
    {"fam_initials", kInitials},         {"fam_firstname", kFirstname}, {"fam_birthday", kBirthday},
    {"fam_baptday", kBaptday},           {"fam_profday", kProfday},     {"fam_member_type_id", kMember},
    {"fam_notes", kFamNotes}};

// The contacts file's columns, in the order the file must name them.
const std::vector<ImportColumn> kCsvColumns = {
    {"FamCode", ImportColumnType::Raw},      {"RelationCode", ImportColumnType::Raw},
    {"Gender", ImportColumnType::Raw},       {"Name", ImportColumnType::Raw},
    {"Initials", ImportColumnType::Raw},     {"First name", ImportColumnType::Raw},
    {"Address1", ImportColumnType::Raw},     {"Address2", ImportColumnType::Raw},
    {"ZipCode", ImportColumnType::Raw},      {"Place", ImportColumnType::Raw},
    {"TelNr1", ImportColumnType::Raw},       {"TelNr2", ImportColumnType::Raw},
    {"TelNr3", ImportColumnType::Raw},       {"FaxNr", ImportColumnType::Raw},
    {"Email", ImportColumnType::Raw},        {"BirthDate", ImportColumnType::Raw},
    {"MaritalState", ImportColumnType::Raw}, {"MaritalDate", ImportColumnType::Raw},
    {"BaptDate", ImportColumnType::Raw},     {"ConfDate", ImportColumnType::Raw},
    {"Membership", ImportColumnType::Raw},   {"Section", ImportColumnType::Raw},
    {"Remarks", ImportColumnType::Raw},      {"Field1", ImportColumnType::Raw},
    {"Field2", ImportColumnType::Raw},       {"Field3", ImportColumnType::Raw},
    {"Keywords", ImportColumnType::Raw},     {"Notes", ImportColumnType::Raw},
    {"Children", ImportColumnType::Raw}};

// The member administration's two layouts. Both are read by position (status, code, relation,
// gender, call name, surname, prefix, first names, street, house number, house letter,
// postcode, town, two telephones, e-mail, birth, marriage, divorce, baptism and confession
// dates, marital status, membership, section, member number, name use, the partner's surname
// and prefix, personal note); only the older layout lacks the personal note.
const QStringList& MemberColumns(ImportKind kind) {
  static const QStringList tarsin = QStringLiteral(
                                        "Recordkode;PeKode;RelatieKode;Geslacht;Roepnaam;AchterNaam;VoorvoegselNaam;"
                                        "VoorNamen;Adres;HuisNr;HuisLetter;PostKode;Woonplaats;TelNr1;TelNr2;Email;"
                                        "GebDatum;HuwDatum;OntHuwDatum;DoopDatum;BelDatum;BurgStaat;KerkStaat;Wijk;"
                                        "KerklidNr;NaamGebruik;NaamPartner;VoorvoegselPartner;PersoonsNotitie")
                                        .split(QLatin1Char(';'));
  static const QStringList oyl =
      QStringLiteral("Status;PEnummer;RelatieCode;Geslacht;RoepNaam;AchterNaam;Voorvoegsels;VoorNamen;"
                     "HuisAdresStraatnaam;HuisAdresHuisNummer;HuisAdresHuisLetter;HuisAdresPostcode;"
                     "HuisAdresWoonplaats;TelefoonNummer;TelefoonNummerMobiel;Email;GeboorteDatum;HuwelijksDatum;"
                     "HuwOntbindingDatum;DoopDatum;BelijdenisDatum;BurgerlijkeStaat;KerkelijkeStaat;Wijk;"
                     "KerklidNummer;NaamGebruik;AchterNaamPartner;VoorvoegselsPartner;PersoonsNotitie")
          .split(QLatin1Char(';'));
  return kind == ImportKind::ContactsTarsin ? tarsin : oyl;
}

// The header names of the member administration come with decorations that differ between
// its versions ("L_Leden.AchterNaam", "Wijk.Wijknaam"); this is the name without them.
QString NormalMemberHeader(QString name) {
  name.remove(QStringLiteral("L_"));
  name = name.trimmed().toLower();
  name.replace(QStringLiteral("sectie"), QStringLiteral("wijk")).replace(QStringLiteral("wijknaam"), QStringLiteral("wijk"));
  name.remove(QStringLiteral("leden.")).remove(QStringLiteral("wijk."));
  name.remove(QLatin1Char('_')).remove(QLatin1Char('~')).remove(QLatin1Char('.'));
  return name;
}

// A relation or status is tested for occurring within the list's text, so that a code and its
// word both count; an empty code occurs in any text.
bool OccursIn(const QString& value, const char* list) {
  return QLatin1String(list).contains(value.trimmed().toLower());
}

Role RoleOf(const QString& relation, bool memberKind) {
  if (OccursIn(relation, memberKind ? "1,2,zelfstandig,gezinshoofd,alleenstaand" : "head of family,single,single"))
    return Role::Head;
  if (OccursIn(relation, memberKind ? "3,5,6,echtgenote,echtgenoot,levenspartner,partner" : "spouse,husband,partner"))
    return Role::Partner;
  return Role::Member;
}

// Name parts joined with `separator`, leaving out the empty ones (no stray commas or dashes).
QString JoinParts(std::initializer_list<QString> parts, const QString& separator) {
  QStringList kept;
  for (const QString& p : parts)
    if (!p.trimmed().isEmpty()) kept << p.trimmed();
  return kept.join(separator);
}

// `text` cut to `width` characters as the database counts them (code points).
QString CutTo(const QString& text, int width) {
  if (width <= 0 || text.size() <= width) return text;
  int points = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (points == width) return text.left(i);
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ++i;
    ++points;
  }
  return text;
}

QVariant TextOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The checks of one reading: what is wrong goes to the errors with its line and column, what
// was cut to the notes, and each list value is looked up once however many lines carry it.
class Checker {
 public:
  Checker(Database& db, ImportReading* reading) : db_(db), reading_(reading) {}

  QVariant Text(int line, const QString& column, const QString& text, int width) {
    const QString cut = CutTo(text, width);
    if (cut.size() != text.size())
      reading_->notes << ImportWhere(line, column) + QStringLiteral("cut to %1 characters.").arg(width);
    return TextOrNull(cut);
  }

  QVariant Date(int line, const QString& column, const QString& text) {
    bool empty = false;
    const QDate date = ParseImportDate(text, &empty);
    if (empty) return QVariant(QMetaType::fromType<QString>());
    if (!date.isValid()) {
      reading_->errors << ImportWhere(line, column) + QStringLiteral("\"%1\" is not a date.").arg(text);
      return {};
    }
    return date.toString(Qt::ISODate);
  }

  QVariant List(int line, const QString& column, const char* table, const char* label, const QString& text) {
    const auto key = std::make_pair(QLatin1String(table), text);
    auto found = lists_.find(key);
    if (found == lists_.end()) found = lists_.emplace(key, LookUpListValue(db_, QLatin1String(table), text)).first;
    if (!found->second) {
      reading_->errors << ImportWhere(line, column) +
                              QStringLiteral("\"%1\" is not in the list %2.").arg(text, QLatin1String(label));
      return 1;
    }
    return *found->second;
  }

  // The family type of a son or a daughter. Lists of older versions spell the son "Sun";
  // either is found. The whole text must agree: "Son-in-law" is no son. When the list has
  // neither, the first line that needs it says so.
  QVariant ChildType(int line, const QString& column, bool son) {
    Child& child = son ? son_ : daughter_;
    if (!child.looked) {
      child.looked = true;
      const QStringList names = son ? QStringList{QStringLiteral("Son"), QStringLiteral("Sun")}
                                    : QStringList{QStringLiteral("Daughter")};
      for (const QString& name : names) {
        if (const auto exact = db_.QueryValue(QStringLiteral("select type_id from FamilyTypes where type_val = ? "
                                                             "collate nocase order by type_srt, type_val limit 1"),
                                              {name})) {
          child.id = exact->toLongLong();
          break;
        }
      }
    }
    if (!child.id) {
      if (!child.reported)
        reading_->errors << ImportWhere(line, column) +
                                QStringLiteral("the list Family relationships has no \"%1\".")
                                    .arg(son ? QStringLiteral("Son") : QStringLiteral("Daughter"));
      child.reported = true;
      return 1;
    }
    return *child.id;
  }

  // A household code: it finds the household again, so it is never cut, and an empty one
  // would never find it.
  void Code(int line, const QString& column, const QString& code) {
    if (code.isEmpty())
      reading_->errors << ImportWhere(line, column) + QStringLiteral("the household code is empty.");
    else if (code.size() > 20)
      reading_->errors << ImportWhere(line, column) +
                              QStringLiteral("\"%1\" is longer than 20 characters.").arg(code);
  }

  void Error(int line, const QString& column, const QString& text) {
    reading_->errors << ImportWhere(line, column) + text;
  }

 private:
  struct Child {
    bool looked = false;
    bool reported = false;
    std::optional<qint64> id;
  };
  Database& db_;
  ImportReading* reading_;
  std::map<std::pair<QString, QString>, std::optional<qint64>> lists_;
  Child son_, daughter_;
};

bool BeginsWithM(const QString& gender) { return gender.trimmed().startsWith(QLatin1Char('M'), Qt::CaseInsensitive); }

// The contacts file: its columns found by name.
void ReadCsv(Database& db, const ImportJob& job, ImportReading* reading) {
  QList<RawImportRecord> raw;
  if (!ReadImportColumns(job, kCsvColumns, nullptr, &raw, reading)) return;
  Checker check(db, reading);
  for (const RawImportRecord& r : raw) {
    QStringList f;
    for (const QString& t : r.texts) f << t.trimmed();
    const int line = r.line;
    auto name = [](int column) { return QLatin1String(kCsvColumns[static_cast<size_t>(column)].name); };
    const Role role = RoleOf(f[1], false);
    check.Code(line, name(0), f[0]);

    QVariantList v(kSlotCount);
    v[kRole] = static_cast<int>(role);
    v[kCode] = f[0];
    v[kSex] = check.List(line, name(2), "SexTypes", "Gender", f[2]);
    v[kFullname] = check.Text(line, name(3), f[3], 50);
    v[kInitials] = check.Text(line, name(4), f[4], 10);
    v[kFirstname] = check.Text(line, name(5), f[5], 20);
    v[kAdres1] = check.Text(line, name(6), f[6], 50);
    v[kAdres2] = check.Text(line, name(7), f[7], 50);
    v[kPostcode] = check.Text(line, name(8), f[8], 10);
    v[kCity] = check.Text(line, name(9), f[9], 50);
    v[kTelhome] = check.Text(line, name(10), f[10], 20);
    v[kTelgsm] = check.Text(line, name(11), f[11], 20);
    v[kTelwork] = check.Text(line, name(12), f[12], 20);
    v[kFax] = check.Text(line, name(13), f[13], 20);
    v[kEmail] = check.Text(line, name(14), f[14], 50);
    v[kBirthday] = check.Date(line, name(15), f[15]);
    v[kMarital] = check.List(line, name(16), "MaritalTypes", "Marital state", f[16]);
    v[kPartStart] = check.Date(line, name(17), f[17]);
    v[kBaptday] = check.Date(line, name(18), f[18]);
    v[kProfday] = check.Date(line, name(19), f[19]);
    v[kMember] = check.List(line, name(20), "MemberTypes", "Membership", f[20]);
    v[kArea] = check.List(line, name(21), "AreaTypes", "Section", f[21]);
    v[kMemberNotes] = check.Text(line, name(22), f[22], 100);
    v[kSpec1] = check.Text(line, name(23), f[23], 50);
    v[kSpec2] = check.Text(line, name(24), f[24], 50);
    v[kSpec3] = check.Text(line, name(25), f[25], 50);
    v[kKeywords] = check.Text(line, name(26), f[26], 100);
    // The notes go to the contact's notes (no limit), or to a member's notes of 50.
    if (role == Role::Member) {
      v[kFamNotes] = check.Text(line, name(27), f[27], 50);
      v[kFamilyType] = check.ChildType(line, name(2), BeginsWithM(f[2]));
    } else {
      v[kNotes] = TextOrNull(f[27]);
    }
    // The number of children: its whole part ("2", "2.0" or "2,0").
    bool ok = true;
    const double children = f[28].isEmpty() ? 0 : QString(f[28]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || children < 0 || children > 32767)
      check.Error(line, name(28), QStringLiteral("\"%1\" is not a number of children.").arg(f[28]));
    v[kChildren] = ok ? static_cast<int>(children) : 0;

    ImportRecord record;
    record.line = line;
    record.listText = JoinParts({f[3], f[4]}, QStringLiteral(", ")) + QStringLiteral(" (") + f[0] + QLatin1Char(')');
    record.values = v;
    reading->records << record;
  }
}

// The member administration's export: the header's names are checked after their decorations
// are removed; the lines of the chosen members are listed and the deceased are remembered.
void ReadMembers(Database& db, const ImportJob& job, ImportReading* reading) {
  QString error;
  auto records = ReadDelimitedFile(job.path, job.separator, &error);
  if (!records) {
    reading->errors << QStringLiteral("The file cannot be read: %1").arg(error);
    return;
  }
  const QStringList& names = MemberColumns(job.kind);
  QStringList header;
  if (!records->isEmpty()) header = records->takeFirst().fields;
  // A layout without a personal note finds it past its last column, which is empty.
  header << QStringLiteral("PersoonsNotitie");
  QStringList normal;
  for (const QString& h : header) normal << NormalMemberHeader(h);
  QList<int> at;
  QStringList missing;
  for (const QString& n : names) {
    at << static_cast<int>(normal.indexOf(n.toLower()));
    if (at.last() < 0) missing << n;
  }
  if (!missing.isEmpty()) {
    reading->errors << QStringLiteral("Your import file does not contain all required fields.")
                    << QStringLiteral("These are the missing fields:") << missing;
    return;
  }
  reading->linesRead = static_cast<int>(records->size());

  const QString marker = QStringLiteral("Havrel ") + QLocale::c().toString(Today(), QStringLiteral("dd-MMM-yyyy")) +
                         QStringLiteral(", ");
  Checker check(db, reading);
  for (const DelimitedRecord& r : *records) {
    QStringList f;
    for (int position : at) f << r.fields.value(position).trimmed();
    const int line = r.line;
    const QString& status = f[0];
    // A deceased member is named in the results, whichever members were chosen; an empty
    // status is no death.
    if (!status.isEmpty() && OccursIn(status, "3,overleden"))
      reading->deceased << JoinParts({f[1], JoinParts({f[6], f[5]}, QStringLiteral(" ")), f[7]}, QStringLiteral(", "));
    if (!OccursIn(status, job.passiveMembers ? "8,passief" : "1,actief")) continue;
    ++reading->countedLines;

    const Role role = RoleOf(f[2], true);
    check.Code(line, names[1], f[1]);
    QString gender = f[3];
    if (gender.startsWith(QLatin1Char('M'), Qt::CaseInsensitive)) gender = QStringLiteral("Male");
    else if (gender.startsWith(QLatin1Char('V'), Qt::CaseInsensitive)) gender = QStringLiteral("Female");
    // The surname as the member uses it: the partner's name before the own one, or the own
    // name with its prefix after a comma ("Berg, van der"), for sorting.
    QString surname;
    if (f[25].compare(QLatin1String("naam partner + eigen naam"), Qt::CaseInsensitive) == 0 && !f[26].isEmpty())
      surname = JoinParts({JoinParts({f[26], f[27]}, QStringLiteral(", ")), JoinParts({f[6], f[5]}, QStringLiteral(" "))},
                          QStringLiteral("-"));
    else
      surname = JoinParts({f[5], f[6]}, QStringLiteral(", "));
    QString initials;
    for (const QString& first : f[7].split(QLatin1Char(' '), Qt::SkipEmptyParts))
      initials += first.left(1).toUpper() + QLatin1Char('.');
    QString divorce = f[18];
    if (f[21].startsWith(QLatin1String("widow"), Qt::CaseInsensitive)) divorce.clear();

    QVariantList v(kSlotCount);
    v[kRole] = static_cast<int>(role);
    v[kCode] = f[1];
    v[kSex] = check.List(line, names[3], "SexTypes", "Gender", gender);
    v[kFullname] = check.Text(line, names[5], surname, 50);
    v[kInitials] = check.Text(line, names[7], initials, 10);
    v[kFirstname] = check.Text(line, names[4], f[4], 20);
    v[kAdres1] = check.Text(line, names[8], JoinParts({f[8], f[9] + f[10]}, QStringLiteral(" ")), 50);
    v[kPostcode] = check.Text(line, names[11], f[11], 10);
    v[kCity] = check.Text(line, names[12], f[12], 50);
    v[kTelhome] = check.Text(line, names[13], f[13], 20);
    v[kTelgsm] = check.Text(line, names[14], f[14], 20);
    v[kEmail] = check.Text(line, names[15], f[15], 50);
    v[kBirthday] = check.Date(line, names[16], f[16]);
    v[kPartStart] = check.Date(line, names[17], f[17]);
    v[kPartEnd] = check.Date(line, names[18], divorce);
    v[kBaptday] = check.Date(line, names[19], f[19]);
    v[kProfday] = check.Date(line, names[20], f[20]);
    v[kMarital] = check.List(line, names[21], "MaritalTypes", "Marital state", f[21]);
    v[kMember] = check.List(line, names[22], "MemberTypes", "Membership", f[22]);
    v[kArea] = check.List(line, names[23], "AreaTypes", "Section", f[23]);
    v[kMemberNotes] = CutTo(marker + f[7], 50);
    v[kExtNotes] = TextOrNull(f[28]);
    v[kFirstNames] = f[7];
    if (role == Role::Member) {
      v[kFamNotes] = check.Text(line, names[7], f[7], 50);
      v[kFamilyType] = check.ChildType(line, names[3], BeginsWithM(gender));
    }

    ImportRecord record;
    record.line = line;
    record.listText = JoinParts({surname, f[7]}, QStringLiteral(", ")) + QStringLiteral(" (") + f[1] + QLatin1Char(')');
    record.values = v;
    reading->records << record;
  }
}

QString Placeholders(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

QString ColumnList(const std::vector<Written>& columns) {
  QStringList names;
  for (const Written& w : columns) names << QLatin1String(w.column);
  return names.join(QStringLiteral(", "));
}

QString SetList(const std::vector<Written>& columns) {
  QStringList sets;
  for (const Written& w : columns) sets << QLatin1String(w.column) + QStringLiteral(" = ?");
  return sets.join(QStringLiteral(", "));
}

SqlParams Values(const QVariantList& v, const std::vector<Written>& columns) {
  SqlParams params;
  params.reserve(static_cast<qsizetype>(columns.size()) + 3);
  for (const Written& w : columns) params << v[w.slot];
  return params;
}

// `addition` after `current` on a line of its own, unless it is there already (a partner's
// line imported again).
QString AddLine(const QString& current, const QString& addition) {
  if (addition.isEmpty()) return current;
  if (current.isEmpty()) return addition;
  if (current.split(QLatin1Char('\n')).contains(addition)) return current;
  return current + QLatin1Char('\n') + addition;
}

// Writes the marked records; the counts of the results, in their order.
class HouseholdWriter {
 public:
  HouseholdWriter(Database& db, ImportKind kind, qint64 typeId)
      : db_(db),
        memberKind_(IsMemberAdministration(kind)),
        typeId_(typeId),
        head_(memberKind_ ? kMemberHead : kCsvHead),
        insertHead_(db, QStringLiteral("insert into Contacts (con_type_id, con_member_ref, %1) values (?, ?, %2)")
                            .arg(ColumnList(head_), Placeholders(static_cast<qsizetype>(head_.size())))),
        updateHead_(db, QStringLiteral("update Contacts set con_type_id = ?, %1 where con_id = ?").arg(SetList(head_))),
        updatePartner_(db, memberKind_ ? QStringLiteral("update Contacts set con_part_fullname = ?, con_part_initials = ?, "
                                                        "con_part_firstname = ?, con_email = ?, con_member_notes = ?, "
                                                        "con_part_birthday = ?, con_part_baptday = ?, con_part_profday = ?, "
                                                        "con_part_sex_type_id = ?, con_part_member_type_id = ?, "
                                                        "con_ext_notes = ? where con_id = ?")
                                                      : QStringLiteral("update Contacts set con_part_sex_type_id = ?, "
                                                                       "con_part_fullname = ?, con_part_initials = ?, "
                                                                       "con_part_firstname = ?, con_email = ?, "
                                                                       "con_part_birthday = ?, con_part_baptday = ?, "
                                                                       "con_part_profday = ?, con_part_member_type_id = ?, "
                                                                       "con_notes = ? where con_id = ?")),
        insertMember_(db, QStringLiteral("insert into Family (fam_con_id, fam_rel_con_id, %1) values (?, 0, %2)")
                              .arg(ColumnList(kFamily), Placeholders(static_cast<qsizetype>(kFamily.size())))),
        updateMember_(db, QStringLiteral("update Family set %1 where fam_id = ?").arg(SetList(kFamily))) {}

  void Write(const ImportRecord& r) {
    const QVariantList& v = r.values;
    const auto role = static_cast<Role>(v[kRole].toInt());
    const auto found = db_.QueryValue(
        QStringLiteral("select con_id from Contacts where con_member_ref = ? order by con_id limit 1"), {v[kCode]});
    qint64 household = found ? found->toLongLong() : 0;
    if (role != Role::Head && household == 0) {
      notes << QStringLiteral("Cannot import row  %1 (person without family)").arg(r.line);
      ++withoutFamily;
      return;
    }
    switch (role) {
      case Role::Head:
        if (household == 0) {
          insertHead_.Run(SqlParams{typeId_, v[kCode]} + Values(v, head_));
          household = db_.LastInsertId();
          ++familiesAdded;
        } else {
          updateHead_.Run(SqlParams{typeId_} + Values(v, head_) + SqlParams{household});
          ++familiesUpdated;
        }
        break;
      case Role::Partner:
        WritePartner(r, household);
        ++partnersUpdated;
        break;
      case Role::Member:
        WriteMember(v, household);
        break;
    }
    touched_.insert(household);
  }

  // The member administration's households get their number of children from their family
  // rows; a blank personal note is none.
  void Finish() {
    if (!memberKind_) return;
    PreparedStatement blank(db_, QStringLiteral("update Contacts set con_ext_notes = null "
                                                "where con_id = ? and trim(con_ext_notes) = ''"));
    PreparedStatement children(db_, QStringLiteral("update Contacts set con_children = "
                                                   "(select count(*) from Family where fam_con_id = ?) where con_id = ?"));
    for (const qint64 household : touched_) {
      blank.Run({household});
      children.Run({household, household});
    }
  }

  QStringList notes;
  int familiesAdded = 0, familiesUpdated = 0, partnersUpdated = 0, membersAdded = 0, membersUpdated = 0,
      withoutFamily = 0;

 private:
  void WritePartner(const ImportRecord& r, qint64 household) {
    const QVariantList& v = r.values;
    const RowSet current = db_.OpenRecords(
        QStringLiteral("select con_email, con_notes, con_member_notes, con_ext_notes from Contacts where con_id = ?"),
        {household});
    // The partner's e-mail after the household's, unless it is one of them already. A text
    // that no longer fits the column would be a broken address: that one is left out and said.
    QString email = current.At(0, 0).toString();
    const QString own = v[kEmail].toString();
    QStringList addresses;
    for (const QString& a : email.split(QLatin1Char(';'), Qt::SkipEmptyParts)) addresses << a.trimmed().toLower();
    if (!own.isEmpty() && !addresses.contains(own.toLower())) {
      const QString merged = email.isEmpty() ? own : email + QStringLiteral("; ") + own;
      if (merged.size() <= 50)
        email = merged;
      else
        notes << QStringLiteral("Row %1: the e-mail address %2 does not fit beside %3 and was not added.")
                     .arg(r.line)
                     .arg(own, email);
    }
    if (memberKind_) {
      QString memberNotes = current.At(0, 2).toString();
      const QString addition = QStringLiteral(" & ") + v[kFirstNames].toString();
      if (memberNotes.isEmpty()) memberNotes = v[kFirstNames].toString();
      else if (!v[kFirstNames].toString().isEmpty() && !memberNotes.contains(addition))
        memberNotes = CutTo(memberNotes + addition, 100);
      updatePartner_.Run({v[kFullname], v[kInitials], v[kFirstname], TextOrNull(email), TextOrNull(memberNotes),
                          v[kBirthday], v[kBaptday], v[kProfday], v[kSex], v[kMember],
                          TextOrNull(AddLine(current.At(0, 3).toString(), v[kExtNotes].toString())), household});
    } else {
      updatePartner_.Run({v[kSex], v[kFullname], v[kInitials], v[kFirstname], TextOrNull(email), v[kBirthday],
                          v[kBaptday], v[kProfday], v[kMember],
                          TextOrNull(AddLine(current.At(0, 1).toString(), v[kNotes].toString())), household});
    }
  }

  // A member is the same person when the birth date (both missing counts as the same) and
  // the initials agree; the member administration also finds a member by name when one of
  // the two birth dates is missing. A row written by this import is never found again, so
  // twins or two children of the same initials stay two.
  void WriteMember(const QVariantList& v, qint64 household) {
    qint64 member = FirstUnwritten(QStringLiteral("select fam_id from Family where fam_con_id = ? and "
                                                  "fam_initials is ? and fam_birthday is ? order by fam_id"),
                                   {household, v[kInitials], v[kBirthday]});
    if (member == 0 && memberKind_)
      member = FirstUnwritten(QStringLiteral("select fam_id from Family where fam_con_id = ? and fam_fullname is ? and "
                                             "fam_initials is ? and (fam_birthday is null or ? is null) order by fam_id"),
                              {household, v[kFullname], v[kInitials], v[kBirthday]});
    if (member == 0) {
      insertMember_.Run(SqlParams{household} + Values(v, kFamily));
      member = db_.LastInsertId();
      ++membersAdded;
    } else {
      updateMember_.Run(Values(v, kFamily) + SqlParams{member});
      ++membersUpdated;
    }
    writtenMembers_.insert(member);
  }

  qint64 FirstUnwritten(const QString& sql, const SqlParams& params) {
    const RowSet rows = db_.OpenRecords(sql, params);
    for (int i = 0; i < rows.Count(); ++i) {
      const qint64 id = rows.At(i, 0).toLongLong();
      if (!writtenMembers_.contains(id)) return id;
    }
    return 0;
  }

  Database& db_;
  bool memberKind_;
  qint64 typeId_;
  const std::vector<Written>& head_;
  PreparedStatement insertHead_, updateHead_, updatePartner_, insertMember_, updateMember_;
  QSet<qint64> touched_;
  QSet<qint64> writtenMembers_;
};

}  // namespace

ImportReading ReadContactImport(Database& db, const ImportJob& job) {
  ImportReading reading;
  if (IsMemberAdministration(job.kind)) ReadMembers(db, job, &reading);
  else ReadCsv(db, job, &reading);
  // A file with faults lists nothing to import.
  if (!reading.Ok()) reading.records.clear();
  return reading;
}

ImportOutcome RunContactImport(Database& db, const ImportJob& job, const ImportReading& reading, qint64 typeId,
                               const ImportProgress& progress) {
  ImportOutcome outcome;
  const int selected = MarkedCount(reading);
  const bool memberKind = IsMemberAdministration(job.kind);
  QStringList notes;
  QStringList counts;
  const ImportRecord* current = nullptr;
  try {
    Transaction transaction(db);
    HouseholdWriter writer(db, job.kind, typeId);
    int done = 0;
    for (const ImportRecord& r : reading.records) {
      if (!r.marked) continue;
      current = &r;
      writer.Write(r);
      ++done;
      if (progress && !progress(done, selected)) {
        outcome.cancelled = true;
        return outcome;  // the transaction rolls back
      }
    }
    current = nullptr;
    writer.Finish();
    transaction.Commit();
    notes = writer.notes;
    counts << QStringLiteral("Nr of families added: %1").arg(writer.familiesAdded)
           << QStringLiteral("Nr of families updated: %1").arg(writer.familiesUpdated)
           << QStringLiteral("Nr of partners updated: %1").arg(writer.partnersUpdated)
           << QStringLiteral("Nr of family members added: %1").arg(writer.membersAdded)
           << QStringLiteral("Nr of family members updated: %1").arg(writer.membersUpdated)
           << QStringLiteral("Nr of persons without family: %1").arg(writer.withoutFamily);
  } catch (const DbError& e) {
    outcome.error = current ? QStringLiteral("Row %1 [%2]: %3").arg(current->line).arg(current->listText, e.Message())
                            : e.Message();
    return outcome;
  }
  DataEvents::Instance().Announce(QStringLiteral("Contacts"), 0);
  DataEvents::Instance().Announce(QStringLiteral("Family"), 0);
  outcome.committed = true;
  outcome.notes = notes;
  outcome.counts << QStringLiteral("Nr of records in file: %1").arg(reading.linesRead);
  if (memberKind)
    outcome.counts << QString()
                   << (job.passiveMembers ? QStringLiteral("Nr of passive records: %1")
                                          : QStringLiteral("Nr of active records: %1"))
                          .arg(reading.countedLines);
  outcome.counts << QStringLiteral("Nr of records selected: %1").arg(selected) << counts;
  if (memberKind && !reading.deceased.isEmpty())
    outcome.counts << QString() << QStringLiteral("Deceased are not automatically updated.")
                   << QStringLiteral("You can do this manually. These are the deceased:") << reading.deceased;
  return outcome;
}

}  // namespace vilmara
