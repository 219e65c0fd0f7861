#pragma once
#include <QDate>
#include <QString>

#include "core/db/database.h"

// The agenda's views of time: which days a view choice covers, how the agenda asks the stored
// view for them, and the texts that name them. The week follows the program's rule: weeks
// start on Sunday.
namespace vilmara {

// The positions of the agenda's view list "This day;Next week;Next month;Next 3 months;All
// from this day".
enum class AgendaView { Day = 0, Week = 1, Month = 2, ThreeMonths = 3, AllFrom = 4 };
inline constexpr int kAgendaViewCount = 5;

// The view list's items, in the order of AgendaView.
QStringList AgendaViewItems();
// A stored position read back; out-of-range positions give Week, the default.
AgendaView AgendaViewFromIndex(int index);

// The days of a view, both ends included. `last` is invalid for "All from this day".
struct AgendaPeriod {
  QDate first;
  QDate last;
  bool IsOpen() const { return !last.isValid(); }
  bool Contains(const QDate& date) const { return date >= first && (IsOpen() || date <= last); }
};

// The date alone, or the date up to the date plus a week (eight days in all: both ends count),
// one month or three months; a day the end month lacks becomes its last day (31 January plus
// one month is 28 or 29 February).
AgendaPeriod PeriodFor(AgendaView view, const QDate& date);

// "for 12-Dec-2026", "from 12-Dec-2026 until 19-Dec-2026", "from 12-Dec-2026".
QString PeriodText(AgendaView view, const AgendaPeriod& period);

// The agenda's query: the rows of view_agenda (view_agenda_rost with the services) in the
// period only, the dates bound, so that the index on the appointment date serves. A date
// column may carry a time of day, so the end is "before the next day".
struct AgendaQuery {
  QString sql;
  SqlParams params;
};
AgendaQuery AgendaListQuery(const AgendaPeriod& period, bool withServices);
// The appointments of one contact, in date order.
AgendaQuery ContactAgendaQuery(qint64 contactId);
// The header list of the appointment grids.
QString AgendaColumns();

// "My agenda for Saturday 12-Dec-2026".
QString AgendaCaption(const QDate& date);
// "My appointments and services from ... (12)".
QString AgendaListTitle(bool withServices, const QString& periodText, int rows);

// The agenda's per-user value "<view index>|<services 0 or 1>", default "1|1".
struct AgendaChoice {
  AgendaView view = AgendaView::Week;
  bool services = true;
};
AgendaChoice ParseAgendaChoice(const QString& text);
QString AgendaChoiceText(const AgendaChoice& choice);
inline constexpr char kAgendaChoiceKey[] = "agenda.Fld";

// The Sunday on or before the date: where the program's weeks start.
QDate WeekStart(const QDate& date);

// The days that hold an appointment or a special day (with the services too, when asked),
// from `first` to `last` inclusive: the calendars show them in bold.
QList<QDate> BusyDays(Database& db, const QDate& first, const QDate& last, bool withServices);

// The opening of the appointments-with-one-contact list: "<contact id>;<name>" (the name may
// hold ";" itself). Id 0 when the text names no contact.
struct ContactAgendaOpening {
  qint64 contactId = 0;
  QString name;
};
ContactAgendaOpening ParseContactAgendaOpening(const QString& text);
QString ContactAgendaOpeningText(qint64 contactId, const QString& name);

}  // namespace vilmara
