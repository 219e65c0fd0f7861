#include "core/exchange/icalendar.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QUuid>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/base/clock.h"
#include "core/base/dates.h"

namespace vilmara {
namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QString Text(const char* text) { return text ? QString::fromUtf8(text).trimmed() : QString(); }

// The local date and time of a property's time: UTC and zoned times converted, a floating
// time as it stands. Only the date and the time of the answer count: a floating time is held
// as UTC, which costs no look-up of the local zone (a file of fifty thousand appointments asks
// this for each) and keeps a time that the local zone skips at its change to summer time.
QDateTime LocalTime(icalproperty* property, icaltimetype t) {
  const QDate date(t.year, t.month, t.day);
  if (t.is_date) return QDateTime(date, QTime(0, 0), QTimeZone::utc());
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
  return QDateTime(date, time, QTimeZone::utc());
}

// The local date of a time, without building a moment where the time is a date or floating: a
// rule of thousands of dates asks this for each.
QDate LocalDate(icalproperty* property, icaltimetype t) {
  const bool zoned = icaltime_is_utc(t) || t.zone ||
                     (property && icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER));
  if (t.is_date || !zoned) return QDate(t.year, t.month, t.day);
  return LocalTime(property, t).date();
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

// A date of the file that no calendar has (year 0, 30 February).
bool ImpossibleDate(const icaltimetype& t) {
  return !icaltime_is_null_time(t) && (t.year < 1 || t.year > 9999 || !QDate(t.year, t.month, t.day).isValid());
}

QString TimeText(const icaltimetype& t) {
  return QString::fromLatin1(icaltime_as_ical_string(t));
}

// What one reading of a file has still room for: a rule that asks for more dates than an
// appointment or a file may have stops the reading of its dates as soon as it passes the limit.
struct DateBudget {
  int fileLeft = kMostDatesPerCalendarFile;
  int Allowed() const { return qMin(kMostDatesPerAppointment, fileLeft); }
};

// Where the appointment stands in the file: "Line 12: ".
QString AtLine(int line) { return line > 0 ? QStringLiteral("Line %1: ").arg(line) : QString(); }

// The dates of an appointment with a rule, by libical's recurrence iterator: the rules' dates
// and the RDATEs, without the EXDATEs and the occurrences the file changes one by one, in order.
// A rule without an end stops after `horizon`. More than `most` dates stops the reading: the
// answer then holds `most` + 1.
QList<QDate> RuleDates(icalcomponent* c, icalproperty* startProperty, const icaltimetype& start, const QDate& horizon,
                       const QSet<QDate>& moved, int most, bool* open) {
  QSet<QDate> left = moved;
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
    const icaltimetype t = icalproperty_get_exdate(p);
    if (!icaltime_is_null_time(t) && !ImpossibleDate(t)) left.insert(LocalDate(p, t));
  }
  QList<QDate> dates;
  const QDate first = LocalDate(startProperty, start);
  auto add = [&](const QDate& d) {
    if (!left.contains(d)) dates << d;
    return dates.size() <= most;
  };
  bool room = add(first);
  *open = false;
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p && room;
       p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype r = icalproperty_get_rrule(p);
    const bool endless = r.count <= 0 && icaltime_is_null_time(r.until);
    *open = *open || endless;
    icalrecur_iterator* it = icalrecur_iterator_new(r, start);
    if (!it) continue;
    for (icaltimetype t = icalrecur_iterator_next(it); room && !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
      if (ImpossibleDate(t)) break;
      const QDate d = LocalDate(startProperty, t);
      if (!d.isValid() || (endless && d > horizon)) break;
      if (d != first) room = add(d);
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p && room;
       p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
    const icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
    if (!icaltime_is_null_time(t) && !ImpossibleDate(t)) room = add(LocalDate(p, t));
  }
  std::sort(dates.begin(), dates.end());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  return dates;
}

