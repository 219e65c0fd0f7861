/*
 * Builds the agenda's weekly and monthly overview tables from plain values and database rows.
 * OverviewWorkingDay reads settings slots 7 to 9, and MakeWorkingDay checks them. TimeSlots turns
 * the working day into the weekly rows. OverviewPeriodFor fixes the date range, and
 * ReadOverviewItems reads the items for it. BuildWeeklyOverview or BuildMonthlyOverview then lays
 * the items out. Both builders rely on the items coming sorted by date, start and end, and
 * WeekdayColumn decides the column in both.
 */
#include "core/planning/overview.h"

#include <algorithm>
#include <optional>

#include "core/base/dates.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

// The number a settings slot starts with; nothing for a blank or a text.
std::optional<int> SlotNumber(const SettingsArray& settings, int slot) {
  bool ok = false;
  const double value = settings.Slot(slot).trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  // The cast truncates toward zero, so "7.9" gives 7.
  return static_cast<int>(value);
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString DayMonth(const QDate& date) { return TwoDigits(date.day()) + QLatin1Char('-') + EnglishMonthShort(date.month()); }

}  // namespace

// An hour out of range keeps the struct's default (08 or 18). For example, first 20 and last 10
// end at 21, and first 23 and last 5 end at 24. An interval above 60 counts as 60, which gives one
// slot per hour.
WorkingDay MakeWorkingDay(int firstHour, int lastHour, int interval) {
  WorkingDay day;
  if (firstHour >= 0 && firstHour <= 23) day.firstHour = firstHour;
  if (lastHour >= 1 && lastHour <= 24) day.lastHour = lastHour;
  if (day.lastHour <= day.firstHour) {
    // A day that ends before it begins shows at least its first hour.
    day.lastHour = std::min(24, day.firstHour + 1);
  }
  // Below one minute the slot loop would never reach the next hour: the default instead.
  day.interval = interval >= 1 ? std::min(interval, 60) : kDefaultOverviewInterval;
  return day;
}

// A slot that is missing or not a number falls back to the struct default before MakeWorkingDay
// checks the values.
WorkingDay OverviewWorkingDay(const SettingsArray& settings) {
  const WorkingDay defaults;
  return MakeWorkingDay(SlotNumber(settings, 7).value_or(defaults.firstHour),
                        SlotNumber(settings, 8).value_or(defaults.lastHour),
                        SlotNumber(settings, 9).value_or(defaults.interval));
}

QStringList TimeSlots(const WorkingDay& day) {
  // The interval is checked again because a WorkingDay can be filled in directly rather than
  // through MakeWorkingDay.
  const int interval = day.interval >= 1 ? day.interval : kDefaultOverviewInterval;
  QStringList slotTimes;
  // Each hour holds 59/interval+1 slots. From 8 to 18 with 30 minutes that gives 10×2 = 20 slots,
  // and with 45 minutes it gives minutes 0 and 45 only. The last hour itself never gets a slot.
  slotTimes.reserve((day.lastHour - day.firstHour) * ((59 / interval) + 1));
  for (int hour = day.firstHour; hour <= day.lastHour - 1; ++hour)
    for (int minute = 0; minute <= 59; minute += interval) slotTimes << TwoDigits(hour) + QLatin1Char(':') + TwoDigits(minute);
  return slotTimes;
}

OverviewPeriod OverviewPeriodFor(const QDate& baseDate, bool monthly) {
  // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and %7 maps Sunday to 0. A Sunday therefore
  // stays put, and a Wednesday goes back 3 days. Both the weekly and the monthly period start on
  // that Sunday, and the monthly one covers 31 days.
  const QDate first = baseDate.addDays(-(baseDate.dayOfWeek() % 7));
  return {first, first.addDays(monthly ? 30 : 6)};
}

