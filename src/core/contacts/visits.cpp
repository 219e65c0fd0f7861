#include "core/contacts/visits.h"

#include "core/base/dates.h"

namespace vilmara {

QString VisitPartItems() { return QStringLiteral("Entire day;Morning;Afternoon;Evening"); }

ContactQuery VisitListQuery(const VisitSelection& s) {
  ContactQuery q;
  // A date may carry a time of day: the end is "before the day after".
  q.sql = QStringLiteral("select * from view_visits where ag_date>=? and ag_date<?");
  q.params << IsoDate(s.from) << IsoDate(s.Until().addDays(1));
  const std::pair<const char*, const QString*> choices[] = {
      {" and contact=?", &s.contactType}, {" and type=?", &s.visitType}, {" and area=?", &s.area}};
  for (const auto& [condition, value] : choices) {
    if (value->isEmpty()) continue;
    q.sql += QLatin1String(condition);
    q.params << *value;
  }
  // Start times are "hh:mm" texts; an appointment without a start time belongs to no part of
  // the day, so only "Entire day" shows it.
  switch (s.part) {
    case VisitPart::Morning:
      q.sql += QStringLiteral(" and ag_start>='00:00' and ag_start<'12:00'");
      break;
    case VisitPart::Afternoon:
      q.sql += QStringLiteral(" and ag_start>='12:00' and ag_start<'18:00'");
      break;
    case VisitPart::Evening:
      q.sql += QStringLiteral(" and ag_start>='18:00' and ag_start<='23:59'");
      break;
    case VisitPart::EntireDay:
      break;
  }
  q.sql += QStringLiteral(" order by ag_date,ag_start,ag_end");
  return q;
}

QString VisitColumns() {
  return QStringLiteral(";;Date;Day;From;Until;Appointment;Name;Subject;Location;Note;Type of contact;Membership;Section");
}

QString VisitCaption(const VisitSelection& s) {
  return QStringLiteral("My visits schedule for %1 until %2").arg(DisplayDate(s.from), DisplayDate(s.Until()));
}

ContactQuery NotVisitedQuery(const NotVisitedSelection& s) {
  ContactQuery q;
  // ?1 the day after today, ?2 the first day that still counts as recent, ?3 the type of visit
  // (0 for every type). The last visit's type is read only for the rows that are listed.
  q.sql = QStringLiteral(
      "select Contacts.con_id, "
      "rtrim(ifnull(Contacts.con_fullname,'')||' '||ifnull(Contacts.con_initials,'')||', '||"
      "ifnull(Contacts.con_firstname,''),', ') as con_name, "
      "Contacts.con_adres1 as con_adres, "
      "trim(ifnull(Contacts.con_postcode,'')||' '||ifnull(Contacts.con_city,'')) as con_place, "
      "Contacts.con_telhome, ContactTypes.type_val as contact, AreaTypes.type_val as area, "
      "last.last_date, "
      "(select CommTypes.type_val from Agenda join CommTypes on CommTypes.type_id=Agenda.ag_type_id "
      "where Agenda.ag_con_id=Contacts.con_id and Agenda.ag_date=last.last_date and (?3=0 or Agenda.ag_type_id=?3) "
      "order by Agenda.ag_start desc limit 1) as last_type "
      "from Contacts "
      "join ContactTypes on ContactTypes.type_id=Contacts.con_type_id "
      "join AreaTypes on AreaTypes.type_id=Contacts.con_area_type_id "
      "left join (select ag_con_id, max(ag_date) as last_date from Agenda "
      "where ag_con_id>0 and ag_date<?1 and (?3=0 or ag_type_id=?3) group by ag_con_id) as last "
      "on last.ag_con_id=Contacts.con_id "
      "where (last.last_date is null or last.last_date<?2) "
      "and (ifnull(Contacts.con_deathday,'')='' or "
      "(ifnull(Contacts.con_part_fullname,'')||ifnull(Contacts.con_part_firstname,'')<>'' "
      "and ifnull(Contacts.con_part_deathday,'')=''))");
  q.params << IsoDate(s.today.addDays(1)) << IsoDate(s.Since()) << s.visitTypeId;
  if (!s.contactType.isEmpty()) {
    q.sql += QStringLiteral(" and ContactTypes.type_val=?");
    q.params << s.contactType;
  }
  if (!s.area.isEmpty()) {
    q.sql += QStringLiteral(" and AreaTypes.type_val=?");
    q.params << s.area;
  }
  q.sql += QStringLiteral(" order by last.last_date is not null, last.last_date, con_name");
  return q;
}

QString NotVisitedColumns() {
  return QStringLiteral(";Name;Address;Place;Telephone;Type of contact;Section;Last visit;Kind of visit");
}

QString NotVisitedCaption(const NotVisitedSelection& s) {
  return QStringLiteral("Not visited since ") + DisplayDate(s.Since());
}

}  // namespace vilmara