// `moved`: by UID, the dates of the occurrences of a series that the file changes one by one
// (moved or renamed, each its own VEVENT with a RECURRENCE-ID).
void ReadEvent(icalcomponent* c, CalendarFile& file, const QHash<QString, QSet<QDate>>& moved, const QDate& horizon,
               int line, DateBudget& budget) {
  CalendarEvent e;
  e.line = line;
  e.subject = Text(icalcomponent_get_summary(c));
  e.location = Text(icalcomponent_get_location(c));
  e.notes = Text(icalcomponent_get_description(c));
  e.uid = Text(icalcomponent_get_uid(c));
  icalproperty* startProperty = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
  const icaltimetype start = icalcomponent_get_dtstart(c);
  if (!startProperty || icaltime_is_null_time(start)) {
    file.problems << AtLine(line) + QStringLiteral("The appointment \"%1\" has no date and is skipped.").arg(e.subject);
    return;
  }
  // A date that does not exist would stop the whole import when it is written; it stops the file here.
  icalproperty* endProperty = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY);
  const icaltimetype rawEnd = endProperty ? icalproperty_get_dtend(endProperty) : icaltime_null_time();
  icalproperty* ruleProperty = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
  const icaltimetype until = ruleProperty ? icalproperty_get_rrule(ruleProperty).until : icaltime_null_time();
  for (const icaltimetype& t : {start, rawEnd, until})
    if (ImpossibleDate(t)) {
      file.errors << AtLine(line) + QStringLiteral("the appointment \"%1\" has a date that does not exist: %2.")
                                        .arg(e.subject, TimeText(t));
      return;
    }
  const QDateTime from = LocalTime(startProperty, start);
  e.date = from.date();
  e.start = Clock(from, start.is_date);
  // Without an end or a duration an appointment has no end time of its own.
  const bool hasEnd = endProperty || icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY);
  const icaltimetype end = hasEnd ? icalcomponent_get_dtend(c) : icaltime_null_time();
  if (!start.is_date && !icaltime_is_null_time(end)) {
    const QDateTime until = LocalTime(endProperty, end);
    // An end on a later day is cut at the end of the first.
    e.end = until.date() > e.date ? QStringLiteral("23:59") : Clock(until, false);
  }
  // A whole day runs to the next day's start; a DTEND some days later makes several days.
  qint64 days = 1;
  if (start.is_date && !icaltime_is_null_time(end) && end.is_date && !ImpossibleDate(end))
    days = qMax<qint64>(1, QDate(start.year, start.month, start.day).daysTo(QDate(end.year, end.month, end.day)));
  // More dates than an import takes: said of the file when it is the file that is full.
  auto tooMany = [&](const QString& ownLimit) {
    file.errors << AtLine(line) + (budget.fileLeft < kMostDatesPerAppointment
                                       ? QStringLiteral("with the appointment \"%1\" the file has appointments on more "
                                                        "than %2 dates, more than an import takes.")
                                             .arg(e.subject)
                                             .arg(kMostDatesPerCalendarFile)
                                       : ownLimit);
  };
  if (days > budget.Allowed()) {
    tooMany(QStringLiteral("the appointment \"%1\" lasts %2 days, more than the %3 dates an import takes for one "
                           "appointment.")
                .arg(e.subject)
                .arg(days)
                .arg(kMostDatesPerAppointment));
    return;
  }
  const bool hasRule = ruleProperty || icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
  const auto movedHere = moved.constFind(e.uid);
  QList<QDate> dates{e.date};
  bool open = false;
  if (hasRule) {
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    if (ruleProperty) r = icalproperty_get_rrule(ruleProperty);
    // Dates added to the rule or taken out of it, or an occurrence changed on its own, make
    // a series this program has no way to keep; so does an appointment of several days.
    const bool plainRule = ruleProperty && !icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY) &&
                           !icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY) &&
                           !icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY) && movedHere == moved.cend() &&
                           days == 1 && KeepsAsSeries(r, start);
    if (plainRule && r.count > budget.Allowed()) {
      dates = {};  // too many, said below, without walking a billion dates
      for (int i = 0; i <= budget.Allowed(); ++i) dates << e.date;
    } else {
      dates = RuleDates(c, startProperty, start, horizon, movedHere == moved.cend() ? QSet<QDate>() : *movedHere,
                        budget.Allowed(), &open);
    }
    if (dates.size() * days > budget.Allowed()) {
      tooMany(QStringLiteral("the appointment \"%1\" repeats on more than %2 dates, more than an import takes for one "
                             "appointment.")
                  .arg(e.subject)
                  .arg(kMostDatesPerAppointment));
      return;
    }
    if (dates.isEmpty()) {
      file.problems << AtLine(line) + QStringLiteral("The appointment \"%1\" leaves out every date of its rule and is "
                                                     "skipped.")
                                          .arg(e.subject);
      return;
    }
    if (plainRule) {
      e.repeat = RepeatOf(r.freq);
      e.lastDate = dates.last();
      budget.fileLeft -= static_cast<int>(dates.size());
      file.events << e;
      return;
    }
  }
  if (days > 1) {
    QList<QDate> all;
    for (const QDate& d : dates)
      for (qint64 k = 0; k < days; ++k) all << d.addDays(k);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    dates = all;
  }
  budget.fileLeft -= static_cast<int>(dates.size());
  if (dates.size() > 1) {
    e.date = dates.first();
    e.dates = dates;
    const QString span = QStringLiteral("%1 single appointments from %2 to %3")
                             .arg(dates.size())
                             .arg(DisplayDate(dates.first()), DisplayDate(dates.last()));
    if (!hasRule)
      e.datesNote = QStringLiteral("\"%1\" lasts several days: %2.").arg(e.subject, span);
    else if (open)
      e.datesNote = QStringLiteral("\"%1\" repeats without end, in a way that no series here holds: %2 (up to %3 "
                                   "years ahead).")
                        .arg(e.subject, span)
                        .arg(kOpenRuleYears);
    else
      e.datesNote = QStringLiteral("\"%1\" repeats in a way that no series here holds: %2.").arg(e.subject, span);
    e.datesNote = AtLine(line) + e.datesNote;
  } else {
    e.date = dates.value(0, e.date);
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

icalcomponent* NewComponent(icalcomponent_kind kind, const QString& ownUid = {}) {
  icalcomponent* c = icalcomponent_new(kind);
  const QByteArray uid = ownUid.isEmpty()
                             ? QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@vilmara"
                             : ownUid.toUtf8();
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

namespace {

// The line of each "BEGIN:VEVENT" of the file, in order, so that an appointment can be named
// by where it stands.
QList<int> EventLines(const QByteArray& text) {
  QList<int> lines;
  int line = 1;
  qsizetype from = 0;
  while (from < text.size()) {
    qsizetype to = text.indexOf('\n', from);
    if (to < 0) to = text.size();
    if (text.mid(from, to - from).trimmed().compare("BEGIN:VEVENT", Qt::CaseInsensitive) == 0) lines << line;
    from = to + 1;
    ++line;
  }
  return lines;
}

}  // namespace

CalendarFile ParseICalendar(const QByteArray& text, const QDate& today) {
  CalendarFile file;
  Component root(icalparser_parse_string(text.constData()));
  if (!root) {
    file.problems << QStringLiteral("The file is not a calendar file.");
    return file;
  }
  const QDate horizon = (today.isValid() ? today : Today()).addYears(kOpenRuleYears);
  const QList<int> lines = EventLines(text);
  int events = 0;
  DateBudget budget;
  QHash<QString, QSet<QDate>> moved;
  auto readEvent = [&](icalcomponent* c) {
    const int line = lines.value(events++, 0);
    if (file.errors.isEmpty()) ReadEvent(c, file, moved, horizon, line, budget);
  };
  const icalcomponent_kind kind = icalcomponent_isa(root.get());
  if (kind == ICAL_VEVENT_COMPONENT) {
    readEvent(root.get());
  } else if (kind == ICAL_VTODO_COMPONENT) {
    ReadTask(root.get(), file);
  } else {
    icalcomponent* parent = root.get();
    for (icalcomponent* c = icalcomponent_get_first_component(parent, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(parent, ICAL_VEVENT_COMPONENT)) {
      icalproperty* id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
      if (!id || !icalcomponent_get_uid(c)) continue;
      const icaltimetype t = icalproperty_get_recurrenceid(id);
      if (!icaltime_is_null_time(t) && !ImpossibleDate(t))
        moved[Text(icalcomponent_get_uid(c))].insert(LocalTime(id, t).date());
    }
    for (icalcomponent* c = icalcomponent_get_first_component(parent, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(parent, ICAL_ANY_COMPONENT)) {
      if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) readEvent(c);
      else if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT) ReadTask(c, file);
    }
  }
  return file;
}

QByteArray WriteICalendar(const QList<CalendarEvent>& events, const QList<CalendarTask>& tasks) {
  Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Vilmara//Vilmara//EN"));
  for (const CalendarEvent& e : events) {
    icalcomponent* c = NewComponent(ICAL_VEVENT_COMPONENT, e.uid);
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
      // A date left out has the form of the start, as the occurrence it takes away.
      for (const QDate& left : e.exceptions) icalcomponent_add_property(c, icalproperty_new_exdate(DateTime(left, e.start)));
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
