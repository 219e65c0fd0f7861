/*
 * Builds the statistics screen's grouped query from a StatsChoice and turns the rows it returns
 * into totals, a summary line and bar-chart figures. StatsWhere supplies the condition and its
 * bound values. BuildStatsQuery wraps that condition with the chosen grouping columns and records
 * how many there are. TotalsFromRows and ChartDataFromRows both need that count to find the count
 * and hours columns behind the groups. The unit table links each StatsUnit to its view column, its
 * header and the recurrence interval the summary counts periods with.
 */
#include "core/planning/agenda_stats.h"

#include <QHash>
#include <cmath>

#include "core/base/dates.h"
#include "core/planning/recurrence.h"

namespace vilmara {
namespace {

// One row of the unit table: the view column to group by, the grid header for it, and the interval
// used to count periods.
struct UnitInfo {
  const char* column;
  const char* header;
  RepeatInterval interval;
};

UnitInfo Unit(StatsUnit unit) {
  switch (unit) {
    case StatsUnit::Day:
      return {"ag_date", "Day", RepeatInterval::Day};
    case StatsUnit::Week:
      return {"PerW", "Week", RepeatInterval::Week};
    case StatsUnit::Month:
      return {"PerM", "Month", RepeatInterval::Month};
    case StatsUnit::Year:
      return {"PerY", "Year", RepeatInterval::Year};
  }
  // Reached only for a value outside the enum; it falls back to the week, the default unit.
  return {"PerW", "Week", RepeatInterval::Week};
}

}  // namespace

QStringList StatsUnitItems() {
  return {QStringLiteral("Per day"), QStringLiteral("Per week"), QStringLiteral("Per month"),
          QStringLiteral("Per year")};
}

StatsChoice DefaultStatsChoice(const QDate& today) {
  StatsChoice choice;
  choice.from = today;
  choice.until = today.addDays(365);
  return choice;
}

StatsCondition StatsWhere(const StatsChoice& choice) {
  StatsCondition c;
  // A date may carry a time of day: the last day runs up to the next one. The "+" keeps the
  // engine from walking the date index: statistics read a good part of the rows, and a scan in
  // table order reads them several times faster than a hop to the table for every index entry.
  c.where = QStringLiteral("+ag_date>=? and +ag_date<?");
  // From and the day after Until, in the order of the two placeholders.
  c.params << IsoDate(choice.from) << IsoDate(choice.until.addDays(1));
  // A filled choice appends its condition and its value together, so placeholders and values stay
  // in step; an empty choice adds neither.
  auto add = [&c](const QString& value, const char* condition) {
    if (value.isEmpty()) return;
    c.where += QLatin1String(condition);
    c.params << value;
  };
  add(choice.parish, " and place=?");
  // Service rows (rost=1) pass the appointment filters kind and section, and appointment rows
  // (rost=0) pass the service filters sermon and church, so each list narrows only its own side.
  add(choice.kind, " and (rost=1 or type=?)");
  add(choice.section, " and (rost=1 or area=?)");
  add(choice.sermon, " and (rost=0 or sermon=?)");
  add(choice.church, " and (rost=0 or area=?)");
  if (!choice.appointments) c.where += QStringLiteral(" and rost=1");
  // With both boxes off the condition holds rost=1 and rost=0 together, so no row matches.
  if (!choice.services) c.where += QStringLiteral(" and rost=0");
  return c;
}

StatsQuery BuildStatsQuery(const StatsChoice& choice) {
  const UnitInfo unit = Unit(choice.unit);
  // The period column is always the first group, then type and place when asked; the headers
  // follow the same order.
  QStringList groups{QLatin1String(unit.column)};
  QStringList headers{QLatin1String(unit.header)};
  if (choice.perActivity) {
    groups << QStringLiteral("type");
    headers << QStringLiteral("&Type of activity");
  }
  if (choice.perParish) {
    groups << QStringLiteral("place");
    headers << QStringLiteral("&Parish");
  }
  const StatsCondition w = StatsWhere(choice);
  const QString g = groups.join(QLatin1Char(','));
  StatsQuery q;
  // The hours are summed from fractions of an hour: two decimals show every whole minute
  // sum without the float's tail.
  q.sql = QStringLiteral("select ") + g +
          QStringLiteral(", count(*), round(sum(Hours),2), sum(Hours) from view_stats_agenda where ") + w.where +
          QStringLiteral(" group by ") + g + QStringLiteral(" order by ") + g;
  q.params = w.params;
  // A choice per week and per activity gives "Week;&Type of activity;Count;Amount;" with
  // groupColumns 2; the empty last header is the hidden unrounded sum.
  q.columns = headers.join(QLatin1Char(';')) + QStringLiteral(";Count;Amount;");
  q.groupColumns = static_cast<int>(groups.size());
  return q;
}

StatsTotals TotalsFromRows(const RowSet& rows, int groupColumns) {
  StatsTotals totals;
  for (int r = 0; r < rows.Count(); ++r) {
    // Right after the groups comes count(*); two further on is the unrounded sum, so the rounded
    // column's errors do not add up.
    totals.activities += rows.At(r, groupColumns).toLongLong();
    totals.hours += rows.At(r, groupColumns + 2).toDouble();
  }
  return totals;
}

QString StatsSummary(const StatsChoice& choice, const StatsTotals& totals) {
  // No period ends before it starts: the grid stays empty and the summary says why, rather
  // than counting -366 days.
  if (choice.from > choice.until)
    return QStringLiteral("The date From lies after the date Until: please choose a period that ends after it starts.");
  const qint64 days = choice.from.daysTo(choice.until);
  // Whole weeks in the span: 365 days give 52.
  const qint64 sundays = static_cast<qint64>(std::floor(days / 7.0));
  // The period count comes from the unit's recurrence interval over the same From and Until.
  const qint64 periods = IntervalBoundaries(Unit(choice.unit).interval, choice.from, choice.until);
  // Rounded to one decimal, and a whole result shows no decimal: 12.04 gives "12", 12.26 gives
  // "12.3".
  const double hours = std::round(totals.hours * 10) / 10;
  return QStringLiteral("Days: %1   Sundays: %2   Periods: %3   Activities: %4   Hours: %5")
      .arg(days)
      .arg(sundays)
      .arg(periods)
      .arg(totals.activities)
      .arg(QString::number(hours, 'f', hours == std::floor(hours) ? 0 : 1));
}

StatsChartData ChartDataFromRows(const RowSet& rows, int groupColumns) {
  StatsChartData data;
  QHash<QString, int> categoryIndex;
  QHash<QString, int> seriesIndex;
  struct Cell {
    int category;
    int series;
    double count;
    double hours;
  };
  QList<Cell> cells;
  cells.reserve(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) {
    // The first column, the period, is the category; the other group columns joined form the
    // series.
    const QString category = rows.At(r, 0).toString();
    QStringList seriesParts;
    for (int c = 1; c < groupColumns; ++c) seriesParts << rows.At(r, c).toString();
    QString series = seriesParts.join(QStringLiteral(", ")).trimmed();
    if (groupColumns <= 1) series = QStringLiteral("Activities");
    else if (series.isEmpty() || series == QLatin1String(",")) series = QStringLiteral("(none)");
    auto ci = categoryIndex.find(category);
    if (ci == categoryIndex.end()) {
      ci = categoryIndex.insert(category, static_cast<int>(data.categories.size()));
      data.categories << category;
    }
    auto si = seriesIndex.find(series);
    if (si == seriesIndex.end()) {
      si = seriesIndex.insert(series, static_cast<int>(data.series.size()));
      data.series << series;
    }
    // The chart takes the rounded hours column, the one right after the count.
    cells.append({*ci, *si, rows.At(r, groupColumns).toDouble(), rows.At(r, groupColumns + 1).toDouble()});
  }
  const int nc = static_cast<int>(data.categories.size());
  // The matrices are sized only after all rows are read, when the number of categories and series
  // is known; "+=" adds up rows that share a category and a series.
  data.counts.fill(QVector<double>(nc, 0.0), data.series.size());
  data.hours.fill(QVector<double>(nc, 0.0), data.series.size());
  for (const Cell& c : cells) {
    data.counts[c.series][c.category] += c.count;
    data.hours[c.series][c.category] += c.hours;
  }
  return data;
}

}  // namespace vilmara
