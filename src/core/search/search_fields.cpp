/*
 * Builds the fields each kind of record offers the search screen, from fixed tables of
 * "caption;column;type" specs. SearchKindFor chooses the kind's table and, for library or contacts
 * with extra, adds the extra table after it. AddFields parses each spec and swaps "#n" captions
 * for the user's free-field labels. SearchKindFor also sets the title, id column, name and view
 * "search_<name>". ValueListQuery and ValueListChoices give the choices of a kList field by the
 * number after "L". A field's place in its table is its index, which presentations and criteria
 * store, and the first entry is always the record's number.
 */
#include "core/search/search_fields.h"

#include <iterator>

#include "core/db/database.h"

namespace vilmara {
namespace {

// Each field as "caption;column;type": T1, T2, N2, D2, X2 or L + list number. A caption "#n"
// is free-field label n.
const char* const kLibraryFields[] = {
    "Number;lib_id;N2",           "Type of document;type*;L1", "Author(s);lib_author;T2",
    "Title;lib_title;T2",         "Subtitle;lib_subtitle;T2",  "Place/source;lib_source;T2",
    "Publisher;lib_publisher;T2", "Edition;lib_edition;T2",    "Page;lib_page;T2",
    "Remarks;lib_remark;T1",      "Subject;lib_subject;T1",    "Service;sermon*;L2",
    "Liturgical year;year*;L3",   "Bible: book;bible*;L6",     "Bible: from/to;bible_ref*;X2",
    "Bible: notes;bible_notes;T1", "#0;lib_spec1;T2",          "#1;lib_spec2;T2",
    "#2;lib_spec3;T2",            "#3;lib_spec4;T2",           "Keywords;lib_keywords;T1",
    "Notes;lib_notes;T1",         "File names;lib_files;T1",
};
// Extra fields always follow the base ones in info.fields. BaseFieldCount depends on that,
// counting kLibraryFields alone.
const char* const kLibraryExtraFields[] = {
    "Service: Date;rost_date;D2",     "Service: Time;rost_time;T2", "Service: Parish;place*;L4",
    "Service: Church;church*;L5",     "Service: Notes;rost_notes;T1",
};

// Free fields #4 to #6 match those of kSpecialDaysFields, so a label captions the same column on
// both screens.
const char* const kContactsFields[] = {
    "Number;con_id;N2",
    "Type of contact;type*;L7",
    "Name;con_fullname;T2",
    "Initials;con_initials;T1",
    "First name;con_firstname;T1",
    "Gender;con_sex*;L8",
    "Membership;con_member*;L9",
    "Date of birth;con_birthday;D2",
    "Age;con_age;N2",
    "Deceased;con_deathday;D2",
    "Baptised;con_baptday;D2",
    "Confession;con_profday;D2",
    "Partner name;con_part_fullname;T2",
    "Partner initials;con_part_initials;T1",
    "Partner first name;con_part_firstname;T1",
    "Partner gender;part_sex*;L8",
    "Partner membership;part_member*;L9",
    "Partner date of birth;con_part_birthday;D2",
    "Partner age;con_part_age;N2",
    "Partner deceased;con_part_deathday;D2",
    "Partner baptised;con_part_baptday;D2",
    "Partner confession;con_part_profday;D2",
    "Address line 1;con_adres1;T1",
    "Address line 2;con_adres2;T1",
    "Zip code;con_postcode;T2",
    "Place;con_city;T1",
    "Section;area*;L11",
    "Marital state;marital*;L10",
    "Since;con_part_start;D2",
    "Divorced;con_part_end;D2",
    "Children;con_children;N2",
    "Tel home;con_telhome;T1",
    "Tel work;con_telwork;T1",
    "Tel mobile;con_telgsm;T1",
    "Email;con_email;T1",
    "Fax;con_fax;T1",
    "Member Nr;con_member_ref;T2",
    "Remarks;con_member_notes;T1",
    "#4;con_spec1;T2",
    "#5;con_spec2;T2",
    "#6;con_spec3;T2",
    "Keywords;con_keywords;T1",
    "Notes;con_notes;T1",
};
// "family" has no "*", so this field sorts on the relationship text itself. List 14 reads
// FamilyTypes.
const char* const kContactsExtraFields[] = {
    "Family: relationship;family;L14",    "Family: name;fam_fullname;T2",
    "Family: initials;fam_initials;T1",   "Family: first name;fam_firstname;T2",
    "Family: gender;fam_sex*;L8",         "Family: membership;fam_member*;L9",
    "Family: date of birth;fam_birthday;D2", "Family: age;fam_age;N2",
    "Family: deceased;fam_deathday;D2",   "Family: baptised;fam_baptday;D2",
    "Family: confession;fam_profday;D2",  "Family: notes;fam_notes;T1",
};

// List 15 gives contact names from view_contacts_names, not the values of a types table.
const char* const kAgendaFields[] = {
    "Number;ag_id;N2",          "Date;ag_date;D2",        "From;ag_start;T2",          "Until;ag_end;T2",
    "Appointment;type*;L12",    "Contact;con_name;L15",   "Family member;ag_fam;T1",   "Persons;ag_persons;T1",
    "Parish;place*;L4",         "Location;ag_place;T1",   "Subject;ag_subject;T1",     "#7;ag_spec1;T2",
    "#8;ag_spec2;T2",           "Notes;ag_notes;T1",
};

const char* const kNotesFields[] = {
    "Number;note_id;N2", "Type of note;type*;L13", "Date;note_date;D2", "Subject;note_subject;T1",
    "Keywords;note_keywords;T1",
};

const char* const kCommFields[] = {
    "Number;comm_id;N2",      "Date;comm_date;D2",         "Type of contact;type*;L12", "Contact;con_name;L15",
    "Family member;comm_fam;T1", "Notes;comm_text;T1",     "Actions;comm_action;T1",
};

const char* const kRosterFields[] = {
    "Number;rost_id;N2",   "Date;rost_date;D2",     "Service;sermon*;L2",     "Liturgical year;year*;L3",
    "From;rost_time;T2",   "Until;rost_end;T2",     "Parish;place*;L4",       "Church;church*;L5",
    "Subject;rost_subject;T1", "#9;rost_spec1;T2",  "#10;rost_spec2;T2",      "Notes;rost_notes;T1",
};

// Special days reuse the contact columns and free-field labels, plus a day type and the two dates
// of the day.
const char* const kSpecialDaysFields[] = {
    "Number;con_id;N2",
    "Type of day;daytype;L16",
    "Date now;con_now;D2",
    "Date then;con_date;D2",
    "Type of contact;type*;L7",
    "Name;con_fullname;T2",
    "Initials;con_initials;T1",
    "First name;con_firstname;T1",
    "Date of birth;con_birthday;D2",
    "Deceased;con_deathday;D2",
    "Partner name;con_part_fullname;T2",
    "Partner initials;con_part_initials;T1",
    "Partner first name;con_part_firstname;T1",
    "Partner date of birth;con_part_birthday;D2",
    "Partner deceased;con_part_deathday;D2",
    "Address line 1;con_adres1;T1",
    "Address line 2;con_adres2;T1",
    "Zip code;con_postcode;T2",
    "Place;con_city;T1",
    "Since;con_part_start;D2",
    "Divorced;con_part_end;D2",
    "Tel home;con_telhome;T1",
    "Tel work;con_telwork;T1",
    "Tel mobile;con_telgsm;T1",
    "Email;con_email;T1",
    "Fax;con_fax;T1",
    "Member Nr;con_member_ref;T2",
    "Remarks;con_member_notes;T1",
    "#4;con_spec1;T2",
    "#5;con_spec2;T2",
    "#6;con_spec3;T2",
    "Keywords;con_keywords;T1",
    "Notes;con_notes;T1",
};

const char* const kActionsFields[] = {
    "Number;act_id;N2", "Priority;act_ranking;N2", "Status;status*;L17", "Description;act_notes;T1",
    "Date;act_date;D2", "Notes;act_text;T1",
};

// status and lost have no "*", so they sort on their own text. Their lists (18, 19) offer only the
// values already present in search_lending.
const char* const kLendingFields[] = {
    "Number;lend_id;N2",         "Date;lend_date;D2",       "Status;status;L18",   "Description;lend_lib_desc;T1",
    "To/from whom;lend_con_desc;T1", "Reason;lend_desc;T1", "Expected;lend_date_exp;D2", "Back;lend_date_act;D2",
    "Lost;lost;L19",             "Notes;lend_notes;T1",
};

// Count, amount and taxable amount are numbers: a range on them compares values, not texts
// (as texts, 9 would lie after 10).
const char* const kTaxFields[] = {
    "Number;tax_id;N2",     "Date;tax_date;D2",          "Type;type_group*;L20",     "Class;type_name*;L21",
    "Bank;bank*;L22",       "Parish;place*;L4",          "Description;tax_desc;T1",  "Relates to;tax_ref;T1",
    "#11;tax_spec1;T2",     "#12;tax_spec2;T2",          "Count;tax_qty;N2",         "Amount;tax_amount;N2",
    "Taxable amount;tax_base;N2", "Notes;tax_notes;T1",
};

// The tables always give three parts per spec. "T1" becomes kText and any other T kTextRange. The
// letters N, D and X give number, date and Bible, and anything else becomes kList with the digits
// after the first letter, e.g. "L11" gives list 11.
template <size_t N>
void AddFields(QList<SearchField>& fields, const char* const (&specs)[N], const QStringList& labels) {
  for (const char* spec : specs) {
    const QStringList parts = QString::fromLatin1(spec).split(QLatin1Char(';'));
    SearchField field;
    field.caption = parts[0];
    // labels.value answers "" beyond the list's end, so "#12" with only 5 labels becomes "Free
    // field 13", one above the index.
    if (field.caption.startsWith(QLatin1Char('#'))) {
      const int index = field.caption.mid(1).toInt();
      const QString label = labels.value(index).trimmed();
      field.caption = label.isEmpty() ? QStringLiteral("Free field %1").arg(index + 1) : label;
    }
    field.column = parts[1];
    const QString type = parts[2];
    switch (type.at(0).toLatin1()) {
      case 'T': field.type = type == QLatin1String("T1") ? FieldType::kText : FieldType::kTextRange; break;
      case 'N': field.type = FieldType::kNumber; break;
      case 'D': field.type = FieldType::kDate; break;
      case 'X': field.type = FieldType::kBible; break;
      default:
        field.type = FieldType::kList;
        field.list = type.mid(1).toInt();
        break;
    }
    fields << field;
  }
}

}  // namespace

// "type*" gives "type"; a column without the star stays as it is.
QString SearchField::ValueColumn() const {
  QString c = column;
  if (c.endsWith(QLatin1Char('*'))) c.chop(1);
  return c;
}

// "bible_ref*" sorts on two columns, bible_srt and then bible_from. Any other starred column sorts
// on its _srt companion, e.g. "place*" on "place_srt". Unstarred columns sort on themselves.
QStringList SearchField::SortColumns() const {
  if (column == QLatin1String("bible_ref*")) return {QStringLiteral("bible_srt"), QStringLiteral("bible_from")};
  if (column.endsWith(QLatin1Char('*'))) return {ValueColumn() + QStringLiteral("_srt")};
  return {column};
}

// Keeps the fields' order and each column's first appearance, so a column named by two fields is
// searched once.
QStringList SearchKindInfo::AllFieldsColumns() const {
  QStringList columns;
  for (const SearchField& f : fields)
    if (!columns.contains(f.ValueColumn())) columns << f.ValueColumn();
  return columns;
}

SearchKindInfo SearchKindFor(SearchKind kind, bool extra, const QStringList& labels) {
  SearchKindInfo info;
  info.kind = kind;
  // extra is dropped for every kind other than library and contacts, so "notes" with extra stays
  // plain "notes".
  info.extra = extra && (kind == SearchKind::kLibrary || kind == SearchKind::kContacts);
  auto set = [&info](const char* title, const char* id) {
    info.title = QString::fromUtf8(title);
    info.idColumn = QString::fromLatin1(id);
  };
  switch (kind) {
    case SearchKind::kLibrary:
      set("My library", "lib_id");
      AddFields(info.fields, kLibraryFields, labels);
      if (info.extra) AddFields(info.fields, kLibraryExtraFields, labels);
      break;
    case SearchKind::kContacts:
      set("My contacts", "con_id");
      AddFields(info.fields, kContactsFields, labels);
      if (info.extra) AddFields(info.fields, kContactsExtraFields, labels);
      break;
    case SearchKind::kAgenda:
      set("My agenda", "ag_id");
      AddFields(info.fields, kAgendaFields, labels);
      break;
    case SearchKind::kNotes:
      set("My notepad", "note_id");
      AddFields(info.fields, kNotesFields, labels);
      break;
    case SearchKind::kCommunication:
      set("My communication", "comm_id");
      AddFields(info.fields, kCommFields, labels);
      break;
    case SearchKind::kRoster:
      set("My services schedule", "rost_id");
      AddFields(info.fields, kRosterFields, labels);
      break;
    case SearchKind::kSpecialDays:
      set("Special days", "con_id");
      AddFields(info.fields, kSpecialDaysFields, labels);
      break;
    case SearchKind::kActions:
      set("My actions", "act_id");
      AddFields(info.fields, kActionsFields, labels);
      break;
    case SearchKind::kLending:
      set("Mijn leenregister", "lend_id");
      AddFields(info.fields, kLendingFields, labels);
      break;
    case SearchKind::kTax:
      set("My transactions", "tax_id");
      AddFields(info.fields, kTaxFields, labels);
      break;
    // kAdHoc returns with no fields, an empty name and no view.
    case SearchKind::kAdHoc:
      return info;
  }
  // Example: contacts with extra gives name "contacts_extra" and view "search_contacts_extra".
  info.name = KindName(kind) + (info.extra ? QStringLiteral("_extra") : QString());
  info.view = QStringLiteral("search_") + info.name;
  return info;
}

SearchKindInfo SearchKindFor(const QString& name, const QStringList& labels) {
  // chop(6) removes the "_extra" suffix, so "library_extra" becomes library with extra on.
  // Surrounding blanks are ignored. An unknown base gives kAdHoc, which has no fields.
  QString base = name.trimmed();
  const bool extra = base.endsWith(QLatin1String("_extra"));
  if (extra) base.chop(6);
  return SearchKindFor(KindFromName(base), extra, labels);
}

int BaseFieldCount(const SearchKindInfo& kind) {
  // Extra fields come after the base ones, so the base count is the size of the kind's own table.
  // extra is only ever set for library and contacts, so every other extra case is contacts.
  if (!kind.extra) return int(kind.fields.size());
  if (kind.kind == SearchKind::kLibrary) return int(std::size(kLibraryFields));
  return int(std::size(kContactsFields));
}

// Lists 1 to 14 index the table names, and index 0 is never reached. Lists 15 to 22 have
// statements of their own. Lists 18 to 20 read distinct values from the search views, so they
// offer only values already in use. Any other number answers "".
QString ValueListQuery(int list) {
  static const char* const tables[] = {"",           "LibraryTypes", "SermonTypes", "YearTypes",  "PlaceTypes",
                                       "ChurchTypes", "BibleTypes",  "ContactTypes", "SexTypes",  "MemberTypes",
                                       "MaritalTypes", "AreaTypes",  "CommTypes",   "NoteTypes",  "FamilyTypes"};
  if (list >= 1 && list <= 14)
    return QStringLiteral("select type_val from %1 order by type_srt,type_val").arg(QLatin1String(tables[list]));
  switch (list) {
    case 15: return QStringLiteral("select con_name as type_val from view_contacts_names order by con_srt");
    case 16: return QStringLiteral("select type_val from DayTypes order by type_srt, type_val");
    case 17: return QStringLiteral("select type_val from ActionTypes order by type_srt, type_val");
    case 18: return QStringLiteral("select distinct status from search_lending order by 1");
    case 19: return QStringLiteral("select distinct lost from search_lending order by 1");
    case 20: return QStringLiteral("select distinct type_group from search_tax order by 1");
    case 21: return QStringLiteral("select type_val from TaxTypes order by type_srt, type_val");
    case 22: return QStringLiteral("select type_val from BankTypes order by type_srt, type_val");
    default: return {};
  }
}

QStringList ValueListChoices(Database& db, int list) {
  const QString sql = ValueListQuery(list);
  // An unknown list number gives no choices, without any query.
  if (sql.isEmpty()) return {};
  const RowSet rows = db.OpenRecords(sql);
  QStringList values;
  for (int r = 0; r < rows.Count(); ++r) {
    const QVariant& v = rows.At(r, 0);
    // Null values are skipped, so the choices can be fewer than the rows read.
    if (!v.isNull()) values << v.toString();
  }
  return values;
}

QStringList ViewColumns(Database& db, const QString& view) {
  // "limit 0" fetches no rows, but the RowSet still carries the view's column names.
  return db.OpenRecords(QStringLiteral("select * from %1 limit 0").arg(view)).Columns();
}

bool IsNotesColumn(const QString& column) {
  // Matched exactly and case-sensitively against these names.
  static const char* const notes[] = {"lib_notes", "con_notes", "comm_text", "ag_notes",
                                      "act_text",  "rost_notes", "tax_notes"};
  for (const char* n : notes)
    if (column == QLatin1String(n)) return true;
  return false;
}

}  // namespace vilmara
