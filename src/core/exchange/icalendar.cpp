#include "core/exchange/icalendar.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QSet>
#include <QTimeZone>
#include <QUuid>
#include <cstdlib>
#include <memory>

namespace vilmara {
namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QString Text(const char* text) { return text ? QString::fromUtf8(text).trimmed() : QString(); }

// The local date and time of a property's time: UTC and zoned times converted, a floating
// time as it stands.
QDateTime LocalTime(icalproperty* property, icaltimetype t) {
  const QDate date(t.year, t.month, t.day);
  if (t.is_date) return QDateTime(date, QTime());
  const QTime time(t.hour, t.minute, t.second);
  if (icaltime_is_utc(t)) return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
  if (t.zone) {
    const icaltimetype utc = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    return QDateTime(QDate(utc.year, utc.month, utc.day), QTime(utc.hour, utc.minute, utc.second), QTimeZone::utc())
        .toLocalTime();
  }
  if (property) {
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
      const QTimeZone zone(QByteArray(icalparameter_get_tzid(tzid)));
      if (zone.isValid()) return QDateTime(date, time, zone).toLocalTime();
    }
  }
  return QDateTime(date, time);
}

QString Clock(const QDateTime& moment, bool wholeDay) {
  return wholeDay ? QString() : moment.time().toString(QStringLiteral("HH:mm"));
}

bool IsEmptyList(const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }

// A rule this program keeps as a series: one unit, every time, an end, and no narrowing
// beyond what the first date says already.
bool KeepsAsSeries(const icalrecurrencetype& r, const icaltimetype& start) {
  if (r.interval > 1) return false;
  if (r.count <= 0 && icaltime_is_null_time(r.until)) return false;
  if (!IsEmptyList(r.by_second) || !IsEmptyList(r.by_minute) || !IsEmptyList(r.by_hour) ||
      !IsEmptyList(r.by_year_day) || !IsEmptyList(r.by_week_no) || !IsEmptyList(r.by_set_pos))
    return false;
  const int weekday = icaltime_day_of_week(start);  // 1 Sunday ... 7 Saturday
  if (!IsEmptyList(r.by_day) &&
      !(r.freq == ICAL_WEEKLY_RECURRENCE && r.by_day[1] == ICAL_RECURRENCE_ARRAY_MAX &&
        icalrecurrencetype_day_position(r.by_day[0]) == 0 &&
        static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])) == weekday))
    return false;
  if (!IsEmptyList(r.by_month_day) && !(r.by_month_day[1] == ICAL_RECURRENCE_ARRAY_MAX && r.by_month_day[0] == start.day))
    return false;
  if (!IsEmptyList(r.by_month) && !(r.by_month[1] == ICAL_RECURRENCE_ARRAY_MAX && r.by_month[0] == start.month))
    return false;
  // A series here keeps the day of the month and falls back to a shorter month's last day;
  // the rule skips the months (and years) that lack the day. Those dates differ.
  if (r.freq == ICAL_MONTHLY_RECURRENCE && start.day > 28) return false;
  if (r.freq == ICAL_YEARLY_RECURRENCE && start.month == 2 && start.day == 29) return false;
  return r.freq == ICAL_DAILY_RECURRENCE || r.freq == ICAL_WEEKLY_RECURRENCE || r.freq == ICAL_MONTHLY_RECURRENCE ||
         r.freq == ICAL_YEARLY_RECURRENCE;
}

CalendarRepeat RepeatOf(icalrecurrencetype_frequency freq) {
  switch (freq) {
    case ICAL_DAILY_RECURRENCE: return CalendarRepeat::Daily;
    case ICAL_WEEKLY_RECURRENCE: return CalendarRepeat::Weekly;
    case ICAL_MONTHLY_RECURRENCE: return CalendarRepeat::Monthly;
    case ICAL_YEARLY_RECURRENCE: return CalendarRepeat::Yearly;
    default: return CalendarRepeat::None;
  }
}

// The date of the last occurrence, as the rule itself counts (a monthly rule from the 31st
// skips the shorter months).
QDate LastOccurrence(const icalrecurrencetype& r, const icaltimetype& start) {
  icalrecur_iterator* it = icalrecur_iterator_new(r, start);
  if (!it) return {};
  icaltimetype last = icaltime_null_time();
  // A series longer than this is no series anyone keeps in an agenda; a rule that reaches it
  // is read as its first date rather than cut short without a word.
  const int most = 100000;
  int guard = 0;
  icaltimetype next = icalrecur_iterator_next(it);
  for (; !icaltime_is_null_time(next) && guard < most; next = icalrecur_iterator_next(it), ++guard) last = next;
  const bool endless = !icaltime_is_null_time(next);
  icalrecur_iterator_free(it);
  return icaltime_is_null_time(last) || endless ? QDate() : QDate(last.year, last.month, last.day);
}