// Sunday gives 7%7+1 = 1 and Saturday gives 6+1 = 7.
int WeekdayColumn(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QList<OverviewItem> ReadOverviewItems(Database& db, const OverviewOptions& options, const WorkingDay& day) {
  const OverviewPeriod period = OverviewPeriodFor(options.baseDate, options.monthly);
  const QString from = IsoDate(period.first);
  // The bound is exclusive and falls on the day after the last. Dates are compared as text, so
  // this also takes in a last-day value that carries a time.
  const QString until = IsoDate(period.last.addDays(1));
  const QString text = QStringLiteral(
      "trim(ifnull(type,'')||' '||ifnull(con_name,'')||' '||ifnull(ag_subject,'')) as ag");
  QString sql;
  SqlParams params;
  // A contact of -1 marks a service row in view_agenda_rost.
  if (options.source == OverviewSource::Services) {
    sql = QStringLiteral("select ag_id, ag_date, ag_start, ag_end, ") + text +
          QStringLiteral(", ag_con_id from view_agenda_rost where ag_con_id=-1 and ag_date>=? and ag_date<?");
    params << from << until;
  } else {
    sql = QStringLiteral("select ag_id, ag_date, ag_start, ag_end, ") + text + QStringLiteral(", ag_con_id from ") +
          (options.withServices ? QStringLiteral("view_agenda_rost") : QStringLiteral("view_agenda")) +
          QStringLiteral(" where ag_date>=? and ag_date<?");
    params << from << until;
    // Special days get the first hour as both start and end, and the contact -2 marks them as kind
    // 'C'. The order of the parameters must match the placeholders: the two times come first, then
    // from and until.
    if (options.showSpecialDays) {
      const QString t = TwoDigits(day.firstHour) + QStringLiteral(":00");
      sql += QStringLiteral(
          " union all select con_id, con_now, ?, ?, trim(ifnull(type,'')||': '||ifnull(con_name,'')), -2 "
          "from view_specialdays where con_now>=? and con_now<?");
      params << t << t << from << until;
    }
  }
  // The columns are sorted by position: date, start, end. The builders depend on this order.
  sql += QStringLiteral(" order by 2,3,4");
  RowSet rows = db.OpenRecords(sql, params);
  QList<OverviewItem> items;
  items.reserve(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) {
    // A row without an id is skipped.
    if (rows.At(r, 0).isNull()) continue;
    OverviewItem item;
    const qint64 contact = rows.At(r, 5).toLongLong();
    item.kind = contact == -2 ? QLatin1Char('C') : contact == -1 ? QLatin1Char('R') : QLatin1Char('A');
    item.id = rows.At(r, 0).toLongLong();
    // The date keeps only its first 10 characters, so any time part is dropped. A row whose date
    // does not parse is left out.
    item.date = QDate::fromString(rows.At(r, 1).toString().left(10), Qt::ISODate);
    item.start = rows.At(r, 2).toString();
    item.end = rows.At(r, 3).toString();
    item.text = rows.At(r, 4).toString().simplified();
    if (item.date.isValid()) items << item;
  }
  return items;
}

OverviewTable BuildWeeklyOverview(const OverviewPeriod& period, const QStringList& slotTimes,
                                  const QList<OverviewItem>& items) {
  OverviewTable table;
  table.headers << QStringLiteral("Time");
  for (int d = 0; d < 7; ++d) {
    const QDate day = period.first.addDays(d);
    table.headers << EnglishDayShort(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day()) +
                         QLatin1Char('-') + EnglishMonthShort(day.month());
  }
  // Column 0 holds the time and columns 1 to 7 hold Sunday to Saturday.
  table.rows.assign(slotTimes.size(), std::vector<OverviewCell>(8));
  for (int r = 0; r < slotTimes.size(); ++r) table.rows[r][0].text = slotTimes.at(r);

  for (const OverviewItem& item : items) {
    if (item.date < period.first || item.date > period.last) continue;
    const int column = WeekdayColumn(item.date);
    const CellColour colour = item.kind == QLatin1Char('C') ? CellColour::SpecialDay : CellColour::Appointment;
    // The text stands in the slot of the start time; the slotTimes after it are coloured up to
    // the end time. A start that is no slot is not drawn at all.
    const int startRow = static_cast<int>(slotTimes.indexOf(item.start));
    if (startRow < 0) continue;
    OverviewCell& head = table.rows[startRow][column];
    head.text = item.text;
    head.key = item.Key();
    head.colour = colour;
    for (int r = startRow + 1; r < slotTimes.size(); ++r) {
      // Zero-padded "HH:MM" texts sort the same way as the times they stand for. An end equal to a
      // slot still colours that slot, so 09:00 to 10:00 colours 09:00, 09:30 and 10:00. A later
      // item in the list overwrites the cells of an earlier one.
      if (slotTimes.at(r) > item.end) break;
      OverviewCell& cell = table.rows[r][column];
      cell.key = item.Key();
      cell.colour = colour;
    }
  }

  // The rows under a text that carry its key and no text of their own belong to it: the
  // screen gives the text their height too, so a long subject is not cut off after one line.
  for (int column = 1; column <= 7; ++column) {
    for (int r = 0; r < table.RowCount(); ++r) {
      OverviewCell& head = table.rows[r][column];
      if (head.text.isEmpty() || head.key.isEmpty()) continue;
      int below = r + 1;
      while (below < table.RowCount() && table.rows[below][column].text.isEmpty() &&
             table.rows[below][column].key == head.key)
        ++below;
      // The span counts the head row itself. In the 09:00 to 10:00 example it is 3.
      head.span = below - r;
    }
  }
  return table;
}

OverviewTable BuildMonthlyOverview(const OverviewPeriod& period, const QList<OverviewItem>& items, bool allDays) {
  OverviewTable table;
  table.headers << QStringLiteral("Date");
  // The period starts on a Sunday, so the column headers run from Sunday to Saturday.
  for (int d = 0; d < 7; ++d) table.headers << EnglishDayLong(period.first.addDays(d).dayOfWeek());

  auto addRow = [&table](const QDate& date) -> std::vector<OverviewCell>& {
    // The returned reference is used before the next addRow only, because emplace_back can move
    // the rows.
    table.rows.emplace_back(8);
    table.rows.back()[0].text = DayMonth(date);
    return table.rows.back();
  };
  // The day before the first one that still needs a row of its own.
  QDate previous = period.first.addDays(-1);
  for (const OverviewItem& item : items) {
    if (item.date < period.first || item.date > period.last) continue;
    if (allDays)
      for (QDate d = previous.addDays(1); d < item.date; d = d.addDays(1)) addRow(d);
    std::vector<OverviewCell>& row = addRow(item.date);
    OverviewCell& cell = row[WeekdayColumn(item.date)];
    const bool special = item.kind == QLatin1Char('C');
    // An appointment reads as, for example, "09:00-10:00 text", while a special day shows only its
    // text.
    cell.text = special ? item.text : item.start + QLatin1Char('-') + item.end + QLatin1Char(' ') + item.text;
    cell.key = item.Key();
    cell.colour = special ? CellColour::SpecialDay : CellColour::Appointment;
    // max keeps previous from moving backwards when several items share a date.
    previous = std::max(previous, item.date);
  }
  if (allDays)
    for (QDate d = previous.addDays(1); d <= period.last; d = d.addDays(1)) addRow(d);
  return table;
}

QString OverviewCaption(const OverviewPeriod& period) {
  return QStringLiteral("Weekly/monthly overview as of ") + EnglishDayLong(period.first.dayOfWeek()) +
         QLatin1Char(' ') + DisplayDate(period.first);
}

}  // namespace vilmara
