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

QByteArray Event(const QByteArray& summary, const QByteArray& lines) {
  return "BEGIN:VEVENT\r\nUID:" + summary + "@test\r\nDTSTAMP:20261201T120000Z\r\nSUMMARY:" + summary + "\r\n" + lines +
         "END:VEVENT\r\n";
}

const CalendarEvent* Find(const CalendarFile& file, const QString& subject) {
  for (const CalendarEvent& e : file.events)
    if (e.subject == subject) return &e;
  return nullptr;
}

TEST(ICalendar, AppointmentsWithTheirTimesAndSeries) {
  const CalendarFile file = ParseICalendar(Calendar(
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
      Event("Without end", "DTSTART:20261201T100000\r\nRRULE:FREQ=DAILY\r\n") +
      Event("No date", "")));

  struct Case {
    const char* subject;
    QDateTime from;
    QString end;
    CalendarRepeat repeat;
    QDate last;
  };
  const QDateTime utc = QDateTime(QDate(2026, 7, 1), QTime(8, 0), QTimeZone::utc()).toLocalTime();
  const QDateTime zoned =
      QDateTime(QDate(2026, 1, 15), QTime(19, 0), QTimeZone(QByteArrayLiteral("Europe/Amsterdam"))).toLocalTime();
  const Case cases[] = {
      {"Floating", QDateTime(QDate(2026, 12, 21), QTime(10, 0)), "11:30", CalendarRepeat::None, {}},
      {"In UTC", utc, utc.addSecs(3600).time().toString("HH:mm"), CalendarRepeat::None, {}},
      {"Zoned", zoned, zoned.addSecs(7200).date() > zoned.date() ? "23:59" : zoned.addSecs(7200).time().toString("HH:mm"),
       CalendarRepeat::None, {}},
      {"Whole day", QDateTime(QDate(2026, 12, 25), QTime()), "", CalendarRepeat::None, {}},
      {"Weekly four times", QDateTime(QDate(2026, 12, 3), QTime(20, 0)), "", CalendarRepeat::Weekly, QDate(2026, 12, 24)},
      {"Monthly from the 15th", QDateTime(QDate(2027, 1, 15), QTime(10, 0)), "", CalendarRepeat::Monthly,
       QDate(2027, 3, 15)},
      // The rule skips February and April, which a series here would fill with their last days.
      {"Monthly from the 31st", QDateTime(QDate(2027, 1, 31), QTime(10, 0)), "", CalendarRepeat::None, {}},
      {"Leap day", QDateTime(QDate(2028, 2, 29), QTime()), "", CalendarRepeat::None, {}},
      {"Weekly but one", QDateTime(QDate(2026, 12, 3), QTime(20, 0)), "", CalendarRepeat::None, {}},
      // The changed occurrence is an appointment of its own; the series would have it twice.
      {"Moved once", QDateTime(QDate(2026, 12, 4), QTime(20, 0)), "", CalendarRepeat::None, {}},
      {"Moved once, later", QDateTime(QDate(2026, 12, 11), QTime(21, 0)), "", CalendarRepeat::None, {}},
      {"Yearly until", QDateTime(QDate(2026, 3, 1), QTime()), "", CalendarRepeat::Yearly, QDate(2029, 3, 1)},
      {"Every other week", QDateTime(QDate(2026, 12, 1), QTime(10, 0)), "", CalendarRepeat::None, {}},
      {"Two weekdays", QDateTime(QDate(2026, 12, 1), QTime(10, 0)), "", CalendarRepeat::None, {}},
      {"Without end", QDateTime(QDate(2026, 12, 1), QTime(10, 0)), "", CalendarRepeat::None, {}},
  };
  EXPECT_EQ(file.events.size(), std::size(cases));
  for (const Case& c : cases) {
    const CalendarEvent* e = Find(file, c.subject);
    ASSERT_NE(e, nullptr) << c.subject;
    EXPECT_EQ(e->date, c.from.date()) << c.subject;
    const std::string_view subject(c.subject);
    EXPECT_EQ(e->start, subject == "Whole day" || subject == "Yearly until" || subject == "Leap day"
                            ? QString()
                            : c.from.time().toString("HH:mm"))
        << c.subject;
    EXPECT_EQ(e->end, c.end) << c.subject;
    EXPECT_EQ(e->repeat, c.repeat) << c.subject;
    EXPECT_EQ(e->lastDate, c.last) << c.subject;
  }
  EXPECT_EQ(Find(file, "Floating")->location, "Kerkstraat 1, Zwolle");
  EXPECT_EQ(Find(file, "Floating")->notes, "Bring the\nbaptism form");
  const char* const firstDateOnly[] = {"Monthly from the 31st", "Leap day",     "Weekly but one", "Moved once",
                                       "Every other week",      "Two weekdays", "Without end"};
  ASSERT_EQ(file.problems.size(), std::size(firstDateOnly) + 1) << file.problems.join('\n').toStdString();
  for (size_t i = 0; i < std::size(firstDateOnly); ++i) {
    EXPECT_TRUE(file.problems[static_cast<int>(i)].contains(firstDateOnly[i])) << firstDateOnly[i];
    EXPECT_EQ(Find(file, firstDateOnly[i])->repeatProblem, file.problems[static_cast<int>(i)]);
  }
  EXPECT_EQ(Find(file, "Weekly four times")->repeatProblem, "");
  EXPECT_EQ(file.problems.last(), "The appointment \"No date\" has no date and is skipped.");

  EXPECT_FALSE(ParseICalendar("not a calendar").problems.isEmpty());
}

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
  CalendarEvent christmas;
  christmas.date = QDate(2026, 12, 25);
  christmas.subject = "Christmas";
  return {visit, choir, christmas};
}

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
  const CalendarFile back = ParseICalendar(WriteICalendar(SampleEvents(), SampleTasks()));
  EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join('\n').toStdString();
  const QList<CalendarEvent> events = SampleEvents();
  ASSERT_EQ(back.events.size(), events.size());
  for (qsizetype i = 0; i < events.size(); ++i) {
    const CalendarEvent& a = events[i];
    const CalendarEvent& b = back.events[i];
    EXPECT_EQ(QStringList({b.date.toString(Qt::ISODate), b.start, b.end, b.subject, b.location, b.notes,
                           b.lastDate.toString(Qt::ISODate)}),
              QStringList({a.date.toString(Qt::ISODate), a.start, a.end, a.subject, a.location, a.notes,
                           a.lastDate.toString(Qt::ISODate)}));
    EXPECT_EQ(b.repeat, a.repeat);
  }
  const QList<CalendarTask> tasks = SampleTasks();
  ASSERT_EQ(back.tasks.size(), tasks.size());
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
  QString folder = qEnvironmentVariable("VILMARA_EXPORT_SAMPLES");
  if (folder.isEmpty()) folder = temporary.path();
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile file(QDir(folder).filePath("sample.ics"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(WriteICalendar(SampleEvents(), SampleTasks()));
}

}  // namespace