// `changed`: the UIDs of series of which the file holds occurrences changed one by one
// (moved or renamed, each its own VEVENT with a RECURRENCE-ID).
void ReadEvent(icalcomponent* c, CalendarFile& file, const QSet<QString>& changed) {
  CalendarEvent e;
  e.subject = Text(icalcomponent_get_summary(c));
  e.location = Text(icalcomponent_get_location(c));
  e.notes = Text(icalcomponent_get_description(c));
  icalproperty* startProperty = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
  const icaltimetype start = icalcomponent_get_dtstart(c);
  if (!startProperty || icaltime_is_null_time(start)) {
    file.problems << QStringLiteral("The appointment \"%1\" has no date and is skipped.").arg(e.subject);
    return;
  }
  const QDateTime from = LocalTime(startProperty, start);
  e.date = from.date();
  e.start = Clock(from, start.is_date);
  // Without an end or a duration an appointment has no end time of its own.
  const bool hasEnd = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY) ||
                      icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY);
  const icaltimetype end = hasEnd ? icalcomponent_get_dtend(c) : icaltime_null_time();
  if (!start.is_date && !icaltime_is_null_time(end)) {
    const QDateTime until = LocalTime(icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY), end);
    // An end on a later day is cut at the end of the first.
    e.end = until.date() > e.date ? QStringLiteral("23:59") : Clock(until, false);
  }
  if (icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype r = icalproperty_get_rrule(rule);
    // Dates added to the rule or taken out of it make a series this program has no way to keep.
    // A changed occurrence is read as an appointment of its own; the series would repeat it.
    const bool moreRules = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY) ||
                           icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY) ||
                           icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY) ||
                           changed.contains(Text(icalcomponent_get_uid(c)));
    const QDate last = !moreRules && KeepsAsSeries(r, start) ? LastOccurrence(r, start) : QDate();
    if (last.isValid()) {
      e.repeat = RepeatOf(r.freq);
      e.lastDate = last;
    } else {
      e.repeatProblem =
          QStringLiteral("\"%1\" on %2 repeats in a way that cannot be kept; only its first date is read.")
              .arg(e.subject, e.date.toString(Qt::ISODate));
      file.problems << e.repeatProblem;
    }
  }
  file.events << e;
}

void ReadTask(icalcomponent* c, CalendarFile& file) {
  CalendarTask t;
  t.description = Text(icalcomponent_get_summary(c));
  t.notes = Text(icalcomponent_get_description(c));
  const icaltimetype start = icalcomponent_get_dtstart(c);
  if (!icaltime_is_null_time(start))
    t.start = LocalTime(icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY), start).date();
  const icaltimetype due = icalcomponent_get_due(c);
  if (!icaltime_is_null_time(due)) t.due = LocalTime(icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY), due).date();
  if (icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY))
    t.status = TaskStatusFromICalendar(Text(icalproperty_get_value_as_string(status)));
  file.tasks << t;
}

icaltimetype DateTime(const QDate& date, const QString& clock) {
  icaltimetype t = icaltime_null_time();
  t.year = date.year();
  t.month = date.month();
  t.day = date.day();
  const QTime time = QTime::fromString(clock, QStringLiteral("HH:mm"));
  if (clock.isEmpty() || !time.isValid()) {
    t.is_date = 1;
  } else {
    t.hour = time.hour();
    t.minute = time.minute();
  }
  return t;
}

void AddText(icalcomponent* c, icalproperty* (*make)(const char*), const QString& text) {
  if (!text.isEmpty()) icalcomponent_add_property(c, make(text.toUtf8().constData()));
}

icalcomponent* NewComponent(icalcomponent_kind kind) {
  icalcomponent* c = icalcomponent_new(kind);
  const QByteArray uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@vilmara";
  icalcomponent_set_uid(c, uid.constData());
  icalcomponent_set_dtstamp(c, icaltime_current_time_with_zone(icaltimezone_get_utc_timezone()));
  return c;
}

}  // namespace

