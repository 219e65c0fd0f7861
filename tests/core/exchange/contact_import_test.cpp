/*
 * Checks the import of household files into Contacts and Family: a semicolon-separated contacts
 * file with named columns, and the two member-administration layouts ContactsOyl and
 * ContactsTarsin, which share one field order. Member and Contact build file lines from maps of
 * fields, leave every other column empty and quote where needed: Member writes by MemberField
 * position, Contact by kCsvHeader column name. The fixture writes the starter set of lists, pins
 * the clock, and passes the "Member household" type to every import. Tests compare count lines,
 * notes and rows read back through Row, Count and Everything.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <map>

#include "core/db/database.h"
#include "core/exchange/import_files.h"
#include "core/records/starter_set.h"
#include "core/sample/member_file.h"
#include "core/sample/sample_parish.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// The places of a member administration line.
enum MemberField {
  // Positions follow the ContactsOyl header, and kMemberFields is their count, 29. The Tarsin
  // header has 28 columns and no note column, so its lines are written one field short.
  kStatus, kCode, kRelation, kGender, kCallName, kSurname, kPrefix, kFirstNames, kStreet, kNumber, kLetter,
  kPostcode, kTown, kTel1, kTel2, kEmail, kBirth, kMarriage, kDivorce, kBaptism, kConfession, kMarital,
  kMembership, kSection, kMemberNr, kNameUse, kPartnerSurname, kPartnerPrefix, kNote, kMemberFields
};

// Field names in MemberField order; ReadImportFile checks the header against the names its layout
// requires.
const char* const kOylHeader =
    "Status;PEnummer;RelatieCode;Geslacht;RoepNaam;AchterNaam;Voorvoegsels;VoorNamen;HuisAdresStraatnaam;"
    "HuisAdresHuisNummer;HuisAdresHuisLetter;HuisAdresPostcode;HuisAdresWoonplaats;TelefoonNummer;"
    "TelefoonNummerMobiel;Email;GeboorteDatum;HuwelijksDatum;HuwOntbindingDatum;DoopDatum;BelijdenisDatum;"
    "BurgerlijkeStaat;KerkelijkeStaat;Wijk;KerklidNummer;NaamGebruik;AchterNaamPartner;VoorvoegselsPartner;"
    "PersoonsNotitie\r\n";
// The older layout as it comes, with the decorations its header carries.
const char* const kTarsinHeader =
    "Recordkode;PeKode;RelatieKode;Geslacht;Roepnaam;L_Leden.AchterNaam;VoorvoegselNaam;VoorNamen;Adres;HuisNr;"
    "HuisLetter;PostKode;Woonplaats;TelNr1;TelNr2;Email;GebDatum;HuwDatum;OntHuwDatum;DoopDatum;BelDatum;BurgStaat;"
    "KerkStaat;Wijk.Wijknaam;KerklidNr;Naam_Gebruik;NaamPartner;VoorvoegselPartner\r\n";

// Contact takes its column order from this header, so the lines it builds always match it.
const char* const kCsvHeader =
    "FamCode;RelationCode;Gender;Name;Initials;First name;Address1;Address2;ZipCode;Place;TelNr1;TelNr2;TelNr3;"
    "FaxNr;Email;BirthDate;MaritalState;MaritalDate;BaptDate;ConfDate;Membership;Section;Remarks;Field1;Field2;"
    "Field3;Keywords;Notes;Children\r\n";

// Quotes only when the field holds a semicolon, a double quote or a line feed, and doubles inner
// quotes: Elder; sings becomes "Elder; sings", and a"b becomes "a""b".
QString Quoted(const QString& field) {
  if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
    return field;
  return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A line of a member file: the given fields, the others empty.
QByteArray Member(const std::map<int, QString>& fields, int count = kMemberFields) {
  QStringList line;
  // A field given as an empty string and a field left out both write nothing between the
  // separators. A count below kMemberFields drops the last positions, which is how Tarsin lines
  // lose the note.
  for (int i = 0; i < count; ++i) line << Quoted(fields.count(i) ? fields.at(i) : QString());
  // The line is encoded as UTF-8 with CRLF. A test that needs another encoding re-encodes the
  // whole text instead.
  return line.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

// A line of the contacts file by column name.
QByteArray Contact(const std::map<QString, QString>& fields) {
  QStringList line;
  // trimmed() removes the header's CRLF, so the last column is "Children" and not "Children\r\n".
  // Map keys that are not header columns are left out silently.
  for (const QString& column : QString::fromLatin1(kCsvHeader).trimmed().split(QLatin1Char(';')))
    line << Quoted(fields.count(column) ? fields.at(column) : QString());
  return line.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

class ContactImport : public ::testing::Test {
 protected:
  // The starter set provides the list values looked up below, such as "Member household", "Son",
  // "Married" and "North".
  void SetUp() override { WriteStarterSet(CurrentDatabase()); }

  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Ids are looked up by their text with a bound parameter, so expected rows follow whatever ids
  // the starter set gave.
  static qint64 Id(const char* table, const char* value) {
    return QueryValue(QStringLiteral("select type_id from %1 where type_val=?").arg(QLatin1String(table)),
                      {QString::fromUtf8(value)})
        ->toLongLong();
  }
  static QString IdText(const char* table, const char* value) { return QString::number(Id(table, value)); }
  // The type every import in this fixture passes; households added by the import carry it in
  // con_type_id.
  qint64 MemberHousehold() const { return Id("ContactTypes", "Member household"); }

  // Reads, marks every record and imports.
  ImportOutcome ImportAll(const ImportJob& job, ImportReading* kept = nullptr) {
    ImportReading reading = ReadImportFile(CurrentDatabase(), job);
    EXPECT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
    for (ImportRecord& r : reading.records) r.marked = true;
    const ImportOutcome outcome = RunImport(CurrentDatabase(), job, reading, MemberHousehold());
    EXPECT_TRUE(outcome.committed) << outcome.error.toStdString();
    if (kept) *kept = reading;
    return outcome;
  }

  // The columns of the first row, as text; "-" for null.
  static QStringList Row(const QString& sql, const SqlParams& params = {}) {
    const RowSet rows = OpenRecords(sql, params);
    QStringList out;
    if (rows.Count() == 0) return out;
    for (int c = 0; c < rows.ColumnCount(); ++c)
      out << (rows.At(0, c).isNull() ? QStringLiteral("-") : rows.At(0, c).toString());
    return out;
  }
  // Every row of both tables, for comparing the database before and after.
  static QStringList Everything() {
    QStringList out;
    for (const char* sql : {"select * from Contacts order by con_id", "select * from Family order by fam_id"}) {
      const RowSet rows = OpenRecords(QLatin1String(sql));
      for (int r = 0; r < rows.Count(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.ColumnCount(); ++c)
          cells << (rows.At(r, c).isNull() ? QStringLiteral("-") : rows.At(r, c).toString());
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out;
  }
  static int Count(const char* table) {
    return QueryValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))->toInt();
  }

  TestDatabase t;
  // Fixes the current time at 13-Dec-2026 10:00 for the test; the expected member notes carry that
  // date.
  PinnedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
  QTemporaryDir dir;
};

TEST_F(ContactImport, ContactsFileBuildsHouseholds) {
  // Columns in another order and other case; extra columns are ignored.
  QByteArray file = QByteArray("EXTRA;") + kCsvHeader;
  // Each line starts with a value for the EXTRA column. Every real field moves one place to the
  // right and can only be found by its header name.
  auto line = [](const std::map<QString, QString>& fields) { return "x;" + Contact(fields); };
  file += line({{"FamCode", "1001"}, {"RelationCode", "Head of family"}, {"Gender", "Male"}, {"Name", "Berg, van der"},
                {"Initials", "J.P."}, {"First name", "Jan"}, {"Address1", "Kerkstraat 1"}, {"Address2", "Achterom"},
                {"ZipCode", "7411 AB"}, {"Place", "Northbrook"}, {"TelNr1", "0570-123456"}, {"TelNr2", "06-11111111"},
                {"TelNr3", "0570-999999"}, {"FaxNr", "0570-888888"}, {"Email", "jan@example.org"},
                {"BirthDate", "12-03-1960"}, {"MaritalState", "Married"}, {"MaritalDate", "01-06-1985"},
                {"BaptDate", "19600420"}, {"ConfDate", "-"}, {"Membership", "Confessing member"},
                {"Section", "North"}, {"Remarks", "Elder"}, {"Field1", "f1"}, {"Field2", "f2"}, {"Field3", "f3"},
                {"Keywords", "choir"}, {"Notes", "Visits; mornings only\nNo dog"}, {"Children", "2"}});
  // The spouse line fills the partner columns of household 1001 instead of making a row of its
  // own. Its e-mail is joined to the head's with "; " and its notes are added on a new line.
  file += line({{"FamCode", "1001"}, {"RelationCode", "Spouse"}, {"Gender", "Female"}, {"Name", "Berg-de Vries"},
                {"Initials", "M."}, {"First name", "Maria"}, {"Email", "maria@example.org"},
                {"BirthDate", "050561"}, {"BaptDate", "01-07-1961"}, {"ConfDate", "01-05-1980"},
                {"Membership", "Baptised"}, {"Notes", "Reads the lessons"}});
  // A child becomes a Family row: relation "child" with gender "m" gives the type Son, and the
  // 60-letter note is cut to 50.
  file += line({{"FamCode", "1001"}, {"RelationCode", "child"}, {"Gender", "m"}, {"Name", "Berg, van der"},
                {"Initials", "P."}, {"First name", "Pieter"}, {"BirthDate", "01-02-1990"},
                {"BaptDate", "01-04-1990"}, {"Membership", "Baptised member"},
                {"Notes", QString(60, QLatin1Char('n'))}});
  file += line({{"FamCode", "1001"}, {"RelationCode", "child"}, {"Gender", "Female"}, {"Name", "Berg, van der"},
                {"Initials", "A."}, {"First name", "Anna"}});
  file += line({{"FamCode", "1002"}, {"RelationCode", "Single"}, {"Gender", "Female"}, {"Name", "Bäcker"},
                {"Initials", "R."}, {"First name", "Renée"}, {"Children", "0"}});
  ImportReading reading;
  const ImportOutcome outcome = ImportAll({ImportKind::ContactsCsv, File("contacts.csv", file)}, &reading);
  ASSERT_EQ(reading.records.size(), 5);
  // A household lists as full name, initials and its code in brackets.
  EXPECT_EQ(reading.records[0].listText, "Berg, van der, J.P. (1001)");
  // The head's notes take two lines of the file, so Pieter is on line 5.
  EXPECT_EQ(reading.notes, QStringList{"Line 5, Notes: cut to 50 characters."});
  // Two households, 1001 and 1002, are added. The spouse counts as one partner update and the two
  // children as family members added.
  EXPECT_EQ(outcome.counts,
            (QStringList{"Nr of records in file: 5", "Nr of records selected: 5", "Nr of families added: 2",
                         "Nr of families updated: 0", "Nr of partners updated: 1", "Nr of family members added: 2",
                         "Nr of family members updated: 0", "Nr of persons without family: 0"}));
  EXPECT_TRUE(outcome.notes.isEmpty());

  const QString columns =
      "con_type_id, con_sex_type_id, con_fullname, con_initials, con_firstname, con_adres1, con_adres2, con_postcode, "
      "con_city, con_telhome, con_telgsm, con_telwork, con_fax, con_email, con_birthday, con_part_start, con_baptday, "
      "con_profday, con_children, con_marital_type_id, con_member_type_id, con_area_type_id, con_member_notes, "
      "con_spec1, con_spec2, con_spec3, con_keywords, con_notes, con_part_sex_type_id, con_part_fullname, "
      "con_part_initials, con_part_firstname, con_part_birthday, con_part_baptday, con_part_profday, "
      "con_part_member_type_id, con_part_end, con_ext_notes";
  // Date forms: "12-03-1960" is day-month-year, "19600420" is year-month-day without separators,
  // "-" is an empty date, and "050561" becomes 1961-05-05. TelNr1, TelNr2 and TelNr3 fill home,
  // mobile and work, and Remarks goes to con_member_notes. The spouse's membership "Baptised" is
  // stored as the list value "Baptised member".
  EXPECT_EQ(Row("select " + columns + " from Contacts where con_member_ref='1001'"),
            (QStringList{QString::number(MemberHousehold()), IdText("SexTypes", "Male"), "Berg, van der", "J.P.",
                         "Jan", "Kerkstraat 1", "Achterom", "7411 AB", "Northbrook", "0570-123456", "06-11111111",
                         "0570-999999", "0570-888888", "jan@example.org; maria@example.org", "1960-03-12",
                         "1985-06-01", "1960-04-20", "-", "2", IdText("MaritalTypes", "Married"),
                         IdText("MemberTypes", "Confessing member"), IdText("AreaTypes", "North"), "Elder", "f1", "f2",
                         "f3", "choir", "Visits; mornings only\nNo dog\nReads the lessons",
                         IdText("SexTypes", "Female"), "Berg-de Vries", "M.", "Maria", "1961-05-05", "1961-07-01",
                         "1980-05-01", IdText("MemberTypes", "Baptised member"), "-", "-"}));
  // A single with no marital state gets marital type 1 and no partner, and its e-mail stays NULL
  // because none was given.
  EXPECT_EQ(Row("select con_fullname, con_firstname, con_sex_type_id, con_children, con_email, con_part_fullname, "
                "con_marital_type_id from Contacts where con_member_ref='1002'"),
            (QStringList{"Bäcker", "Renée", IdText("SexTypes", "Female"), "0", "-", "-", "1"}));

  const QString family =
      "select fam_rel_con_id, fam_family_type_id, fam_sex_type_id, fam_fullname, fam_initials, fam_firstname, "
      "fam_birthday, fam_baptday, fam_profday, fam_member_type_id, fam_notes from Family where fam_con_id=(select "
      "con_id from Contacts where con_member_ref='1001') and fam_firstname=?";
  EXPECT_EQ(Row(family, {"Pieter"}),
            (QStringList{"0", IdText("FamilyTypes", "Son"), IdText("SexTypes", "Male"), "Berg, van der", "P.",
                         "Pieter", "1990-02-01", "1990-04-01", "-", IdText("MemberTypes", "Baptised member"),
                         QString(50, QLatin1Char('n'))}));
  // A child without membership or dates gets member type 1 and NULL dates.
  EXPECT_EQ(Row(family, {"Anna"}), (QStringList{"0", IdText("FamilyTypes", "Daughter"), IdText("SexTypes", "Female"),
                                                "Berg, van der", "A.", "Anna", "-", "-", "-", "1", "-"}));
  EXPECT_EQ(Count("Family"), 2);
}

// The same households in the two layouts of the member administration.
TEST_F(ContactImport, MemberAdministrationLayouts) {
  struct Case {
    ImportKind kind;
    const char* header;
    int fields;
  };
  // The same six lines go through both layouts. Tarsin lines are one field short, so the notes of
  // head and spouse never reach con_ext_notes there.
  for (const Case& c : {Case{ImportKind::ContactsOyl, kOylHeader, kMemberFields},
                        Case{ImportKind::ContactsTarsin, kTarsinHeader, kMemberFields - 1}}) {
    SCOPED_TRACE(c.header);
    // Both tables are emptied, so each layout starts from an empty database.
    RunSql("delete from Family");
    RunSql("delete from Contacts");
    QByteArray file = c.header;
    auto line = [&](const std::map<int, QString>& fields) { file += Member(fields, c.fields); };
    // Street, number and letter are joined into one address line, "Kerkstraat 12a". The call name
    // becomes con_firstname, and the first names give the initials and the list text.
    line({{kStatus, "actief"}, {kCode, "2001"}, {kRelation, "gezinshoofd"}, {kGender, "M"}, {kCallName, "Jan"},
          {kSurname, "Berg"}, {kPrefix, "van der"}, {kFirstNames, "johannes pieter"}, {kStreet, "Kerkstraat"},
          {kNumber, "12"}, {kLetter, "a"}, {kPostcode, "7411 AB"}, {kTown, "Northbrook"}, {kTel1, "0570-123456"},
          {kTel2, "06-1234"}, {kEmail, "jan@example.org"}, {kBirth, "12-03-1960"}, {kMarriage, "01-06-1985"},
          {kBaptism, "20-04-1960"}, {kConfession, "19780401"}, {kMarital, "Married"},
          {kMembership, "Confessing member"}, {kSection, "North"}, {kMemberNr, "77"}, {kNote, "Elder; sings"}});
    // Status may be a word or "1". The spouse's name-use value puts the partner's surname and
    // prefix before her own surname, which gives the partner full name checked below. Her two
    // first names give two initials.
    line({{kStatus, "1"}, {kCode, "2001"}, {kRelation, "echtgenote"}, {kGender, "v"}, {kCallName, "Mies"},
          {kSurname, "Vries"}, {kPrefix, "de"}, {kFirstNames, "Maria Louise"}, {kEmail, "mies@example.org"},
          {kBirth, "05-05-1961"}, {kMembership, "Baptised member"}, {kNameUse, "naam partner + eigen naam"},
          {kPartnerSurname, "Berg"}, {kPartnerPrefix, "van der"}, {kNote, "Line one\nline two"}});
    line({{kStatus, "1"}, {kCode, "2001"}, {kRelation, "kind"}, {kGender, "M"}, {kCallName, "Piet"},
          {kSurname, "Berg"}, {kPrefix, "van der"}, {kFirstNames, "Pieter"}, {kBirth, "01-02-1990"},
          {kMembership, "Baptised member"}});
    // This line's status keeps it out of the import. It appears in reading.deceased instead, with
    // the prefix before the surname.
    line({{kStatus, "overleden"}, {kCode, "2001"}, {kRelation, "kind"}, {kGender, "V"}, {kCallName, "Truus"},
          {kSurname, "Berg"}, {kPrefix, "van der"}, {kFirstNames, "Geertruida"}});
    // Household 2002 has a status that is neither imported nor named as deceased when
    // passiveMembers is not set.
    line({{kStatus, "passief"}, {kCode, "2002"}, {kRelation, "1"}, {kSurname, "Passive"}, {kFirstNames, "Paul"}});
    // A widow's divorce date means nothing and is dropped; relation 2 is a single.
    line({{kStatus, "actief"}, {kCode, "2003"}, {kRelation, "2"}, {kGender, "V"}, {kCallName, "Zoë"},
          {kSurname, "Öztürk"}, {kFirstNames, "Zoë"}, {kMarriage, "01-01-1970"}, {kDivorce, "01-01-2000"},
          {kMarital, "Widowed"}, {kSection, "South"}});
    ImportReading reading;
    const ImportOutcome outcome = ImportAll({c.kind, File("members.csv", file)}, &reading);
    QStringList listed;
    for (const ImportRecord& r : reading.records) listed << r.listText;
    // Four records are listed; the deceased child and the passive household are left out.
    EXPECT_EQ(listed, (QStringList{"Berg, van der, johannes pieter (2001)",
                                   "Berg, van der-de Vries, Maria Louise (2001)", "Berg, van der, Pieter (2001)",
                                   "Öztürk, Zoë (2003)"}));
    EXPECT_EQ(reading.deceased, QStringList{"2001, van der Berg, Geertruida"});
    // Six lines are read and four are active. The empty strings are blank lines in the report, and
    // the deceased are named at its end.
    EXPECT_EQ(outcome.counts,
              (QStringList{"Nr of records in file: 6", "", "Nr of active records: 4", "Nr of records selected: 4",
                           "Nr of families added: 2", "Nr of families updated: 0", "Nr of partners updated: 1",
                           "Nr of family members added: 1", "Nr of family members updated: 0",
                           "Nr of persons without family: 0", "", "Deceased are not automatically updated.",
                           "You can do this manually. These are the deceased:", "2001, van der Berg, Geertruida"}));

    const bool oyl = c.kind == ImportKind::ContactsOyl;
    // The household row: con_member_notes holds a line with the pinned date and both first names.
    // con_children is 1 because the deceased child is not imported. con_ext_notes joins the notes
    // of head and spouse only in the ContactsOyl layout.
    EXPECT_EQ(
        Row("select con_type_id, con_fullname, con_initials, con_firstname, con_adres1, con_postcode, con_city, "
            "con_telhome, con_telgsm, con_email, con_member_notes, con_birthday, con_part_start, con_part_end, "
            "con_baptday, con_profday, con_sex_type_id, con_marital_type_id, con_member_type_id, con_area_type_id, "
            "con_ext_notes, con_children, con_part_fullname, con_part_initials, con_part_firstname, "
            "con_part_birthday, con_part_sex_type_id, con_part_member_type_id from Contacts where con_member_ref='2001'"),
        (QStringList{QString::number(MemberHousehold()), "Berg, van der", "J.P.", "Jan", "Kerkstraat 12a", "7411 AB",
                     "Northbrook", "0570-123456", "06-1234", "jan@example.org; mies@example.org",
                     "Havrel 13-Dec-2026, johannes pieter & Maria Louise", "1960-03-12", "1985-06-01", "-",
                     "1960-04-20", "1978-04-01", IdText("SexTypes", "Male"), IdText("MaritalTypes", "Married"),
                     IdText("MemberTypes", "Confessing member"), IdText("AreaTypes", "North"),
                     oyl ? "Elder; sings\nLine one\nline two" : "-", "1", "Berg, van der-de Vries", "M.L.", "Mies",
                     "1961-05-05", IdText("SexTypes", "Female"), IdText("MemberTypes", "Baptised member")}));
    // A widow keeps her marriage date as con_part_start, her divorce date is dropped, leaving
    // con_part_end NULL, and with no child lines con_children is 0.
    EXPECT_EQ(Row("select con_fullname, con_part_start, con_part_end, con_marital_type_id, con_children from Contacts "
                  "where con_member_ref='2003'"),
              (QStringList{"Öztürk", "1970-01-01", "-", IdText("MaritalTypes", "Widowed"), "0"}));
    // The child's call name is fam_firstname, and its full first names go to fam_notes.
    EXPECT_EQ(Row("select fam_family_type_id, fam_sex_type_id, fam_fullname, fam_initials, fam_firstname, fam_notes, "
                  "fam_birthday, fam_member_type_id from Family"),
              (QStringList{IdText("FamilyTypes", "Son"), IdText("SexTypes", "Male"), "Berg, van der", "P.", "Piet",
                           "Pieter", "1990-02-01", IdText("MemberTypes", "Baptised member")}));
    EXPECT_EQ(Count("Contacts"), 2);  // neither the passive household nor the deceased child
    EXPECT_EQ(Count("Family"), 1);
  }
}

// A generated file of either kind imported twice: the second time updates every household and
// member and adds nothing, and the rows come out the same.
TEST_F(ContactImport, ImportingTheSameFileTwiceAddsNothing) {
  struct Case {
    MemberFileLayout layout;
    ImportKind kind;
  };
  for (const Case& c : {Case{MemberFileLayout::Oyl, ImportKind::ContactsOyl},
                        Case{MemberFileLayout::Tarsin, ImportKind::ContactsTarsin},
                        Case{MemberFileLayout::ContactsCsv, ImportKind::ContactsCsv}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    RunSql("delete from Family");
    RunSql("delete from Contacts");
    MemberFileOptions options;
    // The summary reports how many lines, partners, children, passive and deceased entries were
    // generated for the 60 households.
    options.households = 60;
    MemberFileSummary summary;
    const QString path = dir.filePath("generated.csv");
    ASSERT_TRUE(WriteMemberFile(path, c.layout, options, nullptr, &summary));
    ASSERT_GT(summary.children, 20);
    // The generator gives the same text on each call with the same options, so both imports below
    // read identical data.
    EXPECT_EQ(MemberFileText(c.layout, options), MemberFileText(c.layout, options));

    ImportReading reading;
    const ImportOutcome first = ImportAll({c.kind, path}, &reading);
    // linesRead counts every data line, passive and deceased ones included.
    EXPECT_EQ(reading.linesRead, summary.lines);
    EXPECT_EQ(reading.deceased.size(), summary.deceased);
    // The contacts layout has no status column, so only the member layouts must carry deceased and
    // passive lines.
    if (c.kind != ImportKind::ContactsCsv) {
      EXPECT_GT(summary.deceased, 0);
      EXPECT_GT(summary.passive, 0);
    }
    EXPECT_TRUE(first.counts.contains(QStringLiteral("Nr of families added: %1").arg(summary.households)));
    EXPECT_TRUE(first.counts.contains(QStringLiteral("Nr of partners updated: %1").arg(summary.partners)));
    EXPECT_TRUE(first.counts.contains(QStringLiteral("Nr of family members added: %1").arg(summary.children)));
    EXPECT_TRUE(first.counts.contains(QStringLiteral("Nr of persons without family: 0")));
    EXPECT_EQ(Count("Contacts"), summary.households);
    EXPECT_EQ(Count("Family"), summary.children);
    const QStringList before = Everything();

    // The second import of the same file finds every household and child, updates each one and
    // adds nothing.
    const ImportOutcome second = ImportAll({c.kind, path});
    EXPECT_TRUE(second.counts.contains(QStringLiteral("Nr of families added: 0")));
    EXPECT_TRUE(second.counts.contains(QStringLiteral("Nr of families updated: %1").arg(summary.households)));
    EXPECT_TRUE(second.counts.contains(QStringLiteral("Nr of family members added: 0")));
    EXPECT_TRUE(second.counts.contains(QStringLiteral("Nr of family members updated: %1").arg(summary.children)));
    // Every column of every row is unchanged. Updating with the same data must not, for example,
    // add a partner's e-mail or notes a second time.
    EXPECT_EQ(Everything(), before);
  }
}

TEST_F(ContactImport, AFaultOnLineSevenIsReportedAndNothingIsWritten) {
  QByteArray csv = kCsvHeader, oyl = kOylHeader;
  for (int i = 0; i < 5; ++i) {
    csv += Contact({{"FamCode", QString::number(100 + i)}, {"Name", "Fine"}, {"BirthDate", "01-01-1970"}});
    oyl += Member({{kStatus, "1"}, {kCode, QString::number(100 + i)}, {kSurname, "Fine"}});
  }
  struct Case {
    const char* name;
    ImportKind kind;
    QByteArray line7;
    const char* error;
  };
  // Each case breaks one field: a date that does not exist, a list value the lists lack, a
  // non-numeric child count, a 21-character code where at most 20 fit, and an empty household
  // code.
  const Case cases[] = {
      {"date", ImportKind::ContactsCsv, Contact({{"FamCode", "7"}, {"BirthDate", "31-02-1970"}}),
       "Line 7, BirthDate: \"31-02-1970\" is not a date."},
      {"gender", ImportKind::ContactsCsv, Contact({{"FamCode", "7"}, {"Gender", "Unknown"}}),
       "Line 7, Gender: \"Unknown\" is not in the list Gender."},
      {"section", ImportKind::ContactsCsv, Contact({{"FamCode", "7"}, {"Section", "Mars_"}}),
       "Line 7, Section: \"Mars_\" is not in the list Section."},
      {"children", ImportKind::ContactsCsv, Contact({{"FamCode", "7"}, {"Children", "two"}}),
       "Line 7, Children: \"two\" is not a number of children."},
      {"long code", ImportKind::ContactsCsv, Contact({{"FamCode", "123456789012345678901"}}),
       "Line 7, FamCode: \"123456789012345678901\" is longer than 20 characters."},
      {"no code", ImportKind::ContactsCsv, Contact({{"Name", "Nobody"}}),
       "Line 7, FamCode: the household code is empty."},
      {"member date", ImportKind::ContactsOyl, Member({{kStatus, "1"}, {kCode, "7"}, {kBaptism, "2001-13-01"}}),
       "Line 7, DoopDatum: \"2001-13-01\" is not a date."},
      {"membership", ImportKind::ContactsOyl, Member({{kStatus, "1"}, {kCode, "7"}, {kMembership, "Elder%"}}),
       "Line 7, KerkelijkeStaat: \"Elder%\" is not in the list Membership."},
      {"marital", ImportKind::ContactsOyl, Member({{kStatus, "1"}, {kCode, "7"}, {kMarital, "Engaged"}}),
       "Line 7, BurgerlijkeStaat: \"Engaged\" is not in the list Marital state."},
  };
  for (const Case& c : cases) {
    const QByteArray& before = c.kind == ImportKind::ContactsCsv ? csv : oyl;
    // Each case writes its own file named after the case.
    const ImportJob job{c.kind, File(QString::fromLatin1(c.name), before + c.line7)};
    ImportReading reading = ReadImportFile(CurrentDatabase(), job);
    EXPECT_EQ(reading.errors, QStringList{QString::fromLatin1(c.error)}) << c.name;
    // A reading with an error holds no records, so the marking loop does nothing. RunImport must
    // still refuse to commit and leave Contacts empty.
    EXPECT_TRUE(reading.records.isEmpty()) << c.name;
    for (ImportRecord& r : reading.records) r.marked = true;
    EXPECT_FALSE(RunImport(CurrentDatabase(), job, reading, MemberHousehold()).committed) << c.name;
    EXPECT_EQ(Count("Contacts"), 0) << c.name;
  }

  // A missing column is named as the kind names it; the member header is compared without
  // its decorations.
  ImportReading missing = ReadImportFile(
      CurrentDatabase(), {ImportKind::ContactsTarsin, File("m.csv", "Recordkode;L_PEKODE;Relatie_Kode\r\n1;2;3\r\n")});
  ASSERT_GE(missing.errors.size(), 3);
  // Recordkode matches, and L_PEKODE and Relatie_Kode count as PeKode and RelatieKode, so the
  // first missing field named is Geslacht. PersoonsNotitie is not required of this layout, because
  // its header has no such column.
  EXPECT_EQ(missing.errors.mid(0, 3), (QStringList{"Your import file does not contain all required fields.",
                                                   "These are the missing fields:", "Geslacht"}));
  EXPECT_FALSE(missing.errors.contains("PeKode"));
  EXPECT_FALSE(missing.errors.contains("RelatieKode"));
  EXPECT_FALSE(missing.errors.contains("PersoonsNotitie"));
}

TEST_F(ContactImport, EncodingsAndQuotedFieldsKeepEveryName) {
  const QString names[] = {QStringLiteral("Bäcker"), QStringLiteral("Lefèvre"), QStringLiteral("Núñez")};
  QString text = QString::fromLatin1(kCsvHeader);
  int code = 1;
  for (const QString& name : names)
    text += QString::fromUtf8(Contact({{"FamCode", QString::number(code++)}, {"Name", name}, {"First name", "Zoë"},
                                       {"Notes", "\"Quoted\"; and\r\nbroken"}}));
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"utf-8", text.toUtf8()},
      {"utf-8 with bom", "\xEF\xBB\xBF" + text.toUtf8()},
      {"windows-1252", QStringEncoder(QStringEncoder::Latin1).encode(text)},
  };
  for (const Case& c : cases) {
    RunSql("delete from Contacts");
    ImportAll({ImportKind::ContactsCsv, File(QString::fromLatin1(c.name), c.bytes)});
    const RowSet rows = OpenRecords("select con_fullname, con_firstname, con_notes from Contacts order by con_id");
    ASSERT_EQ(rows.Count(), 3) << c.name;
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(rows.At(r, 0).toString(), names[r]) << c.name;
      EXPECT_EQ(rows.At(r, 1).toString(), "Zoë") << c.name;
      // The note comes back whole, with its inner quotes and its CR LF.
      EXPECT_EQ(rows.At(r, 2).toString(), "\"Quoted\"; and\r\nbroken") << c.name;
    }
  }
}

// Children of the same initials stay apart, also when the administration has no birth date for
// them, and find their own rows again on the next import.
TEST_F(ContactImport, ChildrenOfTheSameInitialsStayApart) {
  QByteArray file = kOylHeader;
  file += Member({{kStatus, "1"}, {kCode, "8001"}, {kRelation, "1"}, {kSurname, "Visser"}, {kFirstNames, "Kees"}});
  // All three children's names start with J, so they share the initial "J.". Two have no birth
  // date, so initials and birth date alone cannot tell them apart.
  file += Member({{kStatus, "1"}, {kCode, "8001"}, {kRelation, "kind"}, {kSurname, "Visser"}, {kCallName, "Joost"},
                  {kFirstNames, "Joost"}, {kBirth, "01-01-2001"}});
  file += Member({{kStatus, "1"}, {kCode, "8001"}, {kRelation, "kind"}, {kSurname, "Visser"}, {kCallName, "Jet"},
                  {kFirstNames, "Jet"}});
  file += Member({{kStatus, "1"}, {kCode, "8001"}, {kRelation, "kind"}, {kSurname, "Visser"}, {kCallName, "Jip"},
                  {kFirstNames, "Jip"}});
  const ImportJob job{ImportKind::ContactsOyl, File("twins.csv", file)};
  // The first run adds three Family rows and the second updates the same three. In id order they
  // keep their own names and birth dates each time.
  for (const char* counted : {"Nr of family members added: 3", "Nr of family members updated: 3"}) {
    const ImportOutcome outcome = ImportAll(job);
    EXPECT_TRUE(outcome.counts.contains(QLatin1String(counted))) << counted;
    EXPECT_EQ(Row("select group_concat(fam_firstname || ' ' || ifnull(fam_birthday, '-'), ', ') from "
                  "(select * from Family order by fam_id)"),
              QStringList{"Joost 2001-01-01, Jet -, Jip -"});
    // The household counts three children after both runs.
    EXPECT_EQ(Row("select con_children from Contacts"), QStringList{"3"});
  }
}

TEST_F(ContactImport, AChildBeforeItsHeadIsAPersonWithoutFamily) {
  QByteArray file = kOylHeader;
  // The child and the partner (relation 3) come before the head (relation 1), so the household
  // does not exist yet when they are read.
  file += Member({{kStatus, "1"}, {kCode, "3001"}, {kRelation, "kind"}, {kSurname, "Kowalski"}, {kFirstNames, "Ewa"}});
  file += Member({{kStatus, "1"}, {kCode, "3001"}, {kRelation, "3"}, {kSurname, "Kowalska"}, {kFirstNames, "Anna"}});
  file += Member({{kStatus, "1"}, {kCode, "3001"}, {kRelation, "1"}, {kSurname, "Kowalski"}, {kFirstNames, "Jan"}});
  const ImportJob job{ImportKind::ContactsOyl, File("members.csv", file)};
  const ImportOutcome first = ImportAll(job);
  // Row numbers are file line numbers with the header as 1, so the child and the partner are rows
  // 2 and 3. The double space is part of the message.
  EXPECT_EQ(first.notes, (QStringList{"Cannot import row  2 (person without family)",
                                      "Cannot import row  3 (person without family)"}));
  EXPECT_TRUE(first.counts.contains("Nr of persons without family: 2"));
  EXPECT_EQ(Count("Family"), 0);
  // The head is added, but the partner read before it was not placed on it.
  EXPECT_EQ(Row("select con_part_fullname from Contacts"), QStringList{"-"});

  // Once the household exists, the same file places them.
  const ImportOutcome second = ImportAll(job);
  EXPECT_TRUE(second.notes.isEmpty());
  EXPECT_TRUE(second.counts.contains("Nr of family members added: 1"));
  EXPECT_TRUE(second.counts.contains("Nr of partners updated: 1"));
  // The second run puts the partner on the household and counts the child.
  EXPECT_EQ(Row("select con_part_fullname, con_children from Contacts"), (QStringList{"Kowalska", "1"}));
}

TEST_F(ContactImport, APartnersEmailJoinsTheHouseholds) {
  struct Case {
    const char* name;
    const char* household;
    const char* partner;
    const char* expected;
    int notes;
  };
  // Cases: both addresses; each side empty; the partner's address already there in other letter
  // case; and a pair too long to fit together, which keeps the household's address and adds one
  // note.
  const Case cases[] = {
      {"both", "jan@example.org", "mies@example.org", "jan@example.org; mies@example.org", 0},
      {"household has none", "", "mies@example.org", "mies@example.org", 0},
      {"partner has none", "jan@example.org", "", "jan@example.org", 0},
      {"already there", "jan@example.org; MIES@example.org", "mies@example.org", "jan@example.org; MIES@example.org", 0},
      {"too long together", "johannes.van.der.berg@example.org", "maria.van.der.berg@example.org",
       "johannes.van.der.berg@example.org", 1},
  };
  for (const Case& c : cases) {
    RunSql("delete from Contacts");
    // An empty household address is stored as NULL, not as an empty string.
    RunSql("insert into Contacts (con_type_id, con_member_ref, con_fullname, con_email) values (2, '4001', 'Berg', ?)",
           {*c.household ? QVariant(QString::fromLatin1(c.household)) : QVariant()});
    // Imported twice: the partner's address and notes are there once.
    const ImportJob job{ImportKind::ContactsCsv,
                        File(c.name, kCsvHeader + Contact({{"FamCode", "4001"}, {"RelationCode", "partner"},
                                                           {"Name", "Vries"}, {"Notes", "Reads the lessons"},
                                                           {"Email", QString::fromLatin1(c.partner)}}))};
    const ImportOutcome outcome = ImportAll(job);
    ImportAll(job);
    // After two runs the partner's e-mail and notes appear only once.
    EXPECT_EQ(Row("select con_email, con_part_fullname, con_notes from Contacts"),
              (QStringList{*c.expected ? QString::fromLatin1(c.expected) : QStringLiteral("-"), "Vries",
                           "Reads the lessons"}))
        << c.name;
    // Only the first run's notes are counted, and only the too-long case gives one.
    EXPECT_EQ(outcome.notes.size(), c.notes) << c.name;
  }
}

TEST_F(ContactImport, TheChosenMembersAreListed) {
  QByteArray file = kOylHeader;
  file += Member({{kStatus, "actief"}, {kCode, "5001"}, {kRelation, "2"}, {kSurname, "Active"}, {kFirstNames, "Ann"}});
  // Judged by what each run lists: "actief" is active, "8" is passive, "vertrokken" is neither,
  // and "3" is deceased.
  file += Member({{kStatus, "8"}, {kCode, "5002"}, {kRelation, "2"}, {kSurname, "Passive"}, {kFirstNames, "Piet"}});
  file += Member({{kStatus, "vertrokken"}, {kCode, "5003"}, {kRelation, "2"}, {kSurname, "Moved"}});
  file += Member({{kStatus, "3"}, {kCode, "5004"}, {kRelation, "2"}, {kSurname, "Late"}, {kFirstNames, "Luke"}});
  const QString path = File("members.csv", file);
  struct Case {
    bool passive;
    QStringList listed;
    const char* countLine;
  };
  for (const Case& c : {Case{false, {"Active, Ann (5001)"}, "Nr of active records: 1"},
                        Case{true, {"Passive, Piet (5002)"}, "Nr of passive records: 1"}}) {
    ImportJob job{ImportKind::ContactsOyl, path};
    // With passiveMembers set, only the passive household is listed and counted.
    job.passiveMembers = c.passive;
    ImportReading reading;
    const ImportOutcome outcome = ImportAll(job, &reading);
    QStringList listed;
    for (const ImportRecord& r : reading.records) listed << r.listText;
    EXPECT_EQ(listed, c.listed);
    // All four lines are read whichever members are chosen, and the deceased line is named each
    // time.
    EXPECT_EQ(reading.linesRead, 4);
    EXPECT_EQ(reading.deceased, QStringList{"5004, Late, Luke"});
    EXPECT_TRUE(outcome.counts.contains(QLatin1String(c.countLine)));
  }
  // Both runs write into the same database, giving one household from each run.
  EXPECT_EQ(Row("select group_concat(con_fullname, ',') from (select con_fullname from Contacts order by con_id)"),
            QStringList{"Active,Passive"});
}

TEST_F(ContactImport, ADeceasedMemberIsNamedButNotChanged) {
  QByteArray file = kOylHeader;
  file += Member({{kStatus, "1"}, {kCode, "6001"}, {kRelation, "1"}, {kSurname, "Mulder"}, {kFirstNames, "Henk"}});
  file += Member({{kStatus, "1"}, {kCode, "6001"}, {kRelation, "3"}, {kSurname, "Mulder"}, {kFirstNames, "Gerda"}});
  const QString path = File("members.csv", file);
  ImportAll({ImportKind::ContactsOyl, path});
  // Reads the partner columns, the death day included, and the counts of both tables, so any write
  // caused by the death would show.
  const QString partner =
      "select con_part_fullname, con_part_firstname, con_part_initials, con_part_sex_type_id, "
      "con_part_member_type_id, con_part_birthday, con_part_deathday, (select count(*) from Contacts), "
      "(select count(*) from Family) from Contacts";
  const QStringList before = Row(partner);
  ASSERT_EQ(before.first(), "Mulder");
  // The next export says that the partner died.
  file.replace("1;6001;3;", "overleden;6001;3;");
  const ImportOutcome outcome = ImportAll({ImportKind::ContactsOyl, File("later.csv", file)});
  // The last three count lines report the deceased partner by code, surname and first name.
  EXPECT_EQ(outcome.counts.mid(outcome.counts.size() - 3),
            (QStringList{"Deceased are not automatically updated.",
                         "You can do this manually. These are the deceased:", "6001, Mulder, Gerda"}));
  // Nothing changes: the deceased partner is reported, not written.
  EXPECT_EQ(Row(partner), before);
}

TEST_F(ContactImport, TheSonsTypeIsFoundByEitherSpelling) {
  const QByteArray file = kCsvHeader + Contact({{"FamCode", "7001"}, {"RelationCode", "Head of family"}}) +
                          Contact({{"FamCode", "7001"}, {"RelationCode", "child"}, {"Gender", "Male"},
                                   {"Initials", "T."}});
  // After the list value is renamed to "Sun", the male child still gets that type.
  RunSql("update FamilyTypes set type_val='Sun' where type_val='Son'");
  ImportAll({ImportKind::ContactsCsv, File("sun.csv", file)});
  EXPECT_EQ(Row("select fam_family_type_id from Family"), QStringList{IdText("FamilyTypes", "Sun")});

  // "Son-in-law", which the list also has, is no son.
  RunSql("delete from Family");
  RunSql("update FamilyTypes set type_val='Stepson' where type_val='Sun'");
  const ImportReading reading = ReadImportFile(CurrentDatabase(), {ImportKind::ContactsCsv, File("none.csv", file)});
  // Once the value is "Stepson", no list entry counts as a son, so reading fails on the child's
  // gender field before anything is written.
  EXPECT_EQ(reading.errors, QStringList{"Line 3, Gender: the list Family relationships has no \"Son\"."});
}

TEST_F(ContactImport, ACancelledImportLeavesNothing) {
  MemberFileOptions options;
  options.households = 30;
  const QString path = dir.filePath("members.csv");
  ASSERT_TRUE(WriteMemberFile(path, MemberFileLayout::Oyl, options));
  const ImportJob job{ImportKind::ContactsOyl, path};
  ImportReading reading = ReadImportFile(CurrentDatabase(), job);
  ASSERT_TRUE(reading.Ok());
  for (ImportRecord& r : reading.records) r.marked = true;
  int calls = 0;
  // All records are marked, so total equals their number. The callback returns false when done
  // reaches half, which makes calls total/2.
  const ImportOutcome outcome = RunImport(CurrentDatabase(), job, reading, MemberHousehold(), [&](int done, int total) {
    ++calls;
    EXPECT_EQ(total, reading.records.size());
    return done < total / 2;
  });
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(outcome.committed);
  EXPECT_TRUE(outcome.counts.isEmpty());
  EXPECT_EQ(calls, reading.records.size() / 2);
  // The cancel leaves both tables empty, although half the records had been reported done.
  EXPECT_EQ(Count("Contacts"), 0);
  EXPECT_EQ(Count("Family"), 0);
}

}  // namespace

namespace {

// A generated export into the demo parish, as a user tries it: every list value of the file is
// in the parish's lists, and the parish's own households stay as they were.
TEST(ContactImportDemo, AGeneratedExportGoesIntoTheDemoParish) {
  // Builds the demo sample database on disk with a fixed base date and opens it directly, apart
  // from the fixture's test database.
  QTemporaryDir dir;
  SampleOptions options;
  options.size = SampleSize::Demo;
  options.baseDate = QDate(2025, 6, 1);
  CreateSampleDatabase(dir.filePath("demo.dat"), options);
  auto db = Database::Open(dir.filePath("demo.dat"));
  // Snapshot of the parish's own households before the import.
  const RowSet before = db->OpenRecords("select * from Contacts order by con_id");

  MemberFileOptions file;
  file.households = 40;
  MemberFileSummary summary;
  const QString path = dir.filePath("members.csv");
  ASSERT_TRUE(WriteMemberFile(path, MemberFileLayout::Oyl, file, nullptr, &summary));
  const ImportJob job{ImportKind::ContactsOyl, path};
  ImportReading reading = ReadImportFile(*db, job);
  ASSERT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
  for (ImportRecord& r : reading.records) r.marked = true;
  const qint64 type = db->QueryValue("select type_id from ContactTypes where type_val='Member household'")->toLongLong();
  const ImportOutcome outcome = RunImport(*db, job, reading, type);
  ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
  EXPECT_TRUE(outcome.counts.contains(QStringLiteral("Nr of families added: %1").arg(summary.households)));
  // The import only adds: the new count is the old one plus the generated households.
  EXPECT_EQ(db->QueryValue("select count(*) from Contacts")->toInt(), before.Count() + summary.households);

  const RowSet after = db->OpenRecords("select * from Contacts order by con_id");
  // The old rows must come first in con_id order and equal the snapshot cell by cell, with the new
  // households after them.
  for (int r = 0; r < before.Count(); ++r)
    for (int c = 0; c < before.ColumnCount(); ++c) ASSERT_EQ(after.At(r, c), before.At(r, c)) << r << " " << c;
}

}  // namespace
