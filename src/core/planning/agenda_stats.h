#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/db/database.h"

// The activity statistics: appointments, visits and services counted and their hours summed
// per day, week, month or year, per kind of activity and per parish, by one grouped query on
// view_stats_agenda. The week is the program's week: Sunday-start, as PerW counts it.
namespace vilmara {

// The positions of the list "Per day;Per week;Per month;Per year".
enum class StatsUnit { Day = 0, Week = 1, Month = 2, Year = 3 };
QStringList StatsUnitItems();

struct StatsChoice {
  QDate from;
  QDate until;
  StatsUnit unit = StatsUnit::Week;
  // The names chosen in the lists; empty for no condition.
  QString parish;
  QString kind;      // kind of appointment
  QString section;   // the contact's section
  QString sermon;    // type of service
  QString church;
  bool appointments = true;
  bool services = true;
  bool perActivity = true;
  bool perParish = false;
};

// The screen's defaults: today until today plus 365 days, per week, per activity.
StatsChoice DefaultStatsChoice(const QDate& today);

struct StatsQuery {
  QString sql;
  SqlParams params;
  QString columns;    // the grid's header list: "Week;&Type of activity;Count;Amount"
  int groupColumns;   // the columns before Count
};

// The condition on the view, its values bound: the period, then parish, kind, section, type of
// service, church, and which of appointments and services.
struct StatsCondition {
  QString where;
  SqlParams params;
};
StatsCondition StatsWhere(const StatsChoice& choice);

// "select <groups>, count(*), sum(Hours) from view_stats_agenda where W group by <groups>",
// in the order of the groups. The hours come twice: rounded to the minute for the grid, and
// whole in a last, hidden column, from which the summary adds up the total.
StatsQuery BuildStatsQuery(const StatsChoice& choice);

// The totals of the grid's rows: every activity of the condition lies in exactly one group,
// so these are the count and the hours of the whole condition, without reading it again.
struct StatsTotals {
  qint64 activities = 0;
  double hours = 0;
};
StatsTotals TotalsFromRows(const RowSet& rows, int groupColumns);

// The summary under the grid: "Days: D   Sundays: S   Periods: P   Activities: N   Hours: T",
// the hours with one decimal; a sentence that says so when From lies after Until (the grid
// of such a choice is empty).
QString StatsSummary(const StatsChoice& choice, const StatsTotals& totals);

// The figures of the grid arranged for a bar chart: one category per period, one set of bars
// per activity (and parish), in order of first appearance.
struct StatsChartData {
  QStringList categories;
  QStringList series;
  QVector<QVector<double>> counts;  // [series][category]
  QVector<QVector<double>> hours;
};
StatsChartData ChartDataFromRows(const RowSet& rows, int groupColumns);

}  // namespace vilmara
