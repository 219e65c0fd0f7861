// The agenda, the actions and the services of the sample parish.
#include <algorithm>

#include "core/sample/sample_parish_writer.h"

namespace vilmara::sample {

int Writer::ParishOf(const Household& h) const {
  static const int byTown[] = {0, 1, 0, 3, 2, 2, 4};
  return lists_.parishes[static_cast<size_t>(byTown[h.town])];
}

// The first date is drawn between from and to. If it falls on a Sunday, a second draw replaces it
// 80% of the time. That draw can itself be a Sunday, so Sundays become rarer but are never
// excluded.
QDate Writer::WorkingDay(const QDate& from, const QDate& to) {
  QDate date = rng_.DateBetween(from, to);
  if (date.dayOfWeek() == Qt::Sunday && rng_.Chance(80)) date = rng_.DateBetween(from, to);
  return date;
}

void Writer::SetTimes(Appointment& a, int earliest, int latest) {
  // Times are minutes since midnight, stepped in quarter hours from earliest. For example,
  // earliest 540 and latest 1200 give (1200-540)/15 = 44 steps, so the start runs from 09:00 to
  // 20:00.
  const int start = earliest + 15 * rng_.Between(0, (latest - earliest) / 15);
  // Lasts 30 to 120 minutes, and the end is capped at 23:45 (1425) so it never passes midnight.
  const int end = std::min(start + 15 * rng_.Between(2, 8), 23 * 60 + 45);
  a.start = ClockText(start);
  a.end = ClockText(end);
}

// Turns an appointment-type id back into the VisitKind that selects the subject list. Any id not
// matched here, including cmHome, yields Home.
sample::VisitKind Writer::VisitKindOf(int kind) const {
  if (kind == lists_.cmBirthday) return sample::VisitKind::Birthday;
  if (kind == lists_.cmHospital) return sample::VisitKind::Hospital;
  if (kind == lists_.cmPastoral) return sample::VisitKind::Pastoral;
  if (kind == lists_.cmFuneral) return sample::VisitKind::Funeral;
  if (kind == lists_.cmWedding) return sample::VisitKind::Wedding;
  return sample::VisitKind::Home;
}

Writer::Appointment Writer::MakeVisit(const QDate& date) {
  Appointment a;
  a.date = date;
  a.household = rng_.Pick(people_);
  const Household& h = households_[static_cast<size_t>(a.household)];
  // cmHome is listed twice among the seven entries, so home visits come up about 2 times in 7.
  a.kind = std::vector<int>{lists_.cmHome,     lists_.cmHome,    lists_.cmBirthday, lists_.cmHospital,
                            lists_.cmPastoral, lists_.cmFuneral, lists_.cmWedding}[static_cast<size_t>(rng_.Below(7))];
  SetTimes(a, 9 * 60, 20 * 60);
  // Names a family member in only 30% of visits.
  if (rng_.Chance(30)) a.fam = SomeoneOf(h);
  a.place = ParishOf(h);
  // Hospital visits get a random room number. Other visits use the household's two address lines
  // joined and trimmed, then the town name, with the whole text cut to 50 characters.
  a.location = a.kind == lists_.cmHospital ? QStringLiteral("St. Luke's Hospital, room %1").arg(rng_.Between(101, 460))
                                           : (QStringList{h.adres1, h.adres2}.join(QLatin1Char(' ')).trimmed() +
                                              QStringLiteral(", ") + sample::Towns()[static_cast<size_t>(h.town)].name)
                                                 .left(50);
  a.subject = rng_.Pick(sample::VisitSubjects(VisitKindOf(a.kind)));
  // Travel is recorded for 40% of visits, and only a car adds a distance.
  if (rng_.Chance(40)) {
    static const char* const travel[] = {"Car", "Bicycle", "On foot", "Bus"};
    a.spec1 = QString::fromUtf8(travel[rng_.Below(4)]);
    if (a.spec1 == QLatin1String("Car")) a.spec1 += QStringLiteral(", %1 km").arg(rng_.Between(2, 45));
  }
  if (rng_.Chance(20)) a.notes = Sentences(1, 2);
  return a;
}

Writer::Appointment Writer::MakeMeeting(const QDate& date) {
  Appointment a;
  a.date = date;
  a.kind = lists_.cmMeeting;
  SetTimes(a, 8 * 60, 20 * 60 + 30);
  // Only 10% of meetings are tied to a household. Otherwise a.household keeps its default, which
  // AddAppointment treats as no contact when it is negative.
  if (rng_.Chance(10)) a.household = rng_.Pick(people_);
  if (rng_.Chance(50)) a.persons = RandomName() + QStringLiteral(", ") + RandomName();
  // With 80% chance the place is one of the parish ids; otherwise it is the fixed value 1.
  a.place = rng_.Chance(80) ? rng_.Pick(lists_.parishes) : 1;
  static const char* const places[] = {"Parish hall", "Church office",  "Vicarage",
                                       "Online",      "Café De Zaaier", "Diocesan office"};
  a.location = QString::fromUtf8(places[rng_.Below(6)]);
  a.subject = rng_.Pick(sample::MeetingSubjects());
  if (rng_.Chance(25)) a.spec2 = QStringLiteral("Chair");
  if (rng_.Chance(25)) a.notes = Sentences(1, 3);
  // In 3% of meetings both times are cleared after SetTimes has run, which leaves the meeting
  // without times.
  if (rng_.Chance(3)) a.start = a.end = QString();  // all day, no times
  return a;
}

// A day off sets only the date, the free flag and a subject. Kind, place and times stay at their
// defaults.
Writer::Appointment Writer::MakeDayOff(const QDate& date) {
  Appointment a;
  a.date = date;
  a.free = true;
  static const char* const subjects[] = {"Day off", "Holiday", "Study leave", "Retreat"};
  a.subject = QString::fromUtf8(subjects[rng_.Below(4)]);
  return a;
}

qint64 Writer::AddAppointment(Rows& agenda, const Appointment& a, const QString& repeat) {
  // A negative household index means no contact, and 0 is written instead of a household id.
  const qint64 contact = a.household >= 0 ? households_[static_cast<size_t>(a.household)].id : 0;
  // The values must follow the fifteen columns of the agenda Rows built in WriteAgenda, in the
  // same order.
  const qint64 id = agenda.Add({a.kind, Day(a.date), Text(a.start), Text(a.end), contact, Text(a.fam), Text(a.persons),
                                a.place, Text(a.location), Text(a.subject), Text(a.spec1), Text(a.spec2), Text(a.notes),
                                Text(repeat), Bit(a.free)});
  // Each written row is also remembered in appointments_ with its id, date, subject and household.
  appointments_.push_back({id, a.date, a.subject, a.household});
  return id;
}

int Writer::AddSeries(Rows& agenda, Rows& repetitions, int budget) {
  const int unit = Weighted(rng_, {10, 50, 30, 10});
  int count = unit == kUnitDay     ? rng_.Between(2, 5)
              : unit == kUnitWeek  ? rng_.Between(4, 40)
              : unit == kUnitMonth ? rng_.Between(3, 24)
                                   : rng_.Between(2, 8);
  // Keeps the head plus count repetitions, that is count + 1 rows, within the remaining budget.
  count = std::min(count, budget - 1);
  while (count > 1 && AddUnits(spanStart_, unit, count) > spanEnd_) --count;
  // The latest possible start is count units before spanEnd_, so the last repetition still lands
  // inside the span.
  const QDate start = rng_.DateBetween(spanStart_, AddUnits(spanEnd_, unit, -count));
  // Day and week series grow from a meeting, and month and year series from a visit whose kind and
  // subject are then replaced.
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
  // The date of the last repetition goes into the head row's repeat marker.
  const QDate last = AddUnits(start, unit, count);
  const qint64 headId = AddAppointment(agenda, head, RepeatHeadMarker(unit, last));
  const qint64 contact = head.household >= 0 ? households_[static_cast<size_t>(head.household)].id : 0;
  // Every repetition points back to its head through "A" followed by the head's id.
  const QString marker = QStringLiteral("A") + QString::number(headId);
  // The head is occurrence 0, so repetitions run from 1 to count, each one unit further on.
  for (int i = 1; i <= count; ++i) {
    const QDate date = AddUnits(start, unit, i);
    // Repetition rows use the narrower column set. Family, persons, place type, specifics and the
    // free flag are not written for them.
    const qint64 id = repetitions.Add({head.kind, Day(date), Text(head.start), Text(head.end), contact,
                                       Text(head.subject), Text(head.location), Text(head.notes), marker});
    appointments_.push_back({id, date, head.subject, head.household});
  }
  // Returns every row written, the head included, so the caller's count stays exact.
  return count + 1;
}

void Writer::WriteAgenda() {
  // Two Rows writers share the Agenda table. One takes full appointment rows and the other the
  // shorter repetition rows.
  Rows agenda(db_, "Agenda",
              {"ag_type_id", "ag_date", "ag_start", "ag_end", "ag_con_id", "ag_fam", "ag_persons", "ag_place_type_id",
               "ag_place", "ag_subject", "ag_spec1", "ag_spec2", "ag_notes", "ag_repeat", "ag_free"});
  Rows repetitions(
      db_, "Agenda",
      {"ag_type_id", "ag_date", "ag_start", "ag_end", "ag_con_id", "ag_subject", "ag_place", "ag_notes", "ag_repeat"});
  appointments_.reserve(static_cast<size_t>(profile_.appointments));
  int made = 0;
  while (made < profile_.appointments) {
    const int budget = profile_.appointments - made;
    // A series is tried only while more than 3 rows remain. The very first step is always a
    // series, and after that each step has a 12-in-1000 chance.
    if (budget > 3 && (made == 0 || rng_.Below(1000) < 12)) {
      made += AddSeries(agenda, repetitions, budget);
      continue;
    }
    const QDate date = WorkingDay(spanStart_, spanEnd_);
    // Weights 3, 57 and 40 pick a day off, a visit or a meeting.
    switch (Weighted(rng_, {3, 57, 40})) {
      case 0:
        AddAppointment(agenda, MakeDayOff(date), {});
        break;
      case 1:
        AddAppointment(agenda, MakeVisit(date), {});
        break;
      default:
        AddAppointment(agenda, MakeMeeting(date), {});
        break;
    }
    ++made;
  }
}

void Writer::WriteActions() {
  Rows actions(db_, "Actions", {"act_ranking", "act_notes", "act_text", "act_status_id", "act_start", "act_date"});
  for (int i = 0; i < profile_.actions; ++i) {
    const QDate due = rng_.DateBetween(spanStart_, spanEnd_);
    int status;
    // Actions due more than two months before base_ are finished 85% of the time and cancelled
    // otherwise. Later ones draw from five entries, two of which are pending.
    if (due < base_.addMonths(-2))
      status = rng_.Chance(85) ? lists_.acFinished : lists_.acCancelled;
    else
      status = std::vector<int>{lists_.acPending, lists_.acPending, lists_.acWaiting, lists_.acPostponed,
                                lists_.acFinished}[static_cast<size_t>(rng_.Below(5))];
    // A start date, 3 to 30 days before the due date, is given to 40% of actions. The rest pass an
    // empty QDate to Day.
    const QDate start = rng_.Chance(40) ? due.addDays(-rng_.Between(3, 30)) : QDate();
    actions.Add({rng_.Between(1, 5), rng_.Pick(sample::ActionNotes()),
                 Text(rng_.Chance(50) ? Sentences(1, 2) : QString()), status, Day(start), Day(due)});
  }
}

// Feast and occasion sermons get a fixed or name-based title. Every other sermon gets a random
// theme, capitalised and cut to 50 characters.
QString Writer::ServiceSubject(int sermon) {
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

void Writer::PlanServices() {
  std::vector<ServiceRow> fixed;
  std::vector<ServiceRow> extras;
  // Builds a service row whose end is start + minutes, both counted in minutes since midnight.
  auto service = [&](const QDate& date, int start, int minutes, int sermon, int parish) {
    ServiceRow s;
    s.date = date;
    s.start = start;
    s.end = start + minutes;
    s.sermon = sermon;
    s.parish = parish;
    return s;
  };
  // Starts from the first Sunday on or after spanStart_.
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
    // Easter comes first, then Pentecost 49 days after Easter, then Communion on the first Sunday
    // of a month, then Baptism with 8% chance. Otherwise the morning sermon stays.
    if (sunday == easter)
      sermon = lists_.smEaster;
    else if (sunday == easter.addDays(49))
      sermon = lists_.smPentecost;
    else if (sunday.day() <= 7)
      sermon = lists_.smCommunion;
    else if (rng_.Chance(8))
      sermon = lists_.smBaptism;
    // The main service goes to parish slot 0 60% of the time, or else to any of slots 0 to 4.
    fixed.push_back(service(sunday, 10 * 60, 75, sermon, rng_.Chance(60) ? 0 : rng_.Below(5)));
    // Evening and early services only enter the extras pool, which is drawn on only when the fixed
    // services fall short of the target.
    extras.push_back(
        service(sunday, 18 * 60 + 30, 60, rng_.Chance(20) ? lists_.smYouth : lists_.smEvening, rng_.Below(5)));
    extras.push_back(service(sunday, 8 * 60 + 45, 60, lists_.smMorning, 1 + rng_.Below(4)));
  }
  for (int year = spanStart_.year(); year <= spanEnd_.year(); ++year) {
    const QDate easter = EasterSunday(year);
    // Christmas night runs past midnight: from 23:30 to 00:30.
    fixed.push_back(service(QDate(year, 12, 24), 23 * 60 + 30, 60, lists_.smChristmas, 0));
    fixed.push_back(service(QDate(year, 12, 25), 10 * 60, 90, lists_.smChristmas, rng_.Below(5)));
    // Good Friday is two days before Easter, and Ascension is 39 days after it.
    fixed.push_back(service(easter.addDays(-2), 19 * 60 + 30, 75, lists_.smGoodFriday, 0));
    fixed.push_back(service(easter.addDays(39), 10 * 60, 60, lists_.smAscension, rng_.Below(5)));
  }
  // Feast services of the first and last year can fall outside the span, so they are dropped here.
  std::erase_if(fixed, [&](const ServiceRow& s) { return s.date < spanStart_ || s.date > spanEnd_; });

  const int target = profile_.services;
  std::vector<ServiceRow> chosen;
  if (static_cast<int>(fixed.size()) > target) {
    // When there are too many fixed services, random ones are removed until exactly target remain.
    // No extras are added in that case.
    while (static_cast<int>(fixed.size()) > target)
      fixed.erase(fixed.begin() + rng_.Below(static_cast<int>(fixed.size())));
    chosen = fixed;
  } else {
    chosen = fixed;
    while (static_cast<int>(chosen.size()) < target) {
      // Kinds 0 and 1 (60%) take a random extra. Kind 2 adds a wedding, kind 3 a funeral and kind
      // 4 a guest-preacher day. Once extras run out, kinds 0, 1 and 4 all become funerals.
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
        // A funeral is moved off Sunday to Monday. If that Monday passes spanEnd_, it goes back
        // two days to the Saturday.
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
  // Orders rows by date and then start time. The stable sort keeps insertion order for rows with
  // equal date and start.
  std::stable_sort(chosen.begin(), chosen.end(), [](const ServiceRow& a, const ServiceRow& b) {
    return a.date != b.date ? a.date < b.date : a.start < b.start;
  });
  for (ServiceRow& s : chosen) {
    // Subjects are generated only after sorting, so random draws follow date order. Holiday and
    // guest-preacher rows already carry a subject and keep it.
    if (s.parish >= 0 && s.subject.isEmpty()) s.subject = ServiceSubject(s.sermon);
  }
  services_ = std::move(chosen);
}

void Writer::WriteRoster() {
  PlanServices();
  Rows roster(db_, "Roster",
              {"rost_date", "rost_time", "rost_end", "rost_sermon_type_id", "rost_year_type_id", "rost_place_type_id",
               "rost_church_type_id", "rost_subject", "rost_spec1", "rost_spec2", "rost_notes", "rost_free"});
  static const char* const specifics[] = {"Choir sings",      "Baptism of two children", "Guest organist",
                                          "Broadcast online", "Children's corner",       "Coffee afterwards"};
  for (ServiceRow& s : services_) {
    // Rows without a parish are written with 1 in each of these four type columns.
    int parish = 1, church = 1, year = 1, sermon = 1;
    QString contact, specific, notes;
    if (s.parish >= 0) {
      // s.parish is a slot index into both lists_.parishes and lists_.churches. It is not a parish
      // id.
      parish = lists_.parishes[static_cast<size_t>(s.parish)];
      church = rng_.Pick(lists_.churches[static_cast<size_t>(s.parish)]);
      year = LiturgicalYear(s.date);
      sermon = s.sermon;
      if (rng_.Chance(50)) contact = RandomName();
      if (rng_.Chance(30)) specific = QString::fromUtf8(specifics[rng_.Below(6)]);
      if (rng_.Chance(60))
        notes = QStringLiteral("Hymns: %1, %2, %3")
                    .arg(rng_.Between(1, 250))
                    .arg(rng_.Between(251, 500))
                    .arg(rng_.Between(501, 700));
    }
    // The roster id is written back into services_ through the reference.
    s.id = roster.Add({Day(s.date), ClockText(s.start), ClockText(s.end), sermon, year, parish, church, Text(s.subject),
                       Text(contact), Text(specific), Text(notes), Bit(s.free)});
  }
}

}  // namespace vilmara::sample
