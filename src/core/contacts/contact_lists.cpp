/*
 * Builds the queries, column headers and in-memory filters of the phone list and the age list.
 * Each filter function turns the user's non-blank choices into FilterCondition entries that
 * address a loaded column by its position in `columns`, and extends a caption that describes the
 * choices. NumberAtStart turns the typed age bounds into numbers.
 */
#include "core/contacts/contact_lists.h"

namespace vilmara {
namespace {

void Add(ListFilter& filter, const QStringList& columns, const char* column, FilterCondition::Op op,
         const QVariant& value) {
  // A name absent from `columns` drops its condition without any error, so the list then shows
  // more rows instead of failing.
  const int index = static_cast<int>(columns.indexOf(QString::fromLatin1(column)));
  if (index < 0) return;
  filter.conditions << FilterCondition{index, op, value};
}

}  // namespace

QString PhoneListQuery() { return QStringLiteral("select * from view_contacts_list order by con_name"); }

QString PhoneListColumns() {
  return QStringLiteral(";Name;Partner;Address;Place;Section;Tel home;Tel work;Tel mobile;Fax;Email;Type");
}

ListFilter PhoneListFilter(const PhoneListSelection& s, const QStringList& columns) {
  ListFilter filter;
  filter.caption = QStringLiteral("My phone list: all contacts");
  if (!s.letter.isEmpty()) {
    Add(filter, columns, "con_name", FilterCondition::Op::StartsWith, s.letter);
    filter.caption += QStringLiteral(" starting with ") + s.letter;
  }
  // Blankness is judged on the trimmed text, but type and section then compare the untrimmed text
  // for equality; only the name is trimmed before its Contains match.
  if (!s.type.trimmed().isEmpty()) {
    Add(filter, columns, "type", FilterCondition::Op::Equal, s.type);
    filter.caption += QStringLiteral(" in Type [") + s.type + QLatin1Char(']');
  }
  if (!s.area.trimmed().isEmpty()) {
    Add(filter, columns, "area", FilterCondition::Op::Equal, s.area);
    filter.caption += QStringLiteral(" in Section [") + s.area + QLatin1Char(']');
  }
  if (!s.name.trimmed().isEmpty()) {
    Add(filter, columns, "con_name", FilterCondition::Op::Contains, s.name.trimmed());
    filter.caption += QStringLiteral(" with name [") + s.name + QLatin1Char(']');
  }
  return filter;
}

// With ?1 = '2024-02-28' and a birthday '2000-02-29': 2024 - 2000 = 24, and '02-28' < '02-29'
// subtracts one, giving 23; on '2023-03-01', '03-01' < '02-29' is false, so the age is 23. The
// substr positions need both dates as yyyy-MM-dd text.
QString AgeListQuery() {
  // Whole years: the difference of the years, less one while the day of the year has not
  // come yet. Comparing "MM-DD" texts makes 29 February count from 1 March in other years.
  return QStringLiteral(
      "select con_id, type, fam_type, con_fullname, con_initials, con_firstname, sex, member, con_birthday, "
      "case when con_birthday is null or con_birthday = '' then null else "
      "cast(substr(?1, 1, 4) as integer) - cast(substr(con_birthday, 1, 4) as integer) - "
      "(substr(?1, 6, 5) < substr(con_birthday, 6, 5)) end as age, "
      "con_adres1, con_adres2, con_postcode, con_city, area, con_telhome, con_telwork, con_telgsm, con_email, con_fax "
      "from search_contacts_age order by con_fullname");
}

QString AgeListColumns() {
  return QStringLiteral(";Type of contact;Relationship;Name;Initials;First name;Gender;Membership;Date of birth;Age;"
                        "Address line 1;Address line 2;Zip code;Place;Section;Tel home;Tel work;Tel mobile;Email;Fax");
}

ListFilter AgeListFilter(const AgeListSelection& s, const QStringList& columns) {
  ListFilter filter;
  const std::pair<const QString*, const char*> choices[] = {
      {&s.type, "type"}, {&s.member, "member"}, {&s.sex, "sex"}, {&s.area, "area"}};
  for (const auto& [text, column] : choices)
    if (!text->trimmed().isEmpty()) Add(filter, columns, column, FilterCondition::Op::Equal, *text);
  // Always both bounds: a person without a date of birth has no age and is never shown.
  Add(filter, columns, "age", FilterCondition::Op::GreaterOrEqual, NumberAtStart(s.ageFrom));
  Add(filter, columns, "age", FilterCondition::Op::LessOrEqual, NumberAtStart(s.ageTo));
  filter.caption = QStringLiteral("Contacts per age");
  return filter;
}

// Reads an optional sign and then digits. Reading stops once the value reaches 100000000, so the
// result stays below 1000000000: "-12x" gives -12, and "+" or "abc" gives 0.
qint64 NumberAtStart(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  const bool negative = t.startsWith(QLatin1Char('-'));
  if (negative || t.startsWith(QLatin1Char('+'))) i = 1;
  qint64 value = 0;
  const int from = i;
  while (i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9' && value < 100000000) {
    value = value * 10 + (t[i].unicode() - '0');
    ++i;
  }
  // No digit followed the optional sign.
  if (i == from) return 0;
  return negative ? -value : value;
}

}  // namespace vilmara
