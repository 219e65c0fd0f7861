/*
 * Turns the agenda's view choice into a date period and from there into the SQL and the texts the
 * agenda screen shows. It also reads and writes the small per-user strings that remember the
 * choice and the contact list's opening. PeriodFor's result feeds both PeriodText and
 * AgendaListQuery. BusyDays reads the dates to mark on the calendars straight from the tables,
 * binding the same end-after-last-day rule as the list query.
 */
#include "core/planning/agenda_period.h"

#include <QSet>

#include "core/base/dates.h"

namespace vilmara {

QStringList AgendaViewItems() {
  return {QStringLiteral("This day"), QStringLiteral("Next week"), QStringLiteral("Next month"),
          QStringLiteral("Next 3 months"), QStringLiteral("All from this day")};
}

AgendaView AgendaViewFromIndex(int index) {
  // A stored value that no longer fits falls back to Week: 7 or -1 give Week, 4 gives AllFrom.
  if (index < 0 || index >= kAgendaViewCount) return AgendaView::Week;
  return static_cast<AgendaView>(index);
}

AgendaPeriod PeriodFor(AgendaView view, const QDate& date) {
  switch (view) {
    case AgendaView::Day:
      return {date, date};
    case AgendaView::Week:
      return {date, date.addDays(7)};
    case AgendaView::Month:
      return {date, AddMonthsClamped(date, 1)};
    case AgendaView::ThreeMonths:
      return {date, AddMonthsClamped(date, 3)};
    case AgendaView::AllFrom:
      // The invalid end date is what IsOpen tests: the query then gets no upper bound and the text
      // no "until".
      return {date, QDate()};
  }
  // Reached only for a value outside the enum; it answers the single day.
  return {date, date};
}

QString PeriodText(AgendaView view, const AgendaPeriod& period) {
  // The Day view names one date only, even though its period has both ends.
  if (view == AgendaView::Day) return QStringLiteral("for ") + DisplayDate(period.first);
  if (period.IsOpen()) return QStringLiteral("from ") + DisplayDate(period.first);
  return QStringLiteral("from ") + DisplayDate(period.first) + QStringLiteral(" until ") + DisplayDate(period.last);
}

AgendaQuery AgendaListQuery(const AgendaPeriod& period, bool withServices) {
  AgendaQuery q;
  q.sql = QStringLiteral("select * from ") +
          (withServices ? QStringLiteral("view_agenda_rost") : QStringLiteral("view_agenda")) +
          QStringLiteral(" where ag_date>=?");
  q.params << IsoDate(period.first);
  // An open period binds one value, a closed one two, in the order of the placeholders.
  if (!period.IsOpen()) {
    q.sql += QStringLiteral(" and ag_date<?");
    q.params << IsoDate(period.last.addDays(1));
  }
  q.sql += QStringLiteral(" order by ag_date,ag_start,ag_end");
  return q;
}

AgendaQuery ContactAgendaQuery(qint64 contactId) {
  return {QStringLiteral("select * from view_agenda where ag_con_id=? order by ag_date,ag_start,ag_end"),
          {contactId}};
}

QString AgendaColumns() { return QStringLiteral(";;Date;Day;From;To;Type;&Contact;&Subject;&Location"); }

QString AgendaCaption(const QDate& date) {
  return QStringLiteral("My agenda for ") + EnglishDayLong(date.dayOfWeek()) + QLatin1Char(' ') + DisplayDate(date);
}

QString AgendaListTitle(bool withServices, const QString& periodText, int rows) {
  return QStringLiteral("My appointments ") + (withServices ? QStringLiteral("and services ") : QString()) +
         periodText + QStringLiteral("  (") + QString::number(rows) + QLatin1Char(')');
}

AgendaChoice ParseAgendaChoice(const QString& text) {
  AgendaChoice choice;
  const QStringList parts = text.split(QLatin1Char('|'));
  // Fewer than two parts keeps both defaults: "3" alone gives Week with services.
  if (parts.size() < 2) return choice;
  bool ok = false;
  const int index = parts.at(0).trimmed().toInt(&ok);
  // Each part falls back on its own: "x|0" gives Week without services, "3|y" ThreeMonths with
  // services.
  if (ok) choice.view = AgendaViewFromIndex(index);
  const int flag = parts.at(1).trimmed().toInt(&ok);
  // Any non-zero number turns the services on.
  if (ok) choice.services = flag != 0;
  return choice;
}

QString AgendaChoiceText(const AgendaChoice& choice) {
  return QString::number(static_cast<int>(choice.view)) + QLatin1Char('|') +
         (choice.services ? QLatin1Char('1') : QLatin1Char('0'));
}

QDate WeekStart(const QDate& date) {
  // Qt counts Monday 1 .. Sunday 7; the program's weeks start on Sunday.
  return date.addDays(-(date.dayOfWeek() % 7));
}

QList<QDate> BusyDays(Database& db, const QDate& first, const QDate& last, bool withServices) {
  // Numbered placeholders ?1 and ?2 let every part of the union reuse the same two values; the end
  // is the day after `last`.
  const SqlParams range{IsoDate(first), IsoDate(last.addDays(1))};
  QString sql = QStringLiteral(
      "select distinct substr(ag_date,1,10) from Agenda where ag_date>=?1 and ag_date<?2 "
      "union select substr(con_now,1,10) from SpecialDays where con_now>=?1 and con_now<?2");
  if (withServices)
    sql += QStringLiteral(
        " union select substr(rost_date,1,10) from Roster where rost_date>=?1 and rost_date<?2 "
        "and rost_place_type_id<>1 and rost_free=0");
  RowSet rows = db.OpenRecords(sql, range);
  QList<QDate> days;
  days.reserve(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) {
    // The first ten characters give the yyyy-MM-dd date without any time; text that does not read
    // as an ISO date is skipped.
    const QDate d = QDate::fromString(rows.At(r, 0).toString(), Qt::ISODate);
    if (d.isValid()) days << d;
  }
  return days;
}

ContactAgendaOpening ParseContactAgendaOpening(const QString& text) {
  ContactAgendaOpening opening;
  const qsizetype split = text.indexOf(QLatin1Char(';'));
  bool ok = false;
  // Without ";" the whole text is the id. Only the first ";" splits: "12;Smith; J" gives id 12 and
  // name "Smith; J". An id that fails to parse, or is 0 or negative, becomes 0.
  const qint64 id = (split < 0 ? text : text.left(split)).trimmed().toLongLong(&ok);
  opening.contactId = ok && id > 0 ? id : 0;
  if (split >= 0) opening.name = text.mid(split + 1);
  return opening;
}

QString ContactAgendaOpeningText(qint64 contactId, const QString& name) {
  // The reverse of ParseContactAgendaOpening; the name is written as it is.
  return QString::number(contactId) + QLatin1Char(';') + name;
}

}  // namespace vilmara