int TaskStatusFromICalendar(const QString& status) {
  const QString s = status.trimmed().toUpper();
  if (s == QLatin1String("IN-PROCESS")) return 2;
  if (s == QLatin1String("COMPLETED")) return 5;
  if (s == QLatin1String("CANCELLED")) return 6;
  return 1;
}

QString TaskStatusToICalendar(int status) {
  switch (status) {
    case 2: return QStringLiteral("IN-PROCESS");
    case 5: return QStringLiteral("COMPLETED");
    case 6: return QStringLiteral("CANCELLED");
    default: return QStringLiteral("NEEDS-ACTION");
  }
}

CalendarFile ParseICalendar(const QByteArray& text) {
  CalendarFile file;
  Component root(icalparser_parse_string(text.constData()));
  if (!root) {
    file.problems << QStringLiteral("The file is not a calendar file.");
    return file;
  }
  QSet<QString> changed;
  auto readAll = [&](icalcomponent* parent) {
    for (icalcomponent* c = icalcomponent_get_first_component(parent, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(parent, ICAL_VEVENT_COMPONENT))
      if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) && icalcomponent_get_uid(c))
        changed.insert(Text(icalcomponent_get_uid(c)));
    for (icalcomponent* c = icalcomponent_get_first_component(parent, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(parent, ICAL_ANY_COMPONENT)) {
      if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) ReadEvent(c, file, changed);
      else if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT) ReadTask(c, file);
    }
  };
  const icalcomponent_kind kind = icalcomponent_isa(root.get());
  if (kind == ICAL_VEVENT_COMPONENT) ReadEvent(root.get(), file, changed);
  else if (kind == ICAL_VTODO_COMPONENT) ReadTask(root.get(), file);
  else readAll(root.get());
  return file;
}

QByteArray WriteICalendar(const QList<CalendarEvent>& events, const QList<CalendarTask>& tasks) {
  Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Vilmara//Vilmara//EN"));
  for (const CalendarEvent& e : events) {
    icalcomponent* c = NewComponent(ICAL_VEVENT_COMPONENT);
    const icaltimetype start = DateTime(e.date, e.start);
    icalcomponent_set_dtstart(c, start);
    if (start.is_date) {
      icalcomponent_set_dtend(c, icaltime_add(start, icaldurationtype_from_int(24 * 3600)));
    } else if (!e.end.isEmpty() && e.end >= e.start) {
      icalcomponent_set_dtend(c, DateTime(e.date, e.end));
    }
    AddText(c, icalproperty_new_summary, e.subject);
    AddText(c, icalproperty_new_location, e.location);
    AddText(c, icalproperty_new_description, e.notes);
    if (e.repeat != CalendarRepeat::None && e.lastDate.isValid()) {
      icalrecurrencetype r;
      icalrecurrencetype_clear(&r);
      const icalrecurrencetype_frequency units[] = {ICAL_NO_RECURRENCE, ICAL_DAILY_RECURRENCE, ICAL_WEEKLY_RECURRENCE,
                                                    ICAL_MONTHLY_RECURRENCE, ICAL_YEARLY_RECURRENCE};
      r.freq = units[static_cast<int>(e.repeat)];
      r.interval = 1;
      // The end has the form of the start: a date, or the last minute of the last day.
      r.until = DateTime(e.lastDate, start.is_date ? QString() : QStringLiteral("23:59"));
      icalcomponent_add_property(c, icalproperty_new_rrule(r));
    }
    icalcomponent_add_component(calendar.get(), c);
  }
  for (const CalendarTask& t : tasks) {
    icalcomponent* c = NewComponent(ICAL_VTODO_COMPONENT);
    AddText(c, icalproperty_new_summary, t.description);
    AddText(c, icalproperty_new_description, t.notes);
    if (t.start.isValid()) icalcomponent_set_dtstart(c, DateTime(t.start, QString()));
    if (t.due.isValid()) icalcomponent_set_due(c, DateTime(t.due, QString()));
    icalproperty* status = icalproperty_new(ICAL_STATUS_PROPERTY);
    icalproperty_set_value_from_string(status, TaskStatusToICalendar(t.status).toLatin1().constData(), "STATUS");
    icalcomponent_add_property(c, status);
    icalcomponent_add_component(calendar.get(), c);
  }
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  const QByteArray out(text);
  std::free(text);
  return out;
}

}  // namespace vilmara
