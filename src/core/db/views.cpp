/*
 * Builds the SQL of the stored views as name and select-statement pairs, and creates or drops them
 * on a Database. Small helpers emit SQLite expressions: null-tolerant concatenation, age in years,
 * day and month names, statistics periods, hours and money amounts. BuildViews splices these,
 * along with shared join and column fragments, into each statement. ViewDefinitions builds the
 * list once and keeps it. CreateViews creates the views in list order and DropViews drops them in
 * reverse, so a view that reads another (view_contacts_names, view_family, view_library) must be
 * added after it.
 */
#include "core/db/views.h"

#include <initializer_list>

#include "core/db/database.h"

namespace vilmara {
namespace {

// The views were first written for an engine with other rules; these pieces keep its
// results in SQLite, with built-in functions wherever they compute the same (they are far
// quicker than a call into Qt for every row).

QString Q(const char* sql) { return QString::fromLatin1(sql); }

// a & b & c: a missing part counts as empty text. Names compare without regard to case, as
// the columns they are made of.
QString Cat(std::initializer_list<QString> parts) {
  // A part that starts with a quote is a literal and is used unchanged. Every other part, a name
  // or a whole expression, is wrapped in ifnull(...,''). Cat({a, "' '", b}) gives (ifnull(a,'')||'
  // '||ifnull(b,'')) collate nocase, which is 'Smith ' when a is 'Smith' and b is null. A nested
  // Cat starts with a bracket, so it is wrapped again as a whole.
  QStringList pieces;
  for (const QString& part : parts)
    pieces << (part.startsWith(QLatin1Char('\'')) ? part : QStringLiteral("ifnull(%1,'')").arg(part));
  return QStringLiteral("(%1) collate nocase").arg(pieces.join(QStringLiteral("||")));
}

// a + ' ' + b on texts: null as soon as one part is null.
QString Plus(const char* a, const char* b) {
  // There is no ifnull here, unlike Cat: postcode '1000' with a null city gives null, not '1000 '.
  return QStringLiteral("(%1||' '||%2) collate nocase").arg(Q(a), Q(b));
}

// The age in whole years today: the difference of the years, less one while the day of the
// year has not come yet. Comparing "MM-DD" texts makes 29 February count from 1 March. Today
// is read once per statement (an uncorrelated subquery), not once per row: the local date is
// the program's own function, and a call into it for every person of a large parish costs
// more than the rest of the statement.
QString Age(const char* date) {
  // Birthday '1980-06-15' with today '2024-03-01': 2024 - 1980 = 44, and '03-01' < '06-15' is true
  // (1), so the age is 43. On 15 June the comparison is false (0) and the age is 44. A null or
  // empty date gives null, not 0. %1 appears several times, so the date expression is evaluated
  // more than once per row.
  return QStringLiteral("(case when %1 is null or %1='' then null else cast(strftime('%Y',(select date())) as integer)"
                        "-cast(substr(%1,1,4) as integer)-(strftime('%m-%d',(select date()))<substr(%1,6,5)) end)")
      .arg(Q(date));
}

// Dates are ISO texts, so their parts are read with substr; the weekday comes from the
// day number: julianday + 1.5, rounded down, is a whole day number that is a multiple of 7
// on Sundays. Patterns name the date "@" (a printf pattern would read as a place marker of
// QString::arg).
QString OnDate(const char* pattern, const char* date) { return Q(pattern).replace(QLatin1Char('@'), Q(date)); }

// The English abbreviated day name, as 'ddd' gave it.
QString DayName(const char* date) {
  // The day number modulo 7 picks a three-letter slice: 0 (Sunday) starts at 1 and gives 'Sun', 1
  // starts at 4 and gives 'Mon', up to 6, which starts at 19 and gives 'Sat'. A null or unreadable
  // date makes julianday null, so the name is null.
  return OnDate("substr('SunMonTueWedThuFriSat',1+3*(cast(julianday(@)+1.5 as integer)%7),3)", date);
}

QString MonthName(const char* date) {
  // The month text is used as a number: '2024-03-07' gives 3*3-2 = 7 and so 'Mar', and month 12
  // gives 34 and so 'Dec'.
  return OnDate("substr('JanFebMarAprMayJunJulAugSepOctNovDec',3*substr(@,6,2)-2,3)", date);
}

// 'mmm yyyy'
QString MonthYear(const char* date) { return MonthName(date) + OnDate("||' '||substr(@,1,4)", date); }

// The date as the program shows it, dd-mmm-yyyy.
QString ShownDate(const char* date) {
  // '2024-03-07' becomes '07-Mar-2024'. A null date makes every || null, so the whole result is
  // null, which Cat then turns into empty text.
  return OnDate("substr(@,9,2)||'-'||", date) + MonthName(date) + OnDate("||'-'||substr(@,1,4)", date);
}

// The periods of the statistics: year, year-month and year-week. The week starts on Sunday
// and the week that holds 1 January is week 1, so the week is the count of Sundays since the
// week of 1 January. A row without a date falls in period "-".
QString Periods(const char* date) {
  // The pattern holds three select-list items with their aliases, so Periods can only stand where
  // a list of columns is written. Integer division of the day number by 7 counts weeks that start
  // on Sunday, and the week of 1 January is subtracted with 1 added. A date in the same week as 1
  // January gives PerW '2024-01', padded to two digits by printf.
  return OnDate("cast(substr(@,1,4) as integer) as PerY, "
                "ifnull(substr(@,1,7),'-') as PerM, "
                "ifnull(substr(@,1,5)||printf('%02d',cast(julianday(@)+1.5 as integer)/7"
                "-cast(julianday(@,'start of year')+1.5 as integer)/7+1),'-') as PerW",
                date);
}

// Hours between two "hh:mm" texts. An end before the start lies after midnight: 23:30 to
// 00:30 is one hour.
QString Hours(const char* start, const char* end) {
  // substr(x,-2) takes the last two characters as minutes. 09:00 to 10:30 gives 630 - 540 = 90,
  // then (90 + 1440) % 1440 = 90, which is 1.5 hours. 23:30 to 00:30 gives 30 - 1410 = -1380, then
  // +1440 = 60, which is 1.0 hours. Equal times give 0.
  const QString minutes =
      QStringLiteral("((substr(%1,1,2)*60+substr(%1,-2))-(substr(%2,1,2)*60+substr(%2,-2)))").arg(Q(end), Q(start));
  return QStringLiteral("(") + minutes + QStringLiteral("+1440)%1440/60.0");
}

// Money is stored in ten-thousandths; the views show it as a decimal amount.
QString Amount(const char* units) { return QStringLiteral("%1/10000.0").arg(Q(units)); }

// The taxable part of an amount, rounded to the ten-thousandth.
QString TaxBase(const char* units) {
  // The expression names TaxTypes.type_tax, so it only works in a statement that joins TaxTypes,
  // as kTaxJoins does. 1000000 units (100.00) at type_tax 21 give 1000000*21/100.0 = 210000,
  // rounded, then 21.0.
  return QStringLiteral("round(%1*TaxTypes.type_tax/100.0)/10000.0").arg(Q(units));
}

// Starts with the from clause. Every join is inner, so a contact whose list row is missing drops
// out, partner lists included. The _1 aliases stand for the partner's sex and member rows, which
// search_contacts selects under those names.
const char* const kContactsListJoins =
    " from Contacts"
    " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
    " join SexTypes on SexTypes.type_id=Contacts.con_sex_type_id"
    " join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"
    " join MaritalTypes on MaritalTypes.type_id=Contacts.con_marital_type_id"
    " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"
    " join SexTypes as SexTypes_1 on SexTypes_1.type_id=Contacts.con_part_sex_type_id"
    " join MemberTypes as MemberTypes_1 on MemberTypes_1.type_id=Contacts.con_part_member_type_id";

// The household part of search_contacts_extra. The lists around the contact were outer
// joins there; every reference names a list row, so they only keep a row whose list row
// went missing.
const char* const kContactsExtraHousehold =
    " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
    " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"
    " join FamilyTypes on FamilyTypes.type_id=Family.fam_family_type_id"
    " left join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"
    " left join SexTypes on SexTypes.type_id=Contacts.con_sex_type_id"
    " left join MaritalTypes on MaritalTypes.type_id=Contacts.con_marital_type_id"
    " left join MemberTypes as MemberTypes_2 on MemberTypes_2.type_id=Contacts.con_part_member_type_id"
    " left join SexTypes as SexTypes_1 on SexTypes_1.type_id=Contacts.con_part_sex_type_id";

// Both branches of search_contacts_extra open with this same column list, so their columns line
// up. It ends in "family, ", and the caller goes on with the family member's columns. It names
// SexTypes_1 and MemberTypes_2, which only kContactsExtraHousehold joins.
QString ContactsExtraHead() {
  return Q("select Contacts.con_id, ContactTypes.type_val as type, Contacts.con_fullname, Contacts.con_initials, "
           "Contacts.con_firstname, SexTypes.type_val as con_sex, MemberTypes.type_val as con_member, "
           "Contacts.con_birthday, ") +
         Age("Contacts.con_birthday") +
         Q(" as con_age, Contacts.con_deathday, Contacts.con_baptday, Contacts.con_profday, "
           "Contacts.con_part_fullname, Contacts.con_part_initials, Contacts.con_part_firstname, "
           "SexTypes_1.type_val as part_sex, MemberTypes_2.type_val as part_member, Contacts.con_part_birthday, ") +
         Age("Contacts.con_part_birthday") +
         Q(" as con_part_age, Contacts.con_part_deathday, Contacts.con_part_baptday, Contacts.con_part_profday, "
           "Contacts.con_adres1, Contacts.con_adres2, Contacts.con_postcode, Contacts.con_city, "
           "AreaTypes.type_val as area, MaritalTypes.type_val as marital, Contacts.con_part_start, "
           "Contacts.con_part_end, Contacts.con_children, Contacts.con_telhome, Contacts.con_telwork, "
           "Contacts.con_telgsm, Contacts.con_email, Contacts.con_fax, Contacts.con_member_ref, "
           "Contacts.con_member_notes, Contacts.con_keywords, Contacts.con_spec1, Contacts.con_spec2, "
           "Contacts.con_spec3, Contacts.con_notes, FamilyTypes.type_val as family, ");
}

// The sort columns; con_sex_srt and con_member_srt repeat sex_srt and member_srt under the
// names search_contacts uses, so that one sort choice serves both.
const char* const kContactsExtraSorts =
    "ContactTypes.type_srt, SexTypes.type_srt as sex_srt, MemberTypes.type_srt as member_srt, "
    "SexTypes_1.type_srt as part_sex_srt, AreaTypes.type_srt as area_srt, "
    "MemberTypes_2.type_srt as part_member_srt, MaritalTypes.type_srt as marital_srt, "
    "FamilyTypes.type_srt as family_srt, SexTypes_2.type_srt as fam_sex_srt, "
    "MemberTypes_1.type_srt as fam_member_srt, "
    "SexTypes.type_srt as con_sex_srt, MemberTypes.type_srt as con_member_srt";

// Starts with the from clause, so it is appended right after a select list.
const char* const kRosterJoins =
    " from Roster"
    " join YearTypes on YearTypes.type_id=Roster.rost_year_type_id"
    " join SermonTypes on SermonTypes.type_id=Roster.rost_sermon_type_id"
    " join PlaceTypes on PlaceTypes.type_id=Roster.rost_place_type_id"
    " join ChurchTypes on ChurchTypes.type_id=Roster.rost_church_type_id";

// Starts with the from clause and joins TaxTypes, which TaxBase needs.
const char* const kTaxJoins =
    " from Tax"
    " join TaxTypes on TaxTypes.type_id=Tax.tax_type_id"
    " join BankTypes on BankTypes.type_id=Tax.tax_bank_type_id"
    " join PlaceTypes on PlaceTypes.type_id=Tax.tax_place_type_id";

// Has no from clause: the caller writes "from Library" before it.
const char* const kLibraryJoins =
    " join LibraryTypes on LibraryTypes.type_id=Library.lib_type_id"
    " join SermonTypes on SermonTypes.type_id=Library.lib_sermon_type_id"
    " join YearTypes on YearTypes.type_id=Library.lib_year_type_id";

// Ends with ", " so the caller's sort columns follow. It reads BibleTypes and BibleRefs, so it
// only fits statements that join both, as search_library and search_library_extra do.
const char* const kLibraryColumns =
    "Library.lib_id, LibraryTypes.type_val as type, Library.lib_author, Library.lib_title, "
    "Library.lib_subtitle, Library.lib_source, Library.lib_publisher, Library.lib_edition, Library.lib_page, "
    "Library.lib_remark, Library.lib_subject, BibleTypes.type_val as bible, BibleRefs.bible_ref, "
    "BibleRefs.bible_notes, SermonTypes.type_val as sermon, YearTypes.type_val as year, Library.lib_keywords, "
    "Library.lib_spec1, Library.lib_spec2, Library.lib_spec3, Library.lib_spec4, Library.lib_notes, "
    "Library.lib_files, ";

// Views are added in creation order, and a view that reads another view must be added after that
// view.
std::vector<ViewDefinition> BuildViews() {
  std::vector<ViewDefinition> v;
  // Pairs each name with its select; the name is used as is in the create and drop statements.
  auto add = [&v](const char* name, const QString& sql) { v.push_back({Q(name), sql}); };

  // Every contact by its shown name, and a row 0 with empty texts that stands for "no contact".
  add("view_contacts_names",
      Q("select Contacts.con_id, ") +
          Cat({Q("Contacts.con_fullname"), Q("' '"), Q("Contacts.con_initials"), Q("', '"),
               Q("Contacts.con_firstname")}) +
          Q(" as con_name, Contacts.con_fullname as con_srt from Contacts"
            " union all select 0, '', '' from ContactTypes where type_id=1"));

  // The contact's name is made here from Contacts itself rather than through
  // view_contacts_names: joining that compound view builds every household's name on each read,
  // even when only one day is asked for. The rows are the same: an appointment whose contact is
  // gone still drops out, and one without a contact (0) keeps an empty name.
  const QString agendaRows =
      Q("select Agenda.ag_id, Agenda.ag_con_id, Agenda.ag_date, ") + DayName("Agenda.ag_date") +
      Q(" as day, Agenda.ag_start, Agenda.ag_end, iif(Agenda.ag_free<>0,'No duty',CommTypes.type_val) as type, ") +
      Cat({Q("iif(Agenda.ag_con_id=0,'',") +
               Cat({Q("Contacts.con_fullname"), Q("' '"), Q("Contacts.con_initials"), Q("', '"),
                    Q("Contacts.con_firstname")}) +
               Q(")"),
           Q("' '"), Q("Agenda.ag_fam"), Q("' '"), Q("Agenda.ag_persons")}) +
      Q(" as con_name, Agenda.ag_subject, Agenda.ag_place from Agenda"
        " left join Contacts on Contacts.con_id=Agenda.ag_con_id"
        " join CommTypes on CommTypes.type_id=Agenda.ag_type_id"
        " where (Contacts.con_id is not null or Agenda.ag_con_id=0)");
  // The left join plus the where clause keeps an appointment only when its contact still exists or
  // its contact is 0. The iif puts an empty name part for contact 0, and a free appointment shows
  // 'No duty' as its type.
  add("view_agenda", agendaRows);

  // The union appends the services, with -1 as the contact id and 'Service' as the type, and
  // matches the ten columns of agendaRows one by one. Services with place type 1, or with
  // rost_free set, are left out.
  add("view_agenda_rost",
      agendaRows +
          Q(" union all select Roster.rost_id, -1, Roster.rost_date, ") + DayName("Roster.rost_date") +
          Q(", Roster.rost_time, Roster.rost_end, 'Service', '', ") +
          Cat({Q("Roster.rost_subject"), Q("' '"), Q("SermonTypes.type_val"), Q("' '"), Q("YearTypes.type_val")}) +
          Q(", PlaceTypes.type_val") + Q(kRosterJoins) +
          Q(" where Roster.rost_place_type_id<>1 and Roster.rost_free=0"));

  // In SQLite a cross join keeps Agenda as the outer loop. With its on clause it acts as an inner
  // join, so an appointment drops out when no row of view_contacts_names has its contact id.
  // Contact 0 matches the row 0 of empty texts, which exists only while ContactTypes has type_id
  // 1.
  add("search_agenda",
      Q("select Agenda.ag_id, Agenda.ag_date, Agenda.ag_start, Agenda.ag_end, "
        "iif(Agenda.ag_free<>0,'No duty',CommTypes.type_val) as type, view_contacts_names.con_name, "
        "Agenda.ag_fam, Agenda.ag_persons, Agenda.ag_subject, PlaceTypes.type_val as place, Agenda.ag_place, "
        "Agenda.ag_spec1, Agenda.ag_spec2, Agenda.ag_notes, CommTypes.type_srt, PlaceTypes.type_srt as place_srt "
        "from Agenda"
        " cross join view_contacts_names on view_contacts_names.con_id=Agenda.ag_con_id"
        " join CommTypes on CommTypes.type_id=Agenda.ag_type_id"
        " join PlaceTypes on PlaceTypes.type_id=Agenda.ag_place_type_id"));

  // Unlinked members with their own data; linked relations with the related contact's data,
  // seen from both contacts.
  const char* const linkedFamily =
      "Contacts.con_fullname, Contacts.con_initials, Contacts.con_firstname, SexTypes.type_val as sex, "
      "MemberTypes.type_val as member, Contacts.con_birthday, ";
  // Opens the from clause with Family and FamilyTypes; each linked branch then joins Contacts on
  // the other end of the link.
  const char* const linkedFamilyTail =
      ", Contacts.con_deathday, Contacts.con_baptday, Contacts.con_profday, Contacts.con_notes, "
      "FamilyTypes.type_srt as family_srt, Family.fam_rel_con_id from Family"
      " join FamilyTypes on FamilyTypes.type_id=Family.fam_family_type_id";
  // The sex and member lists are joined on the related contact's columns, not on the Family row.
  const char* const linkedLists =
      " join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"
      " join SexTypes on SexTypes.type_id=Contacts.con_sex_type_id";
  // The first branch lists unlinked members with the Family row's own data, lists and age. The
  // other two list each link twice: under fam_con_id with the related contact's data, and under
  // fam_rel_con_id with the first contact's data. In the third branch fam_rel_con_id fills the
  // fam_con_id column. con_name is always the name of the contact the row is listed under.
  add("view_family",
      Q("select Family.fam_id, Family.fam_con_id, view_contacts_names.con_name, FamilyTypes.type_val as type, "
        "Family.fam_fullname, Family.fam_initials, Family.fam_firstname, SexTypes.type_val as sex, "
        "MemberTypes.type_val as member, Family.fam_birthday, ") +
          Age("Family.fam_birthday") +
          Q(" as fam_age, Family.fam_deathday, Family.fam_baptday, Family.fam_profday, Family.fam_notes, "
            "FamilyTypes.type_srt as family_srt, Family.fam_rel_con_id from Family"
            " join FamilyTypes on FamilyTypes.type_id=Family.fam_family_type_id"
            " join MemberTypes on MemberTypes.type_id=Family.fam_member_type_id"
            " join SexTypes on SexTypes.type_id=Family.fam_sex_type_id"
            " join view_contacts_names on view_contacts_names.con_id=Family.fam_con_id"
            " where Family.fam_rel_con_id=0"
            " union all select Family.fam_id, Family.fam_con_id, view_contacts_names.con_name, "
            "FamilyTypes.type_val, ") +
          Q(linkedFamily) + Age("Contacts.con_birthday") + Q(linkedFamilyTail) +
          Q(" join Contacts on Contacts.con_id=Family.fam_rel_con_id") + Q(linkedLists) +
          Q(" join view_contacts_names on view_contacts_names.con_id=Family.fam_con_id"
            " where Family.fam_rel_con_id>0"
            " union all select Family.fam_id, Family.fam_rel_con_id, view_contacts_names.con_name, "
            "FamilyTypes.type_val, ") +
          Q(linkedFamily) + Age("Contacts.con_birthday") + Q(linkedFamilyTail) +
          Q(" join Contacts on Contacts.con_id=Family.fam_con_id") + Q(linkedLists) +
          Q(" join view_contacts_names on view_contacts_names.con_id=Family.fam_rel_con_id"
            " where Family.fam_rel_con_id>0"));

  // The head's name puts ', ' before the first name, while the partner's uses a plain space.
  // con_place is null when either postcode or city is null, because Plus has no ifnull.
  add("view_contacts_list",
      Q("select Contacts.con_id, ") +
          Cat({Q("Contacts.con_fullname"), Q("' '"), Q("Contacts.con_initials"), Q("', '"),
               Q("Contacts.con_firstname")}) +
          Q(" as con_name, ") +
          Cat({Q("Contacts.con_part_fullname"), Q("' '"), Q("Contacts.con_part_initials"), Q("' '"),
               Q("Contacts.con_part_firstname")}) +
          Q(" as con_part_name, Contacts.con_adres1 as con_adres, ") +
          Plus("Contacts.con_postcode", "Contacts.con_city") +
          Q(" as con_place, AreaTypes.type_val as area, Contacts.con_telhome, Contacts.con_telwork, "
            "Contacts.con_telgsm, Contacts.con_fax, Contacts.con_email, ContactTypes.type_val as type from Contacts"
            " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
            " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"));

  // Everyone of a household by name and date of birth, for the choice of a family member.
  add("view_contacts_all",
      Q("select ") +
          Cat({Q("con_fullname"), Q("' '"), Q("con_initials"), Q("', '"), Q("con_firstname"), Q("' ('"),
               ShownDate("con_birthday"), Q("')'")}) +
          Q(" as fam_name, 'Head of family' as type, con_id from Contacts union all select ") +
          Cat({Q("con_part_fullname"), Q("' '"), Q("con_part_initials"), Q("', '"), Q("con_part_firstname"),
               Q("' ('"), ShownDate("con_part_birthday"), Q("')'")}) +
          Q(", 'Partner', con_id from Contacts where trim(con_part_fullname)<>'' union all select ") +
          Cat({Q("fam_fullname"), Q("' '"), Q("fam_initials"), Q("', '"), Q("fam_firstname"), Q("' ('"),
               ShownDate("fam_birthday"), Q("')'")}) +
          Q(", type, fam_con_id from view_family"));

  // Uses the inner joins of kContactsListJoins, so a contact with a missing list row drops out.
  // expl joins the three name parts with no separator, with null parts as empty text, and compares
  // without regard to case.
  add("search_contacts",
      Q("select Contacts.con_id, ContactTypes.type_val as type, Contacts.con_fullname, Contacts.con_initials, "
        "Contacts.con_firstname, SexTypes.type_val as con_sex, MemberTypes.type_val as con_member, "
        "Contacts.con_birthday, ") +
          Age("Contacts.con_birthday") +
          Q(" as con_age, Contacts.con_deathday, Contacts.con_baptday, Contacts.con_profday, "
            "Contacts.con_part_fullname, Contacts.con_part_initials, Contacts.con_part_firstname, "
            "SexTypes_1.type_val as part_sex, MemberTypes_1.type_val as part_member, Contacts.con_part_birthday, ") +
          Age("Contacts.con_part_birthday") +
          Q(" as con_part_age, Contacts.con_part_deathday, Contacts.con_part_baptday, Contacts.con_part_profday, "
            "Contacts.con_adres1, Contacts.con_adres2, Contacts.con_postcode, Contacts.con_city, "
            "AreaTypes.type_val as area, MaritalTypes.type_val as marital, Contacts.con_part_start, "
            "Contacts.con_part_end, Contacts.con_children, Contacts.con_telhome, Contacts.con_telwork, "
            "Contacts.con_telgsm, Contacts.con_email, Contacts.con_fax, Contacts.con_member_ref, "
            "Contacts.con_member_notes, Contacts.con_keywords, Contacts.con_spec1, Contacts.con_spec2, "
            "Contacts.con_spec3, Contacts.con_notes, ContactTypes.type_srt, SexTypes.type_srt as con_sex_srt, "
            "MemberTypes.type_srt as con_member_srt, SexTypes_1.type_srt as part_sex_srt, "
            "MemberTypes_1.type_srt as part_member_srt, AreaTypes.type_srt as area_srt, "
            "MaritalTypes.type_srt as marital_srt, ") +
          Cat({Q("Contacts.con_fullname"), Q("Contacts.con_initials"), Q("Contacts.con_firstname")}) +
          Q(" as expl") + Q(kContactsListJoins));

  // One row per contact and family relation: linked relations with the related contact's
  // data, then unlinked members with their own.
  add("search_contacts_extra",
      ContactsExtraHead() +
          Q("Contacts_1.con_fullname as fam_fullname, Contacts_1.con_initials as fam_initials, "
            "Contacts_1.con_firstname as fam_firstname, SexTypes_2.type_val as fam_sex, "
            "MemberTypes_1.type_val as fam_member, Contacts_1.con_birthday as fam_birthday, ") +
          Age("Contacts_1.con_birthday") +
          Q(" as fam_age, Contacts_1.con_deathday as fam_deathday, Contacts_1.con_baptday as fam_baptday, "
            "Contacts_1.con_profday as fam_profday, Contacts_1.con_notes as fam_notes, ") +
          Q(kContactsExtraSorts) +
          Q(" from Contacts join Family on Family.fam_con_id=Contacts.con_id"
            " join Contacts as Contacts_1 on Contacts_1.con_id=Family.fam_rel_con_id"
            " left join SexTypes as SexTypes_2 on SexTypes_2.type_id=Contacts_1.con_sex_type_id"
            " left join MemberTypes as MemberTypes_1 on MemberTypes_1.type_id=Contacts_1.con_member_type_id") +
          Q(kContactsExtraHousehold) + Q(" where Family.fam_rel_con_id>0 union all ") + ContactsExtraHead() +
          Q("Family.fam_fullname, Family.fam_initials, Family.fam_firstname, SexTypes_2.type_val, "
            "MemberTypes_1.type_val, Family.fam_birthday, ") +
          Age("Family.fam_birthday") +
          Q(", Family.fam_deathday, Family.fam_baptday, Family.fam_profday, Family.fam_notes, ") +
          Q(kContactsExtraSorts) +
          Q(" from Contacts join Family on Family.fam_con_id=Contacts.con_id"
            " join SexTypes as SexTypes_2 on SexTypes_2.type_id=Family.fam_sex_type_id"
            " join MemberTypes as MemberTypes_1 on MemberTypes_1.type_id=Family.fam_member_type_id") +
          Q(kContactsExtraHousehold) + Q(" where Family.fam_rel_con_id=0"));

  // Address and place are built with Cat, so a missing part becomes empty instead of nulling the
  // whole column. No sex lists are joined.
  add("search_contacts_short",
      Q("select Contacts.con_id, ContactTypes.type_val as type, ") +
          Cat({Q("Contacts.con_fullname"), Q("' '"), Q("Contacts.con_initials"), Q("' '"),
               Q("Contacts.con_firstname")}) +
          Q(" as con_fullname, ") +
          Cat({Q("Contacts.con_part_fullname"), Q("' '"), Q("Contacts.con_part_initials"), Q("' '"),
               Q("Contacts.con_part_firstname")}) +
          Q(" as con_part_fullname, ") + Cat({Q("Contacts.con_adres1"), Q("' '"), Q("Contacts.con_adres2")}) +
          Q(" as con_adres, ") + Cat({Q("Contacts.con_postcode"), Q("' '"), Q("Contacts.con_city")}) +
          Q(" as con_place, MemberTypes.type_val as con_member, AreaTypes.type_val as area, Contacts.con_telhome, "
            "Contacts.con_telwork, Contacts.con_telgsm, Contacts.con_email, Contacts.con_fax, "
            "Contacts.con_keywords, Contacts.con_spec1, Contacts.con_spec2, Contacts.con_spec3, "
            "Contacts.con_firstname, ContactTypes.type_srt, MemberTypes.type_srt as member_srt, "
            "AreaTypes.type_srt as area_srt, ") +
          Cat({Q("Contacts.con_fullname"), Q("Contacts.con_initials"), Q("Contacts.con_firstname")}) +
          Q(" as expl from Contacts"
            " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"
            " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
            " join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"));

  // Begins inside the select list and ends with the from clause and the type and area joins. Each
  // branch then appends its own sex and member joins on the columns of the person it lists.
  const char* const householdData =
      " Contacts.con_adres1, Contacts.con_adres2, Contacts.con_postcode, Contacts.con_city, "
      "AreaTypes.type_val as area, Contacts.con_telhome, Contacts.con_telwork, Contacts.con_telgsm, "
      "Contacts.con_email, Contacts.con_fax, ContactTypes.type_srt, SexTypes.type_srt as sex_srt, "
      "MemberTypes.type_srt as member_srt, AreaTypes.type_srt as area_srt from Contacts"
      " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
      " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id";
  // The column names come from the first branch (fam_type, sex, member, age), and each later
  // branch must give the same columns in the same order. A partner is listed only when the partner
  // name is not ''.
  add("search_contacts_age",
      Q("select Contacts.con_id, ContactTypes.type_val as type, 'Head of family' as fam_type, "
        "Contacts.con_fullname, Contacts.con_initials, Contacts.con_firstname, SexTypes.type_val as sex, "
        "MemberTypes.type_val as member, Contacts.con_birthday, ") +
          Age("Contacts.con_birthday") + Q(" as age,") + Q(householdData) +
          Q(" join SexTypes on SexTypes.type_id=Contacts.con_sex_type_id"
            " join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"
            " union all select Contacts.con_id, ContactTypes.type_val, 'Partner', Contacts.con_part_fullname, "
            "Contacts.con_part_initials, Contacts.con_part_firstname, SexTypes.type_val, MemberTypes.type_val, "
            "Contacts.con_part_birthday, ") +
          Age("Contacts.con_part_birthday") + Q(",") + Q(householdData) +
          Q(" join SexTypes on SexTypes.type_id=Contacts.con_part_sex_type_id"
            " join MemberTypes on MemberTypes.type_id=Contacts.con_part_member_type_id"
            " where Contacts.con_part_fullname<>''"
            " union all select Contacts.con_id, ContactTypes.type_val, 'Family', Family.fam_fullname, "
            "Family.fam_initials, Family.fam_firstname, SexTypes.type_val, MemberTypes.type_val, "
            "Family.fam_birthday, ") +
          Age("Family.fam_birthday") + Q(",") + Q(householdData) +
          Q(" join Family on Family.fam_con_id=Contacts.con_id"
            " join SexTypes on SexTypes.type_id=Family.fam_sex_type_id"
            " join MemberTypes on MemberTypes.type_id=Family.fam_member_type_id"
            // A member who is a contact of their own is listed as that contact, not twice.
            " where Family.fam_rel_con_id=0"));

  // Keeps comm_con_id as a number, without the contact's name.
  add("view_comm",
      Q("select Communication.comm_id, Communication.comm_con_id, Communication.comm_date, "
        "CommTypes.type_val as type, Communication.comm_fam, Communication.comm_text, Communication.comm_action "
        "from Communication join CommTypes on CommTypes.type_id=Communication.comm_type_id"));

  // The cross join works as in search_agenda: a communication whose contact is gone drops out, and
  // contact 0 gets the empty name of row 0.
  add("search_comm",
      Q("select Communication.comm_id, Communication.comm_date, CommTypes.type_val as type, "
        "view_contacts_names.con_name, Communication.comm_fam, Communication.comm_text, "
        "Communication.comm_action, CommTypes.type_srt from Communication"
        " cross join view_contacts_names on view_contacts_names.con_id=Communication.comm_con_id"
        " join CommTypes on CommTypes.type_id=Communication.comm_type_id"));

  // Inner joins on three lists: a record whose type, sermon or year row is missing drops out.
  add("view_library",
      Q("select Library.lib_id, LibraryTypes.type_val as type, Library.lib_author, Library.lib_title, "
        "Library.lib_subtitle, Library.lib_source, Library.lib_publisher, Library.lib_edition, Library.lib_page, "
        "Library.lib_remark, Library.lib_subject, SermonTypes.type_val as sermon, YearTypes.type_val as year, "
        "Library.lib_keywords, Library.lib_notes, Library.lib_files from Library") +
          Q(kLibraryJoins));

  // One row per use, carrying the service's date, time, place and church. A use whose roster row
  // is gone drops out.
  add("view_libuse",
      Q("select LibraryUses.libuse_id, LibraryUses.libuse_lib_id, LibraryUses.libuse_rost_id, Roster.rost_date, "
        "Roster.rost_time, PlaceTypes.type_val as place, ChurchTypes.type_val as church, Roster.rost_notes "
        "from LibraryUses join Roster on Roster.rost_id=LibraryUses.libuse_rost_id"
        " join PlaceTypes on PlaceTypes.type_id=Roster.rost_place_type_id"
        " join ChurchTypes on ChurchTypes.type_id=Roster.rost_church_type_id"));

  // A link shows from both of its records.
  add("view_librefs",
      Q("select LibraryRefs.*, view_library.* from LibraryRefs"
        " join view_library on view_library.lib_id=LibraryRefs.libref_lib_id"
        " union all select LibraryRefs.*, view_library.* from LibraryRefs"
        " join view_library on view_library.lib_id=LibraryRefs.libref_ref_id"));

  // bible_srt lets a list of references sort in the order of the Bible list instead of by its
  // text.
  add("view_biblerefs",
      Q("select BibleRefs.bible_id, BibleRefs.bible_lib_id, BibleTypes.type_val as bible, BibleRefs.bible_ref, "
        "BibleRefs.bible_notes, BibleTypes.type_srt as bible_srt from BibleRefs"
        " join BibleTypes on BibleTypes.type_id=BibleRefs.bible_type_id"));

  // One row per Bible reference; a record without one still has its row.
  add("search_library",
      Q("select ") + Q(kLibraryColumns) +
          Q("LibraryTypes.type_srt, SermonTypes.type_srt as sermon_srt, YearTypes.type_srt as year_srt, "
            "BibleTypes.type_srt as bible_srt, BibleRefs.bible_from, BibleRefs.bible_to, ") +
          Cat({Q("Library.lib_title"), Q("Library.lib_subtitle"), Q("Library.lib_subject")}) +
          Q(" as expl from Library") + Q(kLibraryJoins) +
          Q(" left join BibleRefs on BibleRefs.bible_lib_id=Library.lib_id"
            " left join BibleTypes on BibleTypes.type_id=BibleRefs.bible_type_id"));

  // The inner joins on LibraryUses and Roster mean only records used in at least one service
  // appear. There is one row per use and per Bible reference, so a record used twice with three
  // references gives six rows.
  add("search_library_extra",
      Q("select ") + Q(kLibraryColumns) +
          Q("Roster.rost_date, Roster.rost_time, PlaceTypes.type_val as place, ChurchTypes.type_val as church, "
            "Roster.rost_notes, LibraryTypes.type_srt, SermonTypes.type_srt as sermon_srt, "
            "YearTypes.type_srt as year_srt, BibleTypes.type_srt as bible_srt, BibleRefs.bible_from, "
            "BibleRefs.bible_to, PlaceTypes.type_srt as place_srt, ChurchTypes.type_srt as church_srt "
            "from Library") +
          Q(kLibraryJoins) +
          Q(" join LibraryUses on LibraryUses.libuse_lib_id=Library.lib_id"
            " join Roster on Roster.rost_id=LibraryUses.libuse_rost_id"
            " join PlaceTypes on PlaceTypes.type_id=Roster.rost_place_type_id"
            " join ChurchTypes on ChurchTypes.type_id=Roster.rost_church_type_id"
            " left join BibleRefs on BibleRefs.bible_lib_id=Library.lib_id"
            " left join BibleTypes on BibleTypes.type_id=BibleRefs.bible_type_id"));

  // No Bible joins, so each record gives one row, unlike search_library.
  add("search_library_short",
      Q("select Library.lib_id, LibraryTypes.type_val as type, Library.lib_author, Library.lib_title, "
        "Library.lib_subtitle, Library.lib_source, Library.lib_publisher, Library.lib_subject, "
        "SermonTypes.type_val as sermon, YearTypes.type_val as year, Library.lib_keywords, Library.lib_spec1, "
        "Library.lib_spec2, Library.lib_spec3, Library.lib_spec4, LibraryTypes.type_srt, "
        "SermonTypes.type_srt as sermon_srt, YearTypes.type_srt as year_srt, ") +
          Cat({Q("Library.lib_title"), Q("Library.lib_subtitle"), Q("Library.lib_subject")}) +
          Q(" as expl from Library") + Q(kLibraryJoins));

  // A note whose type row is missing drops out of the search.
  add("search_notes",
      Q("select Notes.note_id, NoteTypes.type_val as type, Notes.note_date, Notes.note_keywords, "
        "Notes.note_subject, NoteTypes.type_srt from Notes join NoteTypes on NoteTypes.type_id=Notes.note_type_id"));

  // month reads like 'Mar 2024'. A free service shows 'No duty' in place of its sermon, but still
  // has its row.
  add("view_roster",
      Q("select Roster.rost_id, ") + MonthYear("Roster.rost_date") + Q(" as month, Roster.rost_date, ") +
          DayName("Roster.rost_date") +
          Q(" as day, Roster.rost_time, Roster.rost_end, "
            "iif(Roster.rost_free<>0,'No duty',SermonTypes.type_val) as sermon, YearTypes.type_val as year, "
            "PlaceTypes.type_val as place, ChurchTypes.type_val as church, Roster.rost_subject, Roster.rost_notes") +
          Q(kRosterJoins));

  // The _srt columns let the search sort each list column in its list's order.
  add("search_roster",
      Q("select Roster.rost_id, Roster.rost_date, Roster.rost_time, Roster.rost_end, "
        "iif(Roster.rost_free<>0,'No duty',SermonTypes.type_val) as sermon, YearTypes.type_val as year, "
        "PlaceTypes.type_val as place, ChurchTypes.type_val as church, Roster.rost_subject, Roster.rost_spec1, "
        "Roster.rost_spec2, Roster.rost_notes, SermonTypes.type_srt as sermon_srt, YearTypes.type_srt as year_srt, "
        "PlaceTypes.type_srt as place_srt, ChurchTypes.type_srt as church_srt") +
          Q(kRosterJoins));

  // Only appointments with a contact that still exists, with that contact's type, member and area.
  // Unlike view_agenda, a free appointment keeps its type, and the name comes from a single Cat,
  // so a missing part is just empty.
  add("view_visits",
      Q("select Agenda.ag_id, Agenda.ag_con_id, Agenda.ag_date, ") + DayName("Agenda.ag_date") +
          Q(" as day, Agenda.ag_start, Agenda.ag_end, CommTypes.type_val as type, ") +
          Cat({Q("Contacts.con_fullname"), Q("' '"), Q("Contacts.con_initials"), Q("', '"),
               Q("Contacts.con_firstname"), Q("' '"), Q("Agenda.ag_fam"), Q("' '"), Q("Agenda.ag_persons")}) +
          Q(" as con_name, Agenda.ag_subject, Agenda.ag_place, Agenda.ag_notes, ContactTypes.type_val as contact, "
            "MemberTypes.type_val as member, AreaTypes.type_val as area from Agenda"
            " join Contacts on Contacts.con_id=Agenda.ag_con_id"
            " join CommTypes on CommTypes.type_id=Agenda.ag_type_id"
            " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
            " join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"
            " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"
            " where Agenda.ag_con_id>0"));

  // A special day whose type row is missing drops out.
  add("view_specialdays",
      Q("select SpecialDays.con_id, DayTypes.type_val as type, SpecialDays.con_now, SpecialDays.con_date, "
        "SpecialDays.con_name from SpecialDays join DayTypes on DayTypes.type_id=SpecialDays.type_id"));

  // One row per special day whose contact still exists. con_place is null when either postcode or
  // city is null.
  add("view_specialdays_list",
      Q("select Contacts.con_id, DayTypes.type_val as type, SpecialDays.con_now, SpecialDays.con_date, "
        "SpecialDays.con_name, ContactTypes.type_val as contact, Contacts.con_adres1 as con_adres, ") +
          Plus("Contacts.con_postcode", "Contacts.con_city") +
          Q(" as con_place, AreaTypes.type_val as area, Contacts.con_telhome, Contacts.con_telwork, "
            "Contacts.con_telgsm, Contacts.con_fax, Contacts.con_email from SpecialDays"
            " join DayTypes on DayTypes.type_id=SpecialDays.type_id"
            " join Contacts on Contacts.con_id=SpecialDays.con_id"
            " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
            " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"));

  // Shows the contact's own columns for each special day, sorted through ContactTypes.type_srt.
  add("search_specialdays",
      Q("select SpecialDays.con_id, DayTypes.type_val as daytype, SpecialDays.con_now, SpecialDays.con_date, "
        "ContactTypes.type_val as type, Contacts.con_fullname, Contacts.con_initials, Contacts.con_firstname, "
        "Contacts.con_birthday, Contacts.con_deathday, Contacts.con_part_fullname, Contacts.con_part_initials, "
        "Contacts.con_part_firstname, Contacts.con_part_birthday, Contacts.con_part_deathday, "
        "Contacts.con_adres1, Contacts.con_adres2, Contacts.con_postcode, Contacts.con_city, "
        "Contacts.con_part_start, Contacts.con_part_end, Contacts.con_telhome, Contacts.con_telwork, "
        "Contacts.con_telgsm, Contacts.con_email, Contacts.con_fax, Contacts.con_member_ref, "
        "Contacts.con_member_notes, Contacts.con_spec1, Contacts.con_spec2, Contacts.con_spec3, "
        "Contacts.con_keywords, Contacts.con_notes, ContactTypes.type_srt from SpecialDays"
        " join DayTypes on DayTypes.type_id=SpecialDays.type_id"
        " join Contacts on Contacts.con_id=SpecialDays.con_id"
        " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"));

  // The first three parts count per list value, grouped by the list text, so two list rows with
  // the same text share one line. The rest give one total with an empty name. Services leave out
  // place type 1, as view_agenda_rost does.
  add("view_stats",
      Q("select 'Library' as type, LibraryTypes.type_val as name, count(*) as total from Library"
        " join LibraryTypes on LibraryTypes.type_id=Library.lib_type_id group by LibraryTypes.type_val"
        " union all select 'Contacts', ContactTypes.type_val, count(*) from Contacts"
        " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id group by ContactTypes.type_val"
        " union all select 'Notepad', NoteTypes.type_val, count(*) from Notes"
        " join NoteTypes on NoteTypes.type_id=Notes.note_type_id group by NoteTypes.type_val"
        " union all select 'Texts', '', count(*) from LibraryDocs"
        " union all select 'Family relationships', '', count(*) from Family"
        " union all select 'Communication', '', count(*) from Communication"
        " union all select 'Notes', '', count(*) from Postit"
        " union all select 'Appointments', '', count(*) from Agenda"
        " union all select 'Actions', '', count(*) from Actions"
        " union all select 'Transactions', '', count(*) from Tax"
        " union all select 'Lending register', '', count(*) from Lending"
        " union all select 'Pictures', '', count(*) from Pics"
        " union all select 'Services', '', count(*) from Roster where rost_place_type_id<>1"));

  // Living persons by decade of age. Linked relations are contacts of their own and are
  // counted as such, so only unlinked family members come in as "Family".
  const char* const statsHousehold =
      " from Contacts"
      " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
      " join MaritalTypes on MaritalTypes.type_id=Contacts.con_marital_type_id"
      " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id";
  // Each branch gives seven columns in the same order, and only the living are counted (no death
  // date). A partner needs a name that is not '', and a family member only counts while
  // fam_rel_con_id is 0. In the third branch 'Family' fills both the marital and the Family
  // column.
  add("view_stats_contacts",
      Q("select ContactTypes.type_val as type, SexTypes.type_val as sex, MaritalTypes.type_val as marital, "
        "'Head of family' as Family, MemberTypes.type_val as member, AreaTypes.type_val as area, int(") +
          Age("Contacts.con_birthday") + Q("/10.0) as age") + Q(statsHousehold) +
          Q(" join SexTypes on SexTypes.type_id=Contacts.con_sex_type_id"
            " join MemberTypes on MemberTypes.type_id=Contacts.con_member_type_id"
            " where Contacts.con_deathday is null"
            " union all select ContactTypes.type_val, SexTypes.type_val, MaritalTypes.type_val, 'Partner', "
            "MemberTypes.type_val, AreaTypes.type_val, int(") +
          Age("Contacts.con_part_birthday") + Q("/10.0)") + Q(statsHousehold) +
          Q(" join SexTypes on SexTypes.type_id=Contacts.con_part_sex_type_id"
            " join MemberTypes on MemberTypes.type_id=Contacts.con_part_member_type_id"
            " where Contacts.con_part_fullname<>'' and Contacts.con_part_deathday is null"
            " union all select ContactTypes.type_val, SexTypes.type_val, 'Family', 'Family', "
            "MemberTypes.type_val, AreaTypes.type_val, int(") +
          Age("Family.fam_birthday") +
          Q("/10.0) from Family"
            " join Contacts on Contacts.con_id=Family.fam_con_id"
            " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
            " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"
            " join SexTypes on SexTypes.type_id=Family.fam_sex_type_id"
            " join MemberTypes on MemberTypes.type_id=Family.fam_member_type_id"
            " where Family.fam_deathday is null and Family.fam_rel_con_id=0"));

  // Appointments with a contact carry its type and section; those without a contact come in
  // by themselves, so that no appointment is counted twice.
  add("view_stats_agenda",
      Q("select Agenda.ag_date, ") + Periods("Agenda.ag_date") +
          Q(", CommTypes.type_val as type, ContactTypes.type_val as contact, PlaceTypes.type_val as place, "
            "AreaTypes.type_val as area, '' as Sermon, 0 as rost, ") +
          Hours("Agenda.ag_start", "Agenda.ag_end") +
          Q(" as Hours from Agenda"
            " join Contacts on Contacts.con_id=Agenda.ag_con_id"
            " join ContactTypes on ContactTypes.type_id=Contacts.con_type_id"
            " join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id"
            " join CommTypes on CommTypes.type_id=Agenda.ag_type_id"
            " join PlaceTypes on PlaceTypes.type_id=Agenda.ag_place_type_id"
            " where Agenda.ag_free=0"
            " union all select Agenda.ag_date, ") +
          Periods("Agenda.ag_date") + Q(", CommTypes.type_val, '', PlaceTypes.type_val, '', '', 0, ") +
          Hours("Agenda.ag_start", "Agenda.ag_end") +
          Q(" from Agenda"
            " join CommTypes on CommTypes.type_id=Agenda.ag_type_id"
            " join PlaceTypes on PlaceTypes.type_id=Agenda.ag_place_type_id"
            " where Agenda.ag_free=0 and Agenda.ag_con_id=0"
            " union all select Roster.rost_date, ") +
          Periods("Roster.rost_date") +
          Q(", 'Service', '', PlaceTypes.type_val, ChurchTypes.type_val, SermonTypes.type_val, 1, ") +
          Hours("Roster.rost_time", "Roster.rost_end") +
          Q(" from Roster"
            " join SermonTypes on SermonTypes.type_id=Roster.rost_sermon_type_id"
            " join PlaceTypes on PlaceTypes.type_id=Roster.rost_place_type_id"
            " join ChurchTypes on ChurchTypes.type_id=Roster.rost_church_type_id"
            " where Roster.rost_place_type_id<>1 and Roster.rost_free=0"));

  // Expenses count positive here: the statistics add up what went out and what came in apart.
  add("view_stats_tax",
      Q("select Tax.tax_date, ") + Periods("Tax.tax_date") +
          Q(", iif(TaxTypes.type_group=0,'Income','Expenses') as type_group, Tax.tax_qty, ") +
          Amount("iif(TaxTypes.type_group=0,1,-1)*Tax.tax_amount") + Q(" as tax_amount, ") +
          TaxBase("iif(TaxTypes.type_group=0,1,-1)*Tax.tax_amount") +
          Q(" as tax_base, TaxTypes.type_val as type_name, BankTypes.type_val as bank, PlaceTypes.type_val as place") +
          Q(kTaxJoins));

  // act_status_id is kept next to its text for code that tests the number.
  add("view_actions",
      Q("select Actions.act_id, Actions.act_status_id, Actions.act_ranking, ActionTypes.type_val as status, "
        "Actions.act_notes, Actions.act_start, Actions.act_date from Actions"
        " join ActionTypes on ActionTypes.type_id=Actions.act_status_id"));

  // status_srt sorts the status in its list's order; act_text appears only here, not in
  // view_actions.
  add("search_actions",
      Q("select Actions.act_id, Actions.act_ranking, ActionTypes.type_val as status, Actions.act_notes, "
        "Actions.act_start, Actions.act_date, Actions.act_text, Actions.act_status_id, "
        "ActionTypes.type_srt as status_srt from Actions"
        " join ActionTypes on ActionTypes.type_id=Actions.act_status_id"));

  // expl joins reference and note, with a missing part as empty text.
  add("view_postit",
      Q("select post_id, post_ref_id, post_type, post_ref, post_note, post_clip, ") +
          Cat({Q("post_ref"), Q("post_note")}) + Q(" as expl from Postit"));

  // expl repeats pic_desc, so this view has the same expl column as the other lists.
  add("view_pics", Q("select pic_id, pic_ref_id, pic_type, pic_desc, pic_desc as expl from Pics"));

  // lend_type 0 shows 'Borrowed' and any other value 'Lend out'; lend_lost stays a number.
  add("view_lending",
      Q("select lend_id, lend_lib_id, lend_con_id, lend_date, iif(lend_type=0,'Borrowed','Lend out') as status, "
        "lend_lib_desc, lend_con_desc, lend_desc, lend_date_exp, lend_date_act, lend_lost, lend_notes "
        "from Lending"));

  // Here lend_lost is shown too: 0 as 'No' and any other value as 'Yes'.
  add("search_lending",
      Q("select lend_id, lend_date, iif(lend_type=0,'Borrowed','Lend out') as status, lend_lib_desc, "
        "lend_con_desc, lend_desc, lend_date_exp, lend_date_act, iif(lend_lost=0,'No','Yes') as lost, lend_notes "
        "from Lending"));

  // The text ends in "type_group=" and the two adds below complete it with 0 or 1. The row with
  // type_id 1 comes into both lists whatever its group. type_rate is shown as a decimal amount.
  const QString taxTypes = Q("select type_id, type_val, type_srt, type_group, type_tax, ") + Amount("type_rate") +
                           Q(" as type_rate from TaxTypes where type_id=1 or type_group=");
  // Income types: group 0.
  add("TaxTypesInc", taxTypes + Q("0"));
  // Expense types: group 1.
  add("TaxTypesExp", taxTypes + Q("1"));

  // Income or Expenses follows the sign of the stored amount here. view_stats_tax goes by the
  // type's group instead.
  add("view_tax",
      Q("select Tax.tax_id, Tax.tax_ref_id, Tax.tax_type, Tax.tax_date, "
        "iif(Tax.tax_amount>=0,'Income','Expenses') as type_group, ") +
          Amount("Tax.tax_amount") +
          Q(" as tax_amount, TaxTypes.type_val as type_name, BankTypes.type_val as bank, Tax.tax_desc, Tax.tax_ref, "
            "PlaceTypes.type_val as place, Tax.tax_spec1, Tax.tax_spec2, TaxTypes.type_tax") +
          Q(kTaxJoins));

  // place_srt lets the search screen sort on the parish as it does on the other lists.
  add("search_tax",
      Q("select Tax.tax_id, Tax.tax_date, iif(Tax.tax_amount>=0,'Income','Expenses') as type_group, Tax.tax_qty, ") +
          Amount("Tax.tax_amount") + Q(" as tax_amount, ") + TaxBase("Tax.tax_amount") +
          Q(" as tax_base, TaxTypes.type_val as type_name, BankTypes.type_val as bank, Tax.tax_desc, Tax.tax_ref, "
            "PlaceTypes.type_val as place, Tax.tax_spec1, Tax.tax_spec2, TaxTypes.type_tax, Tax.tax_notes, "
            "TaxTypes.type_group as type_group_srt, TaxTypes.type_srt as type_name_srt, "
            "BankTypes.type_srt as bank_srt, PlaceTypes.type_srt as place_srt") +
          Q(kTaxJoins));
  // The list is returned whole; ViewDefinitions keeps it for every later call.
  return v;
}

}  // namespace

// Takes any SQL expression as the column and brackets the result, so it can stand inside a larger
// expression: '2024-03-07' becomes '07-Mar-2024'.
QString ShownDateSql(const char* column) { return QStringLiteral("(") + ShownDate(column) + QStringLiteral(")"); }

// The static is built on the first call only, and C++ runs that initialization once even when
// several threads call at the same time. The returned reference stays valid for the rest of the
// program.
const std::vector<ViewDefinition>& ViewDefinitions() {
  static const std::vector<ViewDefinition> views = BuildViews();
  return views;
}

// One plain create view per entry, in list order. SQLite refuses a view name that already exists,
// so the views must be absent first, as DropViews leaves them.
void CreateViews(Database& db) {
  for (const ViewDefinition& view : ViewDefinitions())
    db.RunSql(QStringLiteral("create view %1 as %2").arg(view.name, view.sql));
}

// Drops in the reverse of creation order, so each view goes before the views it reads. With if
// exists, a view that is already absent is skipped.
void DropViews(Database& db) {
  const auto& views = ViewDefinitions();
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    db.RunSql(QStringLiteral("drop view if exists %1").arg(it->name));
}

}  // namespace vilmara
