/*
 * Tests ParseICalendar, which reads iCalendar text into a CalendarFile of events, tasks, problems
 * and errors, and WriteICalendar, which writes events and tasks back out. ParseICalendar is given
 * a day to count from: a repeating rule without an end is written out up to two years past that
 * day. Helpers build calendars from CRLF-ended lines. The first test covers floating, UTC, zoned
 * and whole-day times, and repeat rules that either become a series or are written out as single
 * dates. The second covers files refused for holding too many dates or impossible dates. The third
 * writes events and tasks and reads them back, and the last writes a sample file for other
 * calendar readers.
 */
#include "core/exchange/icalendar.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <string_view>

using namespace vilmara;

namespace {

QByteArray Calendar(const QByteArray& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Each event takes five fixed lines plus its own. The UID is built from the summary, which lets
// the hand-written "Moved once" override below share its series' UID.
QByteArray Event(const QByteArray& summary, const QByteArray& lines) {
  return "BEGIN:VEVENT\r\nUID:" + summary + "@test\r\nDTSTAMP:20261201T120000Z\r\nSUMMARY:" + summary + "\r\n" + lines +
         "END:VEVENT\r\n";
}

// Returns the first event with this subject, or nullptr.
const CalendarEvent* Find(const CalendarFile& file, const QString& subject) {
  for (const CalendarEvent& e : file.events)
    if (e.subject == subject) return &e;
  return nullptr;
}

// The day the tests read their files on: a rule without an end runs two years past it.
const QDate kToday(2026, 12, 14);

// Dates at the given day offsets from the start, for example (1 Dec, {0, 14}) gives 1 Dec and 15
// Dec.
QList<QDate> Days(const QDate& from, std::initializer_list<int> offsets) {
  QList<QDate> out;
  for (const int d : offsets) out << from.addDays(d);
  return out;
}

TEST(ICalendar, AppointmentsWithTheirTimesAndSeries) {
  const CalendarFile file = ParseICalendar(
      Calendar(
          Event("Floating", "DTSTART:20261221T100000\r\nDTEND:20261221T113000\r\nLOCATION:Kerkstraat 1\\, Zwolle\r\n"
                            "DESCRIPTION:Bring the\\nbaptism form\r\n") +
          Event("In UTC", "DTSTART:20260701T080000Z\r\nDTEND:20260701T090000Z\r\n") +
          Event("Zoned", "DTSTART;TZID=Europe/Amsterdam:20260115T190000\r\nDURATION:PT2H\r\n") +
          Event("Whole day", "DTSTART;VALUE=DATE:20261225\r\nDTEND;VALUE=DATE:20261226\r\n") +
          Event("Weekly four times", "DTSTART:20261203T200000\r\nRRULE:FREQ=WEEKLY;BYDAY=TH;COUNT=4\r\n") +
          Event("Monthly from the 15th", "DTSTART:20270115T100000\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n") +
          Event("Monthly from the 31st", "DTSTART:20270131T100000\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n") +
          Event("Leap day", "DTSTART;VALUE=DATE:20280229\r\nRRULE:FREQ=YEARLY;COUNT=2\r\n") +
          Event("Weekly but one", "DTSTART:20261203T200000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:20261210T200000\r\n") +
          Event("Moved once", "DTSTART:20261204T200000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n") +
          "BEGIN:VEVENT\r\nUID:Moved once@test\r\nDTSTAMP:20261201T120000Z\r\nSUMMARY:Moved once, later\r\n"
          "RECURRENCE-ID:20261211T200000\r\nDTSTART:20261211T210000\r\nEND:VEVENT\r\n" +
          Event("Yearly until", "DTSTART;VALUE=DATE:20260301\r\nRRULE:FREQ=YEARLY;UNTIL=20290301\r\n") +
          Event("Every other week", "DTSTART:20261201T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=5\r\n") +
          Event("Two weekdays", "DTSTART:20261201T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH;COUNT=6\r\n") +
          Event("First Sunday", "DTSTART:20270103T100000\r\nRRULE:FREQ=MONTHLY;BYDAY=1SU;UNTIL=20270331T235900\r\n") +
          Event("Extra date", "DTSTART:20270104T100000\r\nRRULE:FREQ=DAILY;COUNT=2\r\nRDATE:20270110T100000\r\n") +
          Event("Summer camp", "DTSTART;VALUE=DATE:20260720\r\nDTEND;VALUE=DATE:20260725\r\n") +
          Event("Without end", "DTSTART:20261201T100000\r\nRRULE:FREQ=MONTHLY\r\n") + Event("No date", "")),
      kToday);

  struct Case {
    const char* subject;
    QDateTime from;
    QString end;
    CalendarRepeat repeat;
    QDate last;
    QList<QDate> dates;  // written out into single appointments
  };
  // UTC and zoned times are expected in local time, so the cases hold in whatever time zone the
  // tests run.
  const QDateTime utc = QDateTime(QDate(2026, 7, 1), QTime(8, 0), QTimeZone::utc()).toLocalTime();
  const QDateTime zoned =
      QDateTime(QDate(2026, 1, 15), QTime(19, 0), QTimeZone(QByteArrayLiteral("Europe/Amsterdam"))).toLocalTime();
  QList<QDate> monthly;
  // The first of each month from 1 Dec 2026 up to 14 Dec 2028, which is 25 dates, the count in the
  // datesNote checked below.
  for (QDate d(2026, 12, 1); d <= kToday.addYears(2); d = d.addMonths(1)) monthly << d;
  const Case cases[] = {
      {"Floating", QDateTime(QDate(2026, 12, 21), QTime(10, 0)), "11:30", CalendarRepeat::None, {}, {}},
      {"In UTC", utc, utc.addSecs(3600).time().toString("HH:mm"), CalendarRepeat::None, {}, {}},
      {"Zoned", zoned, zoned.addSecs(7200).date() > zoned.date() ? "23:59" : zoned.addSecs(7200).time().toString("HH:mm"),
       CalendarRepeat::None, {}, {}},
      {"Whole day", QDateTime(QDate(2026, 12, 25), QTime()), "", CalendarRepeat::None, {}, {}},
      {"Weekly four times", QDateTime(QDate(2026, 12, 3), QTime(20, 0)), "", CalendarRepeat::Weekly,
       QDate(2026, 12, 24), {}},
      {"Monthly from the 15th", QDateTime(QDate(2027, 1, 15), QTime(10, 0)), "", CalendarRepeat::Monthly,
       QDate(2027, 3, 15), {}},
      // The rule skips February and April, which a series here would fill with their last days.
      {"Monthly from the 31st", QDateTime(QDate(2027, 1, 31), QTime(10, 0)), "", CalendarRepeat::None, {},
       {QDate(2027, 1, 31), QDate(2027, 3, 31), QDate(2027, 5, 31)}},
      {"Leap day", QDateTime(QDate(2028, 2, 29), QTime()), "", CalendarRepeat::None, {},
       {QDate(2028, 2, 29), QDate(2032, 2, 29)}},
      {"Weekly but one", QDateTime(QDate(2026, 12, 3), QTime(20, 0)), "", CalendarRepeat::None, {},
       Days(QDate(2026, 12, 3), {0, 14, 21})},
      // The changed occurrence is an appointment of its own, left out of the others.
      {"Moved once", QDateTime(QDate(2026, 12, 4), QTime(20, 0)), "", CalendarRepeat::None, {},
       Days(QDate(2026, 12, 4), {0, 14, 21})},
      {"Moved once, later", QDateTime(QDate(2026, 12, 11), QTime(21, 0)), "", CalendarRepeat::None, {}, {}},
      {"Yearly until", QDateTime(QDate(2026, 3, 1), QTime()), "", CalendarRepeat::Yearly, QDate(2029, 3, 1), {}},
      {"Every other week", QDateTime(QDate(2026, 12, 1), QTime(10, 0)), "", CalendarRepeat::None, {},
       Days(QDate(2026, 12, 1), {0, 14, 28, 42, 56})},
      {"Two weekdays", QDateTime(QDate(2026, 12, 1), QTime(10, 0)), "", CalendarRepeat::None, {},
       Days(QDate(2026, 12, 1), {0, 2, 7, 9, 14, 16})},
      {"First Sunday", QDateTime(QDate(2027, 1, 3), QTime(10, 0)), "", CalendarRepeat::None, {},
       {QDate(2027, 1, 3), QDate(2027, 2, 7), QDate(2027, 3, 7)}},
      {"Extra date", QDateTime(QDate(2027, 1, 4), QTime(10, 0)), "", CalendarRepeat::None, {},
       Days(QDate(2027, 1, 4), {0, 1, 6})},
      {"Summer camp", QDateTime(QDate(2026, 7, 20), QTime()), "", CalendarRepeat::None, {},
       Days(QDate(2026, 7, 20), {0, 1, 2, 3, 4})},
      {"Without end", QDateTime(QDate(2026, 12, 1), QTime(10, 0)), "", CalendarRepeat::None, {}, monthly},
  };
  // One event more than the file has VEVENTs, because the override of "Moved once" counts as its
  // own appointment, while "No date" is dropped.
  EXPECT_EQ(file.events.size(), std::size(cases));
  for (const Case& c : cases) {
    const CalendarEvent* e = Find(file, c.subject);
    ASSERT_NE(e, nullptr) << c.subject;
    EXPECT_EQ(e->date, c.from.date()) << c.subject;
    // A midnight start stands for a whole-day event, which has no start text.
    EXPECT_EQ(e->start, c.from.time() == QTime(0, 0) ? QString() : c.from.time().toString("HH:mm")) << c.subject;
    EXPECT_EQ(e->end, c.end) << c.subject;
    EXPECT_EQ(e->repeat, c.repeat) << c.subject;
    EXPECT_EQ(e->lastDate, c.last) << c.subject;
    EXPECT_EQ(e->dates, c.dates) << c.subject;
    // A note explaining the single appointments is present exactly when dates are written out.
    EXPECT_EQ(e->datesNote.isEmpty(), c.dates.isEmpty()) << c.subject;
  }
  // The escaped comma and \n in the file come back as a plain comma and a line break.
  EXPECT_EQ(Find(file, "Floating")->location, "Kerkstraat 1, Zwolle");
  EXPECT_EQ(Find(file, "Floating")->notes, "Bring the\nbaptism form");
  EXPECT_EQ(Find(file, "Floating")->uid, "Floating@test");
  EXPECT_EQ(Find(file, "Summer camp")->datesNote.toStdString(),
            "Line 120: \"Summer camp\" lasts several days: 5 single appointments from 20-Jul-2026 to 24-Jul-2026.");
  EXPECT_EQ(Find(file, "Without end")->datesNote.toStdString(),
            "Line 127: \"Without end\" repeats without end, in a way that no series here holds: 25 single appointments "
            "from 01-Dec-2026 to 01-Dec-2028 (up to 2 years ahead).");
  EXPECT_EQ(file.problems.join('\n').toStdString(), "Line 134: The appointment \"No date\" has no date and is skipped.");
  EXPECT_TRUE(file.errors.isEmpty()) << file.errors.join('\n').toStdString();

  // Text that is no calendar yields a problem rather than an empty success.
  EXPECT_FALSE(ParseICalendar("not a calendar", kToday).problems.isEmpty());
}

// Files that ask for more than a parish ever keeps, or for dates no calendar has, are refused
// whole while they are read, with the line of the appointment, and quickly: a rule of a billion
// dates is not walked.
TEST(ICalendar, HostileFilesAreRefusedWithTheirLine) {
  QByteArray crowded;
  for (int i = 0; i < 21; ++i)
    crowded += Event(QByteArray::number(i), "DTSTART:20260101T100000\r\nRRULE:FREQ=DAILY;COUNT=5000\r\n");
  QByteArray billions;
  for (int i = 0; i < 200; ++i)
    billions += Event(QByteArray::number(i), "DTSTART:20260101T100000\r\nRRULE:FREQ=DAILY;COUNT=1000000000\r\n");
  struct Case {
    const char* name;
    QByteArray body;
    QString error;
  };
  const Case cases[] = {
      {"a billion dates", billions,
       "Line 4: the appointment \"0\" repeats on more than 5000 dates, more than an import takes for one appointment."},
      {"expanded past the limit", Event("Tuesdays", "DTSTART:19000102T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"),
       "Line 4: the appointment \"Tuesdays\" repeats on more than 5000 dates, more than an import takes for one "
       "appointment."},
      {"a file full of dates", crowded,
       "Line 144: with the appointment \"20\" the file has appointments on more than 100000 dates, more than "
       "an import takes."},
      {"days without end", Event("Long", "DTSTART;VALUE=DATE:20260101\r\nDTEND;VALUE=DATE:99991231\r\n"),
       QStringLiteral("Line 4: the appointment \"Long\" lasts %1 days, more than the 5000 dates an import takes for one "
                      "appointment.")
           .arg(QDate(2026, 1, 1).daysTo(QDate(9999, 12, 31)))},
      {"30 February", Event("Ok", "DTSTART:20260101T100000\r\n") + Event("February", "DTSTART:20260230T100000\r\n"),
       "Line 10: the appointment \"February\" has a date that does not exist: 20260230T100000."},
      {"year 0", Event("Zero", "DTSTART;VALUE=DATE:00000101\r\n"),
       "Line 4: the appointment \"Zero\" has a date that does not exist: 00000101."},
      {"an end that does not exist", Event("Until", "DTSTART:20260101T100000\r\nRRULE:FREQ=DAILY;UNTIL=20260231\r\n"),
       "Line 4: the appointment \"Until\" has a date that does not exist: 20260231."},
  };
  for (const Case& c : cases) {
    const CalendarFile file = ParseICalendar(Calendar(c.body), kToday);
    EXPECT_EQ(file.errors.join('\n').toStdString(), c.error.toStdString()) << c.name;
  }
}

// A timed visit whose text holds a semicolon, an apostrophe and letters outside ASCII; a weekly
// choir with one date left out; and a whole-day Christmas without times.
QList<CalendarEvent> SampleEvents() {
  CalendarEvent visit;
  visit.date = QDate(2026, 12, 21);
  visit.start = "10:00";
  visit.end = "11:30";
  visit.subject = "Pastoral visit, Zoë Ødegård; bring the form";
  visit.location = "Rue de l'Église 12";
  visit.notes = "Two lines\nsecond";
  CalendarEvent choir;
  choir.date = QDate(2026, 12, 3);
  choir.start = "20:00";
  choir.end = "22:00";
  choir.subject = "Choir";
  choir.repeat = CalendarRepeat::Weekly;
  choir.lastDate = QDate(2027, 3, 25);
  choir.exceptions = {QDate(2026, 12, 24)};
  CalendarEvent christmas;
  christmas.date = QDate(2026, 12, 25);
  christmas.subject = "Christmas";
  return {visit, choir, christmas};
}

// Six tasks with statuses 1 to 6, starting on the status's day of December and due 20 days after
// that; only the first has notes.
QList<CalendarTask> SampleTasks() {
  QList<CalendarTask> tasks;
  for (int status = 1; status <= 6; ++status) {
    CalendarTask t;
    t.description = QStringLiteral("Task %1").arg(status);
    t.start = QDate(2026, 12, status);
    t.due = QDate(2026, 12, 20 + status);
    t.status = status;
    t.notes = status == 1 ? "Call the elders" : "";
    tasks << t;
  }
  return tasks;
}

TEST(ICalendar, WrittenFilesReadBackEqual) {
  // WriteICalendar's output is fed straight to ParseICalendar, with the same day as the other
  // tests.
  const CalendarFile back = ParseICalendar(WriteICalendar(SampleEvents(), SampleTasks()), kToday);
  EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join('\n').toStdString();
  const QList<CalendarEvent> events = SampleEvents();
  ASSERT_EQ(back.events.size(), events.size());
  for (qsizetype i = 0; i < events.size(); ++i) {
    const CalendarEvent& a = events[i];
    const CalendarEvent& b = back.events[i];
    EXPECT_EQ(QStringList({b.date.toString(Qt::ISODate), b.start, b.end, b.subject, b.location, b.notes}),
              QStringList({a.date.toString(Qt::ISODate), a.start, a.end, a.subject, a.location, a.notes}));
    if (a.exceptions.isEmpty()) {
      EXPECT_EQ(b.repeat, a.repeat);
      EXPECT_EQ(b.lastDate, a.lastDate);
    } else {
      // A series with a date left out is no series here: its dates come back one by one.
      QList<QDate> dates;
      // The choir's weekly dates from its first date up to its last, without the excluded 24 Dec,
      // are what should come back.
      for (QDate d = a.date; d <= a.lastDate; d = d.addDays(7))
        if (!a.exceptions.contains(d)) dates << d;
      EXPECT_EQ(b.dates, dates);
    }
  }
  const QList<CalendarTask> tasks = SampleTasks();
  ASSERT_EQ(back.tasks.size(), tasks.size());
  // Statuses 3 and 4 come back as 1; the others come back as written.
  const int statusesBack[] = {1, 2, 1, 1, 5, 6};  // 3 and 4 have no state of their own in a calendar file
  for (qsizetype i = 0; i < tasks.size(); ++i) {
    EXPECT_EQ(back.tasks[i].description, tasks[i].description);
    EXPECT_EQ(back.tasks[i].start, tasks[i].start);
    EXPECT_EQ(back.tasks[i].due, tasks[i].due);
    EXPECT_EQ(back.tasks[i].notes, tasks[i].notes);
    EXPECT_EQ(back.tasks[i].status, statusesBack[i]);
  }
}

// Writes sample.ics into the folder that VILMARA_EXPORT_SAMPLES names (a temporary one
// otherwise), for a reader of another make to check.
TEST(ICalendarSamples, Write) {
  QTemporaryDir temporary;
  // The folder is created if it does not exist; the temporary folder is removed when the test
  // ends.
  QString folder = qEnvironmentVariable("VILMARA_EXPORT_SAMPLES");
  if (folder.isEmpty()) folder = temporary.path();
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile file(QDir(folder).filePath("sample.ics"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(WriteICalendar(SampleEvents(), SampleTasks()));
}

}  // namespace
